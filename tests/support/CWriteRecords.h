#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// Writes every record stamped with nElectrNumber, nElectrNumber + 1, ... to target through a
// CArrangedFile and leaves in nElectrNumber the number after the last one used. On failure the
// result is false and nElectrNumber is unchanged.
bool WriteRecords(const std::filesystem::path& target, const std::vector<std::string_view>& records, int& nElectrNumber);
