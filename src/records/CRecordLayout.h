#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A payment record is one line of the payment file kept whole, as the bytes that were read,
// CR LF included. Every field is reached by its fixed 1-based character position.

inline constexpr std::size_t kShortRecordLength = 214;  // 212 data characters + CR LF
inline constexpr std::size_t kFullRecordLength = 906;   // 904 data characters + CR LF

enum class EField {
    ElectrNumber,      // 2-7, stamped into the written copy
    EntryDate,         // 8-15, DDMMYYYY
    PayerBic,          // 26-34
    PayerAccount,      // 35-54
    DocNumber,         // 75-77
    DocKind,           // 86-87
    PayeeBic,          // 88-96
    PayeeAccount,      // 97-116
    PayeeCorrAccount,  // 117-136
    Amount,            // 137-154, kopecks without a point
    Priority,          // 155
    PayerName,         // 177-336, full format only
    PayeeName,         // 358-517, full format only
    Purpose,           // 518-727, full format only
    Count
};

struct CFieldSpan {
    std::size_t m_nFirst;   // 1-based position of the first character
    std::size_t m_nLength;
};

// The position of a field in the record.
CFieldSpan FieldSpan(EField field);

// The characters of a field that exist in the record: fewer than the field's length, possibly
// none, when the record ends inside or before it.
std::string_view FieldText(std::string_view record, EField field);
// The same without the white space at either end.
std::string_view TrimmedField(std::string_view record, EField field);

bool IsFullFormat(std::string_view record);

// The 24-character amount texts of an amount field (up to 18 characters): for the list with
// apostrophes between groups of three rouble characters, and plain for the clipboard.
// An empty field gives 24 spaces.
std::string FormatAmount(std::string_view amount);
std::string FormatAmountPlain(std::string_view amount);
