#include "platform/CFileLock.h"

#include "platform/CFileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Opens an existing file, or with bCreate makes it where none is; bCreated tells which.
int OpenOrCreate(const std::string& strPath, bool bCreate, bool& bCreated) {
    bCreated = false;
    for (;;) {
        const int fd = OpenRegular(strPath, O_RDWR);
        if (fd >= 0 || errno != ENOENT || !bCreate) {
            return fd;
        }
        const int fdNew = OpenRegular(strPath, O_RDWR | O_CREAT | O_EXCL);
        if (fdNew >= 0 || errno != EEXIST) {
            bCreated = fdNew >= 0;
            return fdNew;
        }
        // An exclusive create never follows a link: a link to a file not made yet gets its target
        // made through it, as for a settings file shared by a link before its first write.
        struct stat link {};
        if (::lstat(strPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const int fdTarget = OpenRegular(strPath, O_RDWR | O_CREAT);
            bCreated = fdTarget >= 0;
            return fdTarget;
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
    m_fd.Reset();
    for (;;) {
        const int fd = OpenOrCreate(strPath, missing == EMissing::Create, m_bCreated);
        if (fd < 0) {
            return CSystemError::Last("open", strPath);
        }
        CUniqueFd file(fd);
        if (!LockExclusive(fd)) {
            return CSystemError::Last("flock", strPath);
        }
        if (PathNamesFile(strPath, fd)) {
            m_fd = std::move(file);
            m_strResolved = Resolved(strPath);
            return {};
        }
    }
}

void CFileLock::RemoveFile() {
    ::unlink(m_strResolved.c_str());
    m_bCreated = false;
}
