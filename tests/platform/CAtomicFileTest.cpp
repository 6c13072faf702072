#include "platform/CAtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
int ReplaceAsNobody(const fs::path& target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(2);
        }
        CAtomicFile file(target);
        ::_exit(file.Open() || file.Append("new") || file.Flush() || file.Commit() ? 1 : 0);
    }
    int nStatus = -1;
    ::waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// A user who may not give the file away still replaces it: the failed change of owner is
// ignored, the mode is kept and the new file is the writer's own.
TEST(AtomicFile, FailedChangeOfOwnerIsIgnoredAndTheModeKept) {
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
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(ReplaceAsNobody(target), 0);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

}  // namespace
