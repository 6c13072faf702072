#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Whole reads and writes on descriptors and the flushes that make them last.

// errno as an error code.
std::error_code LastError();

// Opens path only when it is a regular file: a FIFO, a device or a folder fails at once (EINVAL
// for one that exists), so no read waits for a peer or runs on without end. -1 on failure.
int OpenRegular(const std::string& strPath, int nFlags);

// Everything from the start of an open file; none when it cannot be read.
std::optional<std::string> ReadAll(int fd);

// The whole file at strPath; none when it is missing, not a regular file or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& strPath);

// The last nBytes of the regular file at strPath; none when it is shorter or cannot be read.
std::optional<std::string> ReadFileTail(const std::string& strPath, std::size_t nBytes);

// Writes all of bytes at nOffset, through interruptions; false with errno set on failure.
bool WriteAllAt(int fd, std::string_view bytes, std::size_t nOffset);

// Rewrites an open file of nOldSize bytes with bytes in place and flushes it. The part past the
// old end goes first: when the disk cannot hold it, the file is cut back and keeps its old content.
// Each step is one write, so a kill between two leaves at most a fragment of the new end after
// the old content, or of the old end after the new.
std::error_code RewriteInPlace(int fd, std::size_t nOldSize, std::string_view bytes);

// Adds bytes at the end of the regular file at strPath, made when missing, and flushes it. A
// write that fails part way is cut back, so the file keeps exactly its old content.
std::error_code AppendDurably(const std::string& strPath, std::string_view bytes);

// Makes the regular file at strPath hold exactly bytes, flushed with its name; a file that
// cannot be written whole is removed.
std::error_code WriteDurably(const std::string& strPath, std::string_view bytes);

// Makes what was written to fd survive a crash.
std::error_code SyncFile(int fd);

// Makes a new name, a rename or a removal in the folder of strPath survive a crash.
std::error_code SyncFolderOf(const std::string& strPath);

// Whether strPath is a regular file this process may run.
bool IsExecutableFile(const std::string& strPath);

// When the file at strPath (through a symbolic link, the file it leads to) was last modified, in
// seconds since the epoch; none when it cannot be examined.
std::optional<std::time_t> ModificationTime(const std::string& strPath);

// Whether the folder strFolder can hold a file named strName: empty when it can, else why not
// (a name longer than the file system allows, an empty name, ".", ".." or one with a "/").
std::error_code CheckFileName(const std::string& strFolder, const std::string& strName);
