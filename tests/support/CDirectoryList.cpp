/*
 * Copies directory entries into owned strings, and loads a directory from bytes held in memory,
 * for the tests.
 */
#include "support/CDirectoryList.h"

#include <utility>

std::vector<std::string> List(const CDirectories& directories, EDirectory directory) {
    const std::span<const std::string_view> entries = CDirectoryEntries::Of(directories, directory);
    // Copying into strings lets the result outlive the CDirectories whose loaded bytes the entry
    // views point into.
    return {entries.begin(), entries.end()};
}

void LoadFromBytes(CDirectories& directories, EDirectory directory, std::string_view bytes) {
    CByteBlock block;
    block.Append(bytes);
    directories.Load(directory, std::move(block));
}

// The currency codes keep every line whole, blank ones included.
std::vector<std::string> SplitLines(std::string_view bytes) {
    CDirectories directories;
    // The entries are copied by List before directories goes out of scope.
    LoadFromBytes(directories, EDirectory::CurrencyCodes, bytes);
    return List(directories, EDirectory::CurrencyCodes);
}
