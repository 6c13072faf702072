#pragma once

#include "records/CMessage.h"
#include "directories/CDirectories.h"

#include <string>
#include <string_view>
#include <vector>

// The ten checks every record of a payment file goes through while it is read. A failed check is
// a message for the operator and marks the record; it never rejects the record.
class CRecordChecks {
public:
    // bNoCurrencyCheck and bNoBalanceCheck turn those two checks off (their directory has no path
    // or did not load). The closed-account and BIC checks run while their lists hold an entry.
    CRecordChecks(const CDirectories& directories, bool bNoCurrencyCheck, bool bNoBalanceCheck,
                  ELookup lookup = ELookup::Indexed);

    // Runs every check on a record (the line as read, CR LF included) from line nLine of its file.
    // Returns one message per failed check, in the order of the checks, each with an OK button;
    // the record's check-failure flag is set exactly when the result is not empty.
    std::vector<CMessage> Check(std::string_view record, int nLine) const;

    // Starts fetching what the lookups of Check(record) will read that is likely far in memory: a
    // loop that calls it a few records ahead of Check waits for memory less. No other effect.
    void Prefetch(std::string_view record) const;

private:
    void CheckLength(std::string_view record, int nLine, std::vector<CMessage>& messages) const;
    void CheckKey(std::string_view account, std::string_view bic, const char* pszFormat, int nLine,
                  std::vector<CMessage>& messages) const;
    void CheckBalanceAccount(std::string_view account, const char* pszFormat, int nLine,
                             std::vector<CMessage>& messages) const;
    void CheckCurrencyCode(std::string_view account, const char* pszFormat, int nLine,
                           std::vector<CMessage>& messages) const;
    void CheckRequiredFields(std::string_view record, int nLine, std::vector<CMessage>& messages) const;
    void CheckClosedAccount(std::string_view bic, std::string_view account, int nLine,
                            std::vector<CMessage>& messages) const;
    void CheckBic(std::string_view bic, std::string_view corrAccount, int nLine,
                  std::vector<CMessage>& messages) const;

    const CDirectories& m_directories;
    bool m_bNoCurrencyCheck;
    bool m_bNoBalanceCheck;
    ELookup m_lookup;
};
