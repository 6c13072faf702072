/*
 * Builds benchmark workspaces under ARRANGE_BENCH_DIR, each in its own folder, and reuses a folder
 * once its payment file exists. Options fills the generator's settings, and Make writes the folder
 * through WriteWorkspace in a forked child that the caller waits on. The public functions choose
 * folder names from their sizes, so workspaces of different sizes never share a folder.
 */
#include "CBenchWorkspace.h"

#include "CWorkspaceGenerator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kRecords = 65535;
constexpr std::size_t kSmallRecords = 2000;

// Leaving out nClosedLines keeps the default that a new CWorkspaceOptions holds.
CWorkspaceOptions Options(std::size_t nRecords, const std::string& strFile,
                          std::size_t nClosedLines = CWorkspaceOptions().m_nClosedLines) {
    CWorkspaceOptions options;
    options.m_nRecords = nRecords;
    options.m_nClosedLines = nClosedLines;
    options.m_bFullFormatOnly = true;
    options.m_strPaymentFile = strFile;
    return options;
}

std::filesystem::path Make(const std::string& strName, const CWorkspaceOptions& options) {
    const std::filesystem::path dir = std::filesystem::path(ARRANGE_BENCH_DIR) / strName;
    // The payment file alone marks a finished workspace, so a folder without it is written again.
    if (std::filesystem::exists(dir / options.m_strPaymentFile)) {
        return dir;
    }
    // Written by a child process, so that the memory it takes never stays with the benchmark: a
    // spawned run's peak memory would read no lower than this process's.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string strError;
        const bool bWritten = WriteWorkspace(dir, options, strError);
        std::fprintf(stderr, "%s", bWritten ? "" : (strError + "\n").c_str());
        // The child ends with _Exit, so exit handlers inherited from this process do not run;
        // stderr, being unbuffered, has already shown any error.
        std::_Exit(bWritten ? 0 : 1);
    }
    int nStatus = 0;
    // A failed fork or wait, a child killed by a signal, or a nonzero exit stops the benchmark
    // with status 1.
    if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
        std::exit(1);
    }
    return dir;
}

}  // namespace

std::filesystem::path BenchWorkspace() {
    return Make("bench-workspace", Options(kRecords, "0412.out"));
}

std::filesystem::path SmallPaymentFile() {
    return Make("bench-workspace-small", Options(kSmallRecords, "small.out")) / "small.out";
}

std::filesystem::path SizedWorkspace(std::size_t nRecords, std::size_t nClosedLines) {
    // For example, 1000 records and 1000 closed lines give the folder "bench-workspace-1000-1000".
    const std::string strName = "bench-workspace-" + std::to_string(nRecords) + "-" + std::to_string(nClosedLines);
    return Make(strName, Options(nRecords, "0412.out", nClosedLines));
}

std::filesystem::path RealDayWorkspace(std::size_t nRecords, std::size_t nClosedLines) {
    CWorkspaceOptions options = Options(nRecords, "0412.out", nClosedLines);
    options.m_strEd807 = ARRANGE_REAL_ED807;
    // The "bench-real-day-" prefix keeps this folder apart from a SizedWorkspace folder of the
    // same counts.
    return Make("bench-real-day-" + std::to_string(nRecords) + "-" + std::to_string(nClosedLines), options);
}

std::string EnterStartDir(const std::filesystem::path& dir) {
    std::filesystem::current_path(dir);
    return dir.string() + "/";
}
