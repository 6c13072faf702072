#include "settings/CPrivateProfile.h"

#include "settings/CProfileText.h"
#include "platform/CFileIo.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Names given by the caller lose their outer spaces, but not tabs or other blanks.
std::string_view TrimSpaces(std::string_view str) {
    const std::size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string_view::npos) {
        return {};
    }
    return str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1);
}

std::string_view TrimTrailingSpaces(std::string_view str) {
    return str.substr(0, str.find_last_not_of(' ') + 1);
}

// "Dolmant.ini.<digits>.tmp": what a write of an earlier version left when it was killed before
// its temporary file replaced the settings file.
bool IsStaleTemporary(const std::string& strName, const std::string& strFile) {
    const std::string strPrefix = strFile + ".";
    const std::string strSuffix = ".tmp";
    if (strName.size() <= strPrefix.size() + strSuffix.size() || !strName.starts_with(strPrefix) ||
        !strName.ends_with(strSuffix)) {
        return false;
    }
    const std::string_view digits(strName.data() + strPrefix.size(), strName.size() - strPrefix.size() - strSuffix.size());
    return std::ranges::all_of(digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

void RemoveStaleTemporaries(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::string strFile = strPath.substr(nSlash == std::string::npos ? 0 : nSlash + 1);
    RemoveFilesIn(nSlash == std::string::npos ? "." : strPath.substr(0, std::max<std::size_t>(nSlash, 1)),
                  [&strFile](const std::string& strName) { return IsStaleTemporary(strName, strFile); });
}

// Puts strOld back after a failed rewrite, as far as the disk lets it: the file may still hold the
// old bytes with blanks after them, which the cut alone takes away.
void Restore(CFile& file, const std::string& strOld) {
    const CSystemError written = file.WriteAt(strOld, 0);
    if (!file.Truncate(strOld.size()) && !written) {
        file.Sync();
    }
}

// Rewrites the file of bytes strOld in place to strNew, so that a kill between any two of its calls
// leaves a file that reads as one of the two. Spaces after a file's last line, ended or not, are
// blanks that no reader sees, so they stand in for the part of the file that is not the new one
// yet: a file that grows first gets spaces past its end, then all of strNew in one write; one that
// shrinks gets strNew with spaces up to its old end in one write, then is cut. A failed write, cut
// or flush puts the old bytes back; a full disk fails at the first write and changes nothing.
CSystemError RewriteBlankPadded(CFile& file, const std::string& strOld, const std::string& strNew) {
    if (strNew.size() > strOld.size()) {
        if (CSystemError error = file.WriteAt(std::string(strNew.size() - strOld.size(), ' '), strOld.size())) {
            file.Truncate(strOld.size());
            return error;
        }
    }
    std::string strPadded = strNew;
    strPadded.resize(std::max(strOld.size(), strNew.size()), ' ');
    CSystemError error = file.WriteAt(strPadded, 0);
    if (!error && strNew.size() < strOld.size()) {
        error = file.Truncate(strNew.size());
    }
    if (!error) {
        error = file.Sync();
    }
    if (error) {
        Restore(file, strOld);
    }
    return error;
}

// The file's bytes with every entry set in its order; the names lose their outer spaces.
std::string Edited(std::string strBytes, std::span<const CPrivateProfile::CEntry> entries) {
    CProfileText text(std::move(strBytes));
    for (const CPrivateProfile::CEntry& entry : entries) {
        text.Set(TrimSpaces(entry.m_strSection), TrimSpaces(entry.m_strKey), entry.m_strValue);
    }
    return text.Bytes();
}

}  // namespace

CPrivateProfile::CPrivateProfile(std::string strPath) : m_strPath(std::move(strPath)) {}

std::optional<std::string> CPrivateProfile::Find(std::string_view strSection, std::string_view strKey) const {
    const CSystemResult<std::string> strBytes = ReadWholeFile(m_strPath);
    if (!strBytes) {
        return std::nullopt;
    }
    return CProfileText(*strBytes).Find(TrimSpaces(strSection), TrimSpaces(strKey));
}

std::string CPrivateProfile::GetString(std::string_view strSection, std::string_view strKey,
                                       std::string_view strDefault, std::size_t nSize) const {
    if (nSize == 0) {
        return {};
    }
    std::string strValue = Find(strSection, strKey).value_or(std::string(TrimTrailingSpaces(strDefault)));
    if (strValue.size() > nSize - 1) {
        strValue.resize(nSize - 1);
    }
    return strValue;
}

int CPrivateProfile::GetInt(std::string_view strSection, std::string_view strKey, int nDefault) const {
    const std::optional<std::string> strValue = Find(strSection, strKey);
    return strValue ? CProfileText::ParseInt(*strValue) : nDefault;
}

bool CPrivateProfile::WriteString(std::string_view strSection, std::string_view strKey, std::string_view strValue) {
    return !Write(strSection, strKey, strValue);
}

std::error_code CPrivateProfile::Write(std::string_view strSection, std::string_view strKey,
                                       std::string_view strValue) {
    const CEntry entry{strSection, strKey, strValue};
    return WriteAll({&entry, 1});
}

bool CPrivateProfile::CanHold(std::string_view str) {
    return str.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A line break would add lines of its own to the file; a NUL would end the line for its readers.
std::error_code CPrivateProfile::WriteAll(std::span<const CEntry> entries) {
    const auto canHold = [](const CEntry& entry) {
        return CanHold(entry.m_strSection) && CanHold(entry.m_strKey) && CanHold(entry.m_strValue);
    };
    if (!std::ranges::all_of(entries, canHold)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    CFileLock lock;
    if (const CSystemError error = lock.Take(m_strPath, CFileLock::EMissing::Create)) {
        return error.m_error;
    }
    const CSystemResult<std::string> strOld = lock.File().ReadAll();
    if (!strOld) {
        return strOld.Error().m_error;
    }
    return StoreLocked(lock, *strOld, Edited(*strOld, entries)).m_error;
}

CSystemError CPrivateProfile::StoreLocked(CFileLock& lock, const std::string& strOld, const std::string& strNew) {
    RemoveStaleTemporaries(lock.ResolvedPath());
    CSystemError error = RewriteBlankPadded(lock.File(), strOld, strNew);
    if (!error && lock.Created()) {
        error = SyncFolderOf(lock.ResolvedPath());  // the new name lasts too
    }
    if (error && lock.Created()) {
        lock.RemoveFile();
    }
    return error;
}
