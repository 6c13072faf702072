#pragma once

#include "records/CMessage.h"

#include <string>

// The record checks, in the order they run; the closed-account check and the BIC check each fail
// in two ways.
enum class ECheck {
    LineLength,
    PayeeKey,
    PayerKey,
    PayerBalance,
    PayeeBalance,
    PayerCurrency,
    PayeeCurrency,
    RequiredFields,
    ClosedAccount,
    WrongCorrAccount,
    BicMissing,
};

// The fields whose emptiness the required-fields check reports, as bits of m_nMissingFields.
enum EMissingField : unsigned { kMissingPurpose = 1, kMissingPayerName = 2, kMissingPayeeName = 4 };

// What one failed check found: which check, and the values its message names. It holds no line
// number, so a record is checked once, wherever it lies, and its messages are made once its line
// is known.
struct CCheckFinding {
    ECheck m_nCheck = ECheck::LineLength;
    std::string m_strValue;         // record or directory bytes: the balance account, the currency
                                    // code or the closure note
    unsigned m_nMissingFields = 0;  // RequiredFields: the EMissingField bits of the empty fields

    bool operator==(const CCheckFinding&) const = default;
};

// The operator's message for a finding of the record on line nLine.
CMessage FindingMessage(const CCheckFinding& finding, int nLine);
