#include "records/CAmountTotal.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(AmountTotal, FieldsThatAreNotNumbersAreLeftOut) {
    CAmountTotal total;
    total.Add("0000000000001A3456");
    total.Add("");
    total.Add("                  ");
    total.Add("100");
    EXPECT_EQ(total.Text(), "1.00");
    EXPECT_EQ(total.SkippedCount(), 1u);
}
