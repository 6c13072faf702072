// The amount texts of the list and the clipboard, and the field slices of a record, on any bytes.
#include "FuzzCheck.h"

#include "records/CRecordLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kTextLength = 24;

// The text without apostrophes, right-aligned again in 24 characters.
std::string WithoutApostrophes(std::string_view text) {
    std::string strKept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(strKept), [](char c) { return c != '\''; });
    return std::string(kTextLength - std::min(kTextLength, strKept.size()), ' ') + strKept;
}

// With no apostrophe in the field, those of the text part the roubles into groups of three from
// the point, the first group of one to three characters.
void CheckGroups(std::string_view grouped) {
    std::string_view roubles = grouped.substr(0, grouped.size() - 3);
    roubles.remove_prefix(std::min(roubles.find_first_not_of(' '), roubles.size()));
    bool bGrouped = false;
    for (std::size_t nMark = roubles.rfind('\''); nMark != std::string_view::npos; nMark = roubles.rfind('\'')) {
        FUZZ_CHECK(roubles.size() - nMark == 4);
        roubles = roubles.substr(0, nMark);
        bGrouped = true;
    }
    FUZZ_CHECK(roubles.size() <= 3 && (!bGrouped || !roubles.empty()));
}

void CheckAmount(std::string_view amount) {
    const std::string strGrouped = FormatAmount(amount);
    const std::string strPlain = FormatAmountPlain(amount);
    FUZZ_CHECK(strGrouped.size() == kTextLength);
    FUZZ_CHECK(strPlain.size() == kTextLength);
    FUZZ_CHECK(WithoutApostrophes(strGrouped) == WithoutApostrophes(strPlain));
    if (amount.find('\'') == std::string_view::npos) {
        CheckGroups(strGrouped);
    }
    // The kopecks stand last, after the point, whatever the field holds.
    const std::string_view field = amount.substr(amount.size() - std::min<std::size_t>(amount.size(), 18));
    if (field.size() >= 2) {
        FUZZ_CHECK(strPlain.substr(kTextLength - 3) == "." + std::string(field.substr(field.size() - 2)));
    }
    if (field.empty()) {
        FUZZ_CHECK(strPlain == std::string(kTextLength, ' '));
    }
}

// Every field is a slice of the record at its place, cut short only by the record's end.
void CheckFields(std::string_view record) {
    for (int n = 0; n < static_cast<int>(EField::Count); ++n) {
        const EField field = static_cast<EField>(n);
        const CFieldSpan span = FieldSpan(field);
        const std::string_view text = FieldText(record, field);
        const std::size_t nOffset = span.m_nFirst - 1;
        const std::size_t nExpected = nOffset < record.size() ? std::min(span.m_nLength, record.size() - nOffset) : 0;
        FUZZ_CHECK(text.size() == nExpected);
        FUZZ_CHECK(text.empty() || text.data() == record.data() + nOffset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CheckAmount(bytes);
    CheckFields(bytes);
    CheckAmount(FieldText(bytes, EField::Amount));
    return 0;
}
