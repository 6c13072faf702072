// The electronic numbers under the setups that once made them repeat: a window left open past
// midnight, a settings file that cannot be opened, one settings file shared by two start-up
// folders, the six-digit limit, names that hold a backslash or do not fit the file system, and a
// copy killed at every step of its save. Every copy of the program runs in a child process.

#include "session/CSaveJournal.h"
#include "settings/CPrivateProfile.h"
#include "settings/CProfileText.h"
#include "records/CRecordWriter.h"
#include "CSaveChildren.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

void Ignore(const CMessage&, int) {}

// Every line of the journal, split into its tab-separated fields.
std::vector<std::vector<std::string>> JournalLines(const std::string& strPath) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream journal(CTempFolder::Read(strPath).value_or(""));
    for (std::string strLine; std::getline(journal, strLine);) {
        std::vector<std::string> fields;
        std::istringstream line(strLine);
        for (std::string strField; std::getline(line, strField, '\t');) {
            fields.push_back(strField);
        }
        lines.push_back(fields);
    }
    return lines;
}

// The names in a folder that no save of this program should leave behind.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string strName = entry.path().filename().string();
        if (strName.find(".tmp") != std::string::npos || strName.find("pending") != std::string::npos) {
            names.push_back(strName);
        }
    }
    return names;
}

class CounterFaultTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Start());
        fs::create_directories(PayFolder());
    }
    fs::path Start() const { return m_folder.Path() / "start"; }
    fs::path PayFolder() const { return m_folder.Path() / "pay"; }
    std::string StartDir() const { return Start().string() + "/"; }
    std::string Ini() const { return (Start() / "Dolmant.ini").string(); }
    std::string Pay(const std::string& strName) const { return (PayFolder() / strName).string(); }
    std::string Journal() const { return (Start() / kJournalFileName).string(); }
    int StoredNumber() const { return CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1); }
    void WriteIni(int nDay, int nNumber) const {
        CTempFolder::Write(Ini(), "[Dolmant]\r\nDay=" + std::to_string(nDay) + "\r\nElectrNumber=" +
                                      std::to_string(nNumber) + "\r\n");
    }
    std::vector<std::string> ArrangedFiles() const {
        std::vector<std::string> paths;
        for (const auto& entry : fs::directory_iterator(PayFolder())) {
            if (entry.path().extension() == ".ban") {
                paths.push_back(entry.path().string());
            }
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // No number stands twice in the arranged files, and the stored counter is above them all.
    void ExpectNoRepeats(const std::string& strIni) const {
        std::vector<int> all;
        for (const std::string& strPath : ArrangedFiles()) {
            const std::vector<int> numbers = StampedNumbers(strPath);
            all.insert(all.end(), numbers.begin(), numbers.end());
        }
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size()) << all.size() << " numbers";
        EXPECT_GT(CPrivateProfile(strIni).GetInt("Dolmant", "ElectrNumber", -1),
                  *std::max_element(all.begin(), all.end()));
    }

    CTempFolder m_folder;
};

// A copy started on nStartDay that saves strPayFile once its clock shows nSaveDay.
pid_t SaveAcrossMidnight(const std::string& strStartDir, const std::string& strPayFile, int nStartDay, int nSaveDay) {
    return RunChild([=] {
        CMemoryProfileStore profile;
        CSessionDriver session(profile);
        session.Startup(strStartDir, nStartDay, Ignore);
        if (!session.OpenFile(strPayFile, Ignore)) {
            return 2;
        }
        session.m_nToday = nSaveDay;
        return session.Save(Ignore) == CSaveCommand::EResult::Saved ? 0 : 1;
    });
}

// Copy A starts the 14th just before midnight and saves after it; copy B starts the 15th: B goes
// on after A's numbers, which began the 15th at 1.
TEST_F(CounterFaultTest, WindowLeftOpenPastMidnightStartsTheNewDayAtItsSave) {
    WriteIni(13, 500);
    CTempFolder::Write(Pay("a.out"), Records(6));
    CTempFolder::Write(Pay("b.out"), Records(4));
    ASSERT_EQ(WaitChild(SaveAcrossMidnight(StartDir(), Pay("a.out"), 14, 15)), 0);
    ASSERT_EQ(WaitChild(SaveAcrossMidnight(StartDir(), Pay("b.out"), 15, 15)), 0);
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(1, 6));
    EXPECT_EQ(StampedNumbers(Pay("b.ban")), Sequence(7, 4));
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "Day", -1), 15);
    ExpectNoRepeats(Ini());
}

// The start-up reset writes Day and ElectrNumber together, and never makes a settings file that
// is not there; the save after it still goes past the numbers the journal holds for the day.
TEST_F(CounterFaultTest, StartupResetIsOneWriteAndCreatesNoSettingsFile) {
    CMemoryProfileStore profile;
    CSessionDriver session(profile);
    session.Startup(StartDir(), 9, Ignore);
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_TRUE(fs::is_empty(Start()));
    CTempFolder::Write(Pay("a.out"), Records(2));
    ASSERT_TRUE(session.OpenFile(Pay("a.out"), Ignore));
    ASSERT_EQ(session.Save(Ignore), CSaveCommand::EResult::Saved);
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(1, 2));

    CTempFolder::Write(Ini(), "[Dolmant]\r\nElectrNumber=77\r\nDay=3\r\n");
    CSessionDriver next(profile);
    next.Startup(StartDir(), 9, Ignore);
    EXPECT_EQ(CTempFolder::Read(Ini()), "[Dolmant]\r\nElectrNumber=1\r\nDay=9\r\n");
    CTempFolder::Write(Pay("b.out"), Records(1));
    ASSERT_TRUE(next.OpenFile(Pay("b.out"), Ignore));
    ASSERT_EQ(next.Save(Ignore), CSaveCommand::EResult::Saved);
    EXPECT_EQ(StampedNumbers(Pay("b.ban")), Sequence(3, 1)) << "the journal keeps the numbers of the day";
}

struct CUnopenableCase {
    const char* m_szName;
    const char* m_szLocked;   // the file of mode 000, owned by root
    bool m_bRefused;
};

class UnopenableLockTest : public CounterFaultTest, public testing::WithParamInterface<CUnopenableCase> {};

// Eight copies run as an unprivileged user, five saves each. A lock file of mode 000 left beside
// the settings file changes nothing; a settings file of mode 000 refuses every save.
TEST_P(UnopenableLockTest, EightCopiesAsAnotherUserNeverRepeat) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "dropping to user " << kNobody << " needs root";
    }
    const CUnopenableCase& c = GetParam();
    constexpr int kCopies = 8;
    constexpr int kSaves = 5;
    WriteIni(14, 41);
    CTempFolder::Write((Start() / "Dolmant.ini.lock").string(), "");
    for (const fs::path& path : {Start(), PayFolder(), fs::path(Ini())}) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    for (int i = 0; i < kCopies * kSaves; ++i) {
        CTempFolder::Write(Pay("p" + std::to_string(i) + ".out"), Records(3));
    }
    const std::string strLocked = (Start() / c.m_szLocked).string();
    ASSERT_EQ(::chown(strLocked.c_str(), 0, 0), 0);
    fs::permissions(strLocked, fs::perms::none);
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");

    std::vector<pid_t> pids;
    for (int nCopy = 0; nCopy < kCopies; ++nCopy) {
        pids.push_back(RunChild([&, nCopy] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                return 3;
            }
            int nFailed = 0;
            for (int nSave = 0; nSave < kSaves; ++nSave) {
                CMemoryProfileStore profile;
                CSessionDriver session(profile);
                session.Startup(StartDir(), 14, Ignore);
                std::vector<CMessage> messages;
                if (!session.OpenFile(Pay("p" + std::to_string(nCopy * kSaves + nSave) + ".out"), Ignore) ||
                    session.Save([&messages](const CMessage& msg, int) { messages.push_back(msg); }) !=
                        CSaveCommand::EResult::Saved) {
                    const bool bExpected = messages.size() == 1 &&
                                           messages[0].m_strText == "Не могу записать файл " + strLocked +
                                                                        "\nPermission denied";
                    nFailed += bExpected ? 1 : 100;
                }
            }
            return nFailed;
        }));
    }
    for (const pid_t pid : pids) {
        EXPECT_EQ(WaitChild(pid), c.m_bRefused ? kSaves : 0);
    }
    if (c.m_bRefused) {
        EXPECT_TRUE(ArrangedFiles().empty());
        fs::permissions(strLocked, fs::perms::owner_read);
        EXPECT_EQ(CTempFolder::Read(Ini()), strIni);
        EXPECT_FALSE(fs::exists(Journal()));
    } else {
        EXPECT_EQ(ArrangedFiles().size(), static_cast<std::size_t>(kCopies * kSaves));
        ExpectNoRepeats(Ini());
        EXPECT_EQ(StoredNumber(), 41 + 3 * kCopies * kSaves);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, UnopenableLockTest,
                         testing::Values(CUnopenableCase{"LockFileBeside", "Dolmant.ini.lock", false},
                                         CUnopenableCase{"SettingsFile", "Dolmant.ini", true}),
                         [](const testing::TestParamInfo<CUnopenableCase>& c) { return c.param.m_szName; });

// Three start-up folders, one settings file: its own, a symbolic link to it and a hard link to
// it. Copies in all three save at once and share one counter.
TEST_F(CounterFaultTest, FoldersSharingOneSettingsFileShareOneCounter) {
    WriteIni(14, 41);
    const fs::path linked = m_folder.Path() / "linked";
    const fs::path hard = m_folder.Path() / "hard";
    fs::create_directories(linked);
    fs::create_directories(hard);
    fs::create_symlink(Ini(), linked / "Dolmant.ini");
    fs::create_hard_link(Ini(), hard / "Dolmant.ini");
    constexpr int kSaves = 6;
    const fs::path folders[] = {Start(), linked, hard, Start(), linked, hard};
    for (int i = 0; i < 6 * kSaves; ++i) {
        CTempFolder::Write(Pay("p" + std::to_string(i) + ".out"), Records(2));
    }
    std::vector<pid_t> pids;
    for (int nCopy = 0; nCopy < 6; ++nCopy) {
        pids.push_back(RunChild([&, nCopy] {
            int nFailed = 0;
            for (int nSave = 0; nSave < kSaves; ++nSave) {
                CMemoryProfileStore profile;
                CSessionDriver session(profile);
                session.Startup(folders[nCopy].string() + "/", 14, Ignore);
                nFailed += !session.OpenFile(Pay("p" + std::to_string(nCopy * kSaves + nSave) + ".out"), Ignore) ||
                           session.Save(Ignore) != CSaveCommand::EResult::Saved;
            }
            return nFailed;
        }));
    }
    for (const pid_t pid : pids) {
        EXPECT_EQ(WaitChild(pid), 0);
    }
    ExpectNoRepeats(Ini());
    EXPECT_EQ(StoredNumber(), 41 + 2 * 6 * kSaves);
    EXPECT_TRUE(fs::is_symlink(linked / "Dolmant.ini"));
    EXPECT_EQ(fs::hard_link_count(Ini()), 2u);
}

struct CLimitCase {
    const char* m_szName;
    int m_nStored;
    int m_nRecords;
    bool m_bRefused;
};

class NumberLimitTest : public CounterFaultTest, public testing::WithParamInterface<CLimitCase> {};

// Numbers have six digits: a save that would stamp one above 999999 is refused before anything
// is written; one that ends on 999999 is saved.
TEST_P(NumberLimitTest, NoNumberAboveSixDigits) {
    const CLimitCase& c = GetParam();
    WriteIni(14, c.m_nStored);
    CTempFolder::Write(Pay("a.out"), Records(c.m_nRecords));
    CMemoryProfileStore profile;
    CSessionDriver session(profile);
    session.Startup(StartDir(), 14, Ignore);
    ASSERT_TRUE(session.OpenFile(Pay("a.out"), Ignore));
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");
    std::vector<CMessage> messages;
    const CSaveCommand::EResult result =
        session.Save([&messages](const CMessage& msg, int) { messages.push_back(msg); });
    if (c.m_bRefused) {
        EXPECT_EQ(result, CSaveCommand::EResult::CounterFailed);
        EXPECT_EQ(messages, (std::vector<CMessage>{{"Электронные номера на сегодня исчерпаны: " +
                                                        std::to_string(c.m_nRecords) +
                                                        " документов не помещаются до 999999.",
                                                    "Ошибка", EMessageIcon::Error, EMessageButtons::Ok}}));
        EXPECT_EQ(CTempFolder::Read(Ini()), strIni);
        EXPECT_TRUE(ArrangedFiles().empty());
        EXPECT_FALSE(fs::exists(Journal()));
        EXPECT_EQ(profile.GetInt("INI", "LastNumDocs", -1), -1);
    } else {
        EXPECT_EQ(result, CSaveCommand::EResult::Saved);
        EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(c.m_nStored, c.m_nRecords));
        EXPECT_EQ(StoredNumber(), c.m_nStored + c.m_nRecords);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, NumberLimitTest,
                         testing::Values(CLimitCase{"FivePast999998", 999998, 5, true},
                                         CLimitCase{"OnePast999999", 999999, 2, true},
                                         CLimitCase{"EndsOn999999", 999998, 2, false},
                                         CLimitCase{"Exactly999999", 999999, 1, false}),
                         [](const testing::TestParamInfo<CLimitCase>& c) { return c.param.m_szName; });

// A backslash is a character of the name: two payment files that differ before it save to two
// arranged files.
TEST_F(CounterFaultTest, BackslashInTheNameIsPartOfTheName) {
    WriteIni(14, 41);
    CTempFolder::Write(Pay("a\\x.out"), Records(2));
    CTempFolder::Write(Pay("b\\x.out"), Records(3));
    for (const char* szName : {"a\\x.out", "b\\x.out"}) {
        CMemoryProfileStore profile;
        CSessionDriver session(profile);
        session.Startup(StartDir(), 14, Ignore);
        ASSERT_TRUE(session.OpenFile(Pay(szName), Ignore));
        ASSERT_EQ(session.Save(Ignore), CSaveCommand::EResult::Saved) << szName;
    }
    EXPECT_EQ(ArrangedFiles(), (std::vector<std::string>{Pay("a\\x.ban"), Pay("b\\x.ban")}));
    EXPECT_EQ(StampedNumbers(Pay("a\\x.ban")), Sequence(41, 2));
    EXPECT_EQ(StampedNumbers(Pay("b\\x.ban")), Sequence(43, 3));
}

// An arranged name longer than the folder takes is found before any number is spent, and the
// window can learn it without saving.
TEST_F(CounterFaultTest, NameTheFileSystemCannotHoldSpendsNoNumber) {
    WriteIni(14, 41);
    const std::string strLong(252, 'p');  // 252 + ".ban": one more than a name may have
    CTempFolder::Write(Pay(strLong + ".o"), Records(2));
    CMemoryProfileStore profile;
    CSessionDriver session(profile);
    session.Startup(StartDir(), 14, Ignore);
    ASSERT_TRUE(session.OpenFile(Pay(strLong + ".o"), Ignore));
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");
    const CSaveCommand::CArrangedName name = session.m_save.ArrangedName(session.m_arrangement);
    EXPECT_EQ(name.m_strName, strLong + ".ban");
    EXPECT_EQ(name.m_strPath, Pay(strLong + ".ban"));
    EXPECT_EQ(name.m_error, std::errc::filename_too_long);

    std::vector<CMessage> messages;
    EXPECT_EQ(session.Save([&messages](const CMessage& msg, int) { messages.push_back(msg); }),
              CSaveCommand::EResult::OutputFailed);
    EXPECT_EQ(messages, (std::vector<CMessage>{CannotWriteOutputMessage(
                            strLong + ".ban", Pay(strLong + ".ban"), std::make_error_code(std::errc::filename_too_long))}));
    EXPECT_EQ(CTempFolder::Read(Ini()), strIni);
    EXPECT_TRUE(ArrangedFiles().empty());

    CSettingsValues values = ReadSettingsValues(session.m_context.SettingsPath(), session.m_context.StartDir());
    values.Text(kKeyExtToKonva) = "b";
    ASSERT_FALSE(session.m_context.ApplySettings(values));
    EXPECT_FALSE(session.m_save.ArrangedName(session.m_arrangement).m_error);
    EXPECT_EQ(session.Save(Ignore), CSaveCommand::EResult::Saved);
    EXPECT_EQ(StampedNumbers(Pay(strLong + ".b")), Sequence(41, 2));
}

// What becomes of the settings file while a window is open, after another copy saved: removed,
// replaced by a link to nothing, emptied, torn by a write cut short, or written back by an editor
// from a copy taken before that save.
struct CSettingsFate {
    const char* m_szName;
    void (*m_change)(const std::string& strIni, const std::string& strCopy, int nToday);
    bool m_bRecreated;
};

void PrintTo(const CSettingsFate& fate, std::ostream* os) {
    *os << fate.m_szName;
}

class SettingsFateTest : public CounterFaultTest, public testing::WithParamInterface<CSettingsFate> {};

// The window's save goes on after the numbers that the journal holds for today, whatever the
// settings file says; a file that had gone is made again with the settings the window had, and the
// operator is told so once.
TEST_P(SettingsFateTest, JournalKeepsTheNumbersOfTheDay) {
    const CSettingsFate& fate = GetParam();
    constexpr int nToday = 14;
    CTempFolder::Write(Ini(), "[Dolmant]\r\nPathOut=" + PayFolder().string() + "/\r\nSendUser=PC2\r\nDay=" +
                                  std::to_string(nToday) + "\r\nElectrNumber=41\r\n[NSI]\r\nBIK=nsi/BIC20.NSI\r\n");
    CTempFolder::Write(Pay("a.out"), Records(2));
    CTempFolder::Write(Pay("b.out"), Records(3));
    CMemoryProfileStore profile;
    CSessionDriver window(profile);
    window.Startup(StartDir(), nToday, Ignore);
    ASSERT_TRUE(window.OpenFile(Pay("a.out"), Ignore));
    const std::string strCopy = CTempFolder::Read(Ini()).value_or("");
    ASSERT_EQ(WaitChild(SaveAcrossMidnight(StartDir(), Pay("b.out"), nToday, nToday)), 0);
    ASSERT_EQ(StampedNumbers(Pay("b.ban")), Sequence(41, 3));

    fate.m_change(Ini(), strCopy, nToday);
    std::vector<CMessage> messages;
    ASSERT_EQ(window.Save([&messages](const CMessage& msg, int) { messages.push_back(msg); }),
              CSaveCommand::EResult::Saved);
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(44, 2));
    ExpectNoRepeats(Ini());
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "Day", -1), nToday);
    if (fate.m_bRecreated) {
        EXPECT_EQ(messages, std::vector<CMessage>{SettingsRecreatedMessage(Ini())});
        for (const auto& [szSection, szKey] : {std::pair{"Dolmant", "PathOut"}, std::pair{"Dolmant", "SendUser"},
                                               std::pair{"NSI", "BIK"}}) {
            EXPECT_EQ(CPrivateProfile(Ini()).GetString(szSection, szKey, "<missing>", 916),
                      CProfileText(strCopy).Find(szSection, szKey)) << szKey;
        }
    } else {
        EXPECT_EQ(messages, std::vector<CMessage>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fates, SettingsFateTest,
    testing::Values(
        CSettingsFate{"Removed", [](const std::string& strIni, const std::string&, int) { fs::remove(strIni); }, true},
        CSettingsFate{"ReplacedByADanglingLink",
                      [](const std::string& strIni, const std::string&, int) {
                          fs::remove(strIni);
                          fs::create_symlink(strIni + ".moved", strIni);
                      },
                      true},
        CSettingsFate{"Emptied", [](const std::string& strIni, const std::string&, int) { CTempFolder::Write(strIni, ""); },
                      false},
        CSettingsFate{"TornDay",
                      [](const std::string& strIni, const std::string& strCopy, int nToday) {
                          std::string strTorn = strCopy;
                          const std::string strDay = "Day=" + std::to_string(nToday);
                          strTorn.replace(strTorn.find(strDay), strDay.size(), strDay + "4");
                          CTempFolder::Write(strIni, strTorn);
                      },
                      false},
        CSettingsFate{"WrittenBackByAnEditor",
                      [](const std::string& strIni, const std::string& strCopy, int) {
                          CTempFolder::Write(strIni + ".edit", strCopy);
                          fs::rename(strIni + ".edit", strIni);
                      },
                      false}),
    [](const testing::TestParamInfo<CSettingsFate>& c) { return c.param.m_szName; });

// A copy killed at each step of its save, then another copy's save: every arranged file that has
// its name has exactly one journal line, nothing temporary is left, no number repeats.
TEST_F(CounterFaultTest, KillAtEveryStepLeavesOneJournalLineForEveryNamedFile) {
    using ESaveStep = CSaveCommand::EStep;
    const ESaveStep steps[] = {ESaveStep::Locked,        ESaveStep::FileWritten,    ESaveStep::NumbersReserved,
                               ESaveStep::JournalPending, ESaveStep::FileCommitted, ESaveStep::JournalWritten};
    WriteIni(14, 41);
    CTempFolder::Write((Start() / "Dolmant.ini.8841279361.tmp").string(), "[Dolmant]\r\n");  // an old write's
    int nFile = 0;
    for (const ESaveStep killAt : steps) {
        const std::string strKilled = Pay("k" + std::to_string(nFile) + ".out");
        const std::string strNext = Pay("n" + std::to_string(nFile++) + ".out");
        CTempFolder::Write(strKilled, Records(3));
        CTempFolder::Write(strNext, Records(2));
        const pid_t pid = SaveInAnotherCopy(StartDir(), strKilled, [killAt](ESaveStep step) {
            if (step == killAt) {
                ::raise(SIGKILL);
            }
        });
        ASSERT_EQ(WaitChild(pid), -SIGKILL) << static_cast<int>(killAt);
        ASSERT_EQ(WaitChild(SaveInAnotherCopy(StartDir(), strNext, [](ESaveStep) {})), 0);

        std::map<std::string, int> linesOf;
        for (const std::vector<std::string>& fields : JournalLines(Journal())) {
            ASSERT_EQ(fields.size(), 9u);
            ++linesOf[fields[3]];
        }
        for (const std::string& strPath : ArrangedFiles()) {
            EXPECT_EQ(linesOf[strPath], 1) << strPath << " after a kill at step " << static_cast<int>(killAt);
        }
        EXPECT_EQ(linesOf.size(), ArrangedFiles().size()) << "a line for a file that was never named";
        EXPECT_EQ(Leftovers(Start()), std::vector<std::string>{}) << static_cast<int>(killAt);
        EXPECT_EQ(Leftovers(PayFolder()), std::vector<std::string>{}) << static_cast<int>(killAt);
        ExpectNoRepeats(Ini());
    }
}

}  // namespace
