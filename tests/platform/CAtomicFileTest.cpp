#include "platform/CAtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr uid_t kOther = 4321;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces target with "new" as the user nobody; the child's exit status, 0 when every step succeeded.
int ReplaceAsNobody(const fs::path& target, CAtomicFile::EExisting existing) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        CAtomicFile file(target, existing);
        ::_exit(file.Open() || file.Append("new") || file.Flush() || file.Commit() ? 1 : 0);
    }
    int nStatus = -1;
    ::waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Another user's file under the name passes neither its owner nor its mode to the file that
// replaces it: a file planted open to all would make the new one so. Where only the user's own
// file may be replaced, it stays as it was.
TEST(AtomicFile, AnotherUsersFileGivesNeitherOwnerNorMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two other users";
    }
    const fs::path dir = fs::temp_directory_path() / ("atomic-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all);
    const fs::path target = dir / "out.ban";
    std::ofstream(target) << "old";
    ASSERT_EQ(::chown(target.c_str(), kOther, kOther), 0);
    fs::permissions(target, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));

    EXPECT_EQ(ReplaceAsNobody(target, CAtomicFile::EExisting::OwnFileOnly), 1);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(ReplaceAsNobody(target, CAtomicFile::EExisting::AnyFile), 0);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_mode & 0022, 0u) << std::oct << after.st_mode;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// The user's own file passes on its mode.
TEST(AtomicFile, OwnFileGivesItsMode) {
    const fs::path dir = fs::temp_directory_path() / ("atomic-own-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "out.ban";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    CAtomicFile file(target, CAtomicFile::EExisting::OwnFileOnly);
    ASSERT_FALSE(file.Open() || file.Append("new") || file.Flush() || file.Commit());
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::remove_all(dir);
}

}  // namespace
