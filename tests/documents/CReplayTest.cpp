/*
 * Tests replaying a stored action log onto a loaded set, along with nearby edits. Pairs parses log
 * text and turns refused text into an empty list. Replay applies each pair in turn: a target
 * unequal to its source is a move, and an equal pair is a deletion. It appends the pairs to the
 * existing action log and tells observers once for the whole batch. CanReplay and
 * CReplayPlan::Make decide beforehand whether a text fits the loaded rows, and Make answers with a
 * warning instead of pairs when it does not. SetEntryDate and ClipboardText are covered too; they
 * change or read records without touching the log.
 */
#include "CDocumentSetFixture.h"

#include "documents/CActionLogText.h"
#include "documents/CDocumentSet.h"
#include "documents/CReplayPlan.h"

#include <gtest/gtest.h>

namespace {

// The two warnings Make gives: kNoActions for an empty text, and kCountDiffers when the stored
// count or the pairs do not fit the loaded rows.
constexpr const char* kNoActions = "В последний раз никаких действий произведено не было !";
constexpr const char* kCountDiffers =
    "Количество документов не соответствует количеству документов в прошлый раз !";

// Text that ParseLastActions refuses becomes an empty list, which Replay accepts as doing nothing.
std::vector<CActionPair> Pairs(std::string_view strText) {
    return ParseLastActions(strText).value_or(std::vector<CActionPair>{});
}

TEST(Replay, MovesThenDeletesAndLogsAfterWhatWasThere) {
    CDocumentSet set;
    LoadSet(set, 8, {3});
    ASSERT_TRUE(set.MoveRow(0, 1, true));
    EXPECT_EQ(Render(set), "2 1 3* 4 5 6 7 8");
    ASSERT_TRUE(set.Replay(Pairs("5,2,7,7 ")));
    EXPECT_EQ(Render(set), "2 1 4 5 6 3* 7");
    EXPECT_EQ(RenderLog(set.ActionLog()), "1,0,5,2,7,7");
    EXPECT_EQ(set.ActionCount(), 6);
    EXPECT_EQ(TakeBackDeleted(set), 1);
}

TEST(Replay, ThenUndoingEveryPairGivesTheLoadedOrder) {
    CDocumentSet set;
    LoadSet(set, 8, {2, 8});
    CMirrorObserver mirror(set);
    set.AddObserver(&mirror);
    ASSERT_TRUE(set.Replay(Pairs("5,2,7,7,0,6,3,3,5,0")));
    EXPECT_EQ(Render(set), "1 2* 5 6 3 7");
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(set.Undo()) << "undo " << n;
    }
    EXPECT_EQ(Render(set), "1 2* 3 4 5 6 7 8*");
    EXPECT_FALSE(set.Undo());
    EXPECT_EQ(TakeBackDeleted(set), 0);
    EXPECT_EQ(mirror.m_nMismatches, 0);
}

TEST(Replay, TheLogOfOneSessionArrangesAFreshLoadTheSameWay) {
    CDocumentSet first;
    LoadSet(first, 9, {4});
    first.MoveRow(8, 0, true);
    first.DeleteRow(3);
    first.MoveRow(2, 6, true);
    first.DeleteRow(7);
    const std::string strStored = FormatLastActions(first.ActionLog());

    CDocumentSet second;
    LoadSet(second, 9, {4});
    // The stored count of 9 matches the fresh load, so Make gives pairs instead of a warning.
    const CReplayPlan plan = CReplayPlan::Make(strStored, 9, second);
    ASSERT_FALSE(plan.m_warning) << plan.m_warning->m_strText;
    ASSERT_TRUE(second.Replay(plan.m_pairs));
    EXPECT_EQ(Render(second), Render(first));
    EXPECT_EQ(second.ActionLog(), first.ActionLog());
}

struct CCanReplayCase {
    std::string m_strText;
    int m_nRows;
    bool m_bFits;
};

void PrintTo(const CCanReplayCase& c, std::ostream* os) {
    *os << "[" << c.m_strText << "] on " << c.m_nRows << " rows";
}

class ReplayCheck : public testing::TestWithParam<CCanReplayCase> {};

TEST_P(ReplayCheck, RefusesAPairThatNamesAMissingRowAndChangesNothing) {
    const CCanReplayCase& c = GetParam();
    CDocumentSet set;
    LoadSet(set, c.m_nRows);
    const std::string strBefore = Render(set);
    CRecordingObserver recorder;
    set.AddObserver(&recorder);
    // CanReplay and Replay must agree: any text Replay refuses, CanReplay rejects as well.
    EXPECT_EQ(set.CanReplay(Pairs(c.m_strText)), c.m_bFits);
    EXPECT_EQ(set.Replay(Pairs(c.m_strText)), c.m_bFits);
    // A refused batch is all or nothing: rows, log, deletion stack and observers all stay as they
    // were.
    if (!c.m_bFits) {
        EXPECT_EQ(Render(set), strBefore);
        EXPECT_EQ(recorder.m_strEvents, "");
        EXPECT_EQ(TakeBackDeleted(set), 0);
        EXPECT_TRUE(set.ActionLog().empty());
    }
}

// Indices are checked against the row count as deletions shrink it. On three rows, 2,2 then 2,0
// fails because only two rows remain. Three deletions empty the set, and a fourth has nothing left
// to delete.
INSTANTIATE_TEST_SUITE_P(Table, ReplayCheck, testing::Values(
    CCanReplayCase{"2,0 ", 3, true},
    CCanReplayCase{"3,0 ", 3, false},
    CCanReplayCase{"0,3 ", 3, false},
    CCanReplayCase{"2,2,1,0 ", 3, true},
    // After the deletion only two rows are left.
    CCanReplayCase{"2,2,2,0 ", 3, false},
    CCanReplayCase{"0,0,0,0,0,0 ", 3, true},
    CCanReplayCase{"0,0,0,0,0,0,0,0 ", 3, false},
    // A bad pair late in the text stops the good ones before it too.
    CCanReplayCase{"1,0,2,1,9,0 ", 3, false},
    CCanReplayCase{"0,1 ", 0, false}));

struct CPlanCase {
    std::string m_strText;
    int m_nLastNumDocs;
    int m_nRows;
    std::string m_strWarning;  // empty: the plan replays
};

void PrintTo(const CPlanCase& c, std::ostream* os) {
    *os << "[" << c.m_strText << "] stored for " << c.m_nLastNumDocs << ", " << c.m_nRows << " rows";
}

class ReplayPlan : public testing::TestWithParam<CPlanCase> {};

TEST_P(ReplayPlan, WarnsOrGivesThePairs) {
    const CPlanCase& c = GetParam();
    CDocumentSet set;
    LoadSet(set, c.m_nRows);
    const CReplayPlan plan = CReplayPlan::Make(c.m_strText, c.m_nLastNumDocs, set);
    if (c.m_strWarning.empty()) {
        ASSERT_FALSE(plan.m_warning) << plan.m_warning->m_strText;
        EXPECT_EQ(plan.m_pairs, Pairs(c.m_strText));
        return;
    }
    ASSERT_TRUE(plan.m_warning);
    // A warning carries its text, a fixed caption, a warning icon and an Ok button, and it comes
    // with no pairs.
    EXPECT_EQ(*plan.m_warning, (CMessage{c.m_strWarning, "Предупреждение", EMessageIcon::Warning,
                                         EMessageButtons::Ok}));
    EXPECT_TRUE(plan.m_pairs.empty());
}

// A count mismatch warns in either direction. So do pairs that do not fit: on eight rows, 7,7 then
// 7,0 leaves index 7 past the end. Text that ParseLastActions refuses warns too. An empty text
// warns kNoActions even when both counts are 0.
INSTANTIATE_TEST_SUITE_P(Table, ReplayPlan, testing::Values(
    CPlanCase{"5,2,7,7 ", 8, 8, ""},
    CPlanCase{"5,2,7,7", 8, 8, ""},
    CPlanCase{"", 8, 8, kNoActions},
    CPlanCase{"", 0, 0, kNoActions},
    CPlanCase{"5,2,7,7 ", 11, 10, kCountDiffers},
    CPlanCase{"5,2,7,7 ", 7, 8, kCountDiffers},
    CPlanCase{"7,7,7,0 ", 8, 8, kCountDiffers},
    CPlanCase{"0,1 ", 0, 0, kCountDiffers},
    CPlanCase{"4294967296,1 ", 8, 8, kCountDiffers}));

TEST(EntryDate, WritesCharactersEightToFifteenOfEveryRecord) {
    CDocumentSet set;
    LoadRecords(set, {MakeRecord(1), MakeRecord(2), "0123456789\r\n", "01234\r\n"}, {2, 3});
    set.MoveRow(0, 1, true);
    const std::string strFirstBefore(set.Record(0));
    CRecordingObserver recorder;
    set.AddObserver(&recorder);
    set.SetEntryDate("01032006");
    std::string strExpected = strFirstBefore;
    strExpected.replace(7, 8, "01032006");
    EXPECT_EQ(set.Record(0), strExpected);
    EXPECT_EQ(set.Record(1).substr(7, 8), "01032006");
    // A full record still holds 212 characters plus CR LF once the date is in.
    EXPECT_EQ(set.Record(1).size(), 214u);
    EXPECT_EQ(set.Record(2), "0123456010\r\n") << "only as far as the text reaches, line end kept";
    EXPECT_EQ(set.Record(3), "01234\r\n");
    EXPECT_EQ(Render(set), "2* 1 3* 4");
    EXPECT_EQ(RenderLog(set.ActionLog()), "1,0") << "the date is no action";
    // A single texts event covers every row, with no move and no action count.
    EXPECT_EQ(recorder.m_strEvents, " texts(0,3)");
}

TEST(Clipboard, AmountsInRowOrderEachEndedByACarriageReturn) {
    const std::vector<std::string> amounts{"000000000012345678", "000000000000000005", "999999999999999999",
                                           "000000000000000000"};
    CDocumentSet set;
    EXPECT_EQ(set.ClipboardText(), "");
    std::vector<std::string> records;
    for (std::size_t n = 0; n < amounts.size(); ++n) {
        records.push_back(MakeRecord(static_cast<std::uint32_t>(n + 1)));
        records.back().replace(136, 18, amounts[n]);
    }
    LoadRecords(set, records);
    set.DeleteRow(2);
    set.MoveRow(2, 0, true);
    const std::string strText = set.ClipboardText();
    // Each amount is right-aligned in 24 characters without thousand separators and ended by CR
    // alone: 3 × 25 = 75.
    EXPECT_EQ(strText.size(), 75u);
    EXPECT_EQ(strText, std::string(20, ' ') + "0.00\r" + std::string(15, ' ') + "123456.78\r" +
                           std::string(20, ' ') + "0.05\r");
}

// A view hears of a replay once, as a whole: one reset, the new action count, and the current row
// when a pair deleted one; never a notification per pair.
TEST(Replay, ObserversHearOneResetForTheWholeBatch) {
    struct CCase {
        const char* m_szText;
        const char* m_szEvents;
    };
    // Moves alone give a reset and the action count. In the second case, 7,7 deletes the last of
    // eight rows, so index 6, the new last row, is selected, as DeleteRow does for a last row. An
    // empty batch notifies nothing.
    for (const CCase& c : {CCase{"5,2,0,7 ", "reset() actions(4)"},
                           CCase{"5,2,7,7,0,3 ", "reset() actions(6) select(6)"},
                           CCase{"", ""}}) {
        CDocumentSet set;
        LoadSet(set, 8);
        CRecordingObserver recorder;
        CMirrorObserver mirror(set);
        set.AddObserver(&recorder);
        set.AddObserver(&mirror);
        ASSERT_TRUE(set.Replay(Pairs(c.m_szText))) << c.m_szText;
        EXPECT_EQ(recorder.m_strEvents, c.m_szEvents) << c.m_szText;
        EXPECT_EQ(mirror.m_nMismatches, 0) << c.m_szText;
    }
}

// Records are held once and rows are record numbers: a large batch of moves and deletions, then
// undoing all of it, gives back every record with its line number and mark, bytes unchanged.
TEST(Replay, LargeBatchThenUndoGivesBackTheLoadedFile) {
    CDocumentSet set;
    LoadSet(set, 3000, {7, 2999});
    const std::vector<std::string> loaded = Records(set);
    const std::string strLoaded = Render(set);
    std::vector<CActionPair> pairs;
    std::uint32_t nCount = 3000;
    // Every index stays below nCount as it shrinks, so each pair fits. Of the 4000 values of k,
    // 444 satisfy k % 9 == 8, leaving 2556 rows.
    for (std::uint32_t k = 0; k < 4000; ++k) {
        const std::uint32_t nSource = (k * 7919) % nCount;
        if (k % 9 == 8) {
            pairs.push_back({nSource, nSource});
            --nCount;
        } else {
            const std::uint32_t nTarget = (nSource * 31 + 1) % nCount;
            // A move never uses an equal pair, which Replay would read as a deletion. (nSource +
            // 1) % nCount differs from nSource as long as nCount stays above 1.
            pairs.push_back({nTarget != nSource ? nTarget : (nSource + 1) % nCount, nSource});
        }
    }
    ASSERT_TRUE(set.Replay(pairs));
    EXPECT_EQ(set.RowCount(), static_cast<int>(nCount));
    EXPECT_EQ(Render(set).find('?'), std::string::npos);
    // Undo runs until the log is empty.
    while (set.Undo()) {
    }
    EXPECT_EQ(Render(set), strLoaded);
    // The records must match byte for byte, not just in their rendering.
    EXPECT_EQ(Records(set), loaded);
}

}  // namespace
