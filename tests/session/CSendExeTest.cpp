/*
 * Checks where send.exe is found and when it is refused. FindSendExe tries the start folder first,
 * then each colon-separated folder of a PATH-like list, and counts only a runnable file, never a
 * directory. SendExeWarning returns a warning when the program, a link to it, its target or a
 * folder above it may be changed by a user other than root or the operator. Notification builds
 * the program and its arguments from SendUser in the settings file. The fixture creates every
 * folder and file under a temp folder and sets its mode explicitly after creating it.
 */
#include "session/CSendExe.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Despite the name, group and others may read and run; only the owner may write.
constexpr fs::perms kOwnerOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;  // 0755
// Readable, but with no execute bit for anyone.
constexpr fs::perms kNotRunnable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read;  // 0644

// Folders and files under a temporary folder, each with the mode it is given and no other.
class SendExeTest : public testing::Test {
protected:
    // The mode is set after creation because create_directories applies the umask; parents made
    // along the way keep that umask mode. The returned path ends in "/" so callers can append file
    // names.
    std::string Folder(const std::string& strName, fs::perms perms = kOwnerOnly) const {
        const fs::path path = m_folder.Path() / strName;
        fs::create_directories(path);
        fs::permissions(path, perms);
        return path.string() + "/";
    }
    // Writes a one-line shell script header and gives the file the mode.
    std::string File(const std::string& strPath, fs::perms perms = kOwnerOnly) const {
        CTempFolder::Write(strPath, "#!/bin/sh\n");
        fs::permissions(strPath, perms);
        return strPath;
    }

    CTempFolder m_folder;
};

TEST_F(SendExeTest, StartDirectoryFirstThenPathInOrder) {
    const std::string strStart = Folder("start");
    const std::string strA = Folder("a");
    const std::string strB = Folder("b");
    const std::string strC = Folder("c");
    File(strB + "send.exe");
    File(strC + "send.exe");
    // A folder given with its separator and one without.
    const std::string strPath = strA + ":" + strB + ":" + strC.substr(0, strC.size() - 1);
    // Folder a has no send.exe, so b's copy comes before c's.
    EXPECT_EQ(FindSendExe(strStart, strPath), strB + "send.exe");
    EXPECT_EQ(FindSendExe(strStart, strA), "");
    File(strStart + "send.exe");
    // Once the start folder has its own copy, it wins over every folder of the list.
    EXPECT_EQ(FindSendExe(strStart, strPath), strStart + "send.exe");
}

// A file that cannot be run, or a folder of that name, does not hide the program further along.
TEST_F(SendExeTest, OnlyARunnableFileCounts) {
    const std::string strStart = Folder("start");
    const std::string strA = Folder("a");
    const std::string strB = Folder("b");
    const std::string strC = Folder("c");
    File(strStart + "send.exe", kNotRunnable);
    File(strA + "send.exe", kNotRunnable);
    fs::create_directory(strB + "send.exe");
    File(strC + "send.exe");
    // The non-runnable files in start and a, and the directory named send.exe in b, are all passed
    // over until c.
    EXPECT_EQ(FindSendExe(strStart, strA + ":" + strB + ":" + strC), strC + "send.exe");
    EXPECT_EQ(FindSendExe(strStart, strA + ":" + strB), "");
}

// Group write on the file or the folder is refused just like write by others. A sticky bit on an
// others-writable folder makes that folder acceptable.
TEST_F(SendExeTest, ProgramThatAnyUserMayChangeIsRefused) {
    using fs::perms;
    struct CCase {
        const char* m_szName;
        perms m_folderPerms;
        perms m_filePerms;
        bool m_bRefused;
    };
    const perms kGroupWrite = kOwnerOnly | perms::group_write;
    const CCase cases[] = {
        {"owner's file and folder", kOwnerOnly, kOwnerOnly, false},
        {"file and folder writable by the group", kGroupWrite, kGroupWrite, true},
        {"file writable by the group", kOwnerOnly, kGroupWrite, true},
        {"file writable by others", kOwnerOnly, kOwnerOnly | perms::others_write, true},
        {"folder writable by others", kOwnerOnly | perms::others_write, kOwnerOnly, true},
        {"folder writable by others, sticky", kOwnerOnly | perms::others_write | perms::sticky_bit, kOwnerOnly,
         false},
    };
    for (const CCase& c : cases) {
        const std::string strExe = File(Folder(c.m_szName) + "send.exe", c.m_filePerms);
        // The folder gets its tested mode only after the file has been written inside it.
        fs::permissions(m_folder.Path() / c.m_szName, c.m_folderPerms);
        const std::optional<CMessage> warning = SendExeWarning(strExe);
        EXPECT_EQ(warning.has_value(), c.m_bRefused) << c.m_szName;
        if (warning) {
            EXPECT_EQ(*warning, (CMessage{"Программа " + strExe +
                                              " не запущена: её или её папку может изменить любой "
                                              "пользователь! Сообщение о сформированном рейсе не отправлено.",
                                          "", EMessageIcon::Warning, EMessageButtons::Ok}));
        }
    }
}

// A link in a safe folder to a program in a folder anyone may write to is refused as well.
TEST_F(SendExeTest, LinkCountsWithTheFolderOfItsTarget) {
    // The target's folder is 0777, while the link sits in a 0755 folder reached through the list.
    const std::string strTarget = File(Folder("open", fs::perms::all) + "send.exe");
    const std::string strLink = Folder("safe") + "send.exe";
    fs::create_symlink(strTarget, strLink);
    // FindSendExe returns the link's own path, not its target.
    EXPECT_EQ(FindSendExe(Folder("start"), Folder("safe")), strLink);
    EXPECT_TRUE(SendExeWarning(strLink).has_value());
    fs::permissions(m_folder.Path() / "open", kOwnerOnly);
    EXPECT_FALSE(SendExeWarning(strLink).has_value());
}

// The layouts in which another user could put a program of their own in place of send.exe, each
// beside the same layout made safe. Files and folders are root's unless given to user 65534.
TEST_F(SendExeTest, EveryPartOfThePathIsOwnedByRootOrTheOperator) {
    // Changing a file's owner to another uid needs root, so the test skips otherwise.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving files to another user needs root";
    }
    // lchown changes the owner of a link itself rather than its target; uid and gid 65534 serve as
    // the other user.
    const auto giveAway = [](const std::string& strPath) { return ::lchown(strPath.c_str(), 65534, 65534) == 0; };
    const fs::perms kSticky = fs::perms::all | fs::perms::sticky_bit;  // 1777

    const std::string strShared = Folder("shared", kSticky);
    const std::string strPlanted = File(strShared + "send.exe");
    ASSERT_TRUE(giveAway(strPlanted));
    EXPECT_TRUE(SendExeWarning(strPlanted)) << "planted by another user in a 1777 folder";
    EXPECT_FALSE(SendExeWarning(File(Folder("shared2", kSticky) + "send.exe"))) << "root's file in a 1777 folder";

    const std::string strTheirs = File(Folder("safe") + "send.exe");
    ASSERT_TRUE(giveAway(strTheirs));
    EXPECT_TRUE(SendExeWarning(strTheirs)) << "owned by another user";

    const std::string strTheirFolder = Folder("theirs");
    const std::string strInTheirs = File(strTheirFolder + "send.exe");
    ASSERT_TRUE(giveAway(strTheirFolder));
    EXPECT_TRUE(SendExeWarning(strInTheirs)) << "in a folder owned by another user";

    // create_directories makes both open and open/inner, but only inner gets the mode here; open
    // is set below.
    const std::string strInner = File(Folder("open/inner") + "send.exe");
    fs::permissions(m_folder.Path() / "open", fs::perms::all);
    EXPECT_TRUE(SendExeWarning(strInner)) << "a safe folder inside a 777 folder";
    fs::permissions(m_folder.Path() / "open", kSticky);
    EXPECT_FALSE(SendExeWarning(strInner)) << "a safe folder inside a 1777 folder";

    const std::string strTarget = File(Folder("target") + "send.exe");
    const std::string strLink = Folder("links", kSticky) + "send.exe";
    fs::create_symlink(strTarget, strLink);
    EXPECT_FALSE(SendExeWarning(strLink)) << "root's link in a 1777 folder";
    ASSERT_TRUE(giveAway(strLink));
    EXPECT_TRUE(SendExeWarning(strLink)) << "another user's link in a 1777 folder";
    const std::string strOpenLink = Folder("openlinks", fs::perms::all) + "send.exe";
    // The relative link resolves from its own folder to target/send.exe.
    fs::create_symlink("../target/send.exe", strOpenLink);
    EXPECT_TRUE(SendExeWarning(strOpenLink)) << "a link in a 777 folder";
}

// SendUser is split on whitespace into separate arguments after a fixed first message, so "; rm
// -rf /" becomes four plain words. A blank or empty SendUser, or an empty program path, gives no
// notification.
TEST_F(SendExeTest, NotificationNamesTheProgramAndEveryWordOfSendUser) {
    struct CCase {
        std::string m_strSendUser;
        std::string m_strSendExe;
        std::optional<std::vector<std::string>> m_args;
    };
    const std::vector<CCase> cases = {
        {"PC1", "/opt/send.exe", std::vector<std::string>{"Внимание! Отправка сформирована.", "PC1"}},
        {"PC1 ; rm -rf /", "/opt/send.exe",
         std::vector<std::string>{"Внимание! Отправка сформирована.", "PC1", ";", "rm", "-rf", "/"}},
        {"   ", "/opt/send.exe", std::nullopt},
        {"", "/opt/send.exe", std::nullopt},
        {"PC1", "", std::nullopt},
    };
    for (const CCase& c : cases) {
        const std::string strIni = m_folder.File("Dolmant.ini");
        // The settings file is rewritten for each case with only SendUser set.
        CTempFolder::Write(strIni, "[Dolmant]\r\nSendUser=" + c.m_strSendUser + "\r\n");
        const auto notification = Notification(strIni, c.m_strSendExe);
        ASSERT_EQ(notification.has_value(), c.m_args.has_value()) << "[" << c.m_strSendUser << "]";
        if (notification) {
            EXPECT_EQ(notification->m_strProgram, c.m_strSendExe);
            EXPECT_EQ(notification->m_vArgs, *c.m_args);
        }
    }
}

}  // namespace
