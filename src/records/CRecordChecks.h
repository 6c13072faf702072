#pragma once

#include "records/CCheckFinding.h"
#include "records/CRecordLayout.h"
#include "reference/CDirectories.h"

#include <string_view>
#include <vector>

// The bytes of a line the checks read: every field lies within them. A longer line is checked from
// its first kCheckedBytes and its length.
inline constexpr std::size_t kCheckedBytes = kFullRecordLength;

// The ten checks every record of a payment file goes through while it is read. A failed check is
// a finding that marks the record and becomes a message for the operator; it never rejects the
// record.
class CRecordChecks {
public:
    // bNoCurrencyCheck and bNoBalanceCheck turn those two checks off (their directory has no path
    // or did not load). The closed-account and BIC checks run while their lists hold an entry.
    CRecordChecks(const CDirectories& directories, bool bNoCurrencyCheck, bool bNoBalanceCheck);

    // Runs every check on a record of nLength bytes (the line as read, CR LF included), of which
    // record holds at least the first kCheckedBytes (all of a shorter line). Returns what each
    // failed check found, in the order of the checks; the record's check-failure flag is set
    // exactly when the result is not empty.
    std::vector<CCheckFinding> Check(std::string_view record, std::size_t nLength) const;
    // The same for a record held whole.
    std::vector<CCheckFinding> Check(std::string_view record) const { return Check(record, record.size()); }

    // Starts fetching what the lookups of Check(record) will read that is likely far in memory: a
    // loop that calls it a few records ahead of Check waits for memory less. No other effect.
    void Prefetch(std::string_view record) const;

private:
    void CheckKey(std::string_view account, std::string_view bic, ECheck check,
                  std::vector<CCheckFinding>& findings) const;
    void CheckBalanceAccount(std::string_view account, ECheck check, std::vector<CCheckFinding>& findings) const;
    void CheckCurrencyCode(std::string_view account, ECheck check, std::vector<CCheckFinding>& findings) const;
    void CheckRequiredFields(std::string_view record, std::vector<CCheckFinding>& findings) const;
    void CheckClosedAccount(std::string_view bic, std::string_view account, std::vector<CCheckFinding>& findings) const;
    void CheckBic(std::string_view bic, std::string_view corrAccount, std::vector<CCheckFinding>& findings) const;

    const CDirectories& m_directories;
    bool m_bNoCurrencyCheck;
    bool m_bNoBalanceCheck;
};
