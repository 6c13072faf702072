#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Writes a start-up directory for trying the program out and for measuring it: "Dolmant.ini",
// the four directory files and one payment file. Records have valid control keys and match the
// directories, except a chosen share of them, which fail one check each, in turn.
struct CWorkspaceOptions {
    std::size_t m_nRecords = 12;
    double m_dFailingShare = 0.0;  // 0..1 of the records
    bool m_bFullFormatOnly = false;
    std::size_t m_nBicLines = 5000;
    std::size_t m_nClosedLines = 100000;
    std::size_t m_nBalanceLines = 600;
    std::size_t m_nCurrencyLines = 300;
    std::uint32_t m_nSeed = 1;
    std::string m_strPaymentFile = "0412.out";
};

// False when a file cannot be written; strError then says which.
bool WriteWorkspace(const std::filesystem::path& dir, const CWorkspaceOptions& options, std::string& strError);
