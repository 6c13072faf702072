#include "support/CDirectoryList.h"

std::vector<std::string> List(const CDirectories& directories, EDirectory directory) {
    const std::span<const std::string_view> entries = directories.Entries(directory);
    return {entries.begin(), entries.end()};
}
