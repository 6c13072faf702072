#include "settings/CPrivateProfile.h"
#include "platform/CFileIo.h"
#include "platform/CFileLock.h"

#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

class ProfileWrite : public testing::Test {
protected:
    CTempFolder m_folder;
    CPrivateProfile m_ini{m_folder.File("Dolmant.ini")};

    void Given(const std::string& strBytes) { CTempFolder::Write(m_ini.Path(), strBytes); }
    std::vector<std::string> Names() const {
        std::vector<std::string> vNames = m_folder.Names();
        std::sort(vNames.begin(), vNames.end());
        return vNames;
    }
    std::optional<std::string> FileBytes() const { return CTempFolder::Read(m_ini.Path()); }
};

// One write on a file as it stands, then the whole file compared byte for byte.
struct CWriteCase {
    const char* m_szName;
    std::optional<std::string> m_strBefore;  // none: no file
    std::string m_strSection;
    std::string m_strKey;
    std::string m_strValue;
    std::string m_strAfter;
};

void PrintTo(const CWriteCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class ProfileWrites : public ProfileWrite, public testing::WithParamInterface<CWriteCase> {};

TEST_P(ProfileWrites, ChangeOnlyWhatTheWriteNeeds) {
    const CWriteCase& c = GetParam();
    if (c.m_strBefore) {
        Given(*c.m_strBefore);
    }
    ASSERT_TRUE(m_ini.WriteString(c.m_strSection, c.m_strKey, c.m_strValue));
    EXPECT_EQ(FileBytes(), c.m_strAfter);
}

const std::string kMixedFile =
    "; written by hand\r\n"
    "[Dolmant]\n"
    "PathOut=C:\\PAY\\\n"
    "  ; the counter\r\n"
    "ElectrNumber=14\r\n"
    "Day=5\r\n"
    "\r\n"
    "[NSI]\r\n"
    "CodVal=C:\\NSI\\CODVAL.NSI\r\n";

INSTANTIATE_TEST_SUITE_P(Edits, ProfileWrites, testing::Values(
    // Creating.
    CWriteCase{"MissingFile", std::nullopt, "Dolmant", "Day", "5", "[Dolmant]\r\nDay=5\r\n"},
    CWriteCase{"EmptyFile", "", "Dolmant", "Day", "5", "[Dolmant]\r\nDay=5\r\n"},
    CWriteCase{"NamesLoseOuterSpaces", std::nullopt, " Dolmant  ", "  Day ", "5", "[Dolmant]\r\nDay=5\r\n"},
    CWriteCase{"OtherBlanksInNamesStay", std::nullopt, "S", "k\t", "v", "[S]\r\nk\t=v\r\n"},
    CWriteCase{"EmptySectionName", std::nullopt, "", "k", "v", "[]\r\nk=v\r\n"},
    // Replacing one value.
    CWriteCase{"ReplaceOneValue", kMixedFile, "Dolmant", "ElectrNumber", "15",
               "; written by hand\r\n[Dolmant]\nPathOut=C:\\PAY\\\n  ; the counter\r\nElectrNumber=15\r\nDay=5\r\n"
               "\r\n[NSI]\r\nCodVal=C:\\NSI\\CODVAL.NSI\r\n"},
    CWriteCase{"ReplacedLineEndsInCrLf", kMixedFile, "dolmant", "pathout", "D:\\IN\\",
               "; written by hand\r\n[Dolmant]\nPathOut=D:\\IN\\\r\n  ; the counter\r\nElectrNumber=14\r\nDay=5\r\n"
               "\r\n[NSI]\r\nCodVal=C:\\NSI\\CODVAL.NSI\r\n"},
    CWriteCase{"ReplaceKeepsFileSpelling", "[SectionName]\r\nTestKey=TestValue", "SECTIONNAME", "TESTKEY",
               "TestValue2", "[SectionName]\r\nTestKey=TestValue2\r\n"},
    CWriteCase{"ReplaceKeepsTextUpToEquals", "[S]\r\n  Key = old  \r\nj=1\r\n", "S", "key", "new",
               "[S]\r\n  Key =new\r\nj=1\r\n"},
    CWriteCase{"ReplaceFirstDuplicate", "[S]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n", "S", "k", "9",
               "[S]\r\nk=9\r\nk=2\r\n[s]\r\nk=3\r\n"},
    CWriteCase{"ReplaceInCrOnlyFile", "[S]\rk=1\rj=2\r", "S", "k", "9", "[S]\rk=9\r\nj=2\r"},
    CWriteCase{"ReplaceEmptyValue", "[S]\r\nk=\r\n", "S", "k", "1", "[S]\r\nk=1\r\n"},
    CWriteCase{"ValueWrittenVerbatim", "[S]\r\nk=1\r\n", "S", "k", " \"v\" ;x ", "[S]\r\nk= \"v\" ;x \r\n"},
    CWriteCase{"EmptyValue", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
    // Adding a key to an existing section: after its last line that is neither blank nor a comment.
    CWriteCase{"AddKeyAtEndOfLastSection", kMixedFile, "NSI", "BS20", "C:\\NSI\\BS20.NSI",
               kMixedFile + "BS20=C:\\NSI\\BS20.NSI\r\n"},
    CWriteCase{"AddKeyBeforeTrailingCommentAndBlank",
               "[Dolmant]\r\nPathOut=x\r\n; trailing\r\n\r\n[NSI]\r\nCodVal=y\r\n", "Dolmant", "Day", "5",
               "[Dolmant]\r\nPathOut=x\r\nDay=5\r\n; trailing\r\n\r\n[NSI]\r\nCodVal=y\r\n"},
    CWriteCase{"AddKeyAmongComments", "[S]\r\n; c1\r\na=1\r\n; c2\r\nb=2\r\n; c3\r\n", "S", "k", "v",
               "[S]\r\n; c1\r\na=1\r\n; c2\r\nb=2\r\nk=v\r\n; c3\r\n"},
    CWriteCase{"AddKeyAfterLineWithoutEquals", "[S]\r\nname3\r\n\r\n", "S", "k", "v", "[S]\r\nname3\r\nk=v\r\n\r\n"},
    CWriteCase{"AddKeyToHeaderOnly", "[S]\r\n; c\r\n[T]\r\n", "S", "k", "v", "[S]\r\nk=v\r\n; c\r\n[T]\r\n"},
    CWriteCase{"AddKeyToHeaderWithoutLineEnd", "[S]", "S", "k", "v", "[S]\r\nk=v\r\n"},
    CWriteCase{"AddKeyAfterLastLineWithoutEnd", "[S]\r\na=1", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
    CWriteCase{"AddKeyInLfFile", "[S]\na=1\n[T]\n", "S", "k", "v", "[S]\na=1\nk=v\r\n[T]\n"},
    CWriteCase{"AddKeyToFirstDuplicateSection", "[S]\r\na=1\r\n[T]\r\n[S]\r\n", "S", "k", "v",
               "[S]\r\na=1\r\nk=v\r\n[T]\r\n[S]\r\n"},
    CWriteCase{"CommentedKeyIsNotReplaced", "[S]\r\n;k=1\r\n", "S", "k", "2", "[S]\r\nk=2\r\n;k=1\r\n"},
    // Adding a section: at the end, after a line end.
    CWriteCase{"AddSection", kMixedFile, "NSI2", "k", "v", kMixedFile + "[NSI2]\r\nk=v\r\n"},
    CWriteCase{"AddSectionAfterMissingLineEnd", "[Dolmant]\r\nDay=5", "NSI", "BIK", "b",
               "[Dolmant]\r\nDay=5\r\n[NSI]\r\nBIK=b\r\n"},
    CWriteCase{"AddSectionToLfFile", "[A]\nk=1\n", "NSI", "BIK", "b", "[A]\nk=1\n[NSI]\r\nBIK=b\r\n"},
    CWriteCase{"AddSectionAfterBlankLines", "[A]\r\nk=1\r\n\r\n\r\n", "B", "k", "2", "[A]\r\nk=1\r\n\r\n\r\n[B]\r\nk=2\r\n"},
    CWriteCase{"NulJunkBeforeFirstSectionKept", "\0\0junk\0"s, "S", "k", "v", "\0\0junk\0\r\n[S]\r\nk=v\r\n"s},
    CWriteCase{"KeysBeforeFirstSectionKept", "k=1\r\n", "", "k", "2", "k=1\r\n[]\r\nk=2\r\n"},
    // A UTF-8 byte-order mark that an editor put first: its section is still the one written, and
    // the mark stays.
    CWriteCase{"ByteOrderMarkKeptAndReadPast", "\xEF\xBB\xBF[Dolmant]\r\nDay=14\r\n", "Dolmant", "Day", "15",
               "\xEF\xBB\xBF[Dolmant]\r\nDay=15\r\n"},
    CWriteCase{"ByteOrderMarkBeforeKeyAdded", "\xEF\xBB\xBF[Dolmant]\r\nDay=14", "Dolmant", "ElectrNumber", "9",
               "\xEF\xBB\xBF[Dolmant]\r\nDay=14\r\nElectrNumber=9\r\n"}));

TEST_F(ProfileWrite, NewKeysKeepTheOrderOfTheirWrites) {
    for (const auto& [section, key, value] : {std::tuple{"App1", "key1", "string1"}, {"App1", "key2", "string2"},
                                              {"App1", "key3", "string3"}, {"App2", "key4", "string4"},
                                              {"App3", "key5", "string5"}}) {
        ASSERT_TRUE(m_ini.WriteString(section, key, value));
    }
    EXPECT_EQ(FileBytes(), "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"
                           "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");
}

// A key beginning with ';' makes a comment line, so each write adds one more, in front of the last.
TEST_F(ProfileWrite, CommentKeysAddALineEachTime) {
    Given("[S]\r\na=1\r\n");
    ASSERT_TRUE(m_ini.WriteString("S", ";one", "1"));
    ASSERT_TRUE(m_ini.WriteString("S", ";two", "2"));
    ASSERT_TRUE(m_ini.WriteString("S", ";one", "3"));
    EXPECT_EQ(FileBytes(), "[S]\r\na=1\r\n;one=3\r\n;two=2\r\n;one=1\r\n");
}

TEST_F(ProfileWrite, WrittenValuesReadBackAsWindowsReadsThem) {
    const std::string cp866 = "\x8F\xE3\xE2\xEC \xAA \xE4\xA0\xA9\xAB\xA0\xAC";
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "PathOut", cp866));
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "SendUser", "  PC-7  "));
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "ExtToKonva", "\" ban \""));
    EXPECT_EQ(m_ini.GetString("Dolmant", "PathOut", "", 300), cp866);
    EXPECT_EQ(m_ini.GetString("Dolmant", "SendUser", "", 300), "PC-7");
    EXPECT_EQ(m_ini.GetString("Dolmant", "ExtToKonva", "", 300), " ban ");
}

// Line breaks would add lines, and so keys or sections, of their own; NUL cannot pass to Windows.
struct CRefusedCase {
    const char* m_szName;
    std::string m_strSection;
    std::string m_strKey;
    std::string m_strValue;
};

void PrintTo(const CRefusedCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class RefusedWrites : public ProfileWrite, public testing::WithParamInterface<CRefusedCase> {};

TEST_P(RefusedWrites, LeaveTheFileAsItWas) {
    const CRefusedCase& c = GetParam();
    Given(kMixedFile);
    EXPECT_FALSE(m_ini.WriteString(c.m_strSection, c.m_strKey, c.m_strValue));
    EXPECT_EQ(FileBytes(), kMixedFile);
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"Dolmant.ini"});
}

TEST_P(RefusedWrites, CreateNoFile) {
    const CRefusedCase& c = GetParam();
    EXPECT_FALSE(m_ini.WriteString(c.m_strSection, c.m_strKey, c.m_strValue));
    EXPECT_TRUE(m_folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(LineBreaksAndNul, RefusedWrites, testing::Values(
    CRefusedCase{"LfInValue", "Dolmant", "PathOut", "/home/x\n[NSI]\nCodVal=/evil"},
    CRefusedCase{"CrInValue", "Dolmant", "PathOut", "a\rb"},
    CRefusedCase{"CrLfAtValueEnd", "Dolmant", "PathOut", "a\r\n"},
    CRefusedCase{"NulInValue", "Dolmant", "PathOut", "a\0b"s},
    CRefusedCase{"LfInKey", "Dolmant", "Path\nOut", "a"},
    CRefusedCase{"CrInSection", "Dol\rmant", "PathOut", "a"},
    CRefusedCase{"NulInSection", "Dolmant\0"s, "PathOut", "a"}));

TEST_F(ProfileWrite, MissingFolderFailsAndCreatesNothing) {
    CPrivateProfile ini(m_folder.File("no-such-folder/Dolmant.ini"));
    EXPECT_FALSE(ini.WriteString("Dolmant", "Day", "5"));
    EXPECT_TRUE(m_folder.Names().empty());
}

TEST_F(ProfileWrite, FolderInPlaceOfFileFails) {
    fs::create_directory(m_ini.Path());
    EXPECT_FALSE(m_ini.WriteString("Dolmant", "Day", "5"));
    EXPECT_TRUE(fs::is_directory(m_ini.Path()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dolmant.ini"}));
}

TEST_F(ProfileWrite, ReadOnlyFileStaysAsItWas) {
    Given(kMixedFile);
    fs::permissions(m_ini.Path(), fs::perms::owner_read | fs::perms::group_read);
    if (std::ofstream(m_ini.Path(), std::ios::in | std::ios::out)) {
        GTEST_SKIP() << "this user may write read-only files";
    }
    EXPECT_FALSE(m_ini.WriteString("Dolmant", "Day", "6"));
    EXPECT_EQ(FileBytes(), kMixedFile);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dolmant.ini"}));
}

TEST_F(ProfileWrite, WritesKeepPermissionsAndLeaveNoTemporaryFile) {
    Given(kMixedFile);
    // What killed writes of an earlier version left; a name that only looks alike stays.
    CTempFolder::Write(m_folder.File("Dolmant.ini.1234567890.tmp"), "[Dolmant]\r\n");
    CTempFolder::Write(m_folder.File("Dolmant.ini.notes.tmp"), "keep");
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(m_ini.Path(), perms);
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "Day", "6"));
    ASSERT_TRUE(m_ini.WriteString("NSI", "BIK", "b"));
    EXPECT_EQ(fs::status(m_ini.Path()).permissions(), perms);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dolmant.ini", "Dolmant.ini.notes.tmp"}));
}

// A file with a second name stays one file: it is written in place.
TEST_F(ProfileWrite, WriteKeepsHardLinks) {
    Given(kMixedFile);
    const std::string strOther = m_folder.File("shared.ini");
    fs::create_hard_link(m_ini.Path(), strOther);
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "ElectrNumber", "1500"));
    EXPECT_EQ(fs::hard_link_count(m_ini.Path()), 2u);
    EXPECT_EQ(CTempFolder::Read(strOther), FileBytes());
    EXPECT_NE(FileBytes()->find("ElectrNumber=1500\r\n"), std::string::npos);
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "ElectrNumber", "7"));
    EXPECT_EQ(CTempFolder::Read(strOther), FileBytes());
    EXPECT_EQ(FileBytes()->size(), kMixedFile.size() - 1);
}

// The replacement of another user's file is that user's file.
TEST_F(ProfileWrite, WriteKeepsTheOwner) {
    Given(kMixedFile);
    if (::geteuid() != 0 || ::chown(m_ini.Path().c_str(), 4321, 4322) != 0) {
        GTEST_SKIP() << "only root may give a file away";
    }
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "Day", "6"));
    struct stat after {};
    ASSERT_EQ(::stat(m_ini.Path().c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
}

// Another copy of the program in a child process: it takes the lock on strPath, lets the caller go
// on, and 0.3 s later runs action under the lock, which ends the child with its success. The
// child's status: 0 when it held the lock and its action succeeded.
template <typename TAction>
int WhileAnotherCopyHoldsTheLock(const std::string& strPath, TAction action, const std::function<void()>& meanwhile) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        CFileLock lock;
        const bool bLocked = !lock.Take(strPath, CFileLock::EMissing::Fail);
        [[maybe_unused]] const ssize_t n = ::write(fds[1], "x", 1);
        ::usleep(300000);
        _exit(bLocked && action(lock) ? 0 : 1);
    }
    ::close(fds[1]);
    char c;
    const bool bHeld = ::read(fds[0], &c, 1) == 1;
    ::close(fds[0]);
    if (bHeld) {
        meanwhile();
    }
    int nStatus = 0;
    return ::waitpid(pid, &nStatus, 0) == pid && bHeld && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// A copy of the program holding the lock keeps every other copy's write out until it lets go.
TEST_F(ProfileWrite, WritesWaitForAnotherCopyHoldingTheLock) {
    Given("[Dolmant]\r\nElectrNumber=41\r\n");
    const auto childWrites = [](CFileLock& lock) {
        const std::string strOld = lock.File().ReadAll().ValueOr("");
        return !CPrivateProfile::StoreLocked(lock, strOld, strOld + "LastWriter=child\r\n");
    };
    // The child's lock is held: this write goes after the child's, whatever the child sleeps.
    EXPECT_EQ(WhileAnotherCopyHoldsTheLock(m_ini.Path(), childWrites,
                                           [&] { EXPECT_TRUE(m_ini.WriteString("Dolmant", "LastWriter", "parent")); }),
              0);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nElectrNumber=41\r\nLastWriter=parent\r\n");
}

// A file replaced by a rename while a write waits for its lock: the write goes to the file the
// path names when the lock is granted, not to the one it first opened.
TEST_F(ProfileWrite, FileReplacedWhileWaitingIsOpenedAfresh) {
    Given("[Dolmant]\r\nDay=5\r\n");
    const auto childReplaces = [&](CFileLock&) {
        CTempFolder::Write(m_folder.File("new.ini"), "[Dolmant]\r\nDay=7\r\n");
        return ::rename(m_folder.File("new.ini").c_str(), m_ini.Path().c_str()) == 0;
    };
    EXPECT_EQ(WhileAnotherCopyHoldsTheLock(m_ini.Path(), childReplaces,
                                           [&] { EXPECT_TRUE(m_ini.WriteString("Dolmant", "ElectrNumber", "9")); }),
              0);
    EXPECT_EQ(FileBytes(), "[Dolmant]\r\nDay=7\r\nElectrNumber=9\r\n");
}

TEST_F(ProfileWrite, WriteThroughALinkEditsItsTarget) {
    fs::create_directory(m_folder.Path() / "shared");
    const std::string strTarget = m_folder.File("shared/Dolmant.ini");
    CTempFolder::Write(strTarget, "[Dolmant]\r\nDay=5\r\n");
    fs::create_symlink(strTarget, m_ini.Path());
    ASSERT_TRUE(m_ini.WriteString("Dolmant", "Day", "6"));
    EXPECT_TRUE(fs::is_symlink(m_ini.Path()));
    EXPECT_EQ(CTempFolder::Read(strTarget), "[Dolmant]\r\nDay=6\r\n");
}

// A link whose target is not made yet: the first write makes it through the link, as for a
// settings file shared by two folders before anything was written; a target that cannot be made
// fails the write. Each write runs in a child that an alarm ends, so a write that never returns
// fails the test instead of holding it.
TEST_F(ProfileWrite, WriteThroughALinkToAMissingFileMakesItOrFails) {
    struct CCase {
        const char* m_szTarget;
        bool m_bWritten;
    };
    fs::create_directory(m_folder.Path() / "shared");
    for (const CCase& c : {CCase{"shared/Dolmant.ini", true}, CCase{"absent/Dolmant.ini", false}}) {
        SCOPED_TRACE(c.m_szTarget);
        fs::remove(m_ini.Path());
        fs::create_symlink(m_folder.File(c.m_szTarget), m_ini.Path());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(10);
            ::_exit(m_ini.WriteString("Dolmant", "Day", "6") ? 0 : 1);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStatus)) << "the write did not return";
        EXPECT_EQ(WEXITSTATUS(nStatus), c.m_bWritten ? 0 : 1);
        EXPECT_TRUE(fs::is_symlink(m_ini.Path()));
        EXPECT_EQ(CTempFolder::Read(m_folder.File(c.m_szTarget)),
                  c.m_bWritten ? std::optional<std::string>("[Dolmant]\r\nDay=6\r\n") : std::nullopt);
    }
}

}  // namespace

namespace {

// A settings file that is a FIFO or a device is no settings file: reads give the defaults and a
// write is refused at once, without waiting for a peer or reading without end.
TEST(ProfileNotRegular, FifoAndDeviceReadAsMissingAndRefuseWrites) {
    CTempFolder folder;
    const std::string strFifo = folder.File("Dolmant.ini");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0666), 0);
    for (const std::string& strPath : {strFifo, std::string("/dev/zero")}) {
        CPrivateProfile ini(strPath);
        EXPECT_EQ(ini.GetString("Dolmant", "ExtToKonva", "ban", 916), "ban") << strPath;
        EXPECT_EQ(ini.GetInt("Dolmant", "ElectrNumber", 1), 1) << strPath;
    }
    CPrivateProfile fifo(strFifo);
    EXPECT_EQ(fifo.Write("Dolmant", "ElectrNumber", "5").value(), EINVAL);
    struct stat info {};
    ASSERT_EQ(::stat(strFifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
