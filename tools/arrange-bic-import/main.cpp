// arrange-bic-import: makes the BIC directory the checks read ("BIC20.NSI") from the Bank of
// Russia's ED807 file (unzipped).
//
//   arrange-bic-import ED807.xml > BIC20.NSI
//
// Standard error gets one summary line. Exit status: 0 when the directory was written, 2 when the
// file cannot be read, is not well-formed XML, holds no entry or an unusable BIC or account; then
// standard output stays empty.
#include "CBicImport.h"
#include "CCommandLine.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: arrange-bic-import ED807.xml > BIC20.NSI\n"
    "Writes the BIC directory of the Bank of Russia's ED807 file (unzipped) to standard output.\n"
    "  -h, --help    print this and exit\n"
    "  --version     print the version and exit\n"
    "Exit status: 0 the directory was written, 2 the file cannot be used or the arguments are wrong.\n";

}  // namespace

int main(int argc, char** argv) {
    CCommandLine commandLine("arrange-bic-import", kUsage, {}, 1, 1);
    if (const std::optional<int> nStatus = commandLine.ParseArguments(argc, argv)) {
        return *nStatus;
    }
    const std::string strFile = commandLine.Operands().front();
    const CBicImportResult result = ImportBicDirectory(strFile);
    if (!result.m_bOk) {
        std::cerr << strFile;
        if (result.m_nErrorLine > 0)
            std::cerr << ", строка " << result.m_nErrorLine;
        std::cerr << ": " << result.m_strError << "\n";
        return 2;
    }
    std::cout.write(result.m_strLines.data(), static_cast<std::streamsize>(result.m_strLines.size()));
    std::cout.flush();
    if (!std::cout) {
        std::cerr << strFile << ": не удалось записать справочник в стандартный вывод\n";
        return 2;
    }
    std::cerr << "Записей BICDirectoryEntry: " << result.m_nEntries << ", строк: " << result.m_nLines
              << ", счетов пропущено: " << result.m_nAccountsLeftOut << "\n";
    return 0;
}
