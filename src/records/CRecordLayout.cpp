/*
 * Gives each EField its fixed 1-based span, and cuts field text out of a record, clipped where the
 * record ends. It also renders the 18-character kopeck amount field as a right-aligned
 * 24-character text with a decimal point and, optionally, apostrophes between groups of three.
 * FieldSpan indexes kFieldSpans by the enum value, so the table must stay in EField order.
 */
#include "records/CRecordLayout.h"

#include "reference/CTextTrim.h"

#include <array>

namespace {

// One row per EField, in the enum's order.
constexpr std::array<CFieldSpan, static_cast<std::size_t>(EField::Count)> kFieldSpans{{
    {2, 6},     // ElectrNumber
    {8, 8},     // EntryDate
    {26, 9},    // PayerBic
    {35, 20},   // PayerAccount
    {75, 3},    // DocNumber
    {86, 2},    // DocKind
    {88, 9},    // PayeeBic
    {97, 20},   // PayeeAccount
    {117, 20},  // PayeeCorrAccount
    {137, 18},  // Amount
    {155, 1},   // Priority
    {177, 160}, // PayerName
    {358, 160}, // PayeeName
    {518, 210}, // Purpose
}};

constexpr std::size_t kAmountTextLength = 24;
constexpr std::size_t kAmountFieldLength = 18;  // 16 rouble characters and 5 apostrophes fill the text

std::string FormatAmountText(std::string_view in, bool bGroups) {
    std::string out(kAmountTextLength, ' ');
    // Longer input keeps its last 18 characters.
    if (in.size() > kAmountFieldLength) {
        in.remove_prefix(in.size() - kAmountFieldLength);
    }
    const std::size_t n = in.size();
    if (n == 0) {
        return out;
    }
    // Leading zeros and spaces are skipped, but the last three characters always stay.
    std::size_t nStart = 0;
    // The skip stops three characters short of the end. For example, in "000012345" it stops at
    // the '1', giving "123.45".
    while (n > 3 && nStart < n - 3 && (in[nStart] == '0' || in[nStart] == ' ')) {
        ++nStart;
    }
    std::size_t nPos = kAmountTextLength - 1;
    out[nPos--] = in[n - 1];
    // Short input returns right after the point. "5" gives ".05" and "45" gives ".45", with
    // nothing before the point.
    out[nPos--] = n == 1 ? '0' : in[n - 2];
    out[nPos--] = '.';
    if (n < 3) {
        return out;
    }
    int nWritten = 0;
    // This counts i down from n-3 to nStart. An apostrophe follows every third character written,
    // but never in front of the first one. "1234567" gives "12'345.67".
    for (std::size_t i = n - 2; i-- > nStart;) {
        out[nPos--] = in[i];
        if (bGroups && ++nWritten % 3 == 0 && i > nStart) {
            out[nPos--] = '\'';
        }
    }
    return out;
}

}  // namespace

CFieldSpan FieldSpan(EField field) {
    return kFieldSpans[static_cast<std::size_t>(field)];
}

std::string_view FieldText(std::string_view record, EField field) {
    const CFieldSpan span = FieldSpan(field);
    // Turns the 1-based position into an offset. A record that ends before the field gives an
    // empty view, and substr clips a field the record cuts short.
    const std::size_t nOffset = span.m_nFirst - 1;
    if (nOffset >= record.size()) {
        return {};
    }
    return record.substr(nOffset, span.m_nLength);
}

std::string_view TrimmedField(std::string_view record, EField field) {
    return TrimText(FieldText(record, field));
}

bool IsFullFormat(std::string_view record) {
    return record.size() == kFullRecordLength;
}

std::string FormatAmount(std::string_view amount) {
    return FormatAmountText(amount, true);
}

std::string FormatAmountPlain(std::string_view amount) {
    return FormatAmountText(amount, false);
}
