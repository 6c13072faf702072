#include "directories/CDirectories.h"

#include "directories/CTextTrim.h"

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <array>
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

// A BIC and an account as one key of an index, packed into four words: the BIC's length and bytes,
// then the account's, zeros after. Keys of one size hash and compare as whole words. absl's hash is
// seeded afresh in every process, so no file can be made to pile its keys into one place.
struct CPairKey {
    std::array<std::uint64_t, 4> m_nWords{};

    // Word by word: the array's own comparison calls memcmp for every probe.
    bool operator==(const CPairKey& other) const {
        return ((m_nWords[0] ^ other.m_nWords[0]) | (m_nWords[1] ^ other.m_nWords[1]) |
                (m_nWords[2] ^ other.m_nWords[2]) | (m_nWords[3] ^ other.m_nWords[3])) == 0;
    }
    template <typename H>
    friend H AbslHashValue(H hash, const CPairKey& key) {
        return H::combine(std::move(hash), key.m_nWords);
    }
};
static_assert(2 + kBicLength + kAccountLength <= sizeof(CPairKey));

// None when either text is longer than its field of a line (9 and 20 characters): no line has it.
std::optional<CPairKey> PairKey(std::string_view bic, std::string_view account) {
    if (bic.size() > kBicLength || account.size() > kAccountLength) {
        return std::nullopt;
    }
    CPairKey key;
    auto* pBytes = reinterpret_cast<char*>(key.m_nWords.data());
    pBytes[0] = static_cast<char>(bic.size());
    bic.copy(pBytes + 1, bic.size());
    pBytes[1 + bic.size()] = static_cast<char>(account.size());
    account.copy(pBytes + 2 + bic.size(), account.size());
    return key;
}

using CKeySet = absl::flat_hash_set<std::string_view, absl::Hash<std::string_view>, std::equal_to<>,
                                    CBlockAllocator<std::string_view>>;
using CEntries = std::vector<std::string_view, CBlockAllocator<std::string_view>>;

// The first keyed line of every BIC and account: a table of line numbers, a tenth of the size of
// one holding the keys, whose hash and comparison read the packed keys kept in line order. Building
// it touches little memory at random, which is most of its cost.
class CPairIndex {
public:
    CPairIndex() = default;
    CPairIndex(const CPairIndex&) = delete;  // the table's hash and comparison point at m_vKeys
    CPairIndex& operator=(const CPairIndex&) = delete;

    void Build(const CEntries& entries) {
        m_lines.clear();
        m_vKeys.assign(entries.size(), CPairKey{});
        m_lines.reserve(entries.size());
        for (std::uint32_t nEntry = 0; nEntry < entries.size(); ++nEntry) {
            if (const std::optional<CKeyedLine> line = ReadKeyedLine(entries[nEntry])) {
                m_vKeys[nEntry] = *PairKey(line->m_bic, line->m_account);
                m_lines.insert(nEntry);  // a key added before stays: the first line decides
            }
        }
    }

    // The number of the first line with the BIC and account; none when no line has them.
    std::optional<std::uint32_t> Find(std::string_view bic, std::string_view account) const {
        const std::optional<CPairKey> key = PairKey(bic, account);
        if (!key) {
            return std::nullopt;
        }
        const auto it = m_lines.find(*key);
        return it == m_lines.end() ? std::nullopt : std::optional<std::uint32_t>(*it);
    }

private:
    using CKeys = std::vector<CPairKey, CBlockAllocator<CPairKey>>;
    // A line number stands for its key.
    struct CKeyOf {
        const CKeys* m_pKeys;
        const CPairKey& operator()(std::uint32_t nEntry) const { return (*m_pKeys)[nEntry]; }
        const CPairKey& operator()(const CPairKey& key) const { return key; }
    };
    struct CHash {
        using is_transparent = void;
        CKeyOf m_keyOf;
        template <typename T>
        std::size_t operator()(const T& value) const { return absl::Hash<CPairKey>()(m_keyOf(value)); }
    };
    struct CEqual {
        using is_transparent = void;
        CKeyOf m_keyOf;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const { return m_keyOf(a) == m_keyOf(b); }
    };

    CKeys m_vKeys;  // by line number; blank lines have none
    absl::flat_hash_set<std::uint32_t, CHash, CEqual, CBlockAllocator<std::uint32_t>> m_lines{
        0, CHash{CKeyOf{&m_vKeys}}, CEqual{CKeyOf{&m_vKeys}}};
};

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

void IndexBics(CKeySet& index, const CEntries& entries) {
    index.clear();
    index.reserve(entries.size());
    for (const std::string_view entry : entries) {
        if (const std::optional<CKeyedLine> line = ReadKeyedLine(entry)) {
            index.insert(line->m_bic);
        }
    }
}

void IndexWholeEntries(CKeySet& index, const CEntries& entries) {
    index.clear();
    index.reserve(entries.size());
    index.insert(entries.begin(), entries.end());
}

}  // namespace

struct CDirectories::CIndexes {
    CKeySet m_currency;     // whole entries
    CKeySet m_balance;      // whole entries
    CPairIndex m_closed;      // BIC and account
    CKeySet m_bic;            // BIC
    CPairIndex m_bicAccount;  // BIC and correspondent account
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
    const CEntries& entries = Directory(directory).m_vEntries;
    return {entries.begin(), entries.end()};
}

std::size_t CDirectories::EntryCount(EDirectory directory) const {
    return Directory(directory).m_vEntries.size();
}

// Indexes are rebuilt whole, each sized once for its entries: a directory is loaded once, and a
// rebuild cannot drift from the list. Entries are added in list order, so the first line of a key
// is the one an index answers with.
void CDirectories::BuildIndex(EDirectory directory) {
    const CEntries& entries = Directory(directory).m_vEntries;
    switch (directory) {
    case EDirectory::CurrencyCodes:
        IndexWholeEntries(m_pIndexes->m_currency, entries);
        return;
    case EDirectory::BalanceAccounts:
        IndexWholeEntries(m_pIndexes->m_balance, entries);
        return;
    case EDirectory::ClosedAccounts:
        m_pIndexes->m_closed.Build(entries);
        return;
    case EDirectory::BicDirectory:
        IndexBics(m_pIndexes->m_bic, entries);
        m_pIndexes->m_bicAccount.Build(entries);
        return;
    }
}

bool CDirectories::HasCurrencyCode(std::string_view code, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_pIndexes->m_currency.contains(code);
    }
    const CEntries& entries = Directory(EDirectory::CurrencyCodes).m_vEntries;
    return std::find(entries.begin(), entries.end(), code) != entries.end();
}

bool CDirectories::HasBalanceAccount(std::string_view balance, ELookup lookup) const {
    if (lookup == ELookup::Indexed) {
        return m_pIndexes->m_balance.contains(balance);
    }
    const CEntries& entries = Directory(EDirectory::BalanceAccounts).m_vEntries;
    return std::find(entries.begin(), entries.end(), balance) != entries.end();
}

std::string CDirectories::FindClosedAccount(std::string_view bic, std::string_view account, ELookup lookup) const {
    if (lookup == ELookup::Scan) {
        return FindClosedAccountByScan(bic, account);
    }
    const std::optional<std::uint32_t> nEntry = m_pIndexes->m_closed.Find(bic, account);
    return nEntry ? ClosureNote(*ReadKeyedLine(Directory(EDirectory::ClosedAccounts).m_vEntries[*nEntry])) : std::string();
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
    if (const std::optional<std::uint32_t> nEntry = m_pIndexes->m_bicAccount.Find(bic, corrAccount)) {
        return BicStatus(*ReadKeyedLine(Directory(EDirectory::BicDirectory).m_vEntries[*nEntry]));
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
