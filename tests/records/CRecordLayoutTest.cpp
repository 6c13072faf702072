/*
 * Checks the record layout helpers. It tests how an amount field becomes a right-aligned 24-column
 * text, with and without apostrophe group separators, how fields are cut from a record by
 * one-based position, and how a record's length alone decides its format. The amount cases run as
 * one parameterised test, followed by blank, empty and overlong fields. Field extraction is then
 * tried on full, short and truncated records.
 */
#include "records/CRecordLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pads on the left to 24 columns; the text must be at most 24 characters, or 24 - size wraps
// around.
std::string RightAligned(const std::string& text) {
    return std::string(24 - text.size(), ' ') + text;
}

struct CAmountCase {
    std::string m_strField;
    std::string m_strDisplay;
    std::string m_strPlain;
};

void PrintTo(const CAmountCase& c, std::ostream* os) {
    *os << "[" << c.m_strField << "]";
}

class AmountTexts : public testing::TestWithParam<CAmountCase> {};

// The last two characters go after the point. A whole part of only zeros shrinks to one 0, and one
// of only spaces or nothing shrinks to nothing. The display form puts an apostrophe before each
// group of three from the right. For "   -  1234" the whole part "   -  12" becomes "-  12", which
// splits into "- " and " 12" and gives "- ' 12.34".
TEST_P(AmountTexts, DisplayAndPlain) {
    const CAmountCase& c = GetParam();
    EXPECT_EQ(FormatAmount(c.m_strField), RightAligned(c.m_strDisplay)) << "field [" << c.m_strField << "]";
    EXPECT_EQ(FormatAmountPlain(c.m_strField), RightAligned(c.m_strPlain)) << "field [" << c.m_strField << "]";
}

INSTANTIATE_TEST_SUITE_P(Examples, AmountTexts, testing::Values(
    CAmountCase{"000000000000123456", "1'234.56", "1234.56"},
    CAmountCase{"000000000100000000", "1'000'000.00", "1000000.00"},
    CAmountCase{"         123456789", "1'234'567.89", "1234567.89"},
    CAmountCase{"123456789012345678", "1'234'567'890'123'456.78", "1234567890123456.78"},
    CAmountCase{"000000000000000001", "0.01", "0.01"},
    CAmountCase{"000000000000000000", "0.00", "0.00"},
    // Exactly three, six and nine rouble digits: no apostrophe at the left end.
    CAmountCase{"000000000000012300", "123.00", "123.00"},
    CAmountCase{"000000000012345600", "123'456.00", "123456.00"},
    CAmountCase{"000000012345678900", "123'456'789.00", "123456789.00"},
    // Characters that are not digits are copied as they stand.
    CAmountCase{"0000000000001A3X56", "1'A3X.56", "1A3X.56"},
    CAmountCase{"   -  1234", "- ' 12.34", "-  12.34"},
    // Short fields, from records shorter than an accepted length.
    CAmountCase{"12", ".12", ".12"},
    CAmountCase{"5", ".05", ".05"},
    CAmountCase{"123", "1.23", "1.23"},
    CAmountCase{"0001", "0.01", "0.01"}));

// The whole part is all spaces and vanishes, while the two spaces after the point are kept as
// characters, so the column ends in ".  ".
TEST(AmountTexts, EighteenSpacesKeepTheirLastThreeCharacters) {
    const std::string expected = std::string(21, ' ') + ".  ";
    EXPECT_EQ(FormatAmount(std::string(18, ' ')), expected);
    EXPECT_EQ(FormatAmountPlain(std::string(18, ' ')), expected);
}

TEST(AmountTexts, EmptyFieldGivesABlankColumn) {
    EXPECT_EQ(FormatAmount(""), std::string(24, ' '));
    EXPECT_EQ(FormatAmountPlain(""), std::string(24, ' '));
}

// Only the last 18 characters are read, so the leading "99" makes no difference.
TEST(AmountTexts, LongerInputKeepsItsLastEighteenCharacters) {
    EXPECT_EQ(FormatAmount("99123456789012345678"), FormatAmount("123456789012345678"));
}

// Letters cycle from A to Z, so a field cut at the wrong offset shows other characters than
// expected.
std::string NumberedRecord(std::size_t nLength) {
    std::string record;
    for (std::size_t i = 0; i < nLength; ++i) {
        record += static_cast<char>('A' + i % 26);
    }
    return record;
}

TEST(FieldText, FullRecordGivesEveryFieldWhole) {
    const std::string record = NumberedRecord(kFullRecordLength);
    for (int f = 0; f < static_cast<int>(EField::Count); ++f) {
        const CFieldSpan span = FieldSpan(static_cast<EField>(f));
        EXPECT_EQ(FieldText(record, static_cast<EField>(f)), record.substr(span.m_nFirst - 1, span.m_nLength))
            << "field " << f;
    }
}

// Index 136 is position 137, the amount's first; index 154 is the priority's position 155; index
// 87 starts the nine-character payee BIC at position 88.
TEST(FieldText, PositionsAreOneBased) {
    std::string record(kShortRecordLength, ' ');
    record.replace(136, 18, "000000000000123456");
    record[154] = '5';
    record.replace(87, 9, "044525225");
    EXPECT_EQ(FieldText(record, EField::Amount), "000000000000123456");
    EXPECT_EQ(FieldText(record, EField::Priority), "5");
    EXPECT_EQ(FieldText(record, EField::PayeeBic), "044525225");
}

// A field reaching past the end is cut there, and one starting past it is empty. ElectrNumber
// starts at the second character, so a bare CR LF leaves only the LF.
TEST(FieldText, ShortRecordYieldsOnlyWhatExists) {
    const std::string record = NumberedRecord(140);  // ends inside the amount
    EXPECT_EQ(FieldText(record, EField::Amount), record.substr(136));
    EXPECT_EQ(FieldText(record, EField::Priority), "");
    EXPECT_EQ(FieldText(record, EField::Purpose), "");
    EXPECT_EQ(FieldText("\r\n", EField::ElectrNumber), "\n");
    EXPECT_EQ(FieldText("", EField::ElectrNumber), "");
    // A short record's full-format fields run into its CR LF and stop there.
    const std::string shortRecord = NumberedRecord(kShortRecordLength);
    EXPECT_EQ(FieldText(shortRecord, EField::PayerName), shortRecord.substr(176));
}

// A record of 906 characters counts as full, while one of 905 does not.
TEST(FieldText, FullFormatIsDecidedByLengthAlone) {
    EXPECT_TRUE(IsFullFormat(NumberedRecord(906)));
    EXPECT_FALSE(IsFullFormat(NumberedRecord(905)));
    EXPECT_FALSE(IsFullFormat(NumberedRecord(214)));
}

}  // namespace
