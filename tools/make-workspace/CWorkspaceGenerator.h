#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Writes a start-up directory for trying the program out and for measuring it: "Dolmant.ini",
// the four directory files and one payment file. Records have valid control keys and match the
// directories, except a chosen share of them, which fail one check each, in turn.
//
// The banks are made up, or, given a real ED807 file, they are that file's: its BIC directory is
// imported as arrange-bic-import imports it, the payments go to its banks and a share of them, tax
// payments, to treasury accounts at its treasury bodies.
struct CWorkspaceOptions {
    std::size_t m_nRecords = 12;
    // 0..1 of the records; none: no failing record, or with an ED807 file a few of each kind
    std::optional<double> m_dFailingShare;
    bool m_bFullFormatOnly = false;
    std::size_t m_nBicLines = 5000;  // made-up banks
    std::size_t m_nClosedLines = 100000;
    std::size_t m_nBalanceLines = 600;  // made-up balance accounts, beside the treasury kinds
    std::size_t m_nCurrencyLines = 300;
    std::uint32_t m_nSeed = 1;
    std::string m_strPaymentFile = "0412.out";
    std::string m_strEd807;       // the real directory the banks come from; empty: made up
    double m_dTaxShare = 0.2;     // 0..1 of the correct records, with an ED807 file
};

// False when a file cannot be read or written; strError then says which.
bool WriteWorkspace(const std::filesystem::path& dir, const CWorkspaceOptions& options, std::string& strError);
