#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The copy of a record that goes to the arranged file: "№", "ё" and "Ё" (code page 866 bytes
// 0xFC, 0xF1, 0xF0) become "N", "e" and "E", and the first six characters of the electronic number
// formatted as "%06d" stand in characters 2-7, as far as the record reaches.
std::string StampRecord(std::string_view record, int nElectrNumber);

// The name of a file without its folder and without its last "." and what follows.
std::string FileTitle(std::string_view path);

// The arranged file's name: the loaded file's title, ".", the output extension.
std::string OutputFileName(std::string_view strTitle, std::string_view strExtension);

// Writes every record stamped with nElectrNumber, nElectrNumber + 1, ... and leaves in
// nElectrNumber the number after the last one used. The file is written beside the target and
// renamed over it only when every byte is on disk, so a failure leaves no partial file and any
// earlier file of that name as it was; nElectrNumber is then unchanged and the result false.
bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string>& records, int& nElectrNumber);
