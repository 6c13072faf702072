// The four directory loaders on any bytes, from files and from memory, and every lookup through
// its index against the scan of the same lists. The input holds the files one after another, each
// ended by two NULs: currency codes, balance accounts, closed accounts, BIC directory; further
// parts load again into the same directories in that order, as a second load of a file would. A
// single NUL is a byte of a line like any other.
#include "CScratchFolder.h"
#include "FuzzCheck.h"

#include "reference/CDirectories.h"
#include "support/CDirectoryList.h"
#include "support/CDirectoryScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array kDirectories{EDirectory::CurrencyCodes, EDirectory::BalanceAccounts, EDirectory::ClosedAccounts,
                                  EDirectory::BicDirectory};
constexpr std::size_t kQueryLines = 16;  // lines per list that give queries; the scans stay quick
constexpr std::string_view kPartEnd{"\0\0", 2};
constexpr std::string_view kWhite = " \t\n\v\f\r";

// Keys that a record's fields may hold, cut from a directory line: the slices at a key's place,
// with and without the blanks around them, with a zero more or a character less.
struct CKeys {
    std::vector<std::string> m_codes;  // currency codes and balance accounts
    std::vector<std::string> m_bics;
    std::vector<std::string> m_accounts;
};

void AddSlices(std::vector<std::string>& keys, std::string_view line, std::size_t nOffset, std::size_t nLength) {
    for (const std::string_view text : {line, line.substr(std::min(line.find_first_not_of(kWhite), line.size()))}) {
        const std::string_view piece = text.substr(std::min(nOffset, text.size()), nLength);
        const std::string_view tight = piece.substr(0, piece.find_last_not_of(kWhite) + 1);
        keys.insert(keys.end(), {std::string(text), std::string(piece), std::string(tight), "0" + std::string(tight),
                                 std::string(tight.substr(std::min<std::size_t>(1, tight.size())))});
    }
}

void Unique(std::vector<std::string>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

CKeys KeysOf(std::string_view line) {
    CKeys keys;
    AddSlices(keys.m_codes, line, 0, 3);
    AddSlices(keys.m_codes, line, 0, 5);
    AddSlices(keys.m_bics, line, 0, 9);
    AddSlices(keys.m_accounts, line, 10, 20);
    for (std::vector<std::string>* pKeys : {&keys.m_codes, &keys.m_bics, &keys.m_accounts}) {
        Unique(*pKeys);
    }
    return keys;
}

// The BICs of one line with the accounts of that line and of the next, so that a BIC is found
// with its own account and with another one.
void CheckLookups(const CDirectories& directories, const CKeys& keys, const CKeys& nextKeys) {
    for (const std::string& strKey : keys.m_codes) {
        FUZZ_CHECK(directories.HasCurrencyCode(strKey) == ScanHasCurrencyCode(directories, strKey));
        FUZZ_CHECK(directories.HasBalanceAccount(strKey) == ScanHasBalanceAccount(directories, strKey));
    }
    const bool bNoBic = List(directories, EDirectory::BicDirectory).empty();
    for (const std::string& strBic : keys.m_bics) {
        for (const std::vector<std::string>* pAccounts : {&keys.m_accounts, &nextKeys.m_accounts}) {
            for (const std::string& strAccount : *pAccounts) {
                const std::string strNote = directories.FindClosedAccount(strBic, strAccount);
                FUZZ_CHECK(strNote == ScanFindClosedAccount(directories, strBic, strAccount));
                const int nCode = directories.FindBic(strBic, strAccount);
                FUZZ_CHECK(nCode == ScanFindBic(directories, strBic, strAccount));
                FUZZ_CHECK(bNoBic ? nCode == -1 : nCode >= 0 && nCode <= 9);
            }
        }
    }
}

void CheckLookups(const CDirectories& directories) {
    CheckLookups(directories, KeysOf(""), KeysOf(""));
    for (const EDirectory directory : kDirectories) {
        const std::vector<std::string>& list = List(directories, directory);
        std::vector<CKeys> keys;
        std::transform(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kQueryLines)),
                       std::back_inserter(keys), [](const std::string& strLine) { return KeysOf(strLine); });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            CheckLookups(directories, keys[i], keys[(i + 1) % keys.size()]);
        }
    }
}

// The lines hold no LF, and joined by LF they give the content up to its first Ctrl-Z with every
// CR LF as LF and without one last LF.
void CheckSplit(std::string_view part, const std::vector<std::string>& lines) {
    std::string strContent;
    for (const char c : part.substr(0, part.find('\x1A'))) {
        if (c == '\n' && !strContent.empty() && strContent.back() == '\r') {
            strContent.pop_back();
        }
        strContent += c;
    }
    if (!strContent.empty() && strContent.back() == '\n') {
        strContent.pop_back();
    }
    std::string strJoined;
    for (const std::string& strLine : lines) {
        FUZZ_CHECK(strLine.find('\n') == std::string::npos);
        strJoined += (&strLine == &lines.front() ? "" : "\n") + strLine;
    }
    FUZZ_CHECK(strJoined == strContent);
}

// A list holds the lines of every part loaded into it; balance accounts their first five
// characters, shorter lines left out.
void CheckLists(const CDirectories& directories, const std::array<std::vector<std::string>, 4>& loaded) {
    for (std::size_t i = 0; i < kDirectories.size(); ++i) {
        std::vector<std::string> expected;
        for (const std::string& strLine : loaded[i]) {
            if (kDirectories[i] != EDirectory::BalanceAccounts) {
                expected.push_back(strLine);
            } else if (strLine.size() >= 5) {
                expected.push_back(strLine.substr(0, 5));
            }
        }
        FUZZ_CHECK(List(directories, kDirectories[i]) == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CDirectories directories;
    CDirectories fromFiles;
    std::array<std::vector<std::string>, 4> loaded;
    for (std::size_t nPart = 0; !bytes.empty(); ++nPart) {
        const std::size_t nEnd = std::min(bytes.find(kPartEnd), bytes.size());
        const std::string_view part = bytes.substr(0, nEnd);
        LoadFromBytes(directories, kDirectories[nPart % 4], part);
        FUZZ_CHECK(!fromFiles.Load(kDirectories[nPart % 4], CScratchFolder::WriteFile("directory", part)));
        const std::vector<std::string> lines = SplitLines(part);
        CheckSplit(part, lines);
        loaded[nPart % 4].insert(loaded[nPart % 4].end(), lines.begin(), lines.end());
        bytes.remove_prefix(std::min(nEnd + kPartEnd.size(), bytes.size()));
    }
    CheckLists(directories, loaded);
    for (const EDirectory directory : kDirectories) {
        FUZZ_CHECK(List(fromFiles, directory) == List(directories, directory));
    }
    CheckLookups(directories);
    return 0;
}
