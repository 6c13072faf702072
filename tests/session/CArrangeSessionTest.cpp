/*
 * Drives a CArrangeSession through start-up, loading, checking, arranging and saving, each test in
 * its own temporary folder with its own settings file, payment files and journal. Start-up reads
 * the settings file and the directory files. OpenFile or Load reads a payments file into the
 * document set, and MoveRow, DeleteRow, Undo and ReplayLast change its rows. Save writes the
 * output file, advances the counter in the settings file, and stores the arrangement in the
 * profile store and a line in the journal. Every message goes through a sink that the fixture
 * records with its line number, so each test compares the whole sequence heard, in order.
 */
#include "session/CArrangeSession.h"
#include "documents/CDocumentSummary.h"
#include "session/CRecordLoad.h"
#include "support/CMemoryProfileStore.h"
#include "records/CRecordWriter.h"
#include "records/CSha256.h"
#include "session/CSaveJournal.h"
#include "support/CDocumentSetRecords.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <ctime>
#include <regex>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// One message the sink heard and the line number it came with. The defaulted equality lets vectors
// of these be compared, so count, order and every field must match.
struct CSeen {
    CMessage m_msg;
    int m_nLine;
    bool operator==(const CSeen&) const = default;
};

// gtest finds this by argument-dependent lookup and uses it in failure output, so a mismatch
// prints line, caption and text instead of raw bytes.
void PrintTo(const CSeen& seen, std::ostream* os) {
    *os << "{line " << seen.m_nLine << ", [" << seen.m_msg.m_strCaption << "] " << seen.m_msg.m_strText << "}";
}

// The form the unset-directory messages of start-up take: fixed caption, warning icon, a single Ok
// button.
CMessage Warning(const std::string& strText) {
    return {strText, "Не указан путь у файлу", EMessageIcon::Warning, EMessageButtons::Ok};
}

// The form of the directory load failures: no caption, no icon.
CMessage Plain(const std::string& strText) {
    return {strText, "", EMessageIcon::None, EMessageButtons::Ok};
}

// A record that passes every check while no directory is loaded: its accounts and BICs are blank.
std::string Record(char cMark, const std::string& strAmount) {
    // 212 spaces plus CR LF make 214 bytes. The mark goes at index 0 and the amount is written
    // from index 136 on, left to right, so Record('a', "1") has '1' at 136 and blanks after it.
    std::string record(212, ' ');
    record[0] = cMark;
    record.replace(136, strAmount.size(), strAmount);
    return record + "\r\n";
}

// Each test gets a fresh folder, an empty in-memory profile, a session bound to that profile and
// an empty list of heard messages.
class ArrangeSessionTest : public testing::Test {
protected:
    // Ends in a slash because LoadFolder and PathOut are compared with this exact string.
    std::string StartDir() const { return m_folder.Path().string() + "/"; }
    std::string Ini() const { return m_folder.File("Dolmant.ini"); }
    void WriteIni(const std::string& strText) const { CTempFolder::Write(Ini(), strText); }

    // The lambda holds this and appends to m_seen, so a sink must not be used after the fixture is
    // gone.
    CArrangeSession::MessageSink Sink() {
        return [this](const CMessage& msg, int nLine) { m_seen.push_back({msg, nLine}); };
    }
    // A settings file with every directory set, so that start-up says nothing of them.
    void WriteIniWithDirectories(const std::string& strExtra = "") {
        // Empty files are enough. Each path then exists and opens, and the test that starts on the
        // same day expects not one message from them.
        for (const char* szName : {"CODVAL.NSI", "BS20.NSI", "ZAKS20.NSI", "BIC20.NSI"}) {
            CTempFolder::Write(m_folder.File(szName), "");
        }
        // Day=14 and ElectrNumber=41 are what the tests that start on day 14 rely on to continue
        // numbering from 41. strExtra lands inside [Dolmant], before [NSI].
        WriteIni("[Dolmant]\r\nDay=14\r\nElectrNumber=41\r\n" + strExtra +
                 "[NSI]\r\nCodVal=" + m_folder.File("CODVAL.NSI") + "\r\nBS20=" + m_folder.File("BS20.NSI") +
                 "\r\nZAKS=" + m_folder.File("ZAKS20.NSI") + "\r\nBIK=" + m_folder.File("BIC20.NSI") + "\r\n");
    }
    // Returns the path so it can be handed straight to OpenFile or Load.
    std::string WritePayments(const std::string& strName, const std::string& strBytes) const {
        const std::string strPath = m_folder.File(strName);
        CTempFolder::Write(strPath, strBytes);
        return strPath;
    }

    CTempFolder m_folder;
    CMemoryProfileStore m_profile;
    // Members are built in declaration order, so m_profile exists before m_session takes it.
    CArrangeSession m_session{m_profile};
    std::vector<CSeen> m_seen;
};

// The day starts at 1 without making the settings file: the first save makes it.
TEST_F(ArrangeSessionTest, MissingSettingsFileWarnsOfEveryDirectoryInOrderAndStartsTheDay) {
    // No settings file exists yet, and day 5 is passed.
    m_session.Startup(StartDir(), 5, Sink());
    // The warnings come as currency, balance accounts, BIC, closed accounts. The load failures in
    // the next test use a different order, with closed accounts before BIC.
    const std::vector<CSeen> expected = {
        {Warning("Файл со списком валют не указан! Проверка на код валюты будет отключена."), 0},
        {Warning("Файл со списком балансовых счетов 2-го порядка не указан! Проверка на балансовые счета будет отключена."), 0},
        {Warning("Файл со списком БИКов не указан! Проверка на БИК будет отключена."), 0},
        {Warning("Файл со списком закртытых счетов не указан! Проверка на закрытые счета будет отключена."), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(m_session.NoCurrencyCheck());
    EXPECT_TRUE(m_session.NoBalanceCheck());
    // With nothing read, the extensions fall back to "ban" for the output and "out" for the input.
    EXPECT_EQ(m_session.ExtToKonva(), "ban");
    EXPECT_EQ(m_session.ExtFromRs(), "out");
    EXPECT_EQ(m_session.LoadFolder(), StartDir());
    EXPECT_EQ(m_session.LoadFilterDescription(), "Файлы отправки (*.out)");
    // Without a stored counter the numbering starts at 1.
    EXPECT_EQ(m_session.ElectrNumber(), 1);
    // Read gives no value here: start-up wrote no settings file.
    EXPECT_FALSE(CTempFolder::Read(Ini()));
}

TEST_F(ArrangeSessionTest, DirectoriesThatCannotBeOpenedAreReportedInLoadOrderWithTheirPaths) {
    // Each path lies under /no, which the test expects not to exist, so every directory is set and
    // every one fails to open.
    WriteIni("[NSI]\r\nCodVal=/no/CODVAL.NSI\r\nBS20=/no/BS20.NSI\r\nZAKS=/no/ZAKS20.NSI\r\nBIK=/no/BIC20.NSI\r\n");
    m_session.Startup(StartDir(), 5, Sink());
    const std::vector<CSeen> expected = {
        {Plain("Не могу загрузить файл кодов валют! Файл: /no/CODVAL.NSI"), 0},
        {Plain("Не могу загрузить файл балансовый счетов! Файл: /no/BS20.NSI"), 0},
        {Plain("Не могу загрузить файл закрытых счетов! Файл: /no/ZAKS20.NSI"), 0},
        {Plain("Не могу загрузить файл с БИКами! Файл: /no/BIC20.NSI"), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(m_session.NoCurrencyCheck());
    EXPECT_TRUE(m_session.NoBalanceCheck());
}

TEST_F(ArrangeSessionTest, SameDayKeepsTheCounterAndLoadedDirectoriesKeepTheirChecks) {
    WriteIniWithDirectories();
    // Day 14 equals the stored Day, so the counter stays at the stored 41.
    m_session.Startup(StartDir(), 14, Sink());
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(m_session.ElectrNumber(), 41);
    EXPECT_FALSE(m_session.NoCurrencyCheck());
    EXPECT_FALSE(m_session.NoBalanceCheck());
}

TEST_F(ArrangeSessionTest, LoadChecksEveryRecordAndLearnsTheFolder) {
    // Start-up messages go to a no-op sink, so m_seen holds only what the load says.
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    // Four lines: a full record, a short line, a full record, and "tail" with no CR LF. That gives
    // three records and an unterminated fourth line.
    const std::string strPath = WritePayments(
        "0412.out", Record('a', "000000000000123456") + "short\r\n" + Record('c', "000000000000000001") + "tail");
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    const std::vector<CSeen> expected = {
        {{"Неверная длина строки !\n       Строка № 2", "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 2},
        {{"Строка № 4 не завершена символами CR LF и не загружена!", "Ошибка", EMessageIcon::Warning,
          EMessageButtons::Ok}, 4}};
    EXPECT_EQ(m_seen, expected);
    const CDocumentSet& documents = m_session.Documents();
    // The short line stays in the set as a row, marked failed, so the row count is 3 and not 2.
    ASSERT_EQ(documents.RowCount(), 3);
    EXPECT_EQ(documents.Record(1), "short\r\n");
    EXPECT_EQ(std::vector<bool>({documents.IsFailed(0), documents.IsFailed(1), documents.IsFailed(2)}),
              std::vector<bool>({false, true, false}));
    // After a load the current row is the first one.
    EXPECT_EQ(documents.CurRow(), 0);
    EXPECT_EQ(m_session.LoadedCount(), 3);
    // PathOut is the folder of the opened file and is written under [Dolmant] at once, which is
    // why the settings file now exists.
    EXPECT_EQ(m_session.PathOut(), StartDir());
    // The output name swaps the input's extension for the output one: 0412.out becomes 0412.ban.
    EXPECT_EQ(m_session.OutputPath(), StartDir() + "0412.ban");
    EXPECT_EQ(CTempFolder::Read(Ini()), "[Dolmant]\r\nPathOut=" + StartDir() + "\r\n");
}

TEST_F(ArrangeSessionTest, AFileThatCannotBeOpenedChangesNothing) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    // A first file is loaded so there is something the failed open must leave alone.
    ASSERT_TRUE(m_session.OpenFile(WritePayments("first.out", Record('a', "1")), Sink()));
    const std::string strMissing = m_folder.File("missing.out");
    EXPECT_FALSE(m_session.OpenFile(strMissing, Sink()));
    const std::vector<CSeen> expected = {
        {{"Не могу открыть файл " + strMissing, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 0}};
    EXPECT_EQ(m_seen, expected);
    // The row of first.out and its output path both survive the failed open.
    EXPECT_EQ(m_session.Documents().RowCount(), 1);
    EXPECT_EQ(m_session.OutputPath(), StartDir() + "first.ban");
}

// Bytes after the last CR LF form no record; the operator hears of them last, with the line number
// they would have had, and nothing else changes.
TEST_F(ArrangeSessionTest, UnterminatedLastLineIsToldAfterTheCheckMessages) {
    // One file's bytes: how many rows they give, the lines of the messages in the order heard, and
    // the line of the unterminated tail.
    struct CCase {
        std::string m_strBytes;
        int m_nRecords;
        std::vector<int> m_vLines;  // of the messages, in the order the sink heard them
        int m_nUnterminatedLine;    // 0: none
    };
    const std::string strShort = "short\r\n";
    const std::vector<CCase> cases = {
        {Record('a', "1") + strShort + "tail", 2, {2, 3}, 3},
        {Record('a', "1") + Record('b', "2") + "\r", 2, {3}, 3},
        {"ab\ncd\n", 0, {1}, 1},
        {"x", 0, {1}, 1},
        {Record('a', "1") + strShort, 2, {2}, 0},
        {"", 0, {}, 0},
    };
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    for (const CCase& c : cases) {
        m_seen.clear();
        // The same file name is rewritten for every case, and each OpenFile replaces the set
        // loaded before.
        ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", c.m_strBytes), Sink())) << c.m_strBytes;
        std::vector<int> lines;
        for (const CSeen& seen : m_seen) {
            lines.push_back(seen.m_nLine);
        }
        EXPECT_EQ(lines, c.m_vLines) << c.m_strBytes;
        EXPECT_EQ(m_session.Documents().RowCount(), c.m_nRecords) << c.m_strBytes;
        // LoadMessages keeps the check messages only. The unterminated warning is heard by the
        // sink but kept apart in UnterminatedLine.
        EXPECT_EQ(m_session.LoadMessages().size(), c.m_nUnterminatedLine == 0 ? m_seen.size() : m_seen.size() - 1)
            << "the check messages alone stay with the load: " << c.m_strBytes;
        ASSERT_EQ(m_session.UnterminatedLine().has_value(), c.m_nUnterminatedLine != 0) << c.m_strBytes;
        if (c.m_nUnterminatedLine != 0) {
            const std::string strText =
                "Строка № " + std::to_string(c.m_nUnterminatedLine) + " не завершена символами CR LF и не загружена!";
            const CSeen expected{{strText, "Ошибка", EMessageIcon::Warning, EMessageButtons::Ok}, c.m_nUnterminatedLine};
            // The warning about the last line is always the final message heard, after every check
            // message.
            EXPECT_EQ(m_seen.back(), expected);
        }
    }
}

// Only a regular file is read: a FIFO with no writer, an endless device and a folder each take the
// "cannot open" path at once and leave the loaded file as it was.
TEST_F(ArrangeSessionTest, OnlyARegularFileIsLoaded) {
    // Messages from start-up are dropped; only the opens below are compared.
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(WritePayments("first.out", Record('a', "1")), Sink()));
    const std::string strFifo = m_folder.File("fifo.out");
    // mkfifo returns 0 once the FIFO exists in the temporary folder. Nothing ever opens it for
    // writing.
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    // A FIFO, a device that never ends, and the temporary folder itself.
    for (const std::string& strPath : {strFifo, std::string("/dev/zero"), m_folder.Path().string()}) {
        m_seen.clear();
        EXPECT_FALSE(m_session.OpenFile(strPath, Sink())) << strPath;
        const std::vector<CSeen> expected = {
            {{"Не могу открыть файл " + strPath, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 0}};
        EXPECT_EQ(m_seen, expected);
        // The set still holds the single row of first.out after every refused path.
        EXPECT_EQ(m_session.Documents().RowCount(), 1) << strPath;
    }
}

// Checked without being loaded, a file gives the messages, the warning about its last line, the
// counts and the total that its load gives, and the same "cannot open" for what is no readable
// regular file; the loaded set is left as it was.
TEST_F(ArrangeSessionTest, FileCheckedOnlyGivesWhatItsLoadGives) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    std::string strBig;
    // Builds a file of at least 3 << 20 = 3,145,728 bytes. The lines with i % 997 == 5 are short,
    // the marks cycle a to z, and the amount is i in decimal.
    for (int i = 0; strBig.size() < (std::size_t{3} << 20); ++i) {
        strBig += i % 997 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    // A small file with a short line and a tail, the big file, a missing file, /dev/zero and a
    // folder.
    const std::vector<std::string> paths = {
        WritePayments("0412.out", Record('a', "000000000000000150") + "short\r\n" + Record('b', "50") + "tail"),
        WritePayments("big.out", strBig), m_folder.File("missing.out"), "/dev/zero", m_folder.Path().string()};
    for (const std::string& strPath : paths) {
        m_seen.clear();
        // Load first; std::exchange takes its messages and leaves m_seen empty for what Check
        // says.
        const bool bLoaded = m_session.Load(strPath, Sink());
        const std::vector<CSeen> loaded = std::exchange(m_seen, {});
        const std::vector<std::string> records = Records(m_session.Documents());
        // The same path opened again, this time kept as a stream, for Check.
        CRecordLoad stream(strPath, ERecordKeeping::Stream);
        std::vector<CSeen> checked;
        const auto collect = [&checked](const CMessage& msg, int nLine) { checked.push_back({msg, nLine}); };
        // Check sends the messages about the records to the first sink and a "cannot open" to the
        // second, which is what the branches below compare.
        const std::optional<CFileCheck> check = m_session.Check(stream, collect, Sink());
        // Check gives a result exactly when Load succeeded on the same path.
        ASSERT_EQ(check.has_value(), bLoaded) << strPath;
        // Check never changes the loaded set.
        EXPECT_EQ(Records(m_session.Documents()), records) << strPath;
        if (!check) {
            EXPECT_EQ(m_seen, loaded) << strPath;
            continue;
        }
        // A file that opens gives nothing to the second sink; all its messages, the last-line
        // warning included, go to collect.
        EXPECT_TRUE(m_seen.empty()) << strPath;
        m_seen = std::move(checked);
        EXPECT_EQ(m_seen, loaded) << strPath;
        // The record count, the failed count and the total from Check match the rows, the marks
        // and the total of the load.
        EXPECT_EQ(check->m_nRecords, static_cast<std::size_t>(m_session.Documents().RowCount())) << strPath;
        EXPECT_EQ(check->m_nFailed, static_cast<std::size_t>(MarkedCount(m_session.Documents()))) << strPath;
        EXPECT_EQ(check->m_total.Text(), m_session.LoadTotal().Text()) << strPath;
    }
}

// A file read ahead while start-up goes on is checked as one read when it is checked: the same
// messages, records and total, and the same "cannot open", the set left as it was, for what is no
// readable regular file.
TEST_F(ArrangeSessionTest, FileReadAheadIsCheckedAsAFileReadAtOnce) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    // Checks each file again, read ahead, from the same state: nothing loaded by the first run.
    CArrangeSession again(m_profile);
    again.Startup(StartDir(), 5, [](const CMessage&, int) {});
    const std::string strFifo = m_folder.File("fifo.out");
    // Unlike the Check test, the FIFO is in this list too.
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    // Big enough to be read in many pieces and taken up while it comes, then checked in two halves.
    std::string strBig;
    // At least 12 << 20 = 12,582,912 bytes, built the same way as the 3 MiB file in the Check
    // test.
    for (int i = 0; strBig.size() < (std::size_t{12} << 20); ++i) {
        strBig += i % 997 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    const std::vector<std::string> paths = {
        WritePayments("0412.out", Record('a', "000000000000000150") + "short\r\n" + Record('b', "50") + "tail"),
        WritePayments("big.out", strBig + "tail"),
        m_folder.File("missing.out"), strFifo, "/dev/zero", m_folder.Path().string()};
    for (const std::string& strPath : paths) {
        m_seen.clear();
        // The reference: the session reads the path itself.
        const bool bAtOnce = m_session.Load(strPath, Sink());
        const std::vector<CSeen> atOnce = std::exchange(m_seen, {});
        const std::vector<std::string> records = Records(m_session.Documents());
        const std::string strTotal = m_session.LoadTotal().Text();
        // The same path opened as a kept load object and handed to the second session's Load
        // overload.
        CRecordLoad file(strPath, ERecordKeeping::Keep);
        // Result, messages, rows and total must all match the reference load.
        EXPECT_EQ(again.Load(file, Sink()), bAtOnce) << strPath;
        EXPECT_EQ(m_seen, atOnce) << strPath;
        EXPECT_EQ(Records(again.Documents()), records) << strPath;
        EXPECT_EQ(again.LoadTotal().Text(), strTotal) << strPath;
    }
}

// The loaded records are a copy: the file changed or cut short on disk afterwards shows nowhere.
TEST_F(ArrangeSessionTest, LoadedRecordsStayAsReadWhenTheFileChanges) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    const std::string strPath = WritePayments("0412.out", Record('a', "1") + Record('b', "2"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    // The file is cut to zero bytes and then given a different line.
    std::filesystem::resize_file(strPath, 0);
    CTempFolder::Write(strPath, "xyz\r\n");
    // The set still holds both records exactly as they were read.
    ASSERT_EQ(m_session.Documents().RowCount(), 2);
    EXPECT_EQ(m_session.Documents().Record(0), Record('a', "1"));
    EXPECT_EQ(m_session.Documents().Record(1), Record('b', "2"));
}

// A directory path that names a FIFO or a device does not load; start-up goes on at once.
TEST_F(ArrangeSessionTest, DirectoryThatIsNoRegularFileDoesNotLoad) {
    // A FIFO stands in the place of a directory file.
    const std::string strFifo = m_folder.File("fifo.NSI");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    // Only CodVal and BS20 are set.
    WriteIni("[NSI]\r\nCodVal=" + strFifo + "\r\nBS20=/dev/zero\r\n");
    // ReadSettings and LoadDirectories are called on their own, without Startup.
    m_session.ReadSettings(StartDir());
    m_session.LoadDirectories(Sink());
    // Only the two paths that are set draw a message from LoadDirectories, each with its path
    // appended.
    const std::vector<CSeen> expected = {
        {Plain("Не могу загрузить файл кодов валют! Файл: " + strFifo), 0},
        {Plain("Не могу загрузить файл балансовый счетов! Файл: /dev/zero"), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(m_session.NoCurrencyCheck());
    EXPECT_TRUE(m_session.NoBalanceCheck());
}

TEST_F(ArrangeSessionTest, LoadTotalsTheAmountsOfTheFile) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    // 123456 kopecks is 1'234.56 and 999999999999999999 is 9'999'999'999'999'999.99. Their sum,
    // 1000000000000123455 kopecks, prints as 10'000'000'000'001'234.55.
    ASSERT_TRUE(m_session.OpenFile(
        WritePayments("0412.out", Record('a', "000000000000123456") + Record('b', "999999999999999999") + "short\r\n"),
        Sink()));
    EXPECT_EQ(m_session.LoadTotal().Text(), "10'000'000'000'001'234.55");
    EXPECT_EQ(m_session.LoadTotal().SkippedCount(), 1u);  // the short line has no amount
}

TEST_F(ArrangeSessionTest, SaveWritesTheArrangedFileAndStoresTheCounters) {
    // The output extension is given explicitly this time.
    WriteIniWithDirectories("ExtToKonva=ban\r\n");
    m_session.Startup(StartDir(), 14, Sink());
    const std::string strPath =
        WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3") + Record('d', "4"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    // d moves to the front (d a b c); then row 2, which is b, goes (d a c).
    ASSERT_TRUE(m_session.MoveRow(3, 0));
    ASSERT_TRUE(m_session.DeleteRow(2));

    // The rows are stamped 41, 42, 43 in their new order.
    ASSERT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
    const std::string expected = StampRecord(Record('d', "4"), 41) + StampRecord(Record('a', "1"), 42) +
                                 StampRecord(Record('c', "3"), 43);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), expected);
    // The move is stored as the pair 0,3 and the deletion of row 2 as 2,2. LastNumDocs is the
    // count as loaded, 4.
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "?"), "0,3,2,2 ");
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), 4);
    // The stored counter is one past the last number used.
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 44);
    EXPECT_TRUE(m_seen.empty());
}

TEST_F(ArrangeSessionTest, SaveWithoutRecordsStoresNothing) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    // With no file loaded there is nothing to save, and neither the profile nor the counter
    // changes.
    EXPECT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::NothingToSave);
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 41);
}

TEST_F(ArrangeSessionTest, OutputFailureIsReportedAndStoresNothing) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    // The payments file lives in its own folder, which is removed after the load, so the output
    // beside it cannot be created.
    std::filesystem::create_directory(m_folder.Path() / "pay");
    const std::string strPath = (m_folder.Path() / "pay" / "0412.out").string();
    CTempFolder::Write(strPath, Record('a', "1"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    std::filesystem::remove_all(m_folder.Path() / "pay");

    EXPECT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::OutputFailed);
    const std::vector<CSeen> expected = {
        {{"Не могу открыть файл 0412.ban\n" + strPath.substr(0, strPath.size() - 3) + "ban: No such file or directory",
          "Ошибка", EMessageIcon::Error, EMessageButtons::Ok},
         0}};
    EXPECT_EQ(m_seen, expected);
    // A failed output stores no arrangement and leaves the counter at 41.
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 41);
}

// The counter another copy of the program left is the one the save goes on from; on the day of
// its last numbers it never goes back below the numbers the session has used itself. A copy that
// started the next day meanwhile is followed once this session's clock shows that day too.
TEST_F(ArrangeSessionTest, SaveReadsTheCounterAfresh) {
    struct CCase {
        const char* m_szStoredMeanwhile;  // Day and ElectrNumber as they stand at the save
        int m_nSaveDay;
        int m_nFirst;
    };
    // The first save uses 41 to 43. Stored day 14 with 100 goes on from 100. Day 14 with 5 goes on
    // from 44, past the session's own numbers. Day 15 with 3, saved on day 15, goes on from 3.
    // Saved on day 16 instead, it is a new day and starts at 1.
    for (const CCase& c : {CCase{"Day=14\r\nElectrNumber=100\r\n", 14, 100}, CCase{"Day=14\r\nElectrNumber=5\r\n", 14, 44},
                           CCase{"Day=15\r\nElectrNumber=3\r\n", 15, 3}, CCase{"Day=15\r\nElectrNumber=3\r\n", 16, 1}}) {
        SCOPED_TRACE(c.m_szStoredMeanwhile);
        // Each case rewrites the settings file and uses a fresh profile and session.
        WriteIniWithDirectories();
        CMemoryProfileStore profile;
        CArrangeSession session(profile);
        int nToday = 14;
        // The clock reads nToday through the reference, so changing nToday later moves the
        // session's day.
        session.SetDayClock([&nToday] { return nToday; });
        session.Startup(StartDir(), 14, Sink());
        ASSERT_TRUE(session.OpenFile(WritePayments("0412.out", Record('a', "1") + Record('b', "2") + Record('c', "3")),
                                     Sink()));
        ASSERT_EQ(session.Save(Sink()), CArrangeSession::ESaveResult::Saved);  // 41-43
        // Stands for another copy of the program writing the settings file between the two saves.
        CTempFolder::Write(Ini(), "[Dolmant]\r\n" + std::string(c.m_szStoredMeanwhile));
        nToday = c.m_nSaveDay;

        ASSERT_EQ(session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
        EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
                  StampRecord(Record('a', "1"), c.m_nFirst) + StampRecord(Record('b', "2"), c.m_nFirst + 1) +
                      StampRecord(Record('c', "3"), c.m_nFirst + 2));
        EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), c.m_nFirst + 3);
        EXPECT_EQ(session.ElectrNumber(), c.m_nFirst + 3);
    }
    // No case produced a message through the fixture's sink.
    EXPECT_TRUE(m_seen.empty());
}

// Splitting on n separators gives n + 1 parts. Empty input gives one empty part, and a trailing
// separator gives a trailing empty part, which the journal test uses to see the final LF.
std::vector<std::string> Split(const std::string& strText, char cSeparator) {
    std::vector<std::string> parts;
    std::size_t nFrom = 0;
    for (std::size_t nAt; (nAt = strText.find(cSeparator, nFrom)) != std::string::npos; nFrom = nAt + 1) {
        parts.push_back(strText.substr(nFrom, nAt - nFrom));
    }
    parts.push_back(strText.substr(nFrom));
    return parts;
}

// The replay reads what the last save stored: the pairs when they fit the rows now loaded, else the
// warning to show, which says that the arrangement does not fit when the count matched.
TEST_F(ArrangeSessionTest, LastArrangementIsCheckedAgainstTheLoadedRows) {
    struct CCase {
        const char* m_szActions;
        int m_nNumDocs;
        std::vector<CActionPair> m_pairs;
        const char* m_szWarning;
    };
    // "0,3 " names index 3 of three rows, so it does not fit. "0,2 " against 4 fails the count
    // first. An empty list means nothing was done.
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
        // The profile is written directly, standing in for what an earlier save stored.
        m_profile.WriteString("INI", "LastActions", c.m_szActions);
        m_profile.WriteInt("INI", "LastNumDocs", c.m_nNumDocs);
        const CReplayPlan plan = m_session.LastArrangement();
        EXPECT_EQ(plan.m_pairs, c.m_pairs) << c.m_szActions;
        const std::string strWarning = plan.m_warning ? plan.m_warning->m_strText : "";
        EXPECT_EQ(strWarning, c.m_szWarning ? c.m_szWarning : "") << c.m_szActions;
    }
    m_profile.WriteString("INI", "LastActions", "0,2 ");
    m_profile.WriteInt("INI", "LastNumDocs", 3);
    // The pair 0,2 replays as a move of row 2 to the front, the same way MoveRow(3, 0) was stored
    // as 0,3.
    ASSERT_TRUE(m_session.ReplayLast(m_session.LastArrangement()));
    EXPECT_EQ(m_session.Documents().Record(0), Record('c', "3"));
    // The replayed pair goes into the action log as it was read.
    EXPECT_EQ(m_session.Documents().ActionLog(), (std::vector<std::uint32_t>{0, 2}));
}

// Without a profile store the save writes the file and the counter but stores no arrangement,
// and there is none to replay.
TEST_F(ArrangeSessionTest, SessionWithoutProfileStoresNoArrangement) {
    WriteIniWithDirectories("ExtToKonva=ban\r\n");
    // Built without a profile store.
    CArrangeSession session;
    session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(session.Load(WritePayments("0412.out", Record('a', "1") + Record('b', "2")), Sink()));
    ASSERT_TRUE(session.MoveRow(1, 0));
    ASSERT_EQ(session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
    // Numbering and output behave as with a profile.
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")),
              StampRecord(Record('b', "2"), 41) + StampRecord(Record('a', "1"), 42));
    EXPECT_TRUE(m_seen.empty());
    const CReplayPlan plan = session.LastArrangement();
    ASSERT_TRUE(plan.m_warning);
    // The replay finds no stored arrangement and warns that nothing was done.
    EXPECT_EQ(plan.m_warning->m_strText, "В последний раз никаких действий произведено не было !");
}

TEST_F(ArrangeSessionTest, EverySaveAddsALineToTheJournal) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    const std::string strPath = WritePayments(
        "0412.out", Record('a', "000000000000123456") + Record('b', "000000000000000100") + Record('c', "000000000000000001"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    // Row 2, which is c, goes; the first save writes 2 rows stamped 41 and 42, totalling 1'234.56
    // + 1.00 = 1'235.56.
    ASSERT_TRUE(m_session.DeleteRow(2));
    // Taken before the save so the journal's timestamp can be checked against this moment's local
    // year.
    const std::time_t now = std::time(nullptr);
    ASSERT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
    CSha256 firstFile;
    // The SHA-256 of the first output, read before the second save overwrites it.
    firstFile.Add(CTempFolder::Read(m_folder.File("0412.ban")).value_or(""));
    const std::string strFirstSha = firstFile.HexDigest();
    // Undo brings c back, so the second save writes 3 rows stamped 43 to 45, totalling 1'235.57.
    ASSERT_TRUE(m_session.Undo());
    ASSERT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
    CSha256 secondFile;
    secondFile.Add(CTempFolder::Read(m_folder.File("0412.ban")).value_or(""));

    const std::vector<std::string> lines = Split(CTempFolder::Read(m_folder.File("arrange-journal.log")).value_or(""), '\n');
    // Two lines and the empty part after the last LF.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "") << "every line ends in LF";
    // The journal names the user of the process's real user id.
    const passwd* pUser = ::getpwuid(::getuid());
    ASSERT_NE(pUser, nullptr);
    const std::vector<std::vector<std::string>> expected = {
        {pUser->pw_name, strPath, m_folder.File("0412.ban"), "2", "41", "42", "1'235.56", strFirstSha},
        {pUser->pw_name, strPath, m_folder.File("0412.ban"), "3", "43", "45", "1'235.57", secondFile.HexDigest()}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        ASSERT_EQ(fields.size(), 9u) << lines[i];
        // The timestamp is local time with its offset from UTC.
        EXPECT_TRUE(std::regex_match(fields[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"))) << fields[0];
        char szYear[8];
        std::tm local{};
        ::localtime_r(&now, &local);
        std::strftime(szYear, sizeof szYear, "%Y-", &local);
        EXPECT_EQ(fields[0].substr(0, 5), szYear);
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), expected[i]);
    }
    EXPECT_TRUE(m_seen.empty());
}

TEST(JournalLine, FieldsKeepTheirPlaceWhateverTheyHold) {
    // A tab, backslashes and a newline inside the fields.
    const CJournalEntry entry{0, "op\terator", "C:\\pay\\a\nb.out", "/out/a.ban", 1, 7, 7, "0.01", "ab"};
    const std::vector<std::string> fields = Split(FormatJournalLine(entry), '\t');
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()),
              (std::vector<std::string>{"op\\terator", "C:\\\\pay\\\\a\\nb.out", "/out/a.ban", "1", "7", "7", "0.01", "ab\n"}));
}

// A profile that refuses every write.
class CRefusingProfileStore : public CMemoryProfileStore {
public:
    // Both writes fail, so nothing can be stored in this profile.
    bool WriteString(std::string_view, std::string_view, std::string_view) override { return false; }
    bool WriteInt(std::string_view, std::string_view, int) override { return false; }
};

// What cannot be kept after the file is saved costs a warning, never the save.
TEST_F(ArrangeSessionTest, LostJournalLineOrReplayIsAWarningAfterTheSave) {
    struct CCase {
        bool m_bJournalBlocked;
        bool m_bProfileRefuses;
        std::vector<std::string> m_vWarnings;
    };
    const std::string strJournal = m_folder.File("arrange-journal.log");
    // The journal path made a folder, so appending to it fails with the system text.
    const std::string kNoJournal = "Файл сохранён, но не записан в журнал сохранений " + strJournal + "\nIs a directory";
    const std::string kNoReplay =
        "Файл сохранён, но расстановка не записана в профиль пользователя: повторить её при следующей загрузке будет нельзя.";
    // Journal blocked, profile refusing, or both. With both, the journal warning comes first.
    for (const CCase& c : {CCase{true, false, {kNoJournal}}, CCase{false, true, {kNoReplay}},
                           CCase{true, true, {kNoJournal, kNoReplay}}}) {
        WriteIniWithDirectories();
        // Clears whatever the last case left at the journal path.
        std::filesystem::remove_all(strJournal);
        if (c.m_bJournalBlocked) {
            std::filesystem::create_directory(strJournal);
        }
        CMemoryProfileStore memoryProfile;
        CRefusingProfileStore refusingProfile;
        // The casts give both branches one type, IProfileStore&.
        CArrangeSession session(c.m_bProfileRefuses ? static_cast<IProfileStore&>(refusingProfile) : memoryProfile);
        session.Startup(StartDir(), 14, [](const CMessage&, int) {});
        ASSERT_TRUE(session.OpenFile(WritePayments("0412.out", Record('a', "1")), Sink()));
        // Cleared after the load, so only the save's messages are compared.
        m_seen.clear();

        ASSERT_EQ(session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
        std::vector<CSeen> expected;
        for (const std::string& strWarning : c.m_vWarnings) {
            expected.push_back({{strWarning, "", EMessageIcon::Warning, EMessageButtons::Ok}, 0});
        }
        EXPECT_EQ(m_seen, expected);
        EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), StampRecord(Record('a', "1"), 41));
        // The counter lives in the settings file, so a refusing profile does not stop it from
        // advancing.
        EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 42);
    }
}

TEST_F(ArrangeSessionTest, NotificationNamesTheProgramAndEveryWordOfSendUser) {
    struct CCase {
        std::string m_strSendUser;
        std::string m_strSendExe;
        std::optional<std::vector<std::string>> m_args;
    };
    // SendUser is split on whitespace, and each word, ";" included, becomes its own argument after
    // the fixed text. A blank or empty SendUser, or an empty program, gives no notification.
    const std::vector<CCase> cases = {
        {"PC1", "/opt/send.exe", std::vector<std::string>{"Внимание! Отправка сформирована.", "PC1"}},
        {"PC1 ; rm -rf /", "/opt/send.exe",
         std::vector<std::string>{"Внимание! Отправка сформирована.", "PC1", ";", "rm", "-rf", "/"}},
        {"   ", "/opt/send.exe", std::nullopt},
        {"", "/opt/send.exe", std::nullopt},
        {"PC1", "", std::nullopt},
    };
    for (const CCase& c : cases) {
        WriteIni("[Dolmant]\r\nSendUser=" + c.m_strSendUser + "\r\n");
        // The settings are read again from the rewritten file; no Startup is needed for
        // Notification.
        m_session.ReadSettings(StartDir());
        const auto notification = m_session.Notification(c.m_strSendExe);
        ASSERT_EQ(notification.has_value(), c.m_args.has_value()) << "[" << c.m_strSendUser << "]";
        if (notification) {
            EXPECT_EQ(notification->m_strProgram, c.m_strSendExe);
            EXPECT_EQ(notification->m_vArgs, *c.m_args);
        }
    }
}

}  // namespace
