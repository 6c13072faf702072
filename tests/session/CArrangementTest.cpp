#include "CSessionTest.h"

#include "records/CRecordLayout.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using ArrangementTest = SessionTest;

using namespace std::chrono_literals;

// A record with its document number, entry date and amount (kopecks, zeros put before) in place.
std::string Document(const std::string& strNumber, const std::string& strDate, const std::string& strAmount) {
    std::string record = Record(' ', std::string(18 - strAmount.size(), '0') + strAmount);
    record.replace(FieldSpan(EField::DocNumber).m_nFirst - 1, strNumber.size(), strNumber);
    record.replace(FieldSpan(EField::EntryDate).m_nFirst - 1, strDate.size(), strDate);
    return record;
}

constexpr const char* kUnknownOrigin = "Когда и для какого файла сохранена прошлая расстановка, неизвестно.";

// The rows a replay deletes are found where the moves before them took them, and named by what
// the list shows of them; the question says which file and day the arrangement came from, or that
// an earlier version's profile does not know.
TEST_F(ArrangementTest, ReplayQuestionListsTheDeletionsAndCountsTheMoves) {
    struct CCase {
        const char* m_szActions;
        int m_nNumDocs;
        CReplayEffect m_effect;
    };
    const CCase cases[] = {
        {"3,0,0,0,2,2 ", 4, {{1, 0}, 1}},
        {"1,0,2,2 ", 4, {{2}, 1}},
        {"1,0,3,2 ", 4, {{}, 2}},
        {"3,3,2,2,1,1,0,0 ", 4, {{3, 2, 1, 0}, 0}},
        {"3,0,0,0 ", 5, {{}, 0}},  // another count: the warning, no effect
    };
    m_session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(m_session.Load(WritePayments("0412.out", Document("001", "12042026", "000000000028105663") +
                                                             Document("002", "12042026", "100000") +
                                                             Document("003", "12.04.26", "5") +
                                                             Document("004", "13042026", "0")),
                               Sink()));
    const CArrangement& arrangement = m_session.m_arrangement;
    for (const CCase& c : cases) {
        m_profile.WriteString("INI", "LastActions", c.m_szActions);
        m_profile.WriteInt("INI", "LastNumDocs", c.m_nNumDocs);
        EXPECT_EQ(arrangement.ReplayEffect(arrangement.LastArrangement()), c.m_effect) << c.m_szActions;
    }

    m_profile.WriteString("INI", "LastActions", "3,0,0,0,2,2 ");
    m_profile.WriteInt("INI", "LastNumDocs", 4);
    const std::string strWhat = "\n\nУдаляемые документы (2):\n"
                                "№ 002 от 12.04.2026, сумма 1'000.00\n"
                                "№ 001 от 12.04.2026, сумма 281'056.63\n"
                                "Перемещений: 1.\n\nВы уверены ?";
    CMessage question = arrangement.ReplayQuestion(arrangement.LastArrangement());
    EXPECT_EQ(question, (CMessage{kUnknownOrigin + strWhat, "", EMessageIcon::Warning, EMessageButtons::YesNoDefaultNo}));
    // A name without its day is no origin either.
    m_profile.WriteString("INI", "LastFileName", "0411.out");
    EXPECT_EQ(arrangement.ReplayQuestion(arrangement.LastArrangement()).m_strText, kUnknownOrigin + strWhat);
    m_profile.WriteString("INI", "LastSaveDate", "11.04.2026");
    EXPECT_EQ(arrangement.ReplayQuestion(arrangement.LastArrangement()).m_strText,
              "Прошлая расстановка сохранена 11.04.2026 для файла 0411.out" + strWhat);

    m_profile.WriteString("INI", "LastActions", "1,0,2,2 ");
    EXPECT_EQ(arrangement.ReplayQuestion(arrangement.LastArrangement()).m_strText,
              "Прошлая расстановка сохранена 11.04.2026 для файла 0411.out\n\nУдаляемые документы (1):\n"
              "№ 003 от 12.04.26, сумма 0.05\nПеремещений: 1.\n\nВы уверены ?");
    m_profile.WriteString("INI", "LastActions", "1,0,3,2 ");
    EXPECT_EQ(arrangement.ReplayQuestion(arrangement.LastArrangement()).m_strText,
              "Прошлая расстановка сохранена 11.04.2026 для файла 0411.out\n\nУдаляемых документов нет.\n"
              "Перемещений: 2.\n\nВы уверены ?");
}

// A deleted document without an amount is named without one, as the list shows it blank.
TEST_F(ArrangementTest, ReplayQuestionLeavesOutABlankAmount) {
    std::string blank = Document("005", "12042026", "1");
    blank.replace(FieldSpan(EField::Amount).m_nFirst - 1, FieldSpan(EField::Amount).m_nLength, FieldSpan(EField::Amount).m_nLength, ' ');
    m_session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(m_session.Load(WritePayments("0412.out", blank + Document("006", "12042026", "7")), Sink()));
    m_profile.WriteString("INI", "LastActions", "0,0,0,0 ");
    m_profile.WriteInt("INI", "LastNumDocs", 2);
    const CArrangement& arrangement = m_session.m_arrangement;
    EXPECT_EQ(arrangement.ReplayQuestion(arrangement.LastArrangement()).m_strText,
              std::string(kUnknownOrigin) + "\n\nУдаляемые документы (2):\n№ 005 от 12.04.2026\n"
              "№ 006 от 12.04.2026, сумма 0.07\nПеремещений: 0.\n\nВы уверены ?");
}

// The save keeps the loaded file's name and the day beside the arrangement, and a replay on the
// next file names them.
TEST_F(ArrangementTest, StoredArrangementKeepsItsFileAndDay) {
    m_session.Startup(StartDir(), 14, Sink());
    CArrangement saved(m_profile, [] { return 2026y / std::chrono::April / 11d; });
    saved.Load(m_session.m_context.Load(WritePayments("0411.out", Document("001", "11042026", "1") +
                                                                      Document("002", "11042026", "2")),
                                        ERecordKeeping::Keep));
    ASSERT_TRUE(saved.DeleteRow(0));
    ASSERT_TRUE(saved.StoreAsLast());
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "<none>"), "0,0 ");
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), 2);
    EXPECT_EQ(m_profile.GetString("INI", "LastFileName", "<none>"), "0411.out");
    EXPECT_EQ(m_profile.GetString("INI", "LastSaveDate", "<none>"), "11.04.2026");

    ASSERT_TRUE(m_session.Load(WritePayments("0412.out", Document("001", "12042026", "000000000028105663") +
                                                             Document("002", "12042026", "3")),
                               Sink()));
    const CArrangement& today = m_session.m_arrangement;
    EXPECT_EQ(today.ReplayQuestion(today.LastArrangement()).m_strText,
              "Прошлая расстановка сохранена 11.04.2026 для файла 0411.out\n\nУдаляемые документы (1):\n"
              "№ 001 от 12.04.2026, сумма 281'056.63\nПеремещений: 0.\n\nВы уверены ?");
}

// The save's confirmation is told how many rows are marked and how many amounts are not numbers,
// as the list stands: both counts once either is there, nothing when neither is.
TEST_F(ArrangementTest, SaveNoteCountsMarkedRowsAndAmountsThatAreNotNumbers) {
    std::string strMarked = Record('m', "2");  // a balance account missing from the directory
    strMarked.replace(FieldSpan(EField::PayerAccount).m_nFirst - 1, 20, "40702810000000000001");
    struct CCase {
        const char* m_szName;
        std::string m_strFile;
        const char* m_szNote;
    };
    const CCase cases[] = {
        {"every row passes", Record('a', "1") + Record('b', "000000000000000000"), ""},
        {"marked only", Record('a', "1") + strMarked + strMarked,
         "Отмечено документов: 2. Суммы, которые не являются числами: 0."},
        {"not numbers only", Record('a', "12a") + Record('b', " ") + Record('c', "3"),
         "Отмечено документов: 0. Суммы, которые не являются числами: 2."},
        {"a short line: marked, and no amount", Record('a', "1") + "short\r\n" + strMarked,
         "Отмечено документов: 2. Суммы, которые не являются числами: 1."},
    };
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    for (const CCase& c : cases) {
        ASSERT_TRUE(m_session.Load(WritePayments("0412.out", c.m_strFile), Sink())) << c.m_szName;
        EXPECT_EQ(m_session.m_arrangement.SaveNote(), c.m_szNote) << c.m_szName;
    }
    // The rows as they stand: the marked ones deleted, the note goes.
    ASSERT_TRUE(m_session.m_arrangement.DeleteRow(2));
    ASSERT_TRUE(m_session.m_arrangement.DeleteRow(1));
    EXPECT_EQ(m_session.m_arrangement.SaveNote(), "");
}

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
