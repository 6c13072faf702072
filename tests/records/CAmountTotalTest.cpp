#include "records/CAmountTotal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AmountTotal, AddsExactlyPastSixtyFourBits) {
    CAmountTotal total;
    EXPECT_EQ(total.Text(), "0.00");
    total.Add("000000000000000005");
    EXPECT_EQ(total.Text(), "0.05");
    total.Add("         123456789");
    EXPECT_EQ(total.Text(), "1'234'567.94");
    CAmountTotal big;
    for (int i = 0; i < 100; ++i) {
        big.Add("999999999999999999");
    }
    EXPECT_EQ(big.Text(), "999'999'999'999'999'999.00");
}

// A blank field, or an empty one (a line too short for the amount), is no number either: taken
// as zero, it would hide a document without an amount.
TEST(AmountTotal, FieldsThatAreNotNumbersAreLeftOut) {
    CAmountTotal total;
    total.Add("0000000000001A3456");
    total.Add("");
    total.Add("                  ");
    total.Add("100");
    total.Add("   0   ");
    EXPECT_EQ(total.Text(), "1.00");
    EXPECT_EQ(total.SkippedCount(), 3u);
}

// Two totals joined give what one total of all their fields gives, wherever the fields are cut,
// the pending machine word of either side near its limit included.
TEST(AmountTotal, JoinedTotalsEqualOneTotalOfAllFields) {
    const std::vector<std::string> fields = {"999999999999999999", "000000000000000001", "  12A",
                                             "999999999999999999", "1234567890123456789012", "", "500",
                                             "999999999999999999", "x"};
    CAmountTotal whole;
    for (const std::string& field : fields) {
        whole.Add(field);
    }
    for (std::size_t nCut = 0; nCut <= fields.size(); ++nCut) {
        CAmountTotal first;
        CAmountTotal second;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            (i < nCut ? first : second).Add(fields[i]);
        }
        first.Add(second);
        EXPECT_EQ(first.Text(), whole.Text()) << "cut at " << nCut;
        EXPECT_EQ(first.SkippedCount(), 3u) << "cut at " << nCut;
    }
    EXPECT_EQ(whole.Text(), "12'375'678'901'234'567'895.10");
}
