/*
 * Runs commands as separate processes and compares two of them. Run times each process from spawn
 * to reaping and reads its CPU time and peak resident memory from wait4. CPairedRuns collects runs
 * of two commands made in turn. Compare first runs each command once untimed, then adds nRuns
 * pairs and returns the medians.
 */
#include "CProcessRuns.h"

#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace fs = std::filesystem;

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

// Spawned, not forked, so that copying this process's page tables is not timed with the run.
CRun Run(const fs::path& dir, const std::vector<std::string>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // This duplicate must come after the open, so that stderr also goes to /dev/null rather than
    // to the benchmark's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& strArg : command) {
        argv.push_back(const_cast<char*>(strArg.c_str()));
    }
    argv.push_back(nullptr);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so a bare name such as "cat" works.
    const int nError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int nStatus = 0;
    rusage usage{};
    if (nError == 0) {
        // The rusage filled in here belongs to that one child, and its ru_maxrss is given in
        // kilobytes on Linux.
        wait4(pid, &nStatus, 0, &usage);
    }
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    // An exit status of 0 or 1 counts as a finished run, so a check that reports findings is still
    // measured.
    if (nError != 0 || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) > 1) {
        std::fprintf(stderr, "%s failed in %s\n", command[0].c_str(), dir.c_str());
        std::exit(1);
    }
    const double dWall = static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    return {dWall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // With an even count, this picks the upper of the two middle values; for 4 values it takes
    // index 2.
    return values[values.size() / 2];
}

void CPairedRuns::Add(const fs::path& dir, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const CRun runA = Run(dir, a);
    const CRun runB = Run(dir, b);
    m_vA.push_back(runA.m_dSeconds);
    m_vB.push_back(runB.m_dSeconds);
    m_vCpuA.push_back(runA.m_dCpu);
    m_vCpuB.push_back(runB.m_dCpu);
    // The ratio is taken within each pair, so its median can differ from the ratio of the two
    // medians.
    m_vRatio.push_back(runA.m_dSeconds / runB.m_dSeconds);
    // Only the first command's peak memory is kept, as the largest seen over all pairs.
    m_nPeakKbA = std::max(m_nPeakKbA, runA.m_nPeakKb);
}

CComparison CPairedRuns::Medians() const {
    return {Median(m_vA), Median(m_vB), Median(m_vCpuA), Median(m_vCpuB), Median(m_vRatio), m_nPeakKbA};
}

CComparison Compare(const fs::path& dir, const std::vector<std::string>& a, const std::vector<std::string>& b, int nRuns) {
    // These untimed warm-up runs keep the first timed pair from paying for cold caches.
    Run(dir, a);
    Run(dir, b);
    CPairedRuns runs;
    for (int i = 0; i < nRuns; ++i) {
        runs.Add(dir, a, b);
    }
    return runs.Medians();
}

