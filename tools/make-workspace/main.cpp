// make-workspace: writes a start-up directory with a settings file, four directory files and a
// payment file, for trying the program out and for the benchmarks; the banks are made up or those
// of a real ED807 file.
#include "CCommandLine.h"
#include "CWorkspaceGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kProgram = "make-workspace";
constexpr const char* kUsage =
    "usage: make-workspace DIR [--records N] [--failing SHARE] [--full] [--seed N]\n"
    "                          [--bic N] [--closed N] [--balance N] [--currency N] [--file NAME]\n"
    "                          [--ed807 FILE [--tax SHARE]] [--force]\n"
    "Writes DIR/Dolmant.ini, the directory files DIR/nsi/*.NSI and a payment file (0412.out).\n"
    "  --failing SHARE  records that fail one check each, the kinds in turn (default none;\n"
    "                   with --ed807, three of each kind)\n"
    "  --ed807 FILE     real banks: the BIC directory imported from the Bank of Russia's full\n"
    "                   ED807 file, payments to its banks and tax payments to its treasury bodies\n"
    "                   (not with --bic, --balance or --currency)\n"
    "  --tax SHARE      the tax payments among the correct records (default 0.2)\n"
    "  --force          write into DIR even when it is not empty (a settings file there is replaced,\n"
    "                   its counters with it)\n"
    "  -h, --help       print this and exit\n"
    "  --version        print the version and exit\n";

// Accepts only text that strtoull consumes to the end, so "12" gives 12 while "12x" and "" fail;
// the value is then cast to size_t.
bool ParseCount(const std::string& strText, std::size_t& nValue) {
    char* pEnd = nullptr;
    const unsigned long long n = std::strtoull(strText.c_str(), &pEnd, 10);
    if (pEnd == strText.c_str() || *pEnd != '\0') {
        return false;
    }
    nValue = static_cast<std::size_t>(n);
    return true;
}

// Both ends of the range are allowed: "0", "0.5" and "1" pass, "1.5" fails. dValue is written even
// when the check fails, but the caller then stops the program.
bool ParseShare(const std::string& strText, double& dValue) {
    char* pEnd = nullptr;
    dValue = std::strtod(strText.c_str(), &pEnd);
    return pEnd != strText.c_str() && *pEnd == '\0' && dValue >= 0 && dValue <= 1;
}

// The option's count field, or none when it takes no count.
std::size_t* CountOf(const std::string& strOption, CWorkspaceOptions& options) {
    if (strOption == "--records") return &options.m_nRecords;
    if (strOption == "--bic") return &options.m_nBicLines;
    if (strOption == "--closed") return &options.m_nClosedLines;
    if (strOption == "--balance") return &options.m_nBalanceLines;
    if (strOption == "--currency") return &options.m_nCurrencyLines;
    return nullptr;
}

// Sets an option that takes a value; false when the value does not fit it.
bool SetOption(const std::string& strOption, const std::string& strValue, CWorkspaceOptions& options) {
    // An empty name is rejected here, after it has already been stored in the options.
    if (strOption == "--file") {
        options.m_strPaymentFile = strValue;
        return !options.m_strPaymentFile.empty();
    }
    if (strOption == "--failing") {
        // emplace() engages the optional with 0.0 before parsing, so giving --failing at all sets
        // a share, replacing the "none" default.
        return ParseShare(strValue, options.m_dFailingShare.emplace());
    }
    if (strOption == "--tax") {
        return ParseShare(strValue, options.m_dTaxShare);
    }
    if (strOption == "--ed807") {
        options.m_strEd807 = strValue;
        return !strValue.empty();
    }
    if (strOption == "--seed") {
        // The seed is parsed as a size_t and then narrowed to 32 bits, so 4294967297 becomes 1.
        std::size_t nSeed = 0;
        const bool bParsed = ParseCount(strValue, nSeed);
        options.m_nSeed = static_cast<std::uint32_t>(nSeed);
        return bParsed;
    }
    // Reached only for the count options, because every other name in vValued returns above. A new
    // valued option must be handled above or added to CountOf, or this dereferences null.
    return ParseCount(strValue, *CountOf(strOption, options));
}

bool IsEmptyOrMissing(const std::filesystem::path& dir) {
    std::error_code error;
    // The error_code overloads do not throw. An unreadable path falls back on what exists and
    // is_empty report with the error set.
    return !std::filesystem::exists(dir, error) || std::filesystem::is_empty(dir, error);
}

}  // namespace

int main(int argc, char** argv) {
    // This one list both registers the options that take a value and, below, applies them in this
    // order. A new option belongs here and in SetOption.
    const std::vector<std::string> vValued = {"--records", "--failing", "--seed", "--bic", "--closed",
                                              "--balance", "--currency", "--file", "--ed807", "--tax"};
    std::vector<COption> vOptions = {{"--full"}, {"--force"}};
    for (const std::string& strName : vValued) {
        vOptions.push_back({strName, '\0', true});
    }
    CCommandLine commandLine(kProgram, kUsage, vOptions, 1, 1);
    // A status means parsing has decided the outcome itself, and main returns it unchanged.
    if (const std::optional<int> nStatus = commandLine.ParseArguments(argc, argv)) {
        return *nStatus;
    }
    CWorkspaceOptions options;
    options.m_bFullFormatOnly = commandLine.Has("--full");
    for (const std::string& strName : vValued) {
        const std::string* pValue = commandLine.Value(strName);
        if (pValue != nullptr && !SetOption(strName, *pValue, options)) {
            return commandLine.Fail("bad value for " + strName + ": " + *pValue);
        }
    }
    // The defaults are 5000 and 600, so this fails only on an explicit 0 for --bic or --balance.
    if (options.m_nBicLines == 0 || options.m_nBalanceLines == 0) {
        return commandLine.Fail("--bic and --balance need at least one line");
    }
    // Presence is what counts, not the value: "--bic 5000" together with --ed807 is refused even
    // though it equals the default.
    const bool bMadeUp = commandLine.Has("--bic") || commandLine.Has("--balance") || commandLine.Has("--currency");
    if (commandLine.Has("--ed807") && bMadeUp) {
        return commandLine.Fail("--ed807 takes the banks from the file: not with --bic, --balance or --currency");
    }
    if (commandLine.Has("--tax") && !commandLine.Has("--ed807")) {
        return commandLine.Fail("--tax needs --ed807");
    }
    const std::string& strDir = commandLine.Operands().front();
    // Without --force, only a missing or empty directory is written into, so an existing
    // Dolmant.ini and its counters are not replaced by accident.
    if (!commandLine.Has("--force") && !IsEmptyOrMissing(strDir)) {
        std::fprintf(stderr, "%s: %s is not empty; --force writes into it\n", kProgram, strDir.c_str());
        return 1;
    }
    std::string strError;
    // WriteWorkspace fills strError when it fails, and that message is what gets printed.
    if (!WriteWorkspace(strDir, options, strError)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, strError.c_str());
        return 1;
    }
    return 0;
}
