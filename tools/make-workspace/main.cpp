// make-workspace: writes a start-up directory with a settings file, four directory files and a
// payment file, for trying the program out and for the benchmarks.
#include "CWorkspaceGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: make-workspace DIR [--records N] [--failing SHARE] [--full] [--seed N]\n"
    "                          [--bic N] [--closed N] [--balance N] [--currency N] [--file NAME]\n"
    "                          [--force]\n"
    "Writes DIR/Dolmant.ini, the directory files DIR/nsi/*.NSI and a payment file (0412.out).\n"
    "  --force      write into DIR even when it is not empty (a settings file there is replaced,\n"
    "               its counters with it)\n"
    "  -h, --help   print this and exit\n";

int Usage(std::FILE* pStream, int nStatus) {
    std::fputs(kUsage, pStream);
    return nStatus;
}

int Error(const std::string& strText) {
    std::fprintf(stderr, "make-workspace: %s\n", strText.c_str());
    return Usage(stderr, 2);
}

bool ParseCount(const char* szText, std::size_t& nValue) {
    char* pEnd = nullptr;
    const unsigned long long n = std::strtoull(szText, &pEnd, 10);
    if (pEnd == szText || *pEnd != '\0') {
        return false;
    }
    nValue = static_cast<std::size_t>(n);
    return true;
}

bool ParseShare(const char* szText, double& dValue) {
    char* pEnd = nullptr;
    dValue = std::strtod(szText, &pEnd);
    return pEnd != szText && *pEnd == '\0' && dValue >= 0 && dValue <= 1;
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

enum class EOption { Set, Unknown, NoValue, BadValue };

// Sets the option that takes a value; szValue is null when the arguments end after the option.
EOption SetOption(const std::string& strOption, const char* szValue, CWorkspaceOptions& options) {
    std::size_t* pCount = CountOf(strOption, options);
    if (pCount == nullptr && strOption != "--failing" && strOption != "--file" && strOption != "--seed") {
        return EOption::Unknown;
    }
    if (szValue == nullptr) {
        return EOption::NoValue;
    }
    std::size_t nSeed = 0;
    bool bParsed = false;
    if (strOption == "--file") {
        options.m_strPaymentFile = szValue;
        bParsed = !options.m_strPaymentFile.empty();
    } else if (strOption == "--failing") {
        bParsed = ParseShare(szValue, options.m_dFailingShare);
    } else if (strOption == "--seed") {
        bParsed = ParseCount(szValue, nSeed);
        options.m_nSeed = static_cast<std::uint32_t>(nSeed);
    } else {
        bParsed = ParseCount(szValue, *pCount);
    }
    return bParsed ? EOption::Set : EOption::BadValue;
}

bool IsEmptyOrMissing(const std::filesystem::path& dir) {
    std::error_code error;
    return !std::filesystem::exists(dir, error) || std::filesystem::is_empty(dir, error);
}

}  // namespace

int main(int argc, char** argv) {
    CWorkspaceOptions options;
    std::string strDir;
    bool bForce = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            return Usage(stdout, 0);
        }
        if (arg == "--full") {
            options.m_bFullFormatOnly = true;
            continue;
        }
        if (arg == "--force") {
            bForce = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            if (!strDir.empty()) {
                return Error("more than one folder: " + strDir + ", " + arg);
            }
            strDir = arg;
            continue;
        }
        const char* szValue = i + 1 < argc ? argv[i + 1] : nullptr;
        switch (SetOption(arg, szValue, options)) {
        case EOption::Set: ++i; break;
        case EOption::Unknown: return Error("unknown option " + arg);
        case EOption::NoValue: return Error(arg + " needs a value");
        case EOption::BadValue: return Error("bad value for " + arg + ": " + szValue);
        }
    }
    if (strDir.empty()) {
        return Error("no folder given");
    }
    if (options.m_nBicLines == 0 || options.m_nBalanceLines == 0) {
        return Error("--bic and --balance need at least one line");
    }
    if (!bForce && !IsEmptyOrMissing(strDir)) {
        std::fprintf(stderr, "make-workspace: %s is not empty; --force writes into it\n", strDir.c_str());
        return 1;
    }
    std::string strError;
    if (!WriteWorkspace(strDir, options, strError)) {
        std::fprintf(stderr, "make-workspace: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
