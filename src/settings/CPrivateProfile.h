#pragma once

#include "platform/CFileLock.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// One private-profile (INI) file, bound to its full path, with the three operations of the
// Windows private-profile functions: read a string, read an integer, write a string. Every call
// reads the file afresh; the file's layout rules are those of CProfileText. Values are bytes and are
// never converted. A relative path is taken from the current directory, not from a system folder.
//
// Where Windows' behaviour is not known for certain, this class chooses: an empty value is an empty
// text for strings and 0 for integers (the key is there); integers are decimal only and every digit
// counts; a default keeps its quotes. Windows' wrap of values longer than 65535 characters is not
// copied: a value is cut only to the caller's size.
class CPrivateProfile {
public:
    explicit CPrivateProfile(std::string strPath);

    const std::string& Path() const { return m_strPath; }

    // The value of strKey in strSection, or strDefault less its trailing spaces when the file, the
    // section or the key is missing; either is cut to nSize - 1 characters (nSize 0 gives "").
    // Leading and trailing spaces (only spaces) of strSection and strKey are ignored.
    std::string GetString(std::string_view strSection, std::string_view strKey, std::string_view strDefault,
                          std::size_t nSize) const;

    // The decimal number at the start of the value: blanks, one optional sign, then the digits up to
    // the first non-digit, wrapped modulo 2^32 as Windows does and returned as a 32-bit int; 0 when
    // there is no digit (an empty value included). nDefault when the file, section or key is missing.
    int GetInt(std::string_view strSection, std::string_view strKey, int nDefault) const;

    // Sets strKey in strSection to strValue, written verbatim, creating the file, the section and
    // the key as needed and keeping every other byte of the file (see CProfileText::Set). Leading and
    // trailing spaces of strSection and strKey are dropped. Refused, leaving the file as it was, when
    // any of the three holds CR, LF or NUL (a line break would add lines of its own to the file).
    //
    // The write holds the lock on the file itself (CFileLock, shared by every link to it) from
    // reading the file to storing it, and what it stores is on the disk when it returns. The file
    // is rewritten in place, as the Windows functions do it (a rename would hand the lock of the
    // next copy another file), padded with blanks so that a write cut short by a kill leaves the
    // old or the new values readable, never a mix or a fragment; a full disk or a failed write
    // leaves it as it was. A missing file is created; when it then cannot be written it is removed again. False
    // when refused or when the file cannot be written (missing folder, read-only or unreadable
    // file, full disk).
    bool WriteString(std::string_view strSection, std::string_view strKey, std::string_view strValue);
    // The same, with the system's reason for a failure; empty when the value is stored.
    std::error_code Write(std::string_view strSection, std::string_view strKey, std::string_view strValue);

    // One value to write: the key of a section and its new text.
    struct CEntry {
        std::string_view m_strSection;
        std::string_view m_strKey;
        std::string_view m_strValue;
    };
    // Sets every entry in its order, each as Write sets one, in one rewrite of the file under one
    // hold of its lock: all of them are stored, or none. Refused, leaving the file as it was, when
    // one entry holds what the file cannot (see CanHold).
    std::error_code WriteAll(std::span<const CEntry> entries);

    // Whether the file can hold str as a section, a key or a value: no CR, LF or NUL in it.
    static bool CanHold(std::string_view str);

    // Under lock, held on this kind of file: strNew, the file's bytes after an edit of strOld
    // (its bytes as read under the lock), written in place and flushed. Temporary files that an
    // earlier version's killed writes left beside the file go first.
    static CSystemError StoreLocked(CFileLock& lock, const std::string& strOld, const std::string& strNew);

private:
    std::optional<std::string> Find(std::string_view strSection, std::string_view strKey) const;

    std::string m_strPath;
};
