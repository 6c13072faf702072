// A start-up or payment folder that other users may write into: whatever they plant there (links,
// files of their own, forged or huge pending lines, huge files to be read whole) never makes the
// operator's save write through a link, hand over the arranged file, put a false line into the
// journal, hold the lock for long or take all memory. Cases that need a second user run as root
// and give the planted files to nobody.

#include "session/CSessionTest.h"

#include "platform/CFileFaults.h"
#include "records/CSha256.h"
#include "session/CSaveJournal.h"
#include "settings/CPrivateProfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t kLargestArrangedFile = std::uint64_t{65535} * 906;

// A file of nSize bytes that takes no room on the disk.
void WriteSparse(const std::string& strPath, std::uint64_t nSize, const std::string& strHead = "") {
    CTempFolder::Write(strPath, strHead);
    fs::resize_file(strPath, nSize);
}

std::string FileDigest(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    CSha256 sha256;
    std::string buffer(1u << 20, '\0');
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
        sha256.Add(std::string_view(buffer.data(), static_cast<std::size_t>(file.gcount())));
    }
    return sha256.HexDigest();
}

uid_t OwnerOf(const std::string& strPath) {
    struct stat info {};
    return ::lstat(strPath.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

bool GiveToNobody(const std::string& strPath) {
    return ::lchown(strPath.c_str(), kNobody, kNobody) == 0;
}

CMessage PendingIgnored(const std::string& strPending) {
    return {"Файл " + strPending + " пропущен: это не обычный файл текущего пользователя или в нём больше одной "
                                   "строки. В журнал сохранений из него ничего не записано.",
            "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok};
}

CMessage NotJournalled(const std::string& strJournal, const std::string& strReason) {
    return {"Файл сохранён, но не записан в журнал сохранений " + strJournal + "\n" + strReason, "",
            EMessageIcon::Warning, EMessageButtons::Ok};
}

CMessage CannotWrite(const std::string& strName, const std::string& strPath, const std::string& strReason) {
    return {"Не могу открыть файл " + strName + "\n" + strPath + ": " + strReason, "Ошибка", EMessageIcon::Error,
            EMessageButtons::Ok};
}

class SharedFolderTest : public SessionTest {
protected:
    void SetUp() override {
        WriteIniWithDirectories();
        m_session.Startup(StartDir(), 14, Sink());
        ASSERT_TRUE(m_session.OpenFile(WritePayments("0412.out", Record('a', "1") + Record('b', "2")), Sink()));
        m_seen.clear();
    }
    std::string Journal() const { return m_folder.File("arrange-journal.log"); }
    std::string Pending() const { return Journal() + ".pending"; }
    std::string Arranged() const { return m_folder.File("0412.ban"); }
    std::string JournalText() const { return CTempFolder::Read(Journal()).value_or(""); }
    int StoredNumber() const { return CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1); }

    // The arranged file and digest of each journal line.
    std::vector<std::pair<std::string, std::string>> JournalFiles() const {
        std::vector<std::pair<std::string, std::string>> files;
        std::istringstream lines(JournalText());
        for (std::string strLine; std::getline(lines, strLine);) {
            std::vector<std::string> fields;
            std::istringstream line(strLine);
            for (std::string strField; std::getline(line, strField, '\t');) {
                fields.push_back(strField);
            }
            files.emplace_back(fields.size() == 9 ? fields[3] : "?", fields.size() == 9 ? fields[8] : strLine);
        }
        return files;
    }
    std::pair<std::string, std::string> Saved() const { return {Arranged(), FileDigest(Arranged())}; }
    // A journal line as a save writes it for the file at strPath as it stands.
    static std::string LineFor(const std::string& strPath, const std::string& strPayFile = "0412.out") {
        return FormatJournalLine({0, "operator", strPayFile, strPath, 2, 1, 2, "0.03", FileDigest(strPath)});
    }
};

// Links planted under the journal's names are never written through: the file they lead to stays
// as it was, and the operator is told why the journal did not take the line.
TEST_F(SharedFolderTest, LinksUnderTheJournalsNamesAreNeverFollowed) {
    const std::string strVictim = m_folder.File("victim");
    CTempFolder::Write(strVictim, "someone else's\n");
    fs::create_symlink(strVictim, Journal());

    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(strVictim), "someone else's\n");
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{NotJournalled(Journal(), "это символическая ссылка"), 0}}));

    // A link under the pending name: the next save does not read through it, says so and puts
    // its own line into the journal.
    fs::remove(Pending());
    fs::remove(Journal());
    fs::create_symlink(strVictim, Pending());
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_EQ(CTempFolder::Read(strVictim), "someone else's\n");
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{PendingIgnored(Pending()), 0}}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Pending())));
    EXPECT_EQ(JournalFiles(), (std::vector<std::pair<std::string, std::string>>{Saved()}));
}

// A pending line is taken only from the operator's own regular file of one line: a planted one,
// even with a line that names the operator's file rightly, goes with a warning, unread, however
// large it claims to be.
TEST_F(SharedFolderTest, PlantedOrOversizedPendingFileIsIgnoredWithAWarning) {
    struct CCase {
        const char* m_szName;
        bool m_bNeedsRoot;
        std::function<void(const std::string& strLine)> m_plant;
    };
    const std::string strEarlier = m_folder.File("earlier.ban");
    CTempFolder::Write(strEarlier, "an earlier arranged file\r\n");
    const std::string strPending = Pending();
    const std::vector<CCase> cases = {
        {"another user's", true,
         [&](const std::string& strLine) {
             CTempFolder::Write(strPending, strLine);
             ASSERT_TRUE(GiveToNobody(strPending));
         }},
        {"longer than a line", false,
         [&](const std::string&) {
             CTempFolder::Write(strPending, LineFor(strEarlier, std::string(5000, 'p')));
         }},
        {"sparse 20 GiB", false, [&](const std::string& strLine) { WriteSparse(strPending, 20 * kGiB, strLine); }},
        {"a folder", false, [&](const std::string&) { fs::create_directory(strPending); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        if (c.m_bNeedsRoot && ::geteuid() != 0) {
            continue;  // another owner needs root
        }
        fs::remove(Journal());
        fs::remove_all(strPending);
        c.m_plant(LineFor(strEarlier));
        m_seen.clear();

        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the pending file was read";
        EXPECT_EQ(m_seen, (std::vector<CSeen>{{PendingIgnored(strPending), 0}}));
        EXPECT_EQ(JournalFiles(), (std::vector<std::pair<std::string, std::string>>{Saved()}));
    }
}

// The operator's own pending line is completed only for the operator's own regular file no larger
// than an arranged file can be: a line naming another user's file, a link or a huge file is
// dropped unhashed, without a warning.
TEST_F(SharedFolderTest, PendingLineCompletesOnlyForTheOperatorsOwnArrangedFile) {
    struct CCase {
        const char* m_szName;
        bool m_bNeedsRoot;
        bool m_bCompleted;
        std::function<std::string()> m_make;  // the file the line names
    };
    const std::vector<CCase> cases = {
        {"own file", false, true,
         [&] {
             CTempFolder::Write(m_folder.File("own.ban"), "own\r\n");
             return m_folder.File("own.ban");
         }},
        {"largest arranged file", false, true,
         [&] {
             WriteSparse(m_folder.File("full.ban"), kLargestArrangedFile);
             return m_folder.File("full.ban");
         }},
        {"larger than an arranged file", false, false,
         [&] {
             WriteSparse(m_folder.File("huge.ban"), kLargestArrangedFile + 1);
             return m_folder.File("huge.ban");
         }},
        {"a link to the own file", false, false,
         [&] {
             CTempFolder::Write(m_folder.File("target.ban"), "own\r\n");
             fs::create_symlink(m_folder.File("target.ban"), m_folder.File("link.ban"));
             return m_folder.File("link.ban");
         }},
        {"another user's file", true, false,
         [&] {
             CTempFolder::Write(m_folder.File("his.ban"), "his\r\n");
             EXPECT_TRUE(GiveToNobody(m_folder.File("his.ban")));
             return m_folder.File("his.ban");
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        if (c.m_bNeedsRoot && ::geteuid() != 0) {
            continue;  // another owner needs root
        }
        fs::remove(Journal());
        const std::string strNamed = c.m_make();
        const std::string strDigest = FileDigest(strNamed);
        CTempFolder::Write(Pending(), LineFor(strNamed));
        m_seen.clear();

        ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
        EXPECT_TRUE(m_seen.empty()) << testing::PrintToString(m_seen);
        std::vector<std::pair<std::string, std::string>> expected = {Saved()};
        if (c.m_bCompleted) {
            expected.insert(expected.begin(), {strNamed, strDigest});
        }
        EXPECT_EQ(JournalFiles(), expected);
        EXPECT_FALSE(fs::exists(Pending()));
    }
}

// An arranged file under the name that is a link, or another user's file, is not replaced: the
// save says why and spends no number. The operator's own file is replaced and keeps its mode.
TEST_F(SharedFolderTest, ArrangedFileReplacesOnlyTheOperatorsOwnFile) {
    const std::string strVictim = m_folder.File("victim");
    CTempFolder::Write(strVictim, "his\r\n");
    fs::create_symlink(strVictim, Arranged());

    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::OutputFailed);
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{CannotWrite("0412.ban", Arranged(), "это символическая ссылка"), 0}}));
    EXPECT_TRUE(fs::is_symlink(Arranged()));
    EXPECT_EQ(CTempFolder::Read(strVictim), "his\r\n");
    EXPECT_EQ(StoredNumber(), 41);

    fs::remove(Arranged());
    if (::geteuid() == 0) {
        CTempFolder::Write(Arranged(), "his\r\n");
        ASSERT_TRUE(GiveToNobody(Arranged()));
        fs::permissions(Arranged(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
        m_seen.clear();
        EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::OutputFailed);
        EXPECT_EQ(m_seen, (std::vector<CSeen>{
                              {CannotWrite("0412.ban", Arranged(), "файл принадлежит другому пользователю"), 0}}));
        EXPECT_EQ(CTempFolder::Read(Arranged()), "his\r\n");
        EXPECT_EQ(OwnerOf(Arranged()), kNobody);
        EXPECT_EQ(StoredNumber(), 41);
        fs::remove(Arranged());
    }

    CTempFolder::Write(Arranged(), "mine\r\n");
    fs::permissions(Arranged(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_TRUE(m_seen.empty()) << testing::PrintToString(m_seen);
    EXPECT_EQ(CTempFolder::Read(Arranged()), StampRecord(Record('a', "1"), 41) + StampRecord(Record('b', "2"), 42));
    EXPECT_EQ(fs::status(Arranged()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(OwnerOf(Arranged()), ::geteuid());
}

// Fails every write to one file, as a disk that fills up just then.
class CFailingFile : public IFileFaults {
public:
    explicit CFailingFile(std::string strPath) : m_strPath(std::move(strPath)) { SetFileFaults(this); }
    ~CFailingFile() override { SetFileFaults(nullptr); }
    CFailingFile(const CFailingFile&) = delete;
    CFailingFile& operator=(const CFailingFile&) = delete;

    int Fault(const CFileCall& call) override {
        return call.m_eOp == EFileOp::Write && call.m_strPath == m_strPath ? ENOSPC : 0;
    }

private:
    std::string m_strPath;
};

// The journal refusing the line leaves it pending: the next save puts it in before its own.
TEST_F(SharedFolderTest, LineTheJournalRefusedIsAddedByTheNextSave) {
    {
        const CFailingFile full(Journal());
        ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    }
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{NotJournalled(Journal(), "No space left on device"), 0}}));
    EXPECT_EQ(JournalText(), "");
    const std::pair<std::string, std::string> first = Saved();
    const std::string strPending = CTempFolder::Read(Pending()).value_or("");
    EXPECT_NE(strPending.find(first.second), std::string::npos) << strPending;

    ASSERT_TRUE(m_session.m_arrangement.MoveRow(1, 0));
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_TRUE(m_seen.empty()) << testing::PrintToString(m_seen);
    EXPECT_EQ(JournalFiles(), (std::vector<std::pair<std::string, std::string>>{first, Saved()}));
    EXPECT_EQ(JournalText().substr(0, strPending.size()), strPending);
    EXPECT_FALSE(fs::exists(Pending()));
}

// A save removes what killed saves of arranged files left in the folder under temporary names,
// whichever file they were for, but only files of that form that the operator owns.
TEST_F(SharedFolderTest, SaveRemovesTheOperatorsLeftoverTemporariesOfTheFolder) {
    const std::vector<std::string> removed = {"0412.ban.0123456789abcdef.tmp", "other.ban.fedcba9876543210.tmp"};
    std::vector<std::string> kept = {"0412.out", "Dolmant.ini", "notes.txt.0123456789abcdef.tmp",
                                     "other.ban.0123.tmp", "other.ban.0123456789ABCDEF.tmp", ".ban.0123456789abcdef.tmp"};
    for (const std::string& strName : removed) {
        CTempFolder::Write(m_folder.File(strName), "left over");
    }
    for (const std::string& strName : kept) {
        CTempFolder::Write(m_folder.File(strName), "not ours to remove");
    }
    fs::create_symlink(m_folder.File("0412.out"), m_folder.File("link.ban.00000000000000aa.tmp"));
    kept.push_back("link.ban.00000000000000aa.tmp");
    if (::geteuid() == 0) {
        CTempFolder::Write(m_folder.File("his.ban.00000000000000bb.tmp"), "his");
        ASSERT_TRUE(GiveToNobody(m_folder.File("his.ban.00000000000000bb.tmp")));
        kept.push_back("his.ban.00000000000000bb.tmp");
    }

    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    for (const std::string& strName : removed) {
        EXPECT_FALSE(fs::exists(m_folder.File(strName))) << strName;
    }
    for (const std::string& strName : kept) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(m_folder.File(strName)))) << strName;
    }
}

// A file read whole is refused past a gigabyte with the load's message and the reason, before
// its memory is taken: a payment file at the load, a directory file at start-up.
TEST_F(SharedFolderTest, FilesReadWholeAreRefusedPastAGigabyte) {
    const std::string strPay = m_folder.File("huge.out");
    WriteSparse(strPay, kGiB + 1, Record('a', "1"));
    m_seen.clear();
    EXPECT_FALSE(m_session.OpenFile(strPay, Sink()));
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{{"Не могу открыть файл " + strPay + " : файл слишком велик", "Ошибка",
                                            EMessageIcon::Error, EMessageButtons::Ok},
                                           0}}));
    EXPECT_EQ(m_session.m_arrangement.Documents().RowCount(), 2) << "the set loaded before stays";

    WriteSparse(m_folder.File("BIC20.NSI"), kGiB + 1, "044525225 30101810400000000225 0\r\n");
    CMemoryProfileStore profile;
    CSessionDriver session(profile);
    m_seen.clear();
    session.Startup(StartDir(), 14, Sink());
    EXPECT_EQ(m_seen, (std::vector<CSeen>{{Plain("Не могу загрузить файл с БИКами! Файл: " + m_folder.File("BIC20.NSI") +
                                                 " : файл слишком велик"),
                                           0}}));
}

}  // namespace
