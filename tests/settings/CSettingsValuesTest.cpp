#include "settings/CSettingsValues.h"

#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

using namespace std::string_literals;

namespace {

// A file with lines of its own around the keys, some of the keys in another spelling.
const std::string kBefore =
    "; settings\r\n[dolmant]\r\nDay=5\r\npathout=/old/\r\nElectrNumber=14\r\n[NSI]\r\nBIK=/old/BIC20.NSI\r\n";

CSettingsValues Values() {
    CSettingsValues values;
    values.Text(kKeyPathOut) = "/pay/";
    values.Text(kKeyExtFromRs) = "out";
    values.Text(kKeyExtToKonva) = "ban";
    values.Text(kKeySendUser) = "PC2";
    values.Text(kKeyCodVal) = "/nsi/CODVAL.NSI";
    values.Text(kKeyBS20) = "/nsi/BS20.NSI";
    values.Text(kKeyZAKS) = "/nsi/ZAKS20.NSI";
    values.Text(kKeyBIK) = "/nsi/BIC20.NSI";
    values.m_bCheckMessagesAsList = true;
    return values;
}

class SettingsValuesStore : public testing::Test {
protected:
    CTempFolder m_folder;
    std::string m_strIni = m_folder.File(kSettingsFileName);
};

// Counts the opens of a file, and the closes of those that could write, from the moment it is made.
// The settings file is opened once for each hold of its lock.
class COpenCounter {
public:
    explicit COpenCounter(const std::string& strPath)
        : m_fd(::inotify_init1(IN_NONBLOCK)), m_nWatch(::inotify_add_watch(m_fd, strPath.c_str(), IN_OPEN | IN_CLOSE_WRITE)) {}
    ~COpenCounter() { ::close(m_fd); }
    COpenCounter(const COpenCounter&) = delete;
    COpenCounter& operator=(const COpenCounter&) = delete;

    bool Watching() const { return m_fd >= 0 && m_nWatch >= 0; }
    // The opens and the closes after writing seen since the last call.
    std::pair<int, int> Seen() const {
        std::pair<int, int> seen{0, 0};
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t i = 0; i < n;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + i);
                seen.first += (pEvent->mask & IN_OPEN) != 0;
                seen.second += (pEvent->mask & IN_CLOSE_WRITE) != 0;
                i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
        return seen;
    }

private:
    int m_fd;
    int m_nWatch;
};

// Every value goes in with one open of the file, which is one hold of its lock and one rewrite;
// each key is set as a write of that one key sets it.
TEST_F(SettingsValuesStore, EveryValueInOneRewrite) {
    CTempFolder::Write(m_strIni, kBefore);
    const COpenCounter opens(m_strIni);
    ASSERT_TRUE(opens.Watching());

    EXPECT_FALSE(WriteSettingsValues(m_strIni, Values()));

    EXPECT_EQ(opens.Seen(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(CTempFolder::Read(m_strIni),
              "; settings\r\n[dolmant]\r\nDay=5\r\npathout=/pay/\r\nElectrNumber=14\r\nExtFromRs=out\r\n"
              "ExtToKonva=ban\r\nSendUser=PC2\r\nCheckMessages=list\r\n[NSI]\r\nBIK=/nsi/BIC20.NSI\r\n"
              "CodVal=/nsi/CODVAL.NSI\r\nBS20=/nsi/BS20.NSI\r\nZAKS=/nsi/ZAKS20.NSI\r\n");
}

TEST_F(SettingsValuesStore, MissingFileIsMadeWithEveryValue) {
    EXPECT_FALSE(WriteSettingsValues(m_strIni, Values()));
    EXPECT_EQ(CTempFolder::Read(m_strIni),
              "[Dolmant]\r\nPathOut=/pay/\r\nExtFromRs=out\r\nExtToKonva=ban\r\nSendUser=PC2\r\nCheckMessages=list\r\n"
              "[NSI]\r\nCodVal=/nsi/CODVAL.NSI\r\nBS20=/nsi/BS20.NSI\r\nZAKS=/nsi/ZAKS20.NSI\r\nBIK=/nsi/BIC20.NSI\r\n");
}

// A value the file cannot hold, wherever it stands among the others, stores none of them.
struct CUnholdableCase {
    const char* m_szName;
    const CSettingsKey* m_pKey;
    std::string m_strValue;
};

void PrintTo(const CUnholdableCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class UnholdableValue : public SettingsValuesStore, public testing::WithParamInterface<CUnholdableCase> {};

TEST_P(UnholdableValue, LeavesTheFileByteForByte) {
    const CUnholdableCase& c = GetParam();
    CSettingsValues values = Values();
    values.Text(*c.m_pKey) = c.m_strValue;
    for (const std::optional<std::string>& before : {std::optional<std::string>(), std::optional<std::string>(kBefore)}) {
        if (before) {
            CTempFolder::Write(m_strIni, *before);
        }
        EXPECT_EQ(WriteSettingsValues(m_strIni, values), std::errc::invalid_argument);
        EXPECT_EQ(CTempFolder::Read(m_strIni), before);
        EXPECT_EQ(m_folder.Names().size(), before ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(LineBreaksAndNul, UnholdableValue, testing::Values(
    CUnholdableCase{"LfInTheFirst", &kKeyPathOut, "/pay/\n[NSI]\nBIK=/evil"},
    CUnholdableCase{"CrInTheMiddle", &kKeySendUser, "PC\r2"},
    CUnholdableCase{"CrLfInTheLast", &kKeyBIK, "/nsi/BIC20.NSI\r\n"},
    CUnholdableCase{"NulInTheLast", &kKeyBIK, "/nsi/\0BIC20.NSI"s}));

}  // namespace
