/*
 * Carries out the by-name file operations declared beside it, mostly by opening a CFile and
 * handing off to its reads, positioned writes, truncation and sync, and by plain stat, lstat,
 * unlink and std::filesystem calls for the rest. The durable writes keep a fixed order: write,
 * then sync the file, and for a new name sync its folder last. Failures return as CSystemError
 * naming the call and path, while the removal loops and the yes-or-no queries drop errors.
 */
#include "platform/CFileIo.h"

#include "platform/CSystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

CSystemResult<std::string> ReadWholeFile(const std::string& strPath) {
    const CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read);
    if (!file) {
        return file.Error();
    }
    return file->ReadAll();
}

CSystemResult<std::string> ReadFileTail(const std::string& strPath, std::size_t nBytes) {
    const CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read);
    if (!file) {
        return file.Error();
    }
    const CSystemResult<std::uint64_t> nSize = file->Size();
    if (!nSize) {
        return nSize.Error();
    }
    // The smaller of size and nBytes: a 10-byte file asked for 4 is read from offset 6, and asked
    // for 100 it is read whole from offset 0.
    const std::size_t nTail = static_cast<std::size_t>(std::min<std::uint64_t>(*nSize, nBytes));
    std::string strTail(nTail, '\0');
    if (const CSystemError error = file->ReadAt(*nSize - nTail, strTail.data(), nTail)) {
        return error;
    }
    return strTail;
}

CSystemError ReadRegularFile(const std::string& strPath, CByteBlock& block) {
    CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read);
    return file ? file->ReadRestInto(block) : file.Error();
}

namespace {

// Writes bytes after the nOldSize bytes of file; a write that fails part way is cut back to them.
CSystemError AppendOrCutBack(CFile& file, std::size_t nOldSize, std::string_view bytes) {
    // Writing at nOldSize rather than at the position reached puts the bytes right after the size
    // just measured.
    CSystemError error = file.WriteAt(bytes, nOldSize);
    if (error) {
        // The truncation's own result is dropped so that the caller sees the write's error.
        [[maybe_unused]] const CSystemError ignored = file.Truncate(nOldSize);
    }
    return error;
}

}  // namespace

CSystemError AppendDurably(const std::string& strPath, std::string_view bytes) {
    // Create makes a missing file, whose measured size is then 0; Refuse keeps a link under the
    // name from being written through.
    CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Create, CFile::ELinks::Refuse);
    if (!file) {
        return file.Error();
    }
    const CSystemResult<std::uint64_t> nBefore = file->Size();
    if (!nBefore) {
        return nBefore.Error();
    }
    const CSystemError error = AppendOrCutBack(*file, static_cast<std::size_t>(*nBefore), bytes);
    // The flush runs only after a full write; on failure the write error returns and the cut-back
    // file is not flushed.
    return error ? error : file->Sync();
}

CSystemError WriteDurably(const std::string& strPath, std::string_view bytes, CFile::EOpen how) {
    CSystemResult<CFile> file = CFile::Open(strPath, how);
    if (!file) {
        return file.Error();
    }
    CSystemError error = file->WriteAt(bytes, 0);
    if (!error) {
        error = file->Sync();
    }
    if (error) {
        // The unlink's result is ignored so that the write or sync error is what returns.
        sys::Unlink(strPath);
        return error;
    }
    // The folder is flushed only after the file's bytes are, so that the new name lasts too.
    return SyncFolderOf(strPath);
}

CSystemError SyncFolderOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    // "a/b/c" gives "a/b", "/c" gives "/" (the max keeps one character), and a name with no slash
    // gives ".".
    const std::string strFolder = nSlash == std::string::npos ? "." : strPath.substr(0, std::max<std::size_t>(nSlash, 1));
    const int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return CSystemError::Last("open", strFolder);
    }
    // The error is built before close, so close cannot change the errno that Last reads.
    const CSystemError error = sys::Sync(fd, strFolder) == 0 ? CSystemError() : CSystemError::Last("fsync", strFolder);
    ::close(fd);
    return error;
}

CSystemError RemoveFile(const std::string& strPath) {
    return sys::Unlink(strPath) == 0 ? CSystemError() : CSystemError::Last("unlink", strPath);
}

void RemoveFilesIn(const std::string& strFolder, const std::function<bool(const std::string&)>& isMatch) {
    std::error_code error;
    // The error_code forms never throw: a missing or unreadable folder, or a failed step, just
    // ends the loop.
    for (std::filesystem::directory_iterator it(strFolder.empty() ? "." : strFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (isMatch(it->path().filename().string())) {
            [[maybe_unused]] const CSystemError ignored = RemoveFile(it->path().string());
        }
    }
}

void RemoveOwnFilesIn(const std::string& strFolder, const std::function<bool(const std::string&)>& isMatch) {
    const std::string strIn = strFolder.empty() ? "." : strFolder;
    RemoveFilesIn(strIn, [&](const std::string& strName) {
        struct stat info {};
        // The name is tested first, so lstat runs only on matches; lstat sees a link as a link,
        // which then fails S_ISREG.
        return isMatch(strName) && ::lstat((strIn + "/" + strName).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               info.st_uid == ::geteuid();
    });
}

CSystemResult<std::uint64_t> FileSize(const std::string& strPath) {
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        return CSystemError::Last("stat", strPath);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

CSystemResult<std::uint64_t> LinkCount(const std::string& strPath) {
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        return CSystemError::Last("stat", strPath);
    }
    return static_cast<std::uint64_t>(info.st_nlink);
}

bool PathExists(const std::string& strPath) {
    struct stat info {};
    // lstat does not follow a link, so a link to nothing still counts.
    return ::lstat(strPath.c_str(), &info) == 0;
}

std::string AbsolutePath(const std::string& strPath) {
    if (!strPath.empty() && strPath[0] == '/') {
        return strPath;
    }
    const std::string strFolder = CurrentFolder();
    // With folder "/home/x", "a" gives "/home/x/a"; with "/" no slash is doubled, giving "/a".
    // When getcwd fails the relative path returns as it came.
    return strFolder.empty() ? strPath : strFolder + (strFolder.back() == '/' ? "" : "/") + strPath;
}

CSystemError MakeFolders(const std::string& strPath) {
    std::error_code error;
    std::filesystem::create_directories(strPath, error);
    return error ? CSystemError{"mkdir", strPath, error} : CSystemError();
}

bool IsEmptyFolderOrMissing(const std::string& strPath) {
    std::error_code error;
    // exists returns false when it fails, so a path that cannot be examined counts as missing.
    return !std::filesystem::exists(strPath, error) || std::filesystem::is_empty(strPath, error);
}

std::string CurrentFolder() {
    char szFolder[PATH_MAX];
    return ::getcwd(szFolder, sizeof szFolder) ? std::string(szFolder) : std::string();
}

bool IsExecutableFile(const std::string& strPath) {
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(strPath.c_str(), X_OK) == 0;
}

std::optional<std::int64_t> ModificationTime(const std::string& strPath) {
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_mtime;
}

CSystemError CheckFileName(const std::string& strFolder, const std::string& strName) {
    if (strName.empty() || strName == "." || strName == ".." || strName.find('/') != std::string::npos) {
        return CSystemError::Of("open", strName, std::errc::invalid_argument);
    }
    const std::string strIn = strFolder.empty() ? "." : strFolder;
    // pathconf returns -1 both for no limit, leaving errno alone, and for failure, setting it;
    // clearing errno first tells them apart.
    errno = 0;
    const long nMax = ::pathconf(strIn.c_str(), _PC_NAME_MAX);
    if (nMax < 0) {
        return errno != 0 ? CSystemError::Last("pathconf", strIn) : CSystemError();  // no limit
    }
    // With nMax 255 a 256-byte name fails with ENAMETOOLONG and a 255-byte one passes.
    return strName.size() > static_cast<std::size_t>(nMax)
               ? CSystemError::Of("open", strName, std::errc::filename_too_long)
               : CSystemError();
}
