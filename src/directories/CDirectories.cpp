#include "directories/CDirectories.h"

#include "directories/CTextTrim.h"

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <cstdint>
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

// A BIC and an account as one key of an index. absl's hash is seeded afresh in every process,
// so no file can be made to pile its keys into one place of the table.
struct CPairKey {
    std::string_view m_bic;
    std::string_view m_account;

    bool operator==(const CPairKey&) const = default;
    template <typename H>
    friend H AbslHashValue(H hash, const CPairKey& key) {
        return H::combine(std::move(hash), key.m_bic, key.m_account);
    }
};

using CKeySet = absl::flat_hash_set<std::string_view>;
using CPairIndex = absl::flat_hash_map<CPairKey, std::uint32_t>;

// Calls onLine for every line of a text file's content (see SplitLines).
template <typename FLine>
void ForEachLine(std::string_view bytes, FLine onLine) {
    bytes = bytes.substr(0, bytes.find(kCtrlZ));
    while (!bytes.empty()) {
        const std::size_t nEnd = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, nEnd);
        if (nEnd < bytes.size() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        onLine(line);
        bytes.remove_prefix(std::min(nEnd + 1, bytes.size()));
    }
}

// At most the number of lines: the line feeds and one line without its end.
std::size_t LineCountBound(std::string_view bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

// Indexes the BIC and account of every keyed line with the value valueOf gives the line; the
// first line of a key stays.
template <class FValue>
void IndexPairs(CPairIndex& index, const std::vector<std::string_view>& entries, FValue valueOf) {
    index.clear();
    index.reserve(entries.size());
    for (std::uint32_t nEntry = 0; nEntry < entries.size(); ++nEntry) {
        if (const std::optional<CKeyedLine> line = ReadKeyedLine(entries[nEntry])) {
            index.try_emplace(CPairKey{line->m_bic, line->m_account}, valueOf(*line, nEntry));
        }
    }
}

void IndexBics(CKeySet& index, const std::vector<std::string_view>& entries) {
    index.clear();
    index.reserve(entries.size());
    for (const std::string_view entry : entries) {
        if (const std::optional<CKeyedLine> line = ReadKeyedLine(entry)) {
            index.insert(line->m_bic);
        }
    }
}

void IndexWholeEntries(CKeySet& index, const std::vector<std::string_view>& entries) {
    index.clear();
    index.reserve(entries.size());
    index.insert(entries.begin(), entries.end());
}

}  // namespace

struct CDirectories::CIndexes {
    CKeySet m_currency;     // whole entries
    CKeySet m_balance;      // whole entries
    CPairIndex m_closed;    // BIC and account -> entry number
    CKeySet m_bic;          // BIC
    CPairIndex m_bicAccount;  // BIC and correspondent account -> status
};

CDirectories::CDirectories() : m_pIndexes(std::make_unique<CIndexes>()) {}
CDirectories::~CDirectories() = default;
CDirectories::CDirectories(CDirectories&&) noexcept = default;
CDirectories& CDirectories::operator=(CDirectories&&) noexcept = default;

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
    CByteBlock block;
    const EReadResult result = ReadRegularFile(strPath, block);
    if (result == EReadResult::OpenFailed) {
        return false;
    }
    if (result == EReadResult::ReadFailed) {
        m_readFailures.push_back(strPath);
    }
    AddEntries(directory, std::move(block));
    return true;
}

void CDirectories::LoadFromBytes(EDirectory directory, std::string_view bytes) {
    CByteBlock block;
    block.Append(bytes);
    AddEntries(directory, std::move(block));
}

// The block moves into the directory with its bytes where they are, so the views stay valid.
void CDirectories::AddEntries(EDirectory directory, CByteBlock block) {
    CDirectory& target = Directory(directory);
    const std::string_view bytes = block.View();
    target.m_vBlocks.push_back(std::move(block));
    target.m_vEntries.reserve(target.m_vEntries.size() + LineCountBound(bytes));
    ForEachLine(bytes, [&](std::string_view line) {
        if (directory != EDirectory::BalanceAccounts) {
            target.m_vEntries.push_back(line);
        } else if (line.size() >= kBalanceLength) {
            target.m_vEntries.push_back(line.substr(0, kBalanceLength));
        }
    });
    BuildIndex(directory);
}

std::vector<std::string> CDirectories::SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    ForEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> CDirectories::List(EDirectory directory) const {
    const std::vector<std::string_view>& entries = Directory(directory).m_vEntries;
    return {entries.begin(), entries.end()};
}

std::size_t CDirectories::EntryCount(EDirectory directory) const {
    return Directory(directory).m_vEntries.size();
}

// Indexes are rebuilt whole, each sized once for its entries: a directory is loaded once, and a
// rebuild cannot drift from the list. Entries are added in list order, so the first line of a key
// is the one an index answers with.
void CDirectories::BuildIndex(EDirectory directory) {
    const std::vector<std::string_view>& entries = Directory(directory).m_vEntries;
    switch (directory) {
    case EDirectory::CurrencyCodes:
        IndexWholeEntries(m_pIndexes->m_currency, entries);
        return;
    case EDirectory::BalanceAccounts:
        IndexWholeEntries(m_pIndexes->m_balance, entries);
        return;
    case EDirectory::ClosedAccounts:
        IndexPairs(m_pIndexes->m_closed, entries, [](const CKeyedLine&, std::uint32_t nEntry) { return nEntry; });
        return;
    case EDirectory::BicDirectory:
        IndexBics(m_pIndexes->m_bic, entries);
        IndexPairs(m_pIndexes->m_bicAccount, entries,
                   [](const CKeyedLine& line, std::uint32_t) { return static_cast<std::uint32_t>(BicStatus(line)); });
        return;
    }
}

bool CDirectories::HasCurrencyCode(std::string_view code, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_pIndexes->m_currency.contains(code);
    }
    const std::vector<std::string_view>& entries = Directory(EDirectory::CurrencyCodes).m_vEntries;
    return std::find(entries.begin(), entries.end(), code) != entries.end();
}

bool CDirectories::HasBalanceAccount(std::string_view balance, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_pIndexes->m_balance.contains(balance);
    }
    const std::vector<std::string_view>& entries = Directory(EDirectory::BalanceAccounts).m_vEntries;
    return std::find(entries.begin(), entries.end(), balance) != entries.end();
}

std::string CDirectories::FindClosedAccount(std::string_view bic, std::string_view account, ELookup lookup) const {
    if (lookup == ELookup::Scan) {
        return FindClosedAccountByScan(bic, account);
    }
    const auto it = m_pIndexes->m_closed.find(CPairKey{bic, account});
    if (it == m_pIndexes->m_closed.end()) {
        return {};
    }
    return ClosureNote(*ReadKeyedLine(Directory(EDirectory::ClosedAccounts).m_vEntries[it->second]));
}

std::string CDirectories::FindClosedAccountByScan(std::string_view bic, std::string_view account) const {
    for (const std::string_view entry : Directory(EDirectory::ClosedAccounts).m_vEntries) {
        const std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        if (line && line->m_bic == bic && line->m_account == account) {
            return ClosureNote(*line);
        }
    }
    return {};
}

int CDirectories::FindBic(std::string_view bic, std::string_view corrAccount, ELookup lookup) const {
    if (Directory(EDirectory::BicDirectory).m_vEntries.empty()) {
        return -1;
    }
    corrAccount = WithoutLeadingZeros(corrAccount);
    if (lookup == ELookup::Scan) {
        return FindBicByScan(bic, corrAccount);
    }
    const auto it = m_pIndexes->m_bicAccount.find(CPairKey{bic, corrAccount});
    if (it != m_pIndexes->m_bicAccount.end()) {
        return static_cast<int>(it->second);
    }
    return m_pIndexes->m_bic.contains(bic) ? 3 : 2;
}

// The scan of FindBic once the correspondent account has lost its leading zeros.
int CDirectories::FindBicByScan(std::string_view bic, std::string_view corrAccount) const {
    int nCode = 2;
    for (const std::string_view entry : Directory(EDirectory::BicDirectory).m_vEntries) {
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
