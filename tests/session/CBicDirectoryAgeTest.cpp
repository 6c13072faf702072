// How old the BIC directory is: the warning at start-up and the day the window shows, from the
// modification time of the directory's file.
#include "session/CArrangeSession.h"
#include "support/CFileDay.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

constexpr year_month_day kToday = 2026y / April / 20;

struct CAgeCase {
    const char* m_szName;
    year_month_day m_fileDay;
    year_month_day m_today;
    std::string m_strExpected;  // the warning's text with "<path>" for the file's path; empty: none
};

class BicDirectoryStartup : public testing::Test {
protected:
    std::string StartDir() const { return m_folder.Path().string() + "/"; }
    // A settings file naming only the BIC directory, which holds one line.
    std::string WriteBicDirectory() const {
        const std::string strPath = m_folder.File("BIC20.NSI");
        CTempFolder::Write(strPath, "044525225 30101810400000000225 0\r\n");
        CTempFolder::Write(m_folder.File("Dolmant.ini"), "[NSI]\r\nBIK=" + strPath + "\r\n");
        return strPath;
    }
    // The start-up messages that are not about a directory without a path.
    std::vector<CMessage> StartupMessages(year_month_day today) {
        std::vector<CMessage> messages;
        const auto sink = [&messages](const CMessage& msg, int) {
            if (msg.m_strCaption != "Не указан путь у файлу") {
                messages.push_back(msg);
            }
        };
        m_session.Startup(StartDir(), static_cast<int>(static_cast<unsigned>(today.day())), sink);
        m_session.WarnOldBicDirectory(today, sink);
        return messages;
    }

    CTempFolder m_folder;
    CArrangeSession m_session;
};

class BicDirectoryAge : public BicDirectoryStartup, public testing::WithParamInterface<CAgeCase> {};

TEST_P(BicDirectoryAge, WarnsOnlyOfADirectoryMoreThanAWeekOld) {
    const CAgeCase& c = GetParam();
    const std::string strPath = WriteBicDirectory();
    ASSERT_TRUE(SetFileDay(strPath, c.m_fileDay));
    const std::vector<CMessage> messages = StartupMessages(c.m_today);
    EXPECT_EQ(m_session.BicDirectoryDay(), c.m_fileDay);
    if (c.m_strExpected.empty()) {
        EXPECT_TRUE(messages.empty()) << messages.front().m_strText;
        return;
    }
    std::string strExpected = c.m_strExpected;
    strExpected.replace(strExpected.find("<path>"), 6, strPath);
    const std::vector<CMessage> expected = {
        {strExpected, "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok}};
    EXPECT_EQ(messages, expected);
}

INSTANTIATE_TEST_SUITE_P(Days, BicDirectoryAge, testing::Values(
    CAgeCase{"ChangedAfterToday", 2026y / April / 21, kToday, ""},
    CAgeCase{"ChangedToday", kToday, kToday, ""},
    CAgeCase{"SevenDaysOld", 2026y / April / 13, kToday, ""},
    CAgeCase{"EightDaysOld", 2026y / April / 12, kToday,
             "Справочник БИК не обновлялся 8 дней (файл <path> от 12.04.2026). Проверка БИК может пропустить ошибки."},
    CAgeCase{"OverTheTurnOfTheYear", 2025y / December / 9, 2026y / January / 5,
             "Справочник БИК не обновлялся 27 дней (файл <path> от 09.12.2025). Проверка БИК может пропустить ошибки."},
    CAgeCase{"OverALeapDay", 2024y / February / 20, 2024y / March / 1,
             "Справочник БИК не обновлялся 10 дней (файл <path> от 20.02.2024). Проверка БИК может пропустить ошибки."}),
    [](const testing::TestParamInfo<CAgeCase>& caseInfo) { return std::string(caseInfo.param.m_szName); });

// The warning comes last of the start-up messages, after the directories have loaded.
TEST_F(BicDirectoryStartup, WarningFollowsTheOtherStartupMessages) {
    const std::string strPath = WriteBicDirectory();
    CTempFolder::Write(m_folder.File("Dolmant.ini"), "[NSI]\r\nCodVal=/no/CODVAL.NSI\r\nBIK=" + strPath + "\r\n");
    ASSERT_TRUE(SetFileDay(strPath, 2026y / January / 1));
    const std::vector<CMessage> messages = StartupMessages(kToday);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].m_strText, "Не могу загрузить файл кодов валют! Файл: /no/CODVAL.NSI");
    EXPECT_EQ(messages[1].m_strText.rfind("Справочник БИК не обновлялся 109 дней", 0), 0u) << messages[1].m_strText;
}

// A BIC directory without a path, or whose file cannot be opened, has no day and no age.
TEST_F(BicDirectoryStartup, NoDayForADirectoryNotLoaded) {
    EXPECT_TRUE(StartupMessages(kToday).empty());
    EXPECT_EQ(m_session.BicDirectoryDay(), std::nullopt);

    CArrangeSession missing;
    CTempFolder::Write(m_folder.File("Dolmant.ini"), "[NSI]\r\nBIK=/no/BIC20.NSI\r\n");
    std::vector<std::string> texts;
    const auto sink = [&texts](const CMessage& msg, int) { texts.push_back(msg.m_strText); };
    missing.ReadSettings(StartDir());
    missing.LoadDirectories(sink);
    missing.WarnOldBicDirectory(kToday, sink);
    EXPECT_EQ(texts, std::vector<std::string>{"Не могу загрузить файл с БИКами! Файл: /no/BIC20.NSI"});
    EXPECT_EQ(missing.BicDirectoryDay(), std::nullopt);
}

}  // namespace
