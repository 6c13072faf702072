/*
 * Linear scans over a directory's entries in file order stand beside the indexed lookups of
 * CDirectories. LookupDisagreement compares the two for each lookup the checks make on a record
 * and returns the first disagreement as text. It returns an empty string when all of them agree.
 * The scans parse each entry with ReadKeyedLine and skip lines it cannot read.
 */
#include "support/CDirectoryScan.h"

#include "records/CRecordLayout.h"
#include "reference/CAccountKey.h"
#include "reference/CKeyedLine.h"
#include "support/CDirectoryList.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace {

bool HasEntry(const CDirectories& directories, EDirectory directory, std::string_view entry) {
    const std::span<const std::string_view> entries = CDirectoryEntries::Of(directories, directory);
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Returns an empty string when both results are equal. Strings are printed in brackets so blank
// values stay visible. Other types go through std::to_string, so bools print as 1 or 0.
template <typename T>
std::string Disagreement(const std::string& strLookup, const T& indexed, const T& scan) {
    if (indexed == scan) {
        return {};
    }
    std::string text = strLookup + ": indexed ";
    if constexpr (std::is_same_v<T, std::string>) {
        return text + "[" + indexed + "], scan [" + scan + "]";
    } else {
        return text + std::to_string(indexed) + ", scan " + std::to_string(scan);
    }
}

// The currency and balance codes of an account, as the checks cut them.
std::string AccountCodesDisagreement(const CDirectories& directories, std::string_view account) {
    std::string text;
    // An account shorter than the balance code skips both lookups. The currency code is looked up
    // only if the balance code agreed and the account reaches kCurrencyEnd. The code is the
    // characters from kBalanceLength up to kCurrencyEnd.
    if (account.size() >= kBalanceLength) {
        const std::string_view balance = account.substr(0, kBalanceLength);
        text = Disagreement("balance " + std::string(balance), directories.HasBalanceAccount(balance),
                            ScanHasBalanceAccount(directories, balance));
    }
    if (text.empty() && account.size() >= kCurrencyEnd) {
        const std::string_view code = account.substr(kBalanceLength, kCurrencyEnd - kBalanceLength);
        text = Disagreement("currency " + std::string(code), directories.HasCurrencyCode(code),
                            ScanHasCurrencyCode(directories, code));
    }
    return text;
}

}  // namespace

bool ScanHasCurrencyCode(const CDirectories& directories, std::string_view code) {
    return HasEntry(directories, EDirectory::CurrencyCodes, code);
}

bool ScanHasBalanceAccount(const CDirectories& directories, std::string_view balance) {
    return HasEntry(directories, EDirectory::BalanceAccounts, balance);
}

// The first line in file order that matches both BIC and account wins. With no match the result is
// an empty string.
std::string ScanFindClosedAccount(const CDirectories& directories, std::string_view bic, std::string_view account) {
    for (const std::string_view entry : CDirectoryEntries::Of(directories, EDirectory::ClosedAccounts)) {
        const std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        if (line && line->m_bic == bic && line->m_account == account) {
            return ClosureNote(*line);
        }
    }
    return {};
}

// Returns -1 when the BIC directory is empty, and 2 when no readable line has the BIC. It returns
// 3 when lines have the BIC but none has the correspondent account. Otherwise it gives the
// BicStatus of the first line matching both.
int ScanFindBic(const CDirectories& directories, std::string_view bic, std::string_view corrAccount) {
    const std::span<const std::string_view> entries = CDirectoryEntries::Of(directories, EDirectory::BicDirectory);
    if (entries.empty()) {
        return -1;
    }
    // The correspondent account is compared without its leading zeros.
    corrAccount = WithoutLeadingZeros(corrAccount);
    int nCode = 2;
    for (const std::string_view entry : entries) {
        const std::optional<CKeyedLine> line = ReadKeyedLine(entry);
        if (!line || line->m_bic != bic) {
            continue;
        }
        // Once any line has the BIC, the result stays 3 even if later lines do not.
        nCode = 3;
        if (line->m_account == corrAccount) {
            return BicStatus(*line);
        }
    }
    return nCode;
}

std::string LookupDisagreement(const CDirectories& directories, std::string_view record) {
    const std::string_view payeeAccount = TrimmedField(record, EField::PayeeAccount);
    const std::string_view payeeBic = TrimmedField(record, EField::PayeeBic);
    const std::string_view corrAccount = TrimmedField(record, EField::PayeeCorrAccount);
    // The order is fixed: payer codes, then payee codes, then the payee's closed account, then the
    // payee's BIC. Each later lookup runs only while the earlier ones agreed, so only the first
    // disagreement is reported.
    std::string text = AccountCodesDisagreement(directories, TrimmedField(record, EField::PayerAccount));
    if (text.empty()) {
        text = AccountCodesDisagreement(directories, payeeAccount);
    }
    if (text.empty()) {
        text = Disagreement("closed account", directories.FindClosedAccount(payeeBic, payeeAccount),
                            ScanFindClosedAccount(directories, payeeBic, payeeAccount));
    }
    if (text.empty()) {
        text = Disagreement("BIC", directories.FindBic(payeeBic, corrAccount),
                            ScanFindBic(directories, payeeBic, corrAccount));
    }
    return text;
}
