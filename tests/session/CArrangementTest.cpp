#include "CSessionTest.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using ArrangementTest = SessionTest;

// The replay reads what the last save stored: the pairs when they fit the rows now loaded, else the
// warning to show, which says that the arrangement does not fit when the count matched.
TEST_F(ArrangementTest, LastArrangementIsCheckedAgainstTheLoadedRows) {
    struct CCase {
        const char* m_szActions;
        int m_nNumDocs;
        std::vector<CActionPair> m_pairs;
        const char* m_szWarning;
    };
    const CCase cases[] = {
        {"0,2,1,1 ", 3, {{0, 2}, {1, 1}}, nullptr},
        {"0,3 ", 3, {}, "Прошлая расстановка не подходит к этому файлу!"},
        {"0,2 ", 4, {}, "Количество документов не соответствует количеству документов в прошлый раз !"},
        {"", 3, {}, "В последний раз никаких действий произведено не было !"},
    };
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    const std::string strPath =
        WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3"));
    ASSERT_TRUE(m_session.Load(strPath, Sink()));
    for (const CCase& c : cases) {
        m_profile.WriteString("INI", "LastActions", c.m_szActions);
        m_profile.WriteInt("INI", "LastNumDocs", c.m_nNumDocs);
        const CReplayPlan plan = m_session.m_arrangement.LastArrangement();
        EXPECT_EQ(plan.m_pairs, c.m_pairs) << c.m_szActions;
        const std::string strWarning = plan.m_warning ? plan.m_warning->m_strText : "";
        EXPECT_EQ(strWarning, c.m_szWarning ? c.m_szWarning : "") << c.m_szActions;
    }
    m_profile.WriteString("INI", "LastActions", "0,2 ");
    m_profile.WriteInt("INI", "LastNumDocs", 3);
    ASSERT_TRUE(m_session.m_arrangement.ReplayLast(m_session.m_arrangement.LastArrangement()));
    EXPECT_EQ(m_session.m_arrangement.Documents().Record(0), Record('c', "3"));
    EXPECT_EQ(m_session.m_arrangement.Documents().ActionLog(), (std::vector<std::uint32_t>{0, 2}));
}

// Without a profile store the save writes the file and the counter but stores no arrangement,
// and there is none to replay.
TEST_F(ArrangementTest, SessionWithoutProfileStoresNoArrangement) {
    WriteIniWithDirectories("ExtToKonva=ban\r\n");
    CSessionDriver session;
    session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(session.Load(WritePayments("0412.out", Record('a', "1") + Record('b', "2")), Sink()));
    ASSERT_TRUE(session.m_arrangement.MoveRow(1, 0));
    ASSERT_EQ(session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
              StampRecord(Record('b', "2"), 41) + StampRecord(Record('a', "1"), 42));
    EXPECT_TRUE(m_seen.empty());
    const CReplayPlan plan = session.m_arrangement.LastArrangement();
    ASSERT_TRUE(plan.m_warning);
    EXPECT_EQ(plan.m_warning->m_strText, "В последний раз никаких действий произведено не было !");
}

// The rows differ from the file as loaded while a move, deletion or replay is not undone, and
// once the date is set, which no undo takes back; the next load starts clean.
TEST_F(ArrangementTest, UnsavedChangesAreTheActionsNotUndoneAndTheDate) {
    struct CCase {
        const char* m_szName;
        std::function<void(CArrangement&)> m_change;
        bool m_bUnsaved;
    };
    const std::vector<CCase> cases = {
        {"a move", [](CArrangement& a) { a.MoveRow(2, 0); }, true},
        {"a deletion", [](CArrangement& a) { a.DeleteRow(1); }, true},
        {"a replay", [](CArrangement& a) { a.ReplayLast({{{0, 2}}, std::nullopt}); }, true},
        {"the date", [](CArrangement& a) { a.SetEntryDate("01022024"); }, true},
        {"nothing, after a load", [](CArrangement&) {}, false},
        {"a move undone", [](CArrangement& a) { a.MoveRow(2, 0); a.Undo(); }, false},
        {"a move onto itself", [](CArrangement& a) { a.MoveRow(1, 1); }, false},
        {"another current row", [](CArrangement& a) { a.SetCurRow(2); }, false},
        {"the date, then a move undone", [](CArrangement& a) { a.SetEntryDate("01022024"); a.MoveRow(2, 0); a.Undo(); }, true},
    };
    m_session.Startup(StartDir(), 14, [](const CMessage&, int) {});
    const std::string strPath = WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3"));
    for (const CCase& c : cases) {
        ASSERT_TRUE(m_session.Load(strPath, Sink())) << c.m_szName;
        c.m_change(m_session.m_arrangement);
        EXPECT_EQ(m_session.m_arrangement.HasUnsavedChanges(), c.m_bUnsaved) << c.m_szName;
    }
    EXPECT_TRUE(m_seen.empty());
}

}  // namespace
