/*
 * Exercises row editing in CDocumentSet: moves, deletions, undo, restoring deleted rows, clearing
 * and loading. Each test compares the rows as Render shows them, the notifications
 * CRecordingObserver writes down, and the action log. In that log a move is stored as target then
 * source, and a deletion as its index twice. A CMirrorObserver attached in SetUp follows every
 * notification, and TearDown fails the test if its list ever parted from the set. Tests outside
 * the fixture build their own set for cases the seven loaded rows cannot reach.
 */
#include "CDocumentSetFixture.h"

#include "documents/CDocumentSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Render of the fixture right after loading. Undo tests compare against it to prove that every row
// went back with its mark.
constexpr const char* kLoadedOrder = "1 2* 3 4 5* 6 7";

// Seven rows, lines 2 and 5 marked; observers attached after the load.
class DocumentSet : public testing::Test {
protected:
    // Observers are added only after LoadSet, so the load itself leaves no events, and the mirror
    // starts from a snapshot of the loaded rows.
    void SetUp() override {
        LoadSet(m_set, 7, {2, 5});
        m_set.AddObserver(&m_recorder);
        m_pMirror = std::make_unique<CMirrorObserver>(m_set);
        m_set.AddObserver(m_pMirror.get());
    }
    void TearDown() override {
        EXPECT_EQ(m_pMirror->m_nMismatches, 0) << "a view following the notifications lost track";
    }

    CDocumentSet m_set;
    CRecordingObserver m_recorder;
    std::unique_ptr<CMirrorObserver> m_pMirror;
};

// One row of the move table: the rows after MoveRow(m_nFrom, m_nTo) and the exact notification
// text.
struct CMoveCase {
    int m_nFrom;
    int m_nTo;
    std::string m_strOrder;
    std::string m_strEvents;
};

void PrintTo(const CMoveCase& c, std::ostream* os) {
    *os << c.m_nFrom << "->" << c.m_nTo;
}

class DocumentSetMoves : public DocumentSet, public testing::WithParamInterface<CMoveCase> {};

TEST_P(DocumentSetMoves, RecordsCarryTheirLineNumbersAndFlags) {
    const CMoveCase& c = GetParam();
    m_set.SetCurRow(c.m_nFrom);
    ASSERT_TRUE(m_set.MoveRow(c.m_nFrom, c.m_nTo, true));
    EXPECT_EQ(Render(m_set), c.m_strOrder);
    EXPECT_EQ(m_recorder.m_strEvents, c.m_strEvents);
    // The pair is logged as target then source, so a move from 4 to 1 logs 1,4. ActionCount counts
    // values, two per move.
    EXPECT_EQ(RenderLog(m_set.ActionLog()), std::to_string(c.m_nTo) + "," + std::to_string(c.m_nFrom));
    EXPECT_EQ(m_set.ActionCount(), 2);
    EXPECT_EQ(m_set.CurRow(), c.m_nFrom) << "a move leaves the current row to its caller";
}

TEST_P(DocumentSetMoves, UndoPutsTheRowBack) {
    const CMoveCase& c = GetParam();
    ASSERT_TRUE(m_set.MoveRow(c.m_nFrom, c.m_nTo, true));
    m_recorder.m_strEvents.clear();
    ASSERT_TRUE(m_set.Undo());
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    EXPECT_EQ(m_set.ActionCount(), 0);
    EXPECT_TRUE(m_set.ActionLog().empty());
    // Undo plays the move backwards, so the notification reads move(to,from). An emptied log is
    // reported as actions(0).
    EXPECT_NE(m_recorder.m_strEvents.find("move(" + std::to_string(c.m_nTo) + "," + std::to_string(c.m_nFrom) + ")"),
              std::string::npos) << m_recorder.m_strEvents;
    EXPECT_NE(m_recorder.m_strEvents.find("actions(0)"), std::string::npos) << m_recorder.m_strEvents;
}

// The texts range spans from the lower to the higher of the two indices, the rows whose position
// changed. Moving 2 to 3 or 3 to 2 swaps the same two rows, so both give the same order.
INSTANTIATE_TEST_SUITE_P(Table, DocumentSetMoves, testing::Values(
    CMoveCase{4, 1, "1 5* 2* 3 4 6 7", "move(4,1) actions(2) texts(1,4)"},
    CMoveCase{1, 4, "1 3 4 5* 2* 6 7", "move(1,4) actions(2) texts(1,4)"},
    CMoveCase{0, 6, "2* 3 4 5* 6 7 1", "move(0,6) actions(2) texts(0,6)"},
    CMoveCase{6, 0, "7 1 2* 3 4 5* 6", "move(6,0) actions(2) texts(0,6)"},
    CMoveCase{2, 3, "1 2* 4 3 5* 6 7", "move(2,3) actions(2) texts(2,3)"},
    CMoveCase{3, 2, "1 2* 4 3 5* 6 7", "move(3,2) actions(2) texts(2,3)"}));

TEST_F(DocumentSet, UnloggedMoveLeavesTheLogAlone) {
    ASSERT_TRUE(m_set.MoveRow(4, 1, false));
    EXPECT_EQ(Render(m_set), "1 5* 2* 3 4 6 7");
    EXPECT_TRUE(m_set.ActionLog().empty());
    EXPECT_EQ(m_recorder.m_strEvents, "move(4,1) texts(1,4)");
}

TEST_F(DocumentSet, MoveToItsOwnIndexOnlyRefreshesTheRow) {
    // Nothing moves, yet the row still gets a texts notification covering only itself.
    ASSERT_TRUE(m_set.MoveRow(3, 3, true));
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    EXPECT_EQ(m_recorder.m_strEvents, " texts(3,3)");
    EXPECT_TRUE(m_set.ActionLog().empty()) << "an equal pair in the log would read as a deletion";
}

// Valid indices run from 0 to RowCount()-1. Each refused call returns false with no notification
// and no change of the current row.
TEST_F(DocumentSet, OperationsOutsideTheRowsChangeNothing) {
    EXPECT_FALSE(m_set.MoveRow(-1, 2, true));
    EXPECT_FALSE(m_set.MoveRow(2, 7, true));
    EXPECT_FALSE(m_set.MoveRow(7, 2, true));
    EXPECT_FALSE(m_set.DeleteRow(7));
    EXPECT_FALSE(m_set.DeleteRow(-1));
    EXPECT_FALSE(m_set.RestoreRow(0)) << "the deletion stack is empty";
    EXPECT_FALSE(m_set.Undo()) << "the action log is empty";
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    EXPECT_EQ(m_recorder.m_strEvents, "");
    EXPECT_EQ(m_set.CurRow(), 0);
}

TEST_F(DocumentSet, DeletingARowSelectsTheOneThatTookItsPlace) {
    ASSERT_TRUE(m_set.DeleteRow(2));
    EXPECT_EQ(Render(m_set), "1 2* 4 5* 6 7");
    EXPECT_EQ(m_set.CurRow(), 2);
    // Deleting index 2 shifts the later rows up, so texts covers indices 2 to 5 of the six rows
    // left. The row now at index 2 becomes current, and the log gains the equal pair 2,2.
    EXPECT_EQ(m_recorder.m_strEvents, "remove(2) texts(2,5) select(2) actions(2)");
    EXPECT_EQ(RenderLog(m_set.ActionLog()), "2,2");
    EXPECT_EQ(TakeBackDeleted(m_set), 1);
}

TEST_F(DocumentSet, DeletingTheLastRowSelectsTheNewLastRow) {
    ASSERT_TRUE(m_set.DeleteRow(6));
    EXPECT_EQ(Render(m_set), "1 2* 3 4 5* 6");
    EXPECT_EQ(m_set.CurRow(), 5);
    // No row follows the last one, so there is no texts event. The current row falls back to the
    // new last index, 5.
    EXPECT_EQ(m_recorder.m_strEvents, "remove(6) select(5) actions(2)");
}

TEST_F(DocumentSet, DeletingAMarkedRowAndUndoingBringsItBackMarked) {
    ASSERT_TRUE(m_set.DeleteRow(4));
    EXPECT_EQ(Render(m_set), "1 2* 3 4 6 7");
    m_recorder.m_strEvents.clear();
    ASSERT_TRUE(m_set.Undo());
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    // Undo reinserts the record at index 4 with its mark, then refreshes the positions of the rows
    // after it, 5 and 6.
    EXPECT_EQ(m_recorder.m_strEvents, "insert(4) texts(5,6) actions(0)");
    EXPECT_EQ(TakeBackDeleted(m_set), 0);
    EXPECT_EQ(m_set.CurRow(), 4) << "undo leaves the current row where the deletion put it";
}

TEST_F(DocumentSet, TwoDeletionsUndoneInReverseOrder) {
    ASSERT_TRUE(m_set.DeleteRow(1));
    ASSERT_TRUE(m_set.DeleteRow(3));
    EXPECT_EQ(Render(m_set), "1 3 4 6 7");
    EXPECT_EQ(RenderLog(m_set.ActionLog()), "1,1,3,3");
    ASSERT_TRUE(m_set.Undo());
    EXPECT_EQ(Render(m_set), "1 3 4 5* 6 7");
    ASSERT_TRUE(m_set.Undo());
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    EXPECT_EQ(TakeBackDeleted(m_set), 0);
    EXPECT_FALSE(m_set.Undo());
}

TEST_F(DocumentSet, MovesAndDeletionsUndoneToTheLoadedOrder) {
    ASSERT_TRUE(m_set.MoveRow(0, 5, true));
    ASSERT_TRUE(m_set.DeleteRow(0));
    ASSERT_TRUE(m_set.MoveRow(4, 1, true));
    ASSERT_TRUE(m_set.DeleteRow(4));
    ASSERT_TRUE(m_set.MoveRow(0, 4, true));
    EXPECT_EQ(Render(m_set), "1 4 5* 7 3");
    // Undo returns false once the log is empty, which ends the loop.
    while (m_set.Undo()) {
    }
    EXPECT_EQ(Render(m_set), kLoadedOrder);
    EXPECT_EQ(m_set.ActionCount(), 0);
    EXPECT_EQ(TakeBackDeleted(m_set), 0);
}

TEST_F(DocumentSet, RestoreRowTakesTheTopOfTheStackAnywhere) {
    ASSERT_TRUE(m_set.DeleteRow(0));
    ASSERT_TRUE(m_set.DeleteRow(0));
    EXPECT_FALSE(m_set.RestoreRow(6)) << "five rows: index 6 is past the end";
    ASSERT_TRUE(m_set.RestoreRow(5));
    EXPECT_EQ(Render(m_set), "3 4 5* 6 7 2*");
    ASSERT_TRUE(m_set.RestoreRow(0));
    EXPECT_EQ(Render(m_set), "1 3 4 5* 6 7 2*");
    EXPECT_EQ(RenderLog(m_set.ActionLog()), "0,0,0,0") << "restoring is not logged";
}

TEST(DocumentSetAlone, DeletingTheOnlyRowLeavesNoCurrentRowAndUndoBringsItBack) {
    CDocumentSet set;
    LoadSet(set, 1, {1});
    CRecordingObserver recorder;
    set.AddObserver(&recorder);
    ASSERT_TRUE(set.DeleteRow(0));
    EXPECT_EQ(set.RowCount(), 0);
    // With no rows left the current row is -1. Undo brings the row back without selecting it.
    EXPECT_EQ(set.CurRow(), -1);
    EXPECT_EQ(recorder.m_strEvents, "remove(0) select(-1) actions(2)");
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(Render(set), "1*");
    EXPECT_EQ(set.CurRow(), -1);
}

TEST(DocumentSetAlone, ClearEmptiesLogStackAndRows) {
    CDocumentSet set;
    LoadSet(set, 4);
    set.MoveRow(0, 3, true);
    set.DeleteRow(1);
    CRecordingObserver recorder;
    set.AddObserver(&recorder);
    // The move and the deletion made before Clear leave a log and a stack that Clear must drop
    // together with the rows.
    set.Clear();
    EXPECT_EQ(set.RowCount(), 0);
    EXPECT_EQ(set.ActionCount(), 0);
    EXPECT_TRUE(set.ActionLog().empty());
    EXPECT_EQ(TakeBackDeleted(set), 0);
    EXPECT_EQ(set.CurRow(), -1);
    EXPECT_EQ(recorder.m_strEvents, "reset() actions(0)");
    EXPECT_FALSE(set.Undo());
    set.RemoveObserver(&recorder);
    LoadRecords(set, {MakeRecord(1)});
    EXPECT_EQ(recorder.m_strEvents, "reset() actions(0)") << "a removed observer hears nothing";
}

TEST(DocumentSetAlone, LineNumbersAreNotLimitedToSixteenBits) {
    CDocumentSet set;
    // Seventy thousand blank records. Row 65535 reading 65536 shows a line number past the 16-bit
    // range.
    LoadRecords(set, std::vector<std::string>(70000, "\r\n"));
    EXPECT_EQ(set.RowText(65535, EDocumentColumn::LineNumber), "65536");
    EXPECT_EQ(set.RowText(69999, EDocumentColumn::LineNumber), "70000");
}

TEST(DocumentSetAlone, RowTextsAreTheRawFields) {
    // A record of spaces with chosen fields at offsets 34, 74, 87, 136 and 154; the rest stays
    // blank.
    std::string strRecord(212, ' ');
    strRecord.replace(34, 20, "40702810000000000001");
    strRecord.replace(74, 3, " 12");
    strRecord.replace(87, 9, "044525225");
    strRecord.replace(136, 18, "000000000000123456");
    strRecord.replace(154, 1, "5");
    CDocumentSet set;
    LoadRecords(set, {MakeRecord(1), strRecord + "\r\n"});
    // Line 2 in the first row, so the line number and the position differ.
    ASSERT_TRUE(set.MoveRow(1, 0, false));
    // One text per column, in enum order. The eighteen amount digits read as 1'234.56,
    // right-aligned in 24 characters. The document number keeps its leading space. The position is
    // 1 while the line number is 2.
    const std::vector<std::string> expected{"2", " 12", "044525225", "40702810000000000001",
                                            "                1'234.56", "5", "1"};
    for (int c = 0; c < static_cast<int>(EDocumentColumn::Count); ++c) {
        EXPECT_EQ(set.RowText(0, static_cast<EDocumentColumn>(c)), expected[static_cast<std::size_t>(c)])
            << "column " << c;
    }
}

TEST(DocumentSetAlone, ABlankLineHasEmptyFieldsAndABlankAmount) {
    CDocumentSet set;
    LoadRecords(set, {"\r\n"}, {1});
    EXPECT_EQ(set.RowText(0, EDocumentColumn::DocNumber), "");
    EXPECT_EQ(set.RowText(0, EDocumentColumn::Priority), "");
    // A record too short for an amount gives 24 spaces rather than an empty text, keeping the
    // width of a formatted amount.
    EXPECT_EQ(set.RowText(0, EDocumentColumn::Amount), std::string(24, ' '));
    EXPECT_EQ(set.RowText(0, EDocumentColumn::Position), "1");
}

// A whole file taken in at once: one reset, line numbers from 1, every record's own bytes.
TEST(DocumentSetAlone, LoadTakesTheRecordsOfAFileAsOneReset) {
    CDocumentSet set;
    LoadSet(set, 3);
    set.DeleteRow(0);
    CLoadedRecords records;
    for (const std::uint32_t n : {4u, 5u, 6u}) {
        records.m_bytes.Append(MakeRecord(n));
        // Each entry pushed here is the byte size right after that record was appended.
        records.m_vStarts.push_back(records.m_bytes.Size());
        records.m_vFailed.push_back(n == 5 ? 1 : 0);
    }
    CRecordingObserver recorder;
    set.AddObserver(&recorder);
    set.Load(std::move(records));
    EXPECT_EQ(recorder.m_strEvents, "reset() actions(0)");
    EXPECT_EQ(set.RowCount(), 3);
    EXPECT_EQ(set.Record(1), MakeRecord(5));
    EXPECT_EQ(set.RowText(2, EDocumentColumn::DocNumber), DocNumberOf(6));
    // Line numbers are assigned 1 to 3 by place in the load. They are not taken from the document
    // numbers 4 to 6 written inside the records.
    EXPECT_EQ(std::vector<std::uint32_t>({set.RowNumber(0), set.RowNumber(1), set.RowNumber(2)}),
              std::vector<std::uint32_t>({1, 2, 3}));
    EXPECT_TRUE(set.IsFailed(1));
    EXPECT_EQ(TakeBackDeleted(set), 0);
    // Load drops the earlier deletion and leaves no current row.
    EXPECT_EQ(set.CurRow(), -1);
    set.SetEntryDate("31122026");
    // SetEntryDate writes eight characters at offset 7 of each record.
    EXPECT_EQ(set.Record(0).substr(7, 8), "31122026");
    EXPECT_EQ(set.Record(2).substr(74, 3), DocNumberOf(6)) << "the date stays within its own record";
}

}  // namespace
