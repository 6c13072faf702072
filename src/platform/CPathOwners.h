#pragma once

#include <cstdint>
#include <string>

// Whether no user but root and nUser can change what strPath leads to: the file, every folder on
// the way from the root and every symbolic link met (and the path its target names) must be
// owned by root or nUser; the file must not be writable by its group or others, and a folder
// writable by them must have the sticky bit, which keeps them from renaming or removing entries
// they do not own. A relative path starts at the current folder. False when any part cannot be
// examined.
bool OnlyOwnersMayChange(const std::string& strPath, std::uint32_t nUser);

// The same for the user this process runs as.
bool OnlyThisUserMayChange(const std::string& strPath);
