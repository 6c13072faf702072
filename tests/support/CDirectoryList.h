#pragma once

#include "reference/CDirectories.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The entries of a directory in file order: views into the loaded files, valid while the
// directories live.
struct CDirectoryEntries {
    static std::span<const std::string_view> Of(const CDirectories& directories, EDirectory directory) {
        return directories.Directory(directory).m_vEntries;
    }
};

// Copies of a directory's entries, in file order.
std::vector<std::string> List(const CDirectories& directories, EDirectory directory);

// Appends the entries of a directory file's content held in memory, as loading the file would.
void LoadFromBytes(CDirectories& directories, EDirectory directory, std::string_view bytes);

// The lines of a text file's content, as the directories read them: a line feed ends a line and a
// carriage return just before it is dropped, the last line needs no line end, and a Ctrl-Z ends
// the content.
std::vector<std::string> SplitLines(std::string_view bytes);
