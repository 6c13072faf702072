#include "CSessionTest.h"
#include "records/CRecordLayout.h"
#include "session/CRecordLoad.h"
#include "support/CDocumentSetRecords.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

namespace {

using CheckContextTest = SessionTest;

// The day starts at 1 without making the settings file: the first save makes it.
TEST_F(CheckContextTest, MissingSettingsFileWarnsOfEveryDirectoryInOrderAndStartsTheDay) {
    m_session.Startup(StartDir(), 5, Sink());
    const std::vector<CSeen> expected = {
        {Warning("Файл со списком валют не указан! Проверка на код валюты будет отключена."), 0},
        {Warning("Файл со списком балансовых счетов 2-го порядка не указан! Проверка на балансовые счета будет отключена."), 0},
        {Warning("Файл со списком БИКов не указан! Проверка на БИК будет отключена."), 0},
        {Warning("Файл со списком закртытых счетов не указан! Проверка на закрытые счета будет отключена."), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(NoCurrencyCheck(m_session.m_context));
    EXPECT_TRUE(NoBalanceCheck(m_session.m_context));
    EXPECT_EQ(m_session.m_context.Settings().m_strExtToKonva, "ban");
    EXPECT_EQ(m_session.m_context.Settings().m_strExtFromRs, "out");
    EXPECT_EQ(m_session.m_context.LoadFolder(), StartDir());
    EXPECT_EQ(m_session.m_context.LoadFilterDescription(), "Файлы отправки (*.out)");
    EXPECT_FALSE(CTempFolder::Read(Ini()));
    ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", Record('a', "1")), Sink()));
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), StampRecord(Record('a', "1"), 1));
}

TEST_F(CheckContextTest, DirectoriesThatCannotBeOpenedAreReportedInLoadOrderWithTheirPaths) {
    WriteIni("[NSI]\r\nCodVal=/no/CODVAL.NSI\r\nBS20=/no/BS20.NSI\r\nZAKS=/no/ZAKS20.NSI\r\nBIK=/no/BIC20.NSI\r\n");
    m_session.Startup(StartDir(), 5, Sink());
    const std::vector<CSeen> expected = {
        {Plain("Не могу загрузить файл кодов валют! Файл: /no/CODVAL.NSI"), 0},
        {Plain("Не могу загрузить файл балансовый счетов! Файл: /no/BS20.NSI"), 0},
        {Plain("Не могу загрузить файл закрытых счетов! Файл: /no/ZAKS20.NSI"), 0},
        {Plain("Не могу загрузить файл с БИКами! Файл: /no/BIC20.NSI"), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(NoCurrencyCheck(m_session.m_context));
    EXPECT_TRUE(NoBalanceCheck(m_session.m_context));
}

TEST_F(CheckContextTest, SameDayKeepsTheCounterAndLoadedDirectoriesKeepTheirChecks) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    EXPECT_TRUE(m_seen.empty());
    EXPECT_FALSE(NoCurrencyCheck(m_session.m_context));
    EXPECT_FALSE(NoBalanceCheck(m_session.m_context));
    // The counter set back by hand on the same day: the save still goes on from 41.
    WriteIni("[Dolmant]\r\nDay=14\r\nElectrNumber=5\r\n");
    ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", Record('a', "1")), Sink()));
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(m_folder.File("0412.ban")), StampRecord(Record('a', "1"), 41));
}

// A settings file that shares its data with another name through a hard link is warned of once, at
// start-up; one shared through a symbolic link, as the warning advises, is not.
TEST_F(CheckContextTest, HardLinkedSettingsFileIsWarnedOfAtStartup) {
    const std::string strHardLinked = "Файл " + Ini() +
                                      " связан жесткой ссылкой с другим файлом: редактор, сохраняя его, разорвет связь, и "
                                      "нумерация в папках разойдется. Используйте символическую ссылку.";
    struct CCase {
        const char* m_szName;
        void (*m_share)(const std::string& strIni, const std::string& strOther);
        std::vector<CSeen> m_expected;
    };
    const CCase cases[] = {
        {"alone", [](const std::string&, const std::string&) {}, {}},
        {"symbolic link to it", [](const std::string& strIni, const std::string& strOther) {
             std::filesystem::create_symlink(strIni, strOther);
         }, {}},
        {"hard link to it", [](const std::string& strIni, const std::string& strOther) {
             std::filesystem::create_hard_link(strIni, strOther);
         }, {{{strHardLinked, "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok}, 0}}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const std::string strOther = m_folder.File("other.ini");
        std::filesystem::remove(strOther);
        WriteIniWithDirectories();
        c.m_share(Ini(), strOther);
        m_seen.clear();
        CSessionDriver session(m_profile);
        session.Startup(StartDir(), 14, Sink());
        EXPECT_EQ(m_seen, c.m_expected);
    }
}

TEST_F(CheckContextTest, LoadChecksEveryRecordAndLearnsTheFolder) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    const std::string strPath = WritePayments(
        "0412.out", Record('a', "000000000000123456") + "short\r\n" + Record('c', "000000000000000001") + "tail");
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    const std::vector<CSeen> expected = {
        {{"Неверная длина строки !\n       Строка № 2", "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 2},
        {{"Строка № 4 не завершена символами CR LF и не загружена!", "Ошибка", EMessageIcon::Warning,
          EMessageButtons::Ok}, 4}};
    EXPECT_EQ(m_seen, expected);
    const CDocumentSet& documents = m_session.m_arrangement.Documents();
    ASSERT_EQ(documents.RowCount(), 3);
    EXPECT_EQ(documents.Record(1), "short\r\n");
    EXPECT_EQ(std::vector<bool>({documents.IsFailed(0), documents.IsFailed(1), documents.IsFailed(2)}),
              std::vector<bool>({false, true, false}));
    EXPECT_EQ(documents.CurRow(), 0);
    EXPECT_EQ(m_session.m_arrangement.Loaded().m_check.m_nRecords, 3u);
    EXPECT_EQ(m_session.m_context.Settings().m_strPathOut, StartDir());
    EXPECT_EQ(m_session.m_save.ArrangedName(m_session.m_arrangement).m_strPath, StartDir() + "0412.ban");
    EXPECT_EQ(CTempFolder::Read(Ini()), "[Dolmant]\r\nPathOut=" + StartDir() + "\r\n");
}

TEST_F(CheckContextTest, AFileThatCannotBeOpenedChangesNothing) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(WritePayments("first.out", Record('a', "1")), Sink()));
    const std::string strMissing = m_folder.File("missing.out");
    EXPECT_FALSE(m_session.OpenFile(strMissing, Sink()));
    const std::vector<CSeen> expected = {
        {{"Не могу открыть файл " + strMissing, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 0}};
    EXPECT_EQ(m_seen, expected);
    EXPECT_EQ(m_session.m_arrangement.Documents().RowCount(), 1);
    EXPECT_EQ(m_session.m_save.ArrangedName(m_session.m_arrangement).m_strPath, StartDir() + "first.ban");
}

// Bytes after the last CR LF form no record; the operator hears of them last, with the line number
// they would have had, and nothing else changes.
TEST_F(CheckContextTest, UnterminatedLastLineIsToldAfterTheCheckMessages) {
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
        ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", c.m_strBytes), Sink())) << c.m_strBytes;
        std::vector<int> lines;
        for (const CSeen& seen : m_seen) {
            lines.push_back(seen.m_nLine);
        }
        EXPECT_EQ(lines, c.m_vLines) << c.m_strBytes;
        EXPECT_EQ(m_session.m_arrangement.Documents().RowCount(), c.m_nRecords) << c.m_strBytes;
        EXPECT_EQ(m_session.m_arrangement.Loaded().m_vFindings.size(), c.m_nUnterminatedLine == 0 ? m_seen.size() : m_seen.size() - 1)
            << "the check messages alone stay with the load: " << c.m_strBytes;
        ASSERT_EQ(m_session.m_arrangement.Loaded().UnterminatedLine().has_value(), c.m_nUnterminatedLine != 0) << c.m_strBytes;
        if (c.m_nUnterminatedLine != 0) {
            const std::string strText =
                "Строка № " + std::to_string(c.m_nUnterminatedLine) + " не завершена символами CR LF и не загружена!";
            const CSeen expected{{strText, "Ошибка", EMessageIcon::Warning, EMessageButtons::Ok}, c.m_nUnterminatedLine};
            EXPECT_EQ(m_seen.back(), expected);
        }
    }
}

// Only a regular file is read: a FIFO with no writer, an endless device and a folder each take the
// "cannot open" path at once and leave the loaded file as it was.
TEST_F(CheckContextTest, OnlyARegularFileIsLoaded) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(WritePayments("first.out", Record('a', "1")), Sink()));
    const std::string strFifo = m_folder.File("fifo.out");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    for (const std::string& strPath : {strFifo, std::string("/dev/zero"), m_folder.Path().string()}) {
        m_seen.clear();
        EXPECT_FALSE(m_session.OpenFile(strPath, Sink())) << strPath;
        const std::vector<CSeen> expected = {
            {{"Не могу открыть файл " + strPath, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}, 0}};
        EXPECT_EQ(m_seen, expected);
        EXPECT_EQ(m_session.m_arrangement.Documents().RowCount(), 1) << strPath;
    }
}

// Checked without being loaded, a file gives the messages, the warning about its last line, the
// counts and the total that its load gives, and the same "cannot open" for what is no readable
// regular file; the loaded set is left as it was.
TEST_F(CheckContextTest, FileCheckedOnlyGivesWhatItsLoadGives) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    std::string strBig;
    for (int i = 0; strBig.size() < (std::size_t{3} << 20); ++i) {
        strBig += i % 997 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    const std::vector<std::string> paths = {
        WritePayments("0412.out", Record('a', "000000000000000150") + "short\r\n" + Record('b', "50") + "tail"),
        WritePayments("big.out", strBig), m_folder.File("missing.out"), "/dev/zero", m_folder.Path().string()};
    for (const std::string& strPath : paths) {
        m_seen.clear();
        const bool bLoaded = m_session.Load(strPath, Sink());
        const std::vector<CSeen> loaded = std::exchange(m_seen, {});
        const std::vector<std::string> records = Records(m_session.m_arrangement.Documents());
        std::vector<CLineFinding> checked;
        const CLoadResult streamed = m_session.m_context.Load(
            strPath, ERecordKeeping::Stream, [&checked](CLineFinding finding) { checked.push_back(std::move(finding)); });
        ASSERT_EQ(!streamed.m_failure, bLoaded) << strPath;
        EXPECT_EQ(Records(m_session.m_arrangement.Documents()), records) << strPath;
        EXPECT_EQ(streamed.m_records.m_vStarts.size(), 1u) << "a streamed load keeps no record: " << strPath;
        if (streamed.m_failure) {
            EXPECT_EQ((std::vector<CSeen>{{*streamed.m_failure, 0}}), loaded) << strPath;
            continue;
        }
        EXPECT_TRUE(streamed.m_file.m_vFindings.empty()) << "the findings went to the sink: " << strPath;
        CLoadedFile file = streamed.m_file;
        file.m_vFindings = std::move(checked);
        for (const CLineMessage& message : LoadMessages(file)) {
            m_seen.push_back({message.m_msg, message.m_nLine});
        }
        EXPECT_EQ(m_seen, loaded) << strPath;
        const CFileCheck& check = streamed.m_file.m_check;
        EXPECT_EQ(check.m_nRecords, static_cast<std::size_t>(m_session.m_arrangement.Documents().RowCount())) << strPath;
        EXPECT_EQ(check.m_nFailed, static_cast<std::size_t>(MarkedCount(m_session.m_arrangement.Documents()))) << strPath;
        EXPECT_EQ(check.m_total.Text(), m_session.m_arrangement.Loaded().m_check.m_total.Text()) << strPath;
    }
}

// A file read ahead while start-up goes on is checked as one read when it is checked: the same
// messages, records and total, and the same "cannot open", the set left as it was, for what is no
// readable regular file.
TEST_F(CheckContextTest, FileReadAheadIsCheckedAsAFileReadAtOnce) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    // Checks each file again, read ahead, from the same state: nothing loaded by the first run.
    CSessionDriver again(m_profile);
    again.Startup(StartDir(), 5, [](const CMessage&, int) {});
    const std::string strFifo = m_folder.File("fifo.out");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    // Big enough to be read in many pieces and taken up while it comes, then checked in two halves.
    std::string strBig;
    for (int i = 0; strBig.size() < (std::size_t{12} << 20); ++i) {
        strBig += i % 997 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    const std::vector<std::string> paths = {
        WritePayments("0412.out", Record('a', "000000000000000150") + "short\r\n" + Record('b', "50") + "tail"),
        WritePayments("big.out", strBig + "tail"),
        m_folder.File("missing.out"), strFifo, "/dev/zero", m_folder.Path().string()};
    for (const std::string& strPath : paths) {
        m_seen.clear();
        const bool bAtOnce = m_session.Load(strPath, Sink());
        const std::vector<CSeen> atOnce = std::exchange(m_seen, {});
        const std::vector<std::string> records = Records(m_session.m_arrangement.Documents());
        const std::string strTotal = m_session.m_arrangement.Loaded().m_check.m_total.Text();
        CRecordLoad file(strPath, ERecordKeeping::Keep);
        EXPECT_EQ(again.Load(file, Sink()), bAtOnce) << strPath;
        EXPECT_EQ(m_seen, atOnce) << strPath;
        EXPECT_EQ(Records(again.m_arrangement.Documents()), records) << strPath;
        EXPECT_EQ(again.m_arrangement.Loaded().m_check.m_total.Text(), strTotal) << strPath;
    }
}

// The loaded records are a copy: the file changed or cut short on disk afterwards shows nowhere.
TEST_F(CheckContextTest, LoadedRecordsStayAsReadWhenTheFileChanges) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    const std::string strPath = WritePayments("0412.out", Record('a', "1") + Record('b', "2"));
    ASSERT_TRUE(m_session.OpenFile(strPath, Sink()));
    std::filesystem::resize_file(strPath, 0);
    CTempFolder::Write(strPath, "xyz\r\n");
    ASSERT_EQ(m_session.m_arrangement.Documents().RowCount(), 2);
    EXPECT_EQ(m_session.m_arrangement.Documents().Record(0), Record('a', "1"));
    EXPECT_EQ(m_session.m_arrangement.Documents().Record(1), Record('b', "2"));
}

// A directory path that names a FIFO or a device does not load; start-up goes on at once.
TEST_F(CheckContextTest, DirectoryThatIsNoRegularFileDoesNotLoad) {
    const std::string strFifo = m_folder.File("fifo.NSI");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    CTempFolder::Write(m_folder.File("ZAKS20.NSI"), "");
    CTempFolder::Write(m_folder.File("BIC20.NSI"), "");
    WriteIni("[NSI]\r\nCodVal=" + strFifo + "\r\nBS20=/dev/zero\r\nZAKS=" + m_folder.File("ZAKS20.NSI") +
             "\r\nBIK=" + m_folder.File("BIC20.NSI") + "\r\n");
    m_session.Startup(StartDir(), 14, Sink());
    const std::vector<CSeen> expected = {
        {Plain("Не могу загрузить файл кодов валют! Файл: " + strFifo), 0},
        {Plain("Не могу загрузить файл балансовый счетов! Файл: /dev/zero"), 0},
    };
    EXPECT_EQ(m_seen, expected);
    EXPECT_TRUE(NoCurrencyCheck(m_session.m_context));
    EXPECT_TRUE(NoBalanceCheck(m_session.m_context));
}

TEST_F(CheckContextTest, LoadTotalsTheAmountsOfTheFile) {
    m_session.Startup(StartDir(), 5, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(
        WritePayments("0412.out", Record('a', "000000000000123456") + Record('b', "999999999999999999") + "short\r\n"),
        Sink()));
    EXPECT_EQ(m_session.m_arrangement.Loaded().m_check.m_total.Text(), "10'000'000'000'001'234.55");
    EXPECT_EQ(m_session.m_arrangement.Loaded().m_check.m_total.SkippedCount(), 1u);  // the short line has no amount
}

// A load gives facts: each finding with its check and values and the line of its record, the
// file's own finding and its full path; a file that cannot be read gives only its failure.
TEST_F(CheckContextTest, LoadGivesFactsAndAFailureAsAValue) {
    WriteIniWithDirectories();
    m_session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(m_seen.empty());
    std::string strBalance = Record('b', "2");
    strBalance.replace(FieldSpan(EField::PayerAccount).m_nFirst - 1, 20, "40702810000000000001");
    const CLoadResult loaded = m_session.m_context.Load(
        WritePayments("0412.out", Record('a', "1") + "short\r\n" + strBalance + "tail"), ERecordKeeping::Keep);
    ASSERT_FALSE(loaded.m_failure);
    const std::vector<CLineFinding> expected = {{2, {ECheck::LineLength, "", 0}},
                                                {3, {ECheck::PayerBalance, "40702", 0}},
                                                {3, {ECheck::PayerCurrency, "810", 0}}};
    EXPECT_EQ(loaded.m_file.m_vFindings, expected);
    EXPECT_EQ(loaded.m_file.UnterminatedLine(), 4);
    EXPECT_EQ(loaded.m_file.m_strPath, m_folder.File("0412.out"));
    EXPECT_EQ(loaded.m_file.Folder(), StartDir());
    EXPECT_EQ(loaded.m_records.m_vFailed, (CRecordList<std::uint8_t>{0, 1, 1}));

    const std::string strMissing = m_folder.File("missing.out");
    const CLoadResult missing = m_session.m_context.Load(strMissing, ERecordKeeping::Keep);
    EXPECT_EQ(missing.m_failure, CannotOpenMessage(strMissing));
    EXPECT_TRUE(missing.m_file.m_vFindings.empty());
    EXPECT_EQ(missing.m_file.m_check.m_nRecords, 0u);
    EXPECT_EQ(missing.m_file.m_strPath, "");
}

}  // namespace
