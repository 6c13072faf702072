#pragma once

#include <filesystem>
#include <string>

// The measured workspace: 65,535 full-format records, none failing, with directories of the
// sizes seen in production. Made once in the build folder and reused by later runs.
std::filesystem::path BenchWorkspace();

// A second, smaller payment file in the same workspace, for the runs that scan the directories.
std::filesystem::path SmallPaymentFile();

// A workspace like the measured one with nRecords records and nClosedLines closed-account lines,
// its payment file "0412.out"; made once in the build folder.
std::filesystem::path SizedWorkspace(std::size_t nRecords, std::size_t nClosedLines);

// A workspace of nRecords full-format records to the banks of the real BIC directory of
// 2022-06-30 (tax payments to its treasury bodies among them, and a few records of each kind of
// fault) and nClosedLines closed-account lines, its payment file "0412.out"; made once.
std::filesystem::path RealDayWorkspace(std::size_t nRecords, std::size_t nClosedLines);

// Makes dir the current directory, as it is for the program started there (the settings name the
// directory files relative to it), and returns it as the program names it: ending with a separator.
std::string EnterStartDir(const std::filesystem::path& dir);
