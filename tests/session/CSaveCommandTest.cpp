/*
 * Drives the save command through the session driver and checks what a save leaves behind: the
 * arranged output file with its stamped numbers, the counter in the settings file, the replay
 * string and record count in the profile, the journal line, and every message the sink collected.
 * The fixture tests follow one order: WriteIniWithDirectories, then Startup on a day, then
 * OpenFile, then any row moves, then Save. The free tests call FormatJournalLine and
 * LastNumberOfDay directly. The last of those runs the reader in a forked child whose address
 * space is capped.
 */
#include "CSessionTest.h"
#include "records/CSha256.h"
#include "session/CSaveJournal.h"
#include "platform/CLocalTime.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include <gtest/gtest.h>

namespace {

using SaveCommandTest = SessionTest;

// Four records a to d are loaded and rearranged. MoveRow(3, 0) gives d a b c, and DeleteRow(2)
// drops b, so d a c are stamped from the stored counter 41.
TEST_F(SaveCommandTest, SaveWritesTheArrangedFileAndStoresTheCounters) {
    WriteIniWithDirectories("ExtToKonva=ban\r\n");
    m_session.Startup(StartDir(), 14, Sink());
    const std::string strPath =
        WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3") + Record('d', "4"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    ASSERT_TRUE(m_session.m_arrangement.MoveRow(3, 0));
    ASSERT_TRUE(m_session.m_arrangement.DeleteRow(2));

    // The three saved records take 41, 42 and 43, and the settings file then holds 44, the next
    // number to give. LastNumDocs counts the four records loaded, not the three saved.
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    const std::string expected = StampRecord(Record('d', "4"), 41) + StampRecord(Record('a', "1"), 42) +
                                 StampRecord(Record('c', "3"), 43);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), expected);
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "?"), "0,3,2,2 ");
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), 4);
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 44);
    // An empty m_seen means the save gave no message at all.
    EXPECT_TRUE(m_seen.empty());
}

// With no OpenFile there are no records. The save reports NothingToSave, writes no LastActions
// (the default "none" comes back) and leaves ElectrNumber at 41.
TEST_F(SaveCommandTest, SaveWithoutRecordsStoresNothing) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::NothingToSave);
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 41);
}

// The payments folder is removed after loading, so the output file beside the input can no longer
// be created.
TEST_F(SaveCommandTest, OutputFailureIsReportedAndStoresNothing) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    std::filesystem::create_directory(m_folder.Path() / "pay");
    const std::string strPath = (m_folder.Path() / "pay" / "0412.out").string();
    CTempFolder::Write(strPath, Record('a', "1"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    std::filesystem::remove_all(m_folder.Path() / "pay");

    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::OutputFailed);
    // The output path is the input path with its last three characters replaced by "ban", so
    // .../pay/0412.out appears as .../pay/0412.ban in the error text.
    const std::vector<CSeen> expected = {
        {{"Не могу открыть файл 0412.ban\n" + strPath.substr(0, strPath.size() - 3) + "ban: No such file or directory",
          "Ошибка", EMessageIcon::Error, EMessageButtons::Ok},
         0}};
    EXPECT_EQ(m_seen, expected);
    // A failed write stores neither the replay string nor a new counter.
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 41);
}

// The counter another copy of the program left is the one the save goes on from; on the day of
// its last numbers it never goes back below the numbers the session has used itself. A copy that
// started the next day meanwhile is followed once this session's clock shows that day too.
TEST_F(SaveCommandTest, SaveReadsTheCounterAfresh) {
    // m_nSaveDay is the day the session believes it is at the second save, and m_nFirst is the
    // number the first record should get then.
    struct CCase {
        const char* m_szStoredMeanwhile;  // Day and ElectrNumber as they stand at the save
        int m_nSaveDay;
        int m_nFirst;
    };
    // Traced case by case. A stored 100 on day 14 is taken as is. A stored 5 on day 14 is below
    // the 44 this session reached after stamping 41 to 43, so 44 wins. Day 15 with 3 is followed
    // when the session is also on day 15. With the session on day 16 the numbering starts over at
    // 1.
    for (const CCase& c : {CCase{"Day=14\r\nElectrNumber=100\r\n", 14, 100}, CCase{"Day=14\r\nElectrNumber=5\r\n", 14, 44},
                           CCase{"Day=15\r\nElectrNumber=3\r\n", 15, 3}, CCase{"Day=15\r\nElectrNumber=3\r\n", 16, 1}}) {
        SCOPED_TRACE(c.m_szStoredMeanwhile);
        std::filesystem::remove(m_folder.File("arrange-journal.log"));  // the journal's floor is tried elsewhere
        WriteIniWithDirectories();
        // Each case gets a fresh profile and session, so the numbers one case used do not raise
        // the next case's floor.
        CMemoryProfileStore profile;
        CSessionDriver session(profile);
        session.Startup(StartDir(), 14, Sink());
        ASSERT_TRUE(session.OpenFile(WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3")),
                                     Sink()));
        ASSERT_EQ(session.Save(Sink()), CSaveCommand::EResult::Saved);  // 41-43
        // The settings file is overwritten between saves with only the Dolmant section, as another
        // copy of the program would leave it.
        CTempFolder::Write(Ini(), "[Dolmant]\r\n" + std::string(c.m_szStoredMeanwhile));
        // Moves the session's own day forward without a new start-up.
        session.m_nToday = c.m_nSaveDay;

        ASSERT_EQ(session.Save(Sink()), CSaveCommand::EResult::Saved);
        EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
                  StampRecord(Record('a', "1"), c.m_nFirst) + StampRecord(Record('b', "2"), c.m_nFirst + 1) +
                      StampRecord(Record('c', "3"), c.m_nFirst + 2));
        EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), c.m_nFirst + 3);
        // The counter set back on the day of the save: the numbers this session used still count.
        CTempFolder::Write(Ini(), "[Dolmant]\r\nDay=" + std::to_string(c.m_nSaveDay) + "\r\nElectrNumber=1\r\n");
        ASSERT_EQ(session.Save(Sink()), CSaveCommand::EResult::Saved);
        // After the reset to 1, the third save still starts above the second save's last number.
        // For the case with m_nFirst 44 it stamps 47 to 49 and stores 50, that is m_nFirst + 6.
        EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), c.m_nFirst + 6);
    }
    EXPECT_TRUE(m_seen.empty());
}

// Splits at every separator and keeps empty pieces, so n separators always give n + 1 parts. "a\n"
// gives {"a", ""}, and an empty text gives {""}.
std::vector<std::string> Split(const std::string& strText, char cSeparator) {
    std::vector<std::string> parts;
    std::size_t nFrom = 0;
    for (std::size_t nAt; (nAt = strText.find(cSeparator, nFrom)) != std::string::npos; nFrom = nAt + 1) {
        parts.push_back(strText.substr(nFrom, nAt - nFrom));
    }
    parts.push_back(strText.substr(nFrom));
    return parts;
}

// The journal sum of the first save (c deleted) is 123456 + 100 = 123556, shown as "1'235.56".
// After Undo restores c, the sum is 123557, shown as "1'235.57".
TEST_F(SaveCommandTest, EverySaveAddsALineToTheJournal) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    const std::string strPath = WritePayments(
        "0412.out", Record('a', "000000000000123456") + Record('b', "000000000000000100") + Record('c', "000000000000000001"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    ASSERT_TRUE(m_session.m_arrangement.DeleteRow(2));
    // Taken before the save, so the journal's year can be compared with the local year of about
    // the same moment.
    const std::time_t now = std::time(nullptr);
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    CSha256 firstFile;
    // Hashes the output file right after the first save, before the second save overwrites it.
    // value_or("") hashes empty text if the file is missing.
    firstFile.Add(CTempFolder::Read(m_folder.File("0412.ban")).value_or(""));
    const std::string strFirstSha = firstFile.HexDigest();
    // Undo restores record c, so the second save stamps three records, 43 to 45, going on after
    // the first save's 42.
    ASSERT_TRUE(m_session.m_arrangement.Undo());
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    CSha256 secondFile;
    secondFile.Add(CTempFolder::Read(m_folder.File("0412.ban")).value_or(""));

    // Two saves give two lines, and the third part is the empty text after the final LF.
    const std::vector<std::string> lines = Split(CTempFolder::Read(m_folder.File("arrange-journal.log")).value_or(""), '\n');
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "") << "every line ends in LF";
    // The journal names the operator by the login name of the process's real user id.
    const passwd* pUser = ::getpwuid(::getuid());
    ASSERT_NE(pUser, nullptr);
    const std::vector<std::vector<std::string>> expected = {
        {pUser->pw_name, strPath, m_folder.File("0412.ban"), "2", "41", "42", "1'235.56", strFirstSha},
        {pUser->pw_name, strPath, m_folder.File("0412.ban"), "3", "43", "45", "1'235.57", secondFile.HexDigest()}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        ASSERT_EQ(fields.size(), 9u) << lines[i];
        // The first field is local time with its UTC offset. It is checked only for form and year,
        // since the exact second is not known.
        EXPECT_TRUE(std::regex_match(fields[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << fields[0];
        char szYear[8];
        std::tm local{};
        ::localtime_r(&now, &local);
        std::strftime(szYear, sizeof szYear, "%Y-", &local);
        EXPECT_EQ(fields[0].substr(0, 5), szYear);
        // The other eight fields are the user, input path, output path, record count, first and
        // last number, amount sum and the SHA-256 of the output file.
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), expected[i]);
    }
    EXPECT_TRUE(m_seen.empty());
}

// Tabs, backslashes and line breaks inside fields are written as backslash escapes, so a split on
// tabs still gives nine fields. The last field keeps the line's closing LF.
TEST(JournalLine, FieldsKeepTheirPlaceWhateverTheyHold) {
    // The time is 0 here, and the first field is not compared.
    const CJournalEntry entry{0, "op\terator", "C:\\pay\\a\nb.out", "/out/a.ban", 1, 7, 7, "0.01", "ab"};
    const std::vector<std::string> fields = Split(FormatJournalLine(entry), '\t');
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()),
              (std::vector<std::string>{"op\\terator", "C:\\\\pay\\\\a\\nb.out", "/out/a.ban", "1", "7", "7", "0.01", "ab\n"}));
}

// The journal as the counter's floor: the largest last number of today's lines, read from the end
// back to the first line of another day.
TEST(JournalFloor, LastNumberOfTodaysLines) {
    // nEarlier lies two days back, so it falls on another calendar day than nNow.
    const std::int64_t nNow = SecondsNow();
    const std::int64_t nEarlier = nNow - 2 * 86400;
    const auto line = [](std::int64_t nTime, int nFirst, int nLast) {
        return FormatJournalLine({nTime, "op", "/pay/a.out", "/pay/a.ban", 1, nFirst, nLast, "0.01", std::string(64, 'a')});
    };
    // The same kind of line for today, with its last number replaced by "x". It keeps the line's
    // shape but has no readable last number.
    std::string strNoNumber = line(nNow, 6, 7);
    strNoNumber.replace(strNoNumber.find("\t6\t7\t"), 5, "\t6\tx\t");
    struct CCase {
        const char* m_szName;
        std::optional<std::string> m_strJournal;  // none: no journal
        int m_nLast;
    };
    // Traced from the end. In "an earlier day's higher lines stop the reading" the reader takes 5,
    // meets the earlier-day line and stops, never reaching 800. In "a line that is no journal line
    // ends the reading" it takes 5, stops at "junk" and never sees 50. A missing or empty journal
    // gives 0.
    const CCase cases[] = {
        {"no journal", std::nullopt, 0},
        {"empty journal", "", 0},
        {"today's lines", line(nNow, 1, 3) + line(nNow, 4, 9), 9},
        {"a lower line after a higher one", line(nNow, 4, 9) + line(nNow, 1, 2), 9},
        {"an earlier day's higher lines stop the reading", line(nNow, 700, 800) + line(nEarlier, 1, 900) + line(nNow, 1, 5), 5},
        {"the last line is of an earlier day", line(nNow, 1, 5) + line(nEarlier, 1, 2), 0},
        {"a line cut short is passed over", line(nNow, 1, 5) + line(nNow, 6, 999999).substr(0, 120), 5},
        {"a line of today with no number is passed over", line(nNow, 1, 5) + strNoNumber, 5},
        {"a line that is no journal line ends the reading", line(nNow, 1, 50) + "junk\n" + line(nNow, 1, 5), 5},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        // A new temp folder per case, so the "no journal" case has no file at all.
        CTempFolder folder;
        const std::string strJournal = folder.File("arrange-journal.log");
        if (c.m_strJournal) {
            CTempFolder::Write(strJournal, *c.m_strJournal);
        }
        EXPECT_EQ(LastNumberOfDay(strJournal, nNow), c.m_nLast);
    }
}

// Only today's lines are read: a journal of 2 GiB, nearly all of it a hole of zero bytes before the
// lines of earlier days, is read with an address space of 1 GiB.
TEST(JournalFloor, OnlyTheLinesOfTheDayAreRead) {
    const std::int64_t nNow = SecondsNow();
    CTempFolder folder;
    const std::string strJournal = folder.File("arrange-journal.log");
    // The earlier-day line holds 900 and the last line holds 17, so the reading must stop after
    // one line, at the earlier day.
    const std::string strTail = FormatJournalLine({nNow - 2 * 86400, "op", "a", "b", 1, 1, 900, "0", "s"}) +
                                FormatJournalLine({nNow, "op", "a", "b", 1, 1, 17, "0", "s"});
    CTempFolder::Write(strJournal, "");
    // resize_file extends the empty file to 2 << 30 bytes, that is 2 GiB of zero bytes, before the
    // tail is appended.
    std::filesystem::resize_file(strJournal, 2ull << 30);
    {
        std::ofstream journal(strJournal, std::ios::binary | std::ios::app);
        journal << strTail;
    }
    // The limit is set in a forked child so the parent test process keeps its own address space.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child ends with _exit, which skips the atexit handlers and buffered output it shares
    // with the parent. It reports through its exit status: 0 only if the limit was set and the
    // reader returned 17.
    if (pid == 0) {
        const rlimit limit{1ull << 30, 1ull << 30};
        ::_exit(::setrlimit(RLIMIT_AS, &limit) == 0 && LastNumberOfDay(strJournal, nNow) == 17 ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    // A crash or an abort in the child shows as a signalled or non-zero status.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
}

// A profile that refuses every write.
class CRefusingProfileStore : public CMemoryProfileStore {
public:
    // Both writes report failure, which the save turns into the replay warning tested below.
    bool WriteString(std::string_view, std::string_view, std::string_view) override { return false; }
    bool WriteInt(std::string_view, std::string_view, int) override { return false; }
};

// What cannot be kept after the file is saved costs a warning, never the save.
TEST_F(SaveCommandTest, LostJournalLineOrReplayIsAWarningAfterTheSave) {
    // m_vWarnings lists the warnings in the order the save gives them: journal first, replay
    // second.
    struct CCase {
        bool m_bJournalBlocked;
        bool m_bProfileRefuses;
        std::vector<std::string> m_vWarnings;
    };
    const std::string strJournal = m_folder.File("arrange-journal.log");
    // The journal path is made a directory, so opening it fails with "Is a directory".
    const std::string kNoJournal = "Файл сохранён, но не записан в журнал сохранений " + strJournal + "\nIs a directory";
    const std::string kNoReplay =
        "Файл сохранён, но расстановка не записана в профиль пользователя: повторить её при следующей загрузке будет нельзя.";
    for (const CCase& c : {CCase{true, false, {kNoJournal}}, CCase{false, true, {kNoReplay}},
                           CCase{true, true, {kNoJournal, kNoReplay}}}) {
        WriteIniWithDirectories();
        // Uses remove_all because a previous case may have left the journal as a directory.
        std::filesystem::remove_all(strJournal);
        // The line a blocked journal did not take stays pending for the next save: each case starts without it.
        std::filesystem::remove(strJournal + ".pending");
        if (c.m_bJournalBlocked) {
            std::filesystem::create_directory(strJournal);
        }
        CMemoryProfileStore memoryProfile;
        CRefusingProfileStore refusingProfile;
        // The cast gives both arms of the conditional one type, IProfileStore&.
        CSessionDriver session(c.m_bProfileRefuses ? static_cast<IProfileStore&>(refusingProfile) : memoryProfile);
        session.Startup(StartDir(), 14, [](const CMessage&, int) {});
        ASSERT_TRUE(session.OpenFile(WritePayments("0412.out", Record('a', "1")), Sink()));
        // Start-up messages go to its own discarding lambda. The clear removes anything OpenFile
        // put into m_seen, so only the save's warnings are compared.
        m_seen.clear();

        ASSERT_EQ(session.Save(Sink()), CSaveCommand::EResult::Saved);
        std::vector<CSeen> expected;
        for (const std::string& strWarning : c.m_vWarnings) {
            expected.push_back({{strWarning, "", EMessageIcon::Warning, EMessageButtons::Ok}, 0});
        }
        EXPECT_EQ(m_seen, expected);
        // Whatever was lost, the file is stamped 41 and the counter is advanced to 42.
        EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), StampRecord(Record('a', "1"), 41));
        EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 42);
    }
}

}  // namespace
