/*
 * Checks that the startup settings read from the settings file in a temporary folder fall back to
 * defaults when the file is missing, take each value from sections and keys in any case with
 * spaces around values trimmed, and cut over-long values. Each test writes the file's bytes with
 * Given and then reads through the fixture's profile. The missing-file test also checks that
 * reading does not create the file.
 */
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
    // m_ini is declared after m_folder because members are built in declaration order, so the
    // folder exists before its file path is taken.
    CPrivateProfile m_ini{m_folder.File(kSettingsFileName)};

    void Given(const std::string& strBytes) { CTempFolder::Write(m_ini.Path(), strBytes); }
    std::optional<std::string> FileBytes() const { return CTempFolder::Read(m_ini.Path()); }
};

TEST_F(StartupSettings, MissingFileGivesDefaults) {
    const CStartupSettings settings = ReadStartupSettings(m_ini);
    EXPECT_EQ(settings.m_strPathOut, "");
    EXPECT_EQ(settings.m_strExtToKonva, "ban");
    EXPECT_EQ(settings.m_strExtFromRs, "out");
    EXPECT_EQ(settings.m_strPathCodVal, "");
    EXPECT_EQ(settings.m_strPathBS20, "");
    EXPECT_EQ(settings.m_strPathZAKS, "");
    EXPECT_EQ(settings.m_strPathBIK, "");
    EXPECT_FALSE(FileBytes());
}

// The bytes mix the case of sections and keys ("[dolmant]", "PATHOUT", "[Nsi]", "bs20") and pad "
// rs ", which must read back as "rs". The same 1000-character PathOut comes back as 915 characters
// through ReadStartupSettings, but as 299 through ReadSetting with kDialogBufferSize.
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
    // The empty string leaves an empty file rather than no file. The last case puts the key in the
    // wrong section, so it must be ignored.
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

}  // namespace
