#pragma once

#include "platform/CBlockAllocator.h"
#include "platform/CByteBlock.h"
#include "platform/CSystemError.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The four reference directories, one list each, in file order.
enum class EDirectory { CurrencyCodes, BalanceAccounts, ClosedAccounts, BicDirectory };

// The reference directories of one run: loaded once at start-up, read by the record checks.
// Entries are the bytes of the files, never converted or trimmed at loading: each file is read
// whole into one block and its entries are views into it.
class CDirectories {
public:
    CDirectories();
    ~CDirectories();
    CDirectories(CDirectories&&) noexcept;
    CDirectories& operator=(CDirectories&&) noexcept;

    // Appends the entries of the directory file to the directory's list; empty when it did. Why
    // not when the file cannot be opened (a missing file, a folder, denied access), is larger than
    // a file read whole may be (EFileRefusal::TooLarge) or fails part way through its read; the
    // list then stays as it was, since a directory cut short would mark correct records.
    CSystemError Load(EDirectory directory, const std::string& strPath);

    // Appends the entries of a directory file's content, as loading the file would; the block moves
    // in whole and the entries are views into it.
    void Load(EDirectory directory, CByteBlock block);

    std::size_t EntryCount(EDirectory directory) const;

    // Whether an entry equals the currency code (3 characters of an account) as a whole.
    bool HasCurrencyCode(std::string_view code) const;
    // Whether an entry equals the balance account (5 characters of an account) as a whole.
    bool HasBalanceAccount(std::string_view balance) const;

    // The closure note of the first closed-account line with this BIC and account; empty when no
    // line matches. The note is new requisites when longer than 8 characters, else a date.
    std::string FindClosedAccount(std::string_view bic, std::string_view account) const;

    // Starts fetching the place of the closed-account index that FindClosedAccount(bic, account)
    // will read, so that a lookup made a little later does not wait for memory. No other effect.
    void PrefetchClosedAccount(std::string_view bic, std::string_view account) const;

    // -1 for an empty BIC directory; 2 when no line has the BIC; 3 when lines have it but none
    // with this correspondent account (leading zeros removed); otherwise the status digit (0-9)
    // of the first line that has both.
    int FindBic(std::string_view bic, std::string_view corrAccount) const;

private:
    // The tests read the lists themselves, to hold the indexed lookups to plain scans.
    friend struct CDirectoryEntries;

    struct CDirectory {
        std::vector<CByteBlock> m_vBlocks;          // one for every file loaded
        std::vector<std::string_view, CBlockAllocator<std::string_view>> m_vEntries;  // into the blocks, in file order
    };
    struct CIndexes;

    CDirectory& Directory(EDirectory directory) { return m_directories[static_cast<std::size_t>(directory)]; }
    const CDirectory& Directory(EDirectory directory) const {
        return m_directories[static_cast<std::size_t>(directory)];
    }
    void BuildIndex(EDirectory directory);

    std::array<CDirectory, 4> m_directories;  // in the order of EDirectory
    // Built from the lists after every load; each answers for the first line of its key, which
    // decides.
    std::unique_ptr<CIndexes> m_pIndexes;
};
