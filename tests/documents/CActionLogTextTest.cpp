/*
 * Checks the text form of an action log both ways. FormatLastActions writes the values as decimal
 * numbers joined by commas, followed by one trailing space. ParseLastActions reads such text back
 * into target-source pairs, or refuses it. The format table runs each case through both functions.
 * The parse table covers looser text: any separator, empty runs, leading zeros and values past 32
 * bits.
 */
#include "documents/CActionLogText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Renders each pair as (target,source) so that one string comparison checks a whole parse. A
// refused text renders as invalid, which no list of pairs can produce.
std::string RenderPairs(const std::optional<std::vector<CActionPair>>& pairs) {
    if (!pairs) {
        return "invalid";
    }
    std::string strText;
    for (const CActionPair& pair : *pairs) {
        strText += "(" + std::to_string(pair.m_nTarget) + "," + std::to_string(pair.m_nSource) + ")";
    }
    return strText;
}

struct CFormatCase {
    std::vector<std::uint32_t> m_log;
    std::string m_strText;
};

void PrintTo(const CFormatCase& c, std::ostream* os) {
    *os << "[" << c.m_strText << "]";
}

class LastActionsFormat : public testing::TestWithParam<CFormatCase> {};

TEST_P(LastActionsFormat, WritesAndReadsBack) {
    const CFormatCase& c = GetParam();
    EXPECT_EQ(FormatLastActions(c.m_log), c.m_strText);
    const std::optional<std::vector<CActionPair>> pairs = ParseLastActions(c.m_strText);
    ASSERT_TRUE(pairs);
    // Flattening the pairs in target-then-source order must give back the log itself, so
    // formatting and parsing are inverse for every row of the table.
    std::vector<std::uint32_t> values;
    for (const CActionPair& pair : *pairs) {
        values.push_back(pair.m_nTarget);
        values.push_back(pair.m_nSource);
    }
    EXPECT_EQ(values, c.m_log);
}

// An empty log writes as an empty string, not a lone space. The last case holds 4294967295, the
// largest value a pair may carry.
INSTANTIATE_TEST_SUITE_P(Table, LastActionsFormat, testing::Values(
    CFormatCase{{}, ""},
    CFormatCase{{5, 2, 7, 7}, "5,2,7,7 "},
    CFormatCase{{0, 0}, "0,0 "},
    CFormatCase{{10, 100, 3, 3, 0, 1000}, "10,100,3,3,0,1000 "},
    CFormatCase{{70000, 65536, 4294967295u, 0}, "70000,65536,4294967295,0 "}));

struct CParseCase {
    std::string m_strText;
    std::string m_strPairs;
};

void PrintTo(const CParseCase& c, std::ostream* os) {
    *os << "[" << c.m_strText << "]";
}

class LastActionsParse : public testing::TestWithParam<CParseCase> {};

TEST_P(LastActionsParse, ReadsPairs) {
    const CParseCase& c = GetParam();
    EXPECT_EQ(RenderPairs(ParseLastActions(c.m_strText)), c.m_strPairs);
}

// A separator at the very end opens no run, so 3,3, gives one pair while 3,3,, gives a second pair
// of zeros. A lone odd value pairs with 0, as 5 gives (5,0).
INSTANTIATE_TEST_SUITE_P(Table, LastActionsParse, testing::Values(
    CParseCase{"", ""},
    CParseCase{"5,2,7,7 ", "(5,2)(7,7)"},
    // The last number needs no character after it.
    CParseCase{"5,2", "(5,2)"},
    // Any one character ends a run, and the one after it starts the next.
    CParseCase{"5 2;7x7", "(5,2)(7,7)"},
    // An empty run reads as 0.
    CParseCase{"5,,2 ", "(5,0)(2,0)"},
    CParseCase{",,", "(0,0)"},
    CParseCase{" ", "(0,0)"},
    CParseCase{"a5b2", "(0,5)(2,0)"},
    CParseCase{"5", "(5,0)"},
    CParseCase{"3,3,", "(3,3)"},
    CParseCase{"3,3,,", "(3,3)(0,0)"},
    CParseCase{"0005,02 ", "(5,2)"},
    CParseCase{"4294967295,0 ", "(4294967295,0)"},
    // Too large for a row index: the whole text is refused.
    CParseCase{"4294967296,0 ", "invalid"},
    CParseCase{"1,2,3,99999999999999999999 ", "invalid"}));

}  // namespace
