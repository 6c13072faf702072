// make-workspace: writes a start-up directory with a settings file, four directory files and a
// payment file, for trying the program out and for the benchmarks.
#include "CWorkspaceGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: make-workspace DIR [--records N] [--failing SHARE] [--full] [--seed N]\n"
                 "                          [--bic N] [--closed N] [--balance N] [--currency N] [--file NAME]\n");
    return 2;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    CWorkspaceOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* szValue = i + 1 < argc ? argv[i + 1] : nullptr;
        std::size_t n = 0;
        if (arg == "--full") {
            options.m_bFullFormatOnly = true;
            continue;
        }
        if (szValue == nullptr) {
            return Usage();
        }
        ++i;
        if (arg == "--failing") {
            options.m_dFailingShare = std::strtod(szValue, nullptr);
        } else if (arg == "--file") {
            options.m_strPaymentFile = szValue;
        } else if (!ParseCount(szValue, n)) {
            return Usage();
        } else if (arg == "--records") {
            options.m_nRecords = n;
        } else if (arg == "--seed") {
            options.m_nSeed = static_cast<std::uint32_t>(n);
        } else if (arg == "--bic") {
            options.m_nBicLines = n;
        } else if (arg == "--closed") {
            options.m_nClosedLines = n;
        } else if (arg == "--balance") {
            options.m_nBalanceLines = n;
        } else if (arg == "--currency") {
            options.m_nCurrencyLines = n;
        } else {
            return Usage();
        }
    }
    if (options.m_nBicLines == 0 || options.m_nBalanceLines == 0 || options.m_dFailingShare < 0 ||
        options.m_dFailingShare > 1) {
        return Usage();
    }
    std::string strError;
    if (!WriteWorkspace(argv[1], options, strError)) {
        std::fprintf(stderr, "make-workspace: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}
