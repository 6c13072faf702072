#pragma once

// The system calls of platform/ that change files, each put to the installed file faults first
// (see CFileFaults.h). Only platform/ includes this. Each answers as the call it wraps: -1 with
// errno set on failure. strPath names the file a descriptor is open on.

#include <sys/types.h>

#include <string>

namespace sys {

int Open(const std::string& strPath, int nFlags, mode_t nMode = 0666);
ssize_t Write(int fd, const void* pBytes, std::size_t nSize, const std::string& strPath);
ssize_t WriteAt(int fd, const void* pBytes, std::size_t nSize, off_t nOffset, const std::string& strPath);
int Sync(int fd, const std::string& strPath);
int Truncate(int fd, off_t nSize, const std::string& strPath);
int Rename(const std::string& strFrom, const std::string& strTo);
int LinkAt(int fdFrom, const char* szFrom, const std::string& strTo, int nFlags);
int Unlink(const std::string& strPath);

}  // namespace sys
