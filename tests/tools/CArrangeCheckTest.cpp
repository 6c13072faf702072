// Runs the arrange-check program end to end in fixture start-up directories.
#include "records/CRecordLayout.h"
#include "session/CDirectoryAge.h"
#include "support/CFileDay.h"
#include "support/CLockHolderChild.h"
#include "support/CRunProgram.h"
#include "support/CTreasuryPairs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using CRun = CProgramRun;

// Runs the checker with strArgs in dir, after strPrefix (a command that runs it); standard error
// joins standard output inside the group, so the helper's own capture of standard error stays empty.
CRun RunChecker(const fs::path& dir, const std::string& strArgs, const std::string& strPrefix = "") {
    return RunProgram(dir, "{ " + strPrefix + "'" ARRANGE_CHECK_PATH "' " + strArgs + " 2>&1; }");
}

const fs::path kWorkspace = fs::path(ARRANGE_TEST_DATA_DIR) / "workspace";

// Today, and the day nDays before it, in local time.
std::chrono::year_month_day DaysAgo(int nDays) {
    return std::chrono::sys_days(LocalDay(std::time(nullptr))) - std::chrono::days(nDays);
}

// A copy of the fixture workspace in to, its BIC directory dated today: the checked-out file may
// be of any age, and one more than a week old adds a warning.
void CopyWorkspace(const fs::path& to) {
    fs::copy(kWorkspace, to, fs::copy_options::recursive);
    ASSERT_TRUE(SetFileDay((to / "nsi" / "BIC20.NSI").string(), DaysAgo(0)));
}

// The checker in a fresh copy of the fixture workspace.
class ArrangeCheck : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("arrange-check-workspace-" + std::to_string(::getpid()));
        CopyWorkspace(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(ArrangeCheck, TextListsEveryMessageWithItsLineAndCaptionThenTheSummary) {
    const CRun run = RunChecker(m_dir, "0412.out");
    EXPECT_EQ(run.m_nStatus, 1);
    const std::string expected =
        "Строка 2: [Ошибка] Неверная длина строки !\n       Строка № 2\n"
        "Строка 4: [Неверный счет] Неверный ключ в счете получателя ! Строка № 4\n"
        "Строка 6: [Неверный счет] Неверный ключ в счете плательщика ! Строка № 6\n"
        "Строка 8: [Неверный счет] Балансовый счет \"99998\" в счете плательщика отсутствует в списке балансовых счетов! Строка № 8\n"
        "Строка 10: [Неверный счет] Балансовый счет \"99998\" в счете получателя отсутствует в списке балансовых счетов! Строка № 10\n"
        "Строка 12: [Неверный счет] Код валюты \"99A\" в счете плательщика отсутствует в списке кодов валют! Строка № 12\n"
        "Строка 14: [Неверный счет] Код валюты \"99A\" в счете получателя отсутствует в списке кодов валют! Строка № 14\n"
        "Строка 16: [Неверно заполнен документ] В полноформатном документе поле \"Назначение\" должно быть заполнено! Строка № 16\n"
        "Строка 18: [Неверно заполнен документ] Счет получателя в Банке России был закрыт!\nДата закрытия 01122026\nСтрока № 18\n"
        "Строка 20: [Неверно заполнен документ] БИК банка получателя отсутствует в справочнике БИК!\nСтрока № 20\n"
        "Строка 22: [Неверно заполнен документ] К/с банка получателя неверен!\nСтрока № 22\n"
        "Документов: 22, отмечено: 11, сумма: 11'095'795.97\n";
    EXPECT_EQ(run.m_strOut, expected);
}

TEST_F(ArrangeCheck, JsonDescribesEveryRecord) {
    const CRun run = RunChecker(m_dir, "--json 0412.out");
    EXPECT_EQ(run.m_nStatus, 1);
    const nlohmann::json out = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << run.m_strOut;
    EXPECT_EQ(out["startup"], nlohmann::json::array());
    EXPECT_EQ(out["summary"], nlohmann::json({{"records", 22}, {"marked", 11}}));
    const nlohmann::json& records = out["records"];
    ASSERT_EQ(records.size(), 22u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]["line"], i + 1);
        EXPECT_EQ(records[i]["marked"], i % 2 == 1) << "line " << i + 1;
        EXPECT_EQ(records[i]["messages"].size(), i % 2 == 1 ? 1u : 0u) << "line " << i + 1;
        EXPECT_EQ(records[i]["columns"][6], std::to_string(i + 1));
    }
    EXPECT_EQ(records[1]["length"], 213);
    EXPECT_EQ(records[4]["length"], 214);
    EXPECT_EQ(records[0]["length"], 906);
    EXPECT_EQ(records[0]["columns"], nlohmann::json({"1", "000", "041000444", "40013810034392829643",
                                                     "              189'399.10", "5", "1"}));
    EXPECT_EQ(records[17]["messages"][0],
              nlohmann::json({{"caption", "Неверно заполнен документ"},
                              {"text", "Счет получателя в Банке России был закрыт!\r\nДата закрытия 01122026\r\nСтрока № 18"},
                              {"icon", "warning"}}));
    EXPECT_EQ(records[1]["messages"][0]["icon"], "error");
}

class ArrangeCheckStartup : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("arrange-check-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        fs::copy_file(kWorkspace / "0412.out", m_dir / "0412.out");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void WriteIni(const std::string& strText) { std::ofstream(m_dir / "Dolmant.ini", std::ios::binary) << strText; }
    fs::path m_dir;
};

TEST_F(ArrangeCheckStartup, MissingPathsAndUnreadableDirectoriesAreStartupMessages) {
    WriteIni("[NSI]\r\nBS20=/no/BS20.NSI\r\nBIK=/no/BIC20.NSI\r\n");
    const CRun run = RunChecker(m_dir, "--json 0412.out");
    const nlohmann::json out = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << run.m_strOut;
    const nlohmann::json expected = {
        {{"caption", "Не указан путь у файлу"},
         {"text", "Файл со списком валют не указан! Проверка на код валюты будет отключена."},
         {"icon", "warning"}},
        {{"caption", "Не указан путь у файлу"},
         {"text", "Файл со списком закртытых счетов не указан! Проверка на закрытые счета будет отключена."},
         {"icon", "warning"}},
        {{"caption", "arrange"}, {"text", "Не могу загрузить файл балансовый счетов! Файл: /no/BS20.NSI"}, {"icon", "none"}},
        {{"caption", "arrange"}, {"text", "Не могу загрузить файл с БИКами! Файл: /no/BIC20.NSI"}, {"icon", "none"}},
    };
    EXPECT_EQ(out["startup"], expected);
    // With no directory loaded only the length, key and required-field checks can fail.
    EXPECT_EQ(out["summary"]["marked"], 4);
}

// A directory file that opens but fails part way through its read is not loaded: its check is off
// with the start-up message of a file that cannot be opened, instead of marking every record.
TEST_F(ArrangeCheckStartup, DirectoryWhoseReadFailsIsNotLoaded) {
    const std::string strPath = "/proc/self/mem";  // opens, but reading at offset 0 fails
    if (!fs::exists(strPath)) {
        GTEST_SKIP() << "no " << strPath << " on this system";
    }
    CopyWorkspace(m_dir / "workspace");
    const std::string strNsi = (m_dir / "workspace" / "nsi").string();
    WriteIni("[NSI]\r\nCodVal=" + strPath + "\r\nBS20=" + strNsi + "/BS20.NSI\r\nZAKS=" + strNsi +
             "/ZAKS20.NSI\r\nBIK=" + strNsi + "/BIC20.NSI\r\n");
    const CRun run = RunChecker(m_dir, "--json 0412.out");
    const nlohmann::json out = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << run.m_strOut;
    const nlohmann::json expected = {
        {{"caption", "arrange"}, {"text", "Не могу загрузить файл кодов валют! Файл: " + strPath}, {"icon", "none"}}};
    EXPECT_EQ(out["startup"], expected);
    // Every record but the two with a wrong currency code is marked as with the whole directory set.
    EXPECT_EQ(out["summary"]["marked"], 9);
}

// In text mode the results alone go to standard output: the warnings about the folder's
// directories go to standard error, each after the program's name.
TEST_F(ArrangeCheckStartup, TextStartupWarningsGoToStandardError) {
    WriteIni("[NSI]\r\nCodVal=/no/CODVAL.NSI\r\nBS20=/no/BS20.NSI\r\nBIK=/no/BIC20.NSI\r\n");
    const CRun run = RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' 0412.out");
    EXPECT_EQ(run.m_nStatus, 1);
    EXPECT_EQ(run.m_strErr,
              "arrange-check: [Не указан путь у файлу] Файл со списком закртытых счетов не указан! "
              "Проверка на закрытые счета будет отключена.\n"
              "arrange-check: [arrange] Не могу загрузить файл кодов валют! Файл: /no/CODVAL.NSI\n"
              "arrange-check: [arrange] Не могу загрузить файл балансовый счетов! Файл: /no/BS20.NSI\n"
              "arrange-check: [arrange] Не могу загрузить файл с БИКами! Файл: /no/BIC20.NSI\n");
    EXPECT_EQ(run.m_strOut.find("Не указан"), std::string::npos) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.find("Не могу"), std::string::npos) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.rfind("Строка 2: ", 0), 0u) << run.m_strOut;
}

// A BIC directory more than a week old: one warning on standard error (in the JSON among the
// start-up messages), and the file is checked as ever. A week old is not too old.
TEST_F(ArrangeCheckStartup, OldBicDirectoryIsWarnedOfAndTheCheckGoesOn) {
    CopyWorkspace(m_dir / "workspace");
    const std::string strNsi = (m_dir / "workspace" / "nsi").string();
    const std::string strBic = strNsi + "/BIC20.NSI";
    WriteIni("[NSI]\r\nCodVal=" + strNsi + "/CODVAL.NSI\r\nBS20=" + strNsi + "/BS20.NSI\r\nZAKS=" + strNsi +
             "/ZAKS20.NSI\r\nBIK=" + strBic + "\r\n");
    ASSERT_TRUE(SetFileDay(strBic, DaysAgo(7)));
    EXPECT_EQ(RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' 0412.out").m_strErr, "");

    const std::chrono::year_month_day fileDay = DaysAgo(10);
    ASSERT_TRUE(SetFileDay(strBic, fileDay));
    char szDay[16];
    std::snprintf(szDay, sizeof szDay, "%02u.%02u.%d", static_cast<unsigned>(fileDay.day()),
                  static_cast<unsigned>(fileDay.month()), static_cast<int>(fileDay.year()));
    const std::string strWarning = "Справочник БИК не обновлялся 10 дней (файл " + strBic + " от " + szDay +
                                   "). Проверка БИК может пропустить ошибки.";
    const CRun text = RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' 0412.out");
    EXPECT_EQ(text.m_strErr, "arrange-check: [Предупреждение] " + strWarning + "\n");
    EXPECT_EQ(text.m_nStatus, 1);
    EXPECT_NE(text.m_strOut.find("Документов: 22, отмечено: 11, "), std::string::npos) << text.m_strOut;

    const CRun json = RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' --json 0412.out");
    const nlohmann::json out = nlohmann::json::parse(json.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << json.m_strOut;
    EXPECT_EQ(out["startup"], nlohmann::json::array(
                                  {{{"caption", "Предупреждение"}, {"text", strWarning}, {"icon", "warning"}}}));
    EXPECT_EQ(out["summary"]["marked"], 11);
}

// A short record with the given fields in place and spaces elsewhere.
std::string Record(std::initializer_list<std::pair<EField, std::string>> fields) {
    std::string strRecord(kShortRecordLength - 2, ' ');
    for (const auto& [field, strValue] : fields) {
        strRecord.replace(FieldSpan(field).m_nFirst - 1, strValue.size(), strValue);
    }
    return strRecord + "\r\n";
}

// Real tax payments against the real BIC directory of 2022-06-30, imported by arrange-bic-import:
// every treasury body is there with its single treasury account, and no record is marked.
TEST_F(ArrangeCheckStartup, RealTaxPaymentsPassWithTheRealBicDirectory) {
    const fs::path ed807 = fs::path(ARRANGE_TEST_DATA_DIR) / "bic-import" / "20220630_ED807_full.xml";
    ASSERT_EQ(RunProgram(m_dir, "'" ARRANGE_BIC_IMPORT_PATH "' '" + ed807.string() + "' > BIC20.NSI").m_nStatus, 0);
    std::ifstream in(m_dir / "BIC20.NSI", std::ios::binary);
    const std::string strDirectory(std::istreambuf_iterator<char>(in), {});
    std::ofstream(m_dir / "BS20.NSI", std::ios::binary)
        << "40702\r\n03100\r\n03212\r\n03214\r\n03221\r\n03224\r\n03232\r\n03234\r\n";
    std::ofstream(m_dir / "CODVAL.NSI", std::ios::binary) << "810\r\n643\r\n";
    std::ofstream(m_dir / "ZAKS20.NSI", std::ios::binary) << "";
    WriteIni("[NSI]\r\nCodVal=CODVAL.NSI\r\nBS20=BS20.NSI\r\nZAKS=ZAKS20.NSI\r\nBIK=BIC20.NSI\r\n");

    const std::vector<CTreasuryPair> pairs = TreasuryPairs();
    ASSERT_FALSE(pairs.empty());
    std::string strFile;
    for (const CTreasuryPair& pair : pairs) {
        // Where the payment details leave it out, the directory's account for the BIC.
        const std::size_t nLine = strDirectory.find("\n" + pair.m_strBic + " ");
        ASSERT_NE(nLine, std::string::npos) << pair.m_strBic;
        const std::string strCorr =
            pair.m_strCorrAccount.empty() ? strDirectory.substr(nLine + 11, 20) : pair.m_strCorrAccount;
        strFile += Record({{EField::PayerBic, "044525225"},
                           {EField::PayerAccount, "40702810200000012345"},
                           {EField::PayeeBic, pair.m_strBic},
                           {EField::PayeeAccount, pair.m_strAccount},
                           {EField::PayeeCorrAccount, strCorr}});
    }
    std::ofstream(m_dir / "tax.out", std::ios::binary) << strFile;
    const CRun run = RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' tax.out");
    EXPECT_EQ(run.m_strErr, "");
    EXPECT_EQ(run.m_strOut.rfind("Документов: " + std::to_string(pairs.size()) + ", отмечено: 0, ", 0), 0u)
        << run.m_strOut;
    EXPECT_EQ(run.m_nStatus, 0);
}

TEST_F(ArrangeCheckStartup, WritesNothing) {
    WriteIni("[Dolmant]\r\nDay=40\r\n");
    RunChecker(m_dir, "0412.out");
    std::ifstream in(m_dir / "Dolmant.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Dolmant]\r\nDay=40\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

// The checker never takes the lock on Dolmant.ini: a program that holds it does not hold the check up.
TEST_F(ArrangeCheck, RunsWhileAnotherProgramHoldsTheSettingsLock) {
    CLockHolderChild holder((m_dir / "Dolmant.ini").string());
    ASSERT_TRUE(holder.Held());
    const CRun held = RunChecker(m_dir, "0412.out", "timeout 20 ");
    holder.Release();
    const CRun free = RunChecker(m_dir, "0412.out");
    EXPECT_EQ(held.m_nStatus, 1) << "124: it waited for the lock";
    EXPECT_EQ(held.m_strOut, free.m_strOut);
}

TEST_F(ArrangeCheckStartup, CleanFileExitsWithZero) {
    std::ofstream(m_dir / "clean.out", std::ios::binary) << std::string(212, ' ') + "\r\n";
    const CRun run = RunChecker(m_dir, "clean.out");
    EXPECT_EQ(run.m_nStatus, 0);
    // A blank amount field is no amount of zero.
    EXPECT_NE(run.m_strOut.find("Документов: 1, отмечено: 0, сумма: 0.00 (без 1 суммы, которая не является числом)\n"),
              std::string::npos)
        << run.m_strOut;
}

// Bytes after the last CR LF: the message after the records' own, in the text and in the JSON
// array "file" (empty when the file ends with a whole line), and exit status 1.
TEST_F(ArrangeCheckStartup, UnterminatedLastLineIsReportedAndExitsWithOne) {
    const std::string strRecord = std::string(212, ' ') + "\r\n";
    std::ofstream(m_dir / "tail.out", std::ios::binary) << strRecord + "short\r\n" + "tail";
    const CRun text = RunChecker(m_dir, "tail.out");
    EXPECT_EQ(text.m_nStatus, 1);
    // After the start-up warnings of the directories without a path.
    const std::string strEnd =
        "Строка 2: [Ошибка] Неверная длина строки !\n       Строка № 2\n"
        "Строка 3: [Ошибка] Строка № 3 не завершена символами CR LF и не загружена!\n"
        "Документов: 2, отмечено: 1, сумма: 0.00 (без 2 сумм, которые не являются числами)\n";
    ASSERT_GE(text.m_strOut.size(), strEnd.size()) << text.m_strOut;
    EXPECT_EQ(text.m_strOut.substr(text.m_strOut.size() - strEnd.size()), strEnd) << text.m_strOut;

    std::ofstream(m_dir / "lf.out", std::ios::binary) << "a\nb\n";
    const CRun json = RunChecker(m_dir, "--json lf.out");
    EXPECT_EQ(json.m_nStatus, 1);
    const nlohmann::ordered_json out = nlohmann::ordered_json::parse(json.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << json.m_strOut;
    std::vector<std::string> keys;
    for (const auto& item : out.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"startup", "records", "file", "summary"}));
    EXPECT_EQ(out["records"], nlohmann::ordered_json::array());
    const nlohmann::ordered_json expected = nlohmann::ordered_json::array(
        {{{"line", 1}, {"caption", "Ошибка"}, {"text", "Строка № 1 не завершена символами CR LF и не загружена!"},
          {"icon", "warning"}}});
    EXPECT_EQ(out["file"], expected);
    EXPECT_EQ(out["summary"], nlohmann::ordered_json({{"records", 0}, {"marked", 0}}));
}

TEST_F(ArrangeCheckStartup, FileEndingWithAWholeLineHasNothingInFile) {
    const CRun run = RunChecker(m_dir, "--json 0412.out");
    const nlohmann::json out = nlohmann::json::parse(run.m_strOut, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << run.m_strOut;
    EXPECT_EQ(out["file"], nlohmann::json::array());
}

// Neither a FIFO nor an endless device is read: the program says it cannot open them and ends.
TEST_F(ArrangeCheckStartup, OnlyARegularFileIsChecked) {
    ASSERT_EQ(::mkfifo((m_dir / "fifo.out").c_str(), 0600), 0);
    for (const char* szName : {"fifo.out", "/dev/zero"}) {
        const CRun run = RunProgram(m_dir, "'" ARRANGE_CHECK_PATH "' " + std::string(szName));
        EXPECT_EQ(run.m_nStatus, 2) << szName;
        EXPECT_EQ(run.m_strOut, "") << szName;
        // After the warnings about this folder's missing directories.
        const std::string strLast = std::string("arrange-check: Не могу открыть файл ") + szName + "\n";
        EXPECT_TRUE(run.m_strErr.size() > strLast.size() &&
                    run.m_strErr.compare(run.m_strErr.size() - strLast.size(), strLast.size(), strLast) == 0)
            << run.m_strErr;
    }
}

// A payment file read whole for JSON is refused past a gigabyte, before its memory is taken; the
// messages stream past any size. The file is sparse: it takes no room on the disk.
TEST_F(ArrangeCheck, JsonRefusesAFileLargerThanAGigabyte) {
    const fs::path huge = m_dir / "huge.out";
    fs::copy_file(m_dir / "0412.out", huge);
    fs::resize_file(huge, (std::uintmax_t{1} << 30) + 1);

    const CRun json = RunChecker(m_dir, "--json huge.out");
    EXPECT_EQ(json.m_nStatus, 2);
    EXPECT_EQ(json.m_strOut, "arrange-check: Не могу открыть файл huge.out : файл слишком велик\n");
}

TEST_F(ArrangeCheck, MissingFileAndWrongArgumentsExitWithTwo) {
    const CRun missing = RunChecker(m_dir, "nothere.out");
    EXPECT_EQ(missing.m_nStatus, 2);
    EXPECT_EQ(missing.m_strOut, "arrange-check: Не могу открыть файл nothere.out\n");
    for (const char* szArgs : {"", "--json", "--xml 0412.out", "a b c", "--json"}) {
        EXPECT_EQ(RunChecker(m_dir, szArgs).m_nStatus, 2) << szArgs;
    }
}

}  // namespace
