// A rewrite of the settings file in place, stopped at each of its writes and its cut: killed there,
// the file still reads as before or as after, never as a mix or with a fragment; failed there, it
// holds its old bytes again.

#include "settings/CPrivateProfile.h"
#include "settings/CProfileText.h"
#include "platform/CFileFaults.h"

#include "support/CFailingCall.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Kills the process just before the nth call of one kind on one file.
class CKillBefore : public IFileFaults {
public:
    CKillBefore(std::string strPath, EFileOp eOp, int nAt) : m_strPath(std::move(strPath)), m_eOp(eOp), m_nAt(nAt) {
        SetFileFaults(this);
    }
    ~CKillBefore() override { SetFileFaults(nullptr); }
    CKillBefore(const CKillBefore&) = delete;
    CKillBefore& operator=(const CKillBefore&) = delete;

    int Fault(const CFileCall& call) override {
        if (call.m_strPath == m_strPath && call.m_eOp == m_eOp && ++m_nSeen == m_nAt) {
            ::raise(SIGKILL);
        }
        return 0;
    }

private:
    std::string m_strPath;
    EFileOp m_eOp;
    int m_nAt;
    int m_nSeen = 0;
};

// Every key a reader may ask for, as it reads.
const std::pair<const char*, const char*> kKeys[] = {
    {"Dolmant", "PathOut"}, {"Dolmant", "ElectrNumber"}, {"Dolmant", "Day"}, {"NSI", "BIK"}, {"NSI", "CodVal"}};

std::map<std::string, std::optional<std::string>> Reading(const std::string& strBytes) {
    std::map<std::string, std::optional<std::string>> values;
    for (const auto& [szSection, szKey] : kKeys) {
        values[std::string(szSection) + "/" + szKey] = CProfileText(strBytes).Find(szSection, szKey);
    }
    return values;
}

struct CTornCase {
    const char* m_szName;
    std::string m_strBefore;
    std::vector<CPrivateProfile::CEntry> m_entries;
};

void PrintTo(const CTornCase& c, std::ostream* os) {
    *os << c.m_szName;
}

// Where the rewrite stops: before its first or second write, or before its cut.
struct CStop {
    const char* m_szName;
    EFileOp m_eOp;
    int m_nAt;
};

constexpr CStop kStops[] = {{"before the first write", EFileOp::Write, 1},
                            {"before the second write (after the tail)", EFileOp::Write, 2},
                            {"before the cut", EFileOp::Truncate, 1},
                            {"before the flush", EFileOp::Flush, 1}};

class TornRewrite : public testing::TestWithParam<CTornCase> {
protected:
    CTempFolder m_folder;
    std::string m_strIni = m_folder.File("Dolmant.ini");

    std::string After() {
        CTempFolder::Write(m_strIni, GetParam().m_strBefore);
        EXPECT_FALSE(CPrivateProfile(m_strIni).WriteAll(GetParam().m_entries));
        return CTempFolder::Read(m_strIni).value_or("");
    }
};

TEST_P(TornRewrite, KilledAtAnyStepReadsAsBeforeOrAfter) {
    const CTornCase& c = GetParam();
    const auto before = Reading(c.m_strBefore);
    const auto after = Reading(After());
    ASSERT_NE(before, after);
    for (const CStop& stop : kStops) {
        SCOPED_TRACE(stop.m_szName);
        CTempFolder::Write(m_strIni, c.m_strBefore);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CKillBefore kill(m_strIni, stop.m_eOp, stop.m_nAt);
            ::_exit(CPrivateProfile(m_strIni).WriteAll(c.m_entries) ? 1 : 0);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        const std::string strLeft = CTempFolder::Read(m_strIni).value_or("");
        const auto left = Reading(strLeft);
        EXPECT_TRUE(left == before || left == after) << "the file left: " << testing::PrintToString(strLeft);
    }
}

TEST_P(TornRewrite, FailedAtAnyStepKeepsTheOldBytes) {
    const CTornCase& c = GetParam();
    const std::string strAfter = After();
    for (const CStop& stop : kStops) {
        SCOPED_TRACE(stop.m_szName);
        CTempFolder::Write(m_strIni, c.m_strBefore);
        const CFailingCall fail(stop.m_eOp, stop.m_nAt, EIO);
        const std::error_code error = CPrivateProfile(m_strIni).WriteAll(c.m_entries);
        if (fail.Seen() < stop.m_nAt) {
            EXPECT_FALSE(error) << "this rewrite has no such step";
            EXPECT_EQ(CTempFolder::Read(m_strIni), strAfter);
            continue;
        }
        EXPECT_EQ(error, std::errc::io_error);
        EXPECT_EQ(CTempFolder::Read(m_strIni), c.m_strBefore);
    }
}

const CPrivateProfile::CEntry kNextNumber[] = {{"Dolmant", "ElectrNumber", "10"}};
const CPrivateProfile::CEntry kNewDay[] = {{"Dolmant", "Day", "15"}, {"Dolmant", "ElectrNumber", "1"}};
const CPrivateProfile::CEntry kShorterPath[] = {{"Dolmant", "PathOut", "/p/"}};

INSTANTIATE_TEST_SUITE_P(Files, TornRewrite, testing::Values(
    // A hand-written last line has no line end: the byte the file grows by once stood after it.
    CTornCase{"GrowsWithoutFinalLineEnd", "[Dolmant]\r\nElectrNumber=9\r\nDay=14", {std::begin(kNextNumber), std::end(kNextNumber)}},
    CTornCase{"GrowsWithFinalLineEnd", "[Dolmant]\r\nElectrNumber=9\r\nDay=14\r\n[NSI]\r\nBIK=nsi/BIC20.NSI\r\n",
              {std::begin(kNextNumber), std::end(kNextNumber)}},
    CTornCase{"GrowsByAWholeKey", "[Dolmant]\r\nDay=14\r\n", {std::begin(kNewDay), std::end(kNewDay)}},
    // A new day shrinks the counter: the old end must not stay behind the new one.
    CTornCase{"ShrinksWithoutFinalLineEnd", "[Dolmant]\r\nElectrNumber=1000\r\nDay=14\r\n[NSI]\r\nBIK=nsi/BIC20.NSI",
              {std::begin(kNewDay), std::end(kNewDay)}},
    CTornCase{"ShrinksWithFinalLineEnd",
              "[Dolmant]\r\nPathOut=/srv/payments/in/\r\nDay=14\r\n[NSI]\r\nBIK=nsi/BIC20.NSI\r\nCodVal=c\r\n",
              {std::begin(kShorterPath), std::end(kShorterPath)}}),
    [](const testing::TestParamInfo<CTornCase>& c) { return std::string(c.param.m_szName); });

}  // namespace
