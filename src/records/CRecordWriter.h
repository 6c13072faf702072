#pragma once

#include <string>
#include <string_view>

// The copy of a record that goes to the arranged file: "№", "ё" and "Ё" (code page 866 bytes
// 0xFC, 0xF1, 0xF0) become "N", "e" and "E", and the first six characters of the electronic number
// formatted as "%06d" stand in characters 2-7, as far as the record reaches.
std::string StampRecord(std::string_view record, int nElectrNumber);

// The name of a file without its folder (up to the last "/") and without its last "." and what
// follows.
std::string FileTitle(std::string_view path);

// The arranged file's name: the loaded file's title, ".", the output extension.
std::string OutputFileName(std::string_view strTitle, std::string_view strExtension);
