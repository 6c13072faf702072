#include "directories/CDirectories.h"

#include "directories/CTextTrim.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr std::size_t kBalanceLength = 5;
constexpr std::size_t kBicLength = 9;
constexpr std::size_t kAccountLength = 20;
constexpr char kCtrlZ = '\x1A';

// A closed-account or BIC directory line, trimmed at both ends: characters 1-9 the BIC,
// 11-30 the account (its trailing white space ignored), 32 on the note or status.
struct CKeyedLine {
    std::string_view m_bic;
    std::string_view m_account;
    std::string_view m_tail;
};

// Nothing for a line that is blank; such lines never match.
std::optional<CKeyedLine> ReadKeyedLine(std::string_view entry) {
    const std::string_view line = TrimText(entry);
    if (line.empty()) {
        return std::nullopt;
    }
    return CKeyedLine{TextPart(line, 0, kBicLength), TrimTextEnd(TextPart(line, 10, kAccountLength)), TextPart(line, 31)};
}

std::string ClosureNote(const CKeyedLine& line) {
    return std::string(TrimText(line.m_tail));
}

// A digit in character 32 is the status; anything else, or no character, counts as 0.
int BicStatus(const CKeyedLine& line) {
    const char c = line.m_tail.empty() ? ' ' : line.m_tail.front();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The BIC directory's correspondent accounts never begin with the zeros a record may carry.
std::string_view WithoutLeadingZeros(std::string_view account) {
    return account.substr(std::min(account.find_first_not_of('0'), account.size()));
}

using CPairKeyBytes = std::array<char, 1 + kBicLength + kAccountLength>;

// A BIC and an account as one index key, written into bytes: the BIC's length, then both texts.
// Empty when either is longer than its field of a line (9 and 20 characters): no line has them.
std::string_view PairKey(std::string_view bic, std::string_view account, CPairKeyBytes& bytes) {
    if (bic.size() > kBicLength || account.size() > kAccountLength) {
        return {};
    }
    bytes[0] = static_cast<char>(bic.size());
    bic.copy(bytes.data() + 1, bic.size());
    account.copy(bytes.data() + 1 + bic.size(), account.size());
    return {bytes.data(), 1 + bic.size() + account.size()};
}

// The value of the pair's key in an index of pairs; kNone when no line has the pair.
std::uint32_t FindPair(const CEntryIndex& index, std::string_view bic, std::string_view account) {
    CPairKeyBytes bytes;
    const std::string_view key = PairKey(bic, account, bytes);
    return key.empty() ? CEntryIndex::kNone : index.Find(key);
}

// Indexes the BIC and account of every keyed line, with the value valueOf gives the line.
template <class FValue>
void IndexPairs(CEntryIndex& index, const std::vector<std::string>& list, FValue valueOf) {
    index.Clear();
    CPairKeyBytes bytes;
    for (std::uint32_t nEntry = 0; nEntry < list.size(); ++nEntry) {
        if (const std::optional<CKeyedLine> line = ReadKeyedLine(list[nEntry])) {
            index.Add(PairKey(line->m_bic, line->m_account, bytes), valueOf(*line, nEntry));
        }
    }
}

void IndexBics(CEntryIndex& index, const std::vector<std::string>& list) {
    index.Clear();
    for (const std::string& entry : list) {
        if (const std::optional<CKeyedLine> line = ReadKeyedLine(entry)) {
            index.Add(line->m_bic, 0);
        }
    }
}

void IndexWholeEntries(CEntryIndex& index, const std::vector<std::string>& list) {
    index.Clear();
    for (const std::string& entry : list) {
        index.Add(entry, 0);
    }
}

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

enum class EReadResult { Read, OpenFailed, ReadFailed };

// The whole content of a file, or as much as could be read before an error.
EReadResult ReadFileBytes(const std::string& strPath, std::string& bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(strPath, ec)) {
        return EReadResult::OpenFailed;
    }
    const std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(strPath.c_str(), "rb"));
    if (!file) {
        return EReadResult::OpenFailed;
    }
    std::array<char, 65536> buffer;
    std::size_t nRead = 0;
    while ((nRead = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        bytes.append(buffer.data(), nRead);
    }
    return std::ferror(file.get()) ? EReadResult::ReadFailed : EReadResult::Read;
}

}  // namespace

bool CDirectories::LoadCurrencyCodes(const std::string& strPath) {
    return Load(EDirectory::CurrencyCodes, strPath);
}

bool CDirectories::LoadBalanceAccounts(const std::string& strPath) {
    return Load(EDirectory::BalanceAccounts, strPath);
}

bool CDirectories::LoadClosedAccounts(const std::string& strPath) {
    return Load(EDirectory::ClosedAccounts, strPath);
}

bool CDirectories::LoadBicDirectory(const std::string& strPath) {
    return Load(EDirectory::BicDirectory, strPath);
}

bool CDirectories::Load(EDirectory directory, const std::string& strPath) {
    std::string bytes;
    const EReadResult result = ReadFileBytes(strPath, bytes);
    if (result == EReadResult::OpenFailed) {
        return false;
    }
    if (result == EReadResult::ReadFailed) {
        m_readFailures.push_back(strPath);
    }
    LoadFromBytes(directory, bytes);
    return true;
}

void CDirectories::LoadFromBytes(EDirectory directory, std::string_view bytes) {
    std::vector<std::string>& list = MutableList(directory);
    for (std::string& line : SplitLines(bytes)) {
        if (directory != EDirectory::BalanceAccounts) {
            list.push_back(std::move(line));
        } else if (line.size() >= kBalanceLength) {
            list.push_back(line.substr(0, kBalanceLength));
        }
    }
    BuildIndex(directory);
}

std::vector<std::string> CDirectories::SplitLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find(kCtrlZ));
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t nEnd = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, nEnd);
        if (nEnd < bytes.size() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        bytes.remove_prefix(std::min(nEnd + 1, bytes.size()));
    }
    return lines;
}

const std::vector<std::string>& CDirectories::List(EDirectory directory) const {
    switch (directory) {
    case EDirectory::CurrencyCodes: return m_currencyCodes;
    case EDirectory::BalanceAccounts: return m_balanceAccounts;
    case EDirectory::ClosedAccounts: return m_closedAccounts;
    case EDirectory::BicDirectory: break;
    }
    return m_bicDirectory;
}

std::vector<std::string>& CDirectories::MutableList(EDirectory directory) {
    return const_cast<std::vector<std::string>&>(std::as_const(*this).List(directory));
}

// Indexes are rebuilt whole: a directory is loaded once, and a rebuild cannot drift from the list.
// Entries are added in list order, so the first line of a key is the one an index answers with.
void CDirectories::BuildIndex(EDirectory directory) {
    switch (directory) {
    case EDirectory::CurrencyCodes:
        IndexWholeEntries(m_currencyIndex, m_currencyCodes);
        return;
    case EDirectory::BalanceAccounts:
        IndexWholeEntries(m_balanceIndex, m_balanceAccounts);
        return;
    case EDirectory::ClosedAccounts:
        IndexPairs(m_closedIndex, m_closedAccounts, [](const CKeyedLine&, std::uint32_t nEntry) { return nEntry; });
        return;
    case EDirectory::BicDirectory:
        IndexBics(m_bicIndex, m_bicDirectory);
        IndexPairs(m_bicAccountIndex, m_bicDirectory,
                   [](const CKeyedLine& line, std::uint32_t) { return static_cast<std::uint32_t>(BicStatus(line)); });
        return;
    }
}

bool CDirectories::HasCurrencyCode(std::string_view code, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_currencyIndex.Find(code) != CEntryIndex::kNone;
    }
    return std::find(m_currencyCodes.begin(), m_currencyCodes.end(), code) != m_currencyCodes.end();
}

bool CDirectories::HasBalanceAccount(std::string_view balance, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_balanceIndex.Find(balance) != CEntryIndex::kNone;
    }
    return std::find(m_balanceAccounts.begin(), m_balanceAccounts.end(), balance) != m_balanceAccounts.end();
}

std::string CDirectories::FindClosedAccount(std::string_view bic, std::string_view account, ELookup lookup) const {
    if (lookup == ELookup::Scan) {
        return FindClosedAccountByScan(bic, account);
    }
    const std::uint32_t nEntry = FindPair(m_closedIndex, bic, account);
    return nEntry == CEntryIndex::kNone ? std::string() : ClosureNote(*ReadKeyedLine(m_closedAccounts[nEntry]));
}

std::string CDirectories::FindClosedAccountByScan(std::string_view bic, std::string_view account) const {
    for (const std::string& entry : m_closedAccounts) {
        const std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        if (line && line->m_bic == bic && line->m_account == account) {
            return ClosureNote(*line);
        }
    }
    return {};
}

int CDirectories::FindBic(std::string_view bic, std::string_view corrAccount, ELookup lookup) const {
    if (m_bicDirectory.empty()) {
        return -1;
    }
    corrAccount = WithoutLeadingZeros(corrAccount);
    if (lookup == ELookup::Scan) {
        return FindBicByScan(bic, corrAccount);
    }
    const std::uint32_t nStatus = FindPair(m_bicAccountIndex, bic, corrAccount);
    if (nStatus != CEntryIndex::kNone) {
        return static_cast<int>(nStatus);
    }
    return m_bicIndex.Find(bic) != CEntryIndex::kNone ? 3 : 2;
}

// The scan of FindBic once the correspondent account has lost its leading zeros.
int CDirectories::FindBicByScan(std::string_view bic, std::string_view corrAccount) const {
    int nCode = 2;
    for (const std::string& entry : m_bicDirectory) {
        const std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        if (!line || line->m_bic != bic) {
            continue;
        }
        nCode = 3;
        if (line->m_account == corrAccount) {
            return BicStatus(*line);
        }
    }
    return nCode;
}
