#pragma once

#include "reference/CDirectories.h"
#include "records/CRecordLayout.h"
#include "records/CRecordsAhead.h"
#include "support/CDirectoryList.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The directories of the sample workspace, cut down so that a fuzz target checks records against
// real entries many times a second.
class CSampleDirectories {
public:
    static std::string ReadFile(const std::string& strPath) {
        std::ifstream file(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The four directories of the workspace in strDir: every currency code and balance account,
    // and of the closed accounts and the BIC directory the lines kept by SampleLines.
    static void Load(CDirectories& directories, const std::string& strDir) {
        const std::vector<std::string> bics = PayeeBics(ReadFile(strDir + "/0412.out"));
        LoadFromBytes(directories, EDirectory::CurrencyCodes, ReadFile(strDir + "/nsi/CODVAL.NSI"));
        LoadFromBytes(directories, EDirectory::BalanceAccounts, ReadFile(strDir + "/nsi/BS20.NSI"));
        LoadFromBytes(directories, EDirectory::ClosedAccounts, SampleLines(ReadFile(strDir + "/nsi/ZAKS20.NSI"), bics));
        LoadFromBytes(directories, EDirectory::BicDirectory, SampleLines(ReadFile(strDir + "/nsi/BIC20.NSI"), bics));
    }

private:
    static std::vector<std::string> PayeeBics(std::string_view payments) {
        std::vector<std::string> bics;
        CRecordsAhead walk(payments);
        std::string_view record;
        std::string_view ahead;
        while (walk.Next(record, ahead)) {
            bics.emplace_back(FieldText(record, EField::PayeeBic));
        }
        return bics;
    }

    // The first lines of a directory file and every line that names a BIC of the sample file: the
    // sample's records find their entries, and the scans stay short.
    static std::string SampleLines(const std::string& strBytes, const std::vector<std::string>& bics) {
        constexpr std::size_t kFirstLines = 32;
        std::string strKept;
        std::istringstream lines(strBytes);
        std::string strLine;
        for (std::size_t n = 0; std::getline(lines, strLine); ++n) {
            const bool bSampleBic = std::find(bics.begin(), bics.end(), strLine.substr(0, 9)) != bics.end();
            if (n < kFirstLines || bSampleBic) {
                strKept += strLine + "\n";
            }
        }
        return strKept;
    }
};
