// arrange-bic-import: makes the BIC directory the checks read ("BIC20.NSI") from the Bank of
// Russia's ED807 file (unzipped).
//
//   arrange-bic-import ED807.xml > BIC20.NSI
//
// Standard error gets one summary line. Exit status: 0 when the directory was written, 2 when the
// file cannot be read, is not well-formed XML, holds no entry or an unusable BIC or account; then
// standard output stays empty.
#include "CBicImport.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).rfind("--", 0) == 0) {
        std::cerr << "usage: arrange-bic-import ED807.xml > BIC20.NSI\n";
        return 2;
    }
    const std::string strFile = argv[1];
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
