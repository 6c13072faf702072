#include "reference/CDirectories.h"

#include "reference/CAccountKey.h"
#include "reference/CKeyedLine.h"
#include "reference/CTextTrim.h"
#include "platform/CFileIo.h"

#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr char kCtrlZ = '\x1A';

// Whether a BIC and an account fit their fields of a line (9 and 20 characters); no line has a
// longer one.
bool FitsLine(std::string_view bic, std::string_view account) {
    return bic.size() <= kBicLength && account.size() <= kAccountLength;
}

// Texts go to absl's hash as its own string_view: this absl has one apart from std::string_view,
// and would hash a std::string_view through std::hash, whose seed is fixed. absl's own hash is
// seeded afresh in every process, so no file can be made to pile its keys into one place.
absl::string_view HashedText(std::string_view text) {
    return {text.data(), text.size()};
}

struct CTextHash {
    std::size_t operator()(std::string_view text) const { return absl::HashOf(HashedText(text)); }
};

// Each text is hashed with its length, so no two pairs of texts run into one.
std::uint64_t PairHash(std::string_view bic, std::string_view account) {
    return absl::HashOf(HashedText(bic), HashedText(account));
}

using CKeySet = absl::flat_hash_set<std::string_view, CTextHash, std::equal_to<>, CBlockAllocator<std::string_view>>;
using CEntries = std::vector<std::string_view, CBlockAllocator<std::string_view>>;

// The first keyed line of every BIC and account, in an open-addressed table of one word a slot: the
// line number + 1 below, 32 bits of the key's hash above (0 is an empty slot). A slot is found from
// the hash's top bits and the next ones are tried in turn; only a slot whose hash bits agree sends
// the lookup to the line itself, so a miss reads one place of the table and nothing else.
// At most half of the slots are used, which keeps the runs short.
class CPairIndex {
public:
    void Build(const CEntries& entries) {
        m_vSlots.assign(SlotCount(entries.size()), 0);
        m_nShift = 64 - static_cast<unsigned>(std::countr_zero(m_vSlots.size()));
        CLinesAhead ahead(entries, *this);
        for (std::uint32_t nEntry = 0; nEntry < entries.size(); ++nEntry) {
            if (const CHashedLine& line = ahead.Line(nEntry); line.m_line) {
                Insert(line, nEntry, entries);
            }
        }
    }

    // The first line with the BIC and account, read; none when no line has them.
    std::optional<CKeyedLine> Find(std::string_view bic, std::string_view account, const CEntries& entries) const {
        if (m_vSlots.empty() || !FitsLine(bic, account)) {
            return std::nullopt;
        }
        std::optional<CKeyedLine> line;
        Probe(PairHash(bic, account), bic, account, entries, line);
        return line;
    }

    void Prefetch(std::string_view bic, std::string_view account) const {
        if (!m_vSlots.empty() && FitsLine(bic, account)) {
            __builtin_prefetch(&m_vSlots[Home(PairHash(bic, account))]);
        }
    }

private:
    struct CHashedLine {
        std::optional<CKeyedLine> m_line;  // none for a blank line
        std::uint64_t m_nHash = 0;
    };

    // The lines a few places ahead, read and hashed, their slots fetched meanwhile: building a table
    // larger than the cache then waits for memory once per many lines, not once per line.
    class CLinesAhead {
    public:
        CLinesAhead(const CEntries& entries, const CPairIndex& index) : m_entries(entries), m_index(index) {}
        const CHashedLine& Line(std::uint32_t nEntry) {
            for (; m_nNext < m_entries.size() && m_nNext <= nEntry + kDistance; ++m_nNext) {
                CHashedLine& line = m_lines[m_nNext % kRing];
                line.m_line = ReadKeyedLine(m_entries[m_nNext]);
                if (line.m_line) {
                    line.m_nHash = PairHash(line.m_line->m_bic, line.m_line->m_account);
                    __builtin_prefetch(&m_index.m_vSlots[m_index.Home(line.m_nHash)], 1);
                }
            }
            return m_lines[nEntry % kRing];
        }

    private:
        static constexpr std::uint32_t kDistance = 16;
        static constexpr std::uint32_t kRing = 32;
        const CEntries& m_entries;
        const CPairIndex& m_index;
        std::array<CHashedLine, kRing> m_lines{};
        std::uint32_t m_nNext = 0;
    };

    static std::size_t SlotCount(std::size_t nEntries) { return std::bit_ceil(std::max<std::size_t>(2 * nEntries, 16)); }
    std::size_t Home(std::uint64_t nHash) const { return static_cast<std::size_t>(nHash >> m_nShift); }
    std::size_t Next(std::size_t nSlot) const { return (nSlot + 1) & (m_vSlots.size() - 1); }
    static bool SameHash(std::uint64_t nWord, std::uint64_t nHash) { return (nWord >> 32) == (nHash & 0xFFFFFFFFu); }
    static std::uint32_t LineOf(std::uint64_t nWord) { return static_cast<std::uint32_t>(nWord) - 1; }
    static std::optional<CKeyedLine> KeyedLineWith(std::string_view entry, std::string_view bic, std::string_view account) {
        std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        return line && line->m_bic == bic && line->m_account == account ? line : std::nullopt;
    }

    // The slot of the first line with the BIC and account, that line read into found; else the empty
    // slot where the key would go, found left empty.
    std::size_t Probe(std::uint64_t nHash, std::string_view bic, std::string_view account, const CEntries& entries,
                      std::optional<CKeyedLine>& found) const {
        std::size_t nSlot = Home(nHash);
        for (; m_vSlots[nSlot] != 0; nSlot = Next(nSlot)) {
            const std::uint64_t nWord = m_vSlots[nSlot];
            if (SameHash(nWord, nHash) && (found = KeyedLineWith(entries[LineOf(nWord)], bic, account))) {
                break;
            }
        }
        return nSlot;
    }

    // A key met before keeps its first line, as a scan would find it.
    void Insert(const CHashedLine& line, std::uint32_t nEntry, const CEntries& entries) {
        std::optional<CKeyedLine> found;
        const std::size_t nSlot = Probe(line.m_nHash, line.m_line->m_bic, line.m_line->m_account, entries, found);
        if (!found) {
            m_vSlots[nSlot] = ((line.m_nHash & 0xFFFFFFFFu) << 32) | (nEntry + 1);
        }
    }

    std::vector<std::uint64_t, CBlockAllocator<std::uint64_t>> m_vSlots;
    unsigned m_nShift = 64;
};

// Calls onLine for every line of a text file's content: a line feed ends a line and a carriage
// return just before it is dropped, the last line needs no line end, and a Ctrl-Z ends the content.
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

// At most the number of lines: the line feeds and one line without its end. memchr finds them a
// vector at a time; a loop over the bytes would cost more than the rest of the loading.
std::size_t LineCountBound(std::string_view bytes) {
    std::size_t nCount = 1;
    for (std::string_view rest = bytes; !rest.empty(); ++nCount) {
        const void* pFound = std::memchr(rest.data(), '\n', rest.size());
        if (pFound == nullptr) {
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(static_cast<const char*>(pFound) - rest.data()) + 1);
    }
    return nCount;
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

CSystemError CDirectories::Load(EDirectory directory, const std::string& strPath) {
    CByteBlock block;
    if (CSystemError error = ReadRegularFile(strPath, block)) {
        return error;
    }
    Load(directory, std::move(block));
    return {};
}

// The block moves into the directory with its bytes where they are, so the views stay valid.
void CDirectories::Load(EDirectory directory, CByteBlock block) {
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

bool CDirectories::HasCurrencyCode(std::string_view code) const {
    return m_pIndexes->m_currency.contains(code);
}

bool CDirectories::HasBalanceAccount(std::string_view balance) const {
    return m_pIndexes->m_balance.contains(balance);
}

std::string CDirectories::FindClosedAccount(std::string_view bic, std::string_view account) const {
    const std::optional<CKeyedLine> line = m_pIndexes->m_closed.Find(bic, account, Directory(EDirectory::ClosedAccounts).m_vEntries);
    return line ? ClosureNote(*line) : std::string();
}

void CDirectories::PrefetchClosedAccount(std::string_view bic, std::string_view account) const {
    m_pIndexes->m_closed.Prefetch(bic, account);
}

int CDirectories::FindBic(std::string_view bic, std::string_view corrAccount) const {
    if (Directory(EDirectory::BicDirectory).m_vEntries.empty()) {
        return -1;
    }
    corrAccount = WithoutLeadingZeros(corrAccount);
    if (const std::optional<CKeyedLine> line = m_pIndexes->m_bicAccount.Find(bic, corrAccount, Directory(EDirectory::BicDirectory).m_vEntries)) {
        return BicStatus(*line);
    }
    return m_pIndexes->m_bic.contains(bic) ? 3 : 2;
}
