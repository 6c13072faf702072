#pragma once

#include "platform/CByteBlock.h"
#include "platform/CFile.h"
#include "platform/CSystemError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whole reads and writes of files by name, the flushes that make them last, and what a path names.

// The whole file at strPath; only a regular file is read.
CSystemResult<std::string> ReadWholeFile(const std::string& strPath);

// The last nBytes of the regular file at strPath, or all of it when it is shorter.
CSystemResult<std::string> ReadFileTail(const std::string& strPath, std::size_t nBytes);

// Appends the whole content of the file at strPath to block. Only a regular file is read: a folder,
// a FIFO or a device fails its "open" at once, and opening never waits for a writer. When a "read"
// fails part way, the bytes read before it stay in the block. The bytes are a snapshot: a later
// change of the file on disk never shows through.
CSystemError ReadRegularFile(const std::string& strPath, CByteBlock& block);

// Adds bytes at the end of the regular file at strPath, made when missing, and flushes it; a link
// under the name is refused, never written through. A write that fails part way is cut back, so
// the file keeps exactly its old content.
CSystemError AppendDurably(const std::string& strPath, std::string_view bytes);

// Makes the regular file at strPath hold exactly bytes, flushed with its name; a file that
// cannot be written whole is removed. how is Replace, or CreateNew for a file of its own that
// nothing else stood under.
CSystemError WriteDurably(const std::string& strPath, std::string_view bytes, CFile::EOpen how = CFile::EOpen::Replace);

// Makes a new name, a rename or a removal in the folder of strPath survive a crash.
CSystemError SyncFolderOf(const std::string& strPath);

// Removes the name strPath (a link itself, not what it leads to).
CSystemError RemoveFile(const std::string& strPath);

// Removes every entry of strFolder whose name isMatch takes; entries that cannot be removed stay.
void RemoveFilesIn(const std::string& strFolder, const std::function<bool(const std::string&)>& isMatch);
// Removes the regular files of strFolder that this process's user owns and whose name isMatch
// takes; links and other users' files stay.
void RemoveOwnFilesIn(const std::string& strFolder, const std::function<bool(const std::string&)>& isMatch);

// The size of the file strPath leads to.
CSystemResult<std::uint64_t> FileSize(const std::string& strPath);

// How many names (hard links) the file strPath leads to has.
CSystemResult<std::uint64_t> LinkCount(const std::string& strPath);

// Whether anything stands under the name strPath, a link to nothing included.
bool PathExists(const std::string& strPath);

// strPath from the root: a relative path is taken from the current folder; nothing is resolved.
std::string AbsolutePath(const std::string& strPath);

// Makes the folder strPath and every folder above it that is missing.
CSystemError MakeFolders(const std::string& strPath);

// Whether strPath names nothing, or an empty folder.
bool IsEmptyFolderOrMissing(const std::string& strPath);

// The process's current folder; empty when it cannot be had.
std::string CurrentFolder();

// Whether strPath is a regular file this process may run.
bool IsExecutableFile(const std::string& strPath);

// When the file at strPath (through a symbolic link, the file it leads to) was last modified, in
// seconds since the epoch; none when it cannot be examined.
std::optional<std::int64_t> ModificationTime(const std::string& strPath);

// Whether the folder strFolder can hold a file named strName: empty when it can, else why not
// (a name longer than the file system allows, an empty name, ".", ".." or one with a "/").
CSystemError CheckFileName(const std::string& strFolder, const std::string& strName);
