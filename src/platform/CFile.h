#pragma once

#include "platform/CByteBlock.h"
#include "platform/CSystemError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The most a file read whole may hold: the largest real file with room to spare. A larger one is
// refused (EFileRefusal::TooLarge) before its memory is taken.
inline constexpr std::uint64_t kWholeReadBound = std::uint64_t{1} << 30;

// An open file: the one handle through which platform/ reads and writes, closed with the object.
// Only regular files are opened by name; opening never waits for a writer, and a FIFO, a device or
// a folder fails at once (EINVAL when it exists). Every failure names the call and the file.
class CFile {
public:
    enum class EOpen {
        Read,       // for reading
        ReadWrite,  // for reading and writing; a missing file fails
        Create,     // for reading and writing, made when missing
        CreateNew,  // made for reading and writing; fails when the name is taken, never follows a link
        Replace,    // for writing, made when missing, emptied
    };
    // What a symbolic link under the name does: leads to its file, or is refused
    // (EFileRefusal::SymbolicLink), so that a link planted in a shared folder is never written through.
    enum class ELinks { Follow, Refuse };

    static CSystemResult<CFile> Open(const std::string& strPath, EOpen how, ELinks links = ELinks::Follow);
    // A file with no name in strFolder (O_TMPFILE), for writing; fails where the file system has none.
    static CSystemResult<CFile> OpenUnnamed(const std::string& strFolder);
    // A file with no name for reading and writing that goes with its handle: in TMPDIR, else /tmp;
    // named and removed at once where the file system has no unnamed files.
    static CSystemResult<CFile> Temporary();
    // The process's standard output, for writing; not closed with the object.
    static CFile StandardOutput();

    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // The name it was opened by (for an unnamed file, its folder).
    const std::string& Path() const { return m_strPath; }
    CSystemResult<std::uint64_t> Size() const;
    // Whether the file belongs to the user this process runs as.
    CSystemResult<bool> OwnedByUser() const;
    // Refuses (EFileRefusal::TooLarge) to hold nBytes of the file read whole past kWholeReadBound.
    CSystemError CheckWholeRead(std::uint64_t nBytes) const;

    // The next bytes, at most nMost, into pInto: how many, 0 at the end.
    CSystemResult<std::size_t> Read(char* pInto, std::size_t nMost);
    // nSize bytes from nOffset; a file that ends before them is an error (EIO).
    CSystemError ReadAt(std::uint64_t nOffset, char* pInto, std::size_t nSize) const;
    // Everything from the start; refused past kWholeReadBound.
    CSystemResult<std::string> ReadAll() const;
    // Everything from the position reached to the end, after the block's content; refused past
    // kWholeReadBound. The bytes read before a failure stay in the block.
    CSystemError ReadRestInto(CByteBlock& block);

    // Writes all of bytes at the position reached.
    CSystemError Write(std::string_view bytes);
    // Writes all of bytes at nOffset.
    CSystemError WriteAt(std::string_view bytes, std::uint64_t nOffset);
    CSystemError Truncate(std::uint64_t nSize);
    // Makes what was written survive a crash.
    CSystemError Sync();

private:
    friend class CAtomicFile;
    friend class CFileLock;

    CFile(int fd, std::string strPath, bool bOwned = true) : m_fd(fd), m_strPath(std::move(strPath)), m_bOwned(bOwned) {}
    int Fd() const { return m_fd; }
    void Close();

    int m_fd = -1;
    std::string m_strPath;
    bool m_bOwned = true;
};
