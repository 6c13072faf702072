#include "settings/CSettingsKeys.h"
#include "settings/CStartupSettings.h"

#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

class StartupSettings : public testing::Test {
protected:
    CTempFolder m_folder;
    CPrivateProfile m_ini{m_folder.File(kSettingsFileName)};

    void Given(const std::string& strBytes) { CTempFolder::Write(m_ini.Path(), strBytes); }
    std::optional<std::string> FileBytes() const { return CTempFolder::Read(m_ini.Path()); }
};

TEST_F(StartupSettings, MissingFileGivesDefaultsAndTheResetCreatesIt) {
    const CStartupSettings settings = ReadStartupSettings(m_ini);
    EXPECT_EQ(settings.m_strPathOut, "");
    EXPECT_EQ(settings.m_strExtToKonva, "ban");
    EXPECT_EQ(settings.m_strExtFromRs, "out");
    EXPECT_EQ(settings.m_strPathCodVal, "");
    EXPECT_EQ(settings.m_strPathBS20, "");
    EXPECT_EQ(settings.m_strPathZAKS, "");
    EXPECT_EQ(settings.m_strPathBIK, "");
    EXPECT_FALSE(FileBytes());
    EXPECT_EQ(ResetDayCounter(m_ini, 5), 1);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n");
}

TEST_F(StartupSettings, ReadsEveryValueCutTo915Characters) {
    const std::string strLong(1000, 'L');
    Given("[dolmant]\r\nPATHOUT=" + strLong + "\r\nExtToKonva=KNV\r\nExtFromRs = rs \r\nDay=7\r\n"
          "ElectrNumber=33\r\n[Nsi]\r\nCodVal=/n/c\r\nbs20=/n/b\r\nZaks=/n/z\r\nBIK=/n/k\r\n");
    const CStartupSettings settings = ReadStartupSettings(m_ini);
    EXPECT_EQ(settings.m_strPathOut, strLong.substr(0, 915));
    EXPECT_EQ(settings.m_strExtToKonva, "KNV");
    EXPECT_EQ(settings.m_strExtFromRs, "rs");
    EXPECT_EQ(settings.m_strPathCodVal, "/n/c");
    EXPECT_EQ(settings.m_strPathBS20, "/n/b");
    EXPECT_EQ(settings.m_strPathZAKS, "/n/z");
    EXPECT_EQ(settings.m_strPathBIK, "/n/k");
    EXPECT_EQ(ReadSetting(m_ini, kKeyPathOut, kDialogBufferSize), strLong.substr(0, 299));
}

// CheckMessages chooses the check report with "list" in any case; a missing key, "box" and every
// other value keep the message boxes.
TEST_F(StartupSettings, CheckMessagesListOnlyForList) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"[Dolmant]\r\nCheckMessages=box\r\n", false},
        {"[Dolmant]\r\nCheckMessages=list\r\n", true},
        {"[dolmant]\r\ncheckmessages = LIST \r\n", true},
        {"[Dolmant]\r\nCheckMessages=lists\r\n", false},
        {"[Dolmant]\r\nCheckMessages=\r\n", false},
        {"[NSI]\r\nCheckMessages=list\r\n", false},
    };
    for (const auto& [szFile, bList] : cases) {
        SCOPED_TRACE(szFile);
        Given(szFile);
        EXPECT_EQ(ReadStartupSettings(m_ini).m_bCheckMessagesAsList, bList);
    }
}

// The day counter: the stored Day against today's day of the month.
struct CDayCase {
    const char* m_szName;
    std::string m_strBefore;
    int m_nToday;
    int m_nNumber;
    std::string m_strAfter;
};

void PrintTo(const CDayCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class DayCounter : public StartupSettings, public testing::WithParamInterface<CDayCase> {};

TEST_P(DayCounter, RestartsTheNumberOnANewDay) {
    const CDayCase& c = GetParam();
    Given(c.m_strBefore);
    EXPECT_EQ(ResetDayCounter(m_ini, c.m_nToday), c.m_nNumber);
    EXPECT_EQ(FileBytes(), c.m_strAfter);
}

INSTANTIATE_TEST_SUITE_P(Days, DayCounter, testing::Values(
    // The same day of the month, whatever the month: the numbering goes on.
    CDayCase{"SameDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n", 5, 14, "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n"},
    CDayCase{"NextDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=14\r\n", 6, 1, "[Dolmant]\r\nDay=6\r\nElectrNumber=1\r\n"},
    CDayCase{"StoredWithLeadingZero", "[Dolmant]\r\nDay=05\r\nElectrNumber=14\r\n", 5, 14,
             "[Dolmant]\r\nDay=05\r\nElectrNumber=14\r\n"},
    CDayCase{"MissingDay", "[Dolmant]\r\nElectrNumber=14\r\n", 31, 1, "[Dolmant]\r\nElectrNumber=1\r\nDay=31\r\n"},
    CDayCase{"NonNumericDay", "[Dolmant]\r\nDay=x\r\nElectrNumber=14\r\n", 5, 1, "[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n"},
    CDayCase{"MissingNumberSameDay", "[Dolmant]\r\nDay=5\r\n", 5, 1, "[Dolmant]\r\nDay=5\r\n"},
    CDayCase{"NonNumericNumberSameDay", "[Dolmant]\r\nDay=5\r\nElectrNumber=x\r\n", 5, 0,
             "[Dolmant]\r\nDay=5\r\nElectrNumber=x\r\n"},
    CDayCase{"OtherLinesKept", "; counter\r\n[NSI]\r\nBIK=/b\r\n[Dolmant]\r\nDay=4\r\n", 5, 1,
             "; counter\r\n[NSI]\r\nBIK=/b\r\n[Dolmant]\r\nDay=5\r\nElectrNumber=1\r\n"}));

// Each save stores the number after its last one; every start of the same day goes on from there.
TEST_F(StartupSettings, NumberingRunsOnOverTheSavesOfADay) {
    const auto saveRecords = [&](int nFirst, int nCount) { return WriteSetting(m_ini, kKeyElectrNumber, nFirst + nCount); };

    int nNumber = ResetDayCounter(m_ini, 5);
    EXPECT_EQ(nNumber, 1);
    ASSERT_TRUE(saveRecords(nNumber, 3));
    nNumber = ResetDayCounter(m_ini, 5);
    EXPECT_EQ(nNumber, 4);
    ASSERT_TRUE(saveRecords(nNumber, 4));
    EXPECT_EQ(ResetDayCounter(m_ini, 5), 8);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=5\r\nElectrNumber=8\r\n");
    EXPECT_EQ(ResetDayCounter(m_ini, 6), 1);
}

TEST_F(StartupSettings, UnwritableFileStillStartsAtOne) {
    std::filesystem::create_directory(m_ini.Path());
    EXPECT_EQ(ReadStartupSettings(m_ini).m_strExtToKonva, "ban");
    EXPECT_EQ(ResetDayCounter(m_ini, 5), 1);
}

}  // namespace
