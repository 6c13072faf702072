#include "platform/CFileLock.h"

#include "platform/CSystemCalls.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Opens an existing file, or with bCreate makes it where none is; bCreated tells which.
CSystemResult<CFile> OpenOrCreate(const std::string& strPath, bool bCreate, bool& bCreated) {
    bCreated = false;
    for (;;) {
        CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::ReadWrite);
        if (file || file.Error().m_error != std::errc::no_such_file_or_directory || !bCreate) {
            return file;
        }
        CSystemResult<CFile> made = CFile::Open(strPath, CFile::EOpen::CreateNew);
        if (made || made.Error().m_error != std::errc::file_exists) {
            bCreated = static_cast<bool>(made);
            return made;
        }
        // An exclusive create never follows a link: a link to a file not made yet gets its target
        // made through it, as for a settings file shared by a link before its first write.
        struct stat link {};
        if (::lstat(strPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            CSystemResult<CFile> target = CFile::Open(strPath, CFile::EOpen::Create);
            bCreated = static_cast<bool>(target);
            return target;
        }
    }
}

bool LockExclusive(int fd) {
    int nResult;
    while ((nResult = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return nResult == 0;
}

// Whether the path still names the open file: another program may have replaced or removed it
// while this one waited for its lock.
bool PathNamesFile(const std::string& strPath, int fd) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(strPath.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

std::string Resolved(const std::string& strPath) {
    char szResolved[PATH_MAX];
    return ::realpath(strPath.c_str(), szResolved) ? std::string(szResolved) : strPath;
}

}  // namespace

CSystemError CFileLock::Take(const std::string& strPath, EMissing missing) {
    m_file.reset();
    for (;;) {
        CSystemResult<CFile> file = OpenOrCreate(strPath, missing == EMissing::Create, m_bCreated);
        if (!file) {
            return file.Error();
        }
        if (!LockExclusive(file->Fd())) {
            return CSystemError::Last("flock", strPath);
        }
        if (PathNamesFile(strPath, file->Fd())) {
            m_file = std::move(*file);
            m_strResolved = Resolved(strPath);
            return {};
        }
    }
}

void CFileLock::RemoveFile() {
    sys::Unlink(m_strResolved);
    m_bCreated = false;
}
