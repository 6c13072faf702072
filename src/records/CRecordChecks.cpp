/*
 * Runs the read-time checks on one payment line and returns a CCheckFinding for each check that
 * fails, in a fixed order. Check cuts the payer and payee fields out of the record by their fixed
 * positions and trims them. It then hands them to private helpers, each of which appends at most
 * one finding. The directory lookups go through the CDirectories reference held from construction,
 * so that object must outlive this one. Prefetch touches the closed-account slot of a record a few
 * places ahead, so Check finds it already in cache.
 */
#include "records/CRecordChecks.h"

#include "reference/CAccountKey.h"
#include "reference/CTextTrim.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The document kind as atoi reads it: white space, an optional sign, then the digits up to the
// first other character; no digits give 0.
int DocumentKind(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsTrimSpace(field[i])) {
        ++i;
    }
    const bool bNegative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        ++i;
    }
    // Digits are read until the first non-digit. For example, "2 " gives 2, " +02" gives 2, "-2"
    // gives -2 and "ab" gives 0.
    int nValue = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        nValue = nValue * 10 + (field[i] - '0');
    }
    return bNegative ? -nValue : nValue;
}

// The value is copied into the finding, so it outlives the record's bytes. The third member, the
// missing-field mask, stays 0 for every check except the required-field check.
void Found(std::vector<CCheckFinding>& findings, ECheck check, std::string_view value = {}) {
    findings.push_back({check, std::string(value), 0});
}

}  // namespace

CRecordChecks::CRecordChecks(const CDirectories& directories, bool bNoCurrencyCheck, bool bNoBalanceCheck)
    : m_directories(directories),
      m_bNoCurrencyCheck(bNoCurrencyCheck),
      m_bNoBalanceCheck(bNoBalanceCheck) {}

// The fields lie within the bytes held, so a long line cut to them reads as the whole line; only
// the length check and the full-format test need the line's own length.
std::vector<CCheckFinding> CRecordChecks::Check(std::string_view record, std::size_t nLength) const {
    // A field that lies past the end of a short record comes back as an empty view, and the key
    // check below skips it.
    const std::string_view payeeAccount = TrimmedField(record, EField::PayeeAccount);
    const std::string_view payeeBic = TrimmedField(record, EField::PayeeBic);
    const std::string_view payerAccount = TrimmedField(record, EField::PayerAccount);
    const std::string_view payerBic = TrimmedField(record, EField::PayerBic);

    std::vector<CCheckFinding> findings;
    // Only 214 or 906 bytes pass. A 213-byte line gets a LineLength finding but still goes through
    // every other check.
    if (nLength != kShortRecordLength && nLength != kFullRecordLength) {
        Found(findings, ECheck::LineLength);
    }
    // The call order is the order of the findings. The payee key is checked before the payer key,
    // but the payer's balance and currency come before the payee's.
    CheckKey(payeeAccount, payeeBic, ECheck::PayeeKey, findings);
    CheckKey(payerAccount, payerBic, ECheck::PayerKey, findings);
    CheckBalanceAccount(payerAccount, ECheck::PayerBalance, findings);
    CheckBalanceAccount(payeeAccount, ECheck::PayeeBalance, findings);
    CheckCurrencyCode(payerAccount, ECheck::PayerCurrency, findings);
    CheckCurrencyCode(payeeAccount, ECheck::PayeeCurrency, findings);
    // When a longer line is held cut to 906 bytes, IsFullFormat alone would pass it. Comparing
    // nLength with what is held keeps such lines out of the required-field check.
    if (nLength == record.size() && IsFullFormat(record)) {  // a line held cut is longer than a record
        CheckRequiredFields(record, findings);
    }
    CheckClosedAccount(payeeBic, payeeAccount, findings);
    // Only the payee's BIC and correspondent account are looked up in the BIC directory.
    CheckBic(payeeBic, TrimmedField(record, EField::PayeeCorrAccount), findings);
    return findings;
}

void CRecordChecks::Prefetch(std::string_view record) const {
    // The ahead record handed out near the end of a file is an empty view, and no lookup is
    // started for it.
    if (!record.empty()) {
        m_directories.PrefetchClosedAccount(TrimmedField(record, EField::PayeeBic),
                                            TrimmedField(record, EField::PayeeAccount));
    }
}

void CRecordChecks::CheckKey(std::string_view account, std::string_view bic, ECheck check,
                             std::vector<CCheckFinding>& findings) const {
    // An empty account or BIC skips the check. CheckAccountKey fails on any other wrong length, so
    // a 19-character account with a BIC gives a finding.
    if (!account.empty() && !bic.empty() && !CheckAccountKey(account, bic)) {
        Found(findings, check);
    }
}

void CRecordChecks::CheckBalanceAccount(std::string_view account, ECheck check,
                                        std::vector<CCheckFinding>& findings) const {
    // An account shorter than five characters gives no finding. Otherwise the finding carries the
    // five-character prefix that was looked up.
    if (m_bNoBalanceCheck || account.size() < kBalanceLength) {
        return;
    }
    const std::string_view balance = account.substr(0, kBalanceLength);
    if (!m_directories.HasBalanceAccount(balance)) {
        Found(findings, check, balance);
    }
}

void CRecordChecks::CheckCurrencyCode(std::string_view account, ECheck check,
                                      std::vector<CCheckFinding>& findings) const {
    if (m_bNoCurrencyCheck || account.size() < kCurrencyEnd) {
        return;
    }
    // The code is characters 6-8. For example, account "40702810..." gives balance "40702" and
    // code "810".
    const std::string_view code = account.substr(kBalanceLength, kCurrencyEnd - kBalanceLength);
    if (!m_directories.HasCurrencyCode(code)) {
        Found(findings, check, code);
    }
}

// A full-format record needs its purpose and both names, unless it is a document of kind 2.
void CRecordChecks::CheckRequiredFields(std::string_view record, std::vector<CCheckFinding>& findings) const {
    const std::initializer_list<std::pair<EField, EMissingField>> fields{
        {EField::Purpose, kMissingPurpose},
        {EField::PayerName, kMissingPayerName},
        {EField::PayeeName, kMissingPayeeName},
    };
    // One bit is set per blank field. A blank purpose and payee name give kMissingPurpose |
    // kMissingPayeeName in a single finding. The untrimmed field text is tested.
    unsigned nMissing = 0;
    for (const auto& [field, nBit] : fields) {
        if (IsBlankText(FieldText(record, field))) {
            nMissing |= nBit;
        }
    }
    // The document kind is parsed only when something is missing. Kinds written "2", " 2" or "02"
    // all exempt the record.
    if (nMissing != 0 && DocumentKind(FieldText(record, EField::DocKind)) != 2) {
        findings.push_back({ECheck::RequiredFields, {}, nMissing});
    }
}

void CRecordChecks::CheckClosedAccount(std::string_view bic, std::string_view account,
                                       std::vector<CCheckFinding>& findings) const {
    // With no closed-account list loaded, no lookup is made.
    if (m_directories.EntryCount(EDirectory::ClosedAccounts) == 0) {
        return;
    }
    const std::string note = m_directories.FindClosedAccount(bic, account);
    // FindClosedAccount returns an empty string when no line has the BIC and account, so no
    // finding is made for that case.
    if (!note.empty()) {
        Found(findings, ECheck::ClosedAccount, note);
    }
}

void CRecordChecks::CheckBic(std::string_view bic, std::string_view corrAccount,
                             std::vector<CCheckFinding>& findings) const {
    if (m_directories.EntryCount(EDirectory::BicDirectory) == 0) {
        return;
    }
    // FindBic drops the correspondent account's leading zeros. It returns 3 when the BIC is listed
    // but not with that account, and 2 when the BIC is not listed at all. Otherwise it returns the
    // matching line's status. Here any code other than 3 or 2 gives no finding.
    const int nCode = m_directories.FindBic(bic, corrAccount);
    if (nCode == 3) {
        Found(findings, ECheck::WrongCorrAccount);
    } else if (nCode == 2) {
        Found(findings, ECheck::BicMissing);
    }
}
