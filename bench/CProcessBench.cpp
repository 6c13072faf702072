// The whole arrange-check process, start to exit, beside cat of the same six files (the payment
// file, the four directories and Dolmant.ini), run in turn and compared by medians, on made-up
// banks and on the real ones of a day; the growth of its cost with the records and with the
// closed-account lines; its peak memory in text and JSON mode, and in text mode on a line without
// end and on a file whose every record fails; and its cost with the system's C++ run-time against
// the same program with that run-time linked in. Runs are whole processes timed from outside, so
// start-up, loading and exit all count.
//
//   process_bench [ARRANGE_CHECK]
#include "CBenchWorkspace.h"
#include "CProcessRuns.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 7;
constexpr int kGrowthRuns = 11;
constexpr std::size_t kBicLines = 5000;
constexpr std::size_t kClosedLines = 100000;

std::vector<std::string> CatCommand() {
    return {"cat", "0412.out", "nsi/CODVAL.NSI", "nsi/BS20.NSI", "nsi/ZAKS20.NSI", "nsi/BIC20.NSI", "Dolmant.ini"};
}

double Mib(std::uintmax_t nBytes) {
    return static_cast<double>(nBytes) / 1048576.0;
}

std::uintmax_t InputBytes(const fs::path& dir) {
    std::uintmax_t nBytes = fs::file_size(dir / "0412.out");
    for (const char* szName : {"CODVAL.NSI", "BS20.NSI", "ZAKS20.NSI", "BIC20.NSI"}) {
        nBytes += fs::file_size(dir / "nsi" / szName);
    }
    return nBytes;
}

void WholeProcess(const std::string& strCheck) {
    const fs::path dir = SizedWorkspace(65535, kClosedLines);
    const CComparison c = Compare(dir, {strCheck, "0412.out"}, CatCommand(), kRuns);
    std::printf("whole process, 65,535 records, %zu BIC and %zu closed-account lines: arrange-check %.1f ms, "
                "cat of the same six files %.1f ms, ratio %.2f (target 3, goal 2); CPU %.1f ms against %.1f ms\n",
                kBicLines, kClosedLines, c.m_dA * 1e3, c.m_dB * 1e3, c.m_dRatio, c.m_dCpuA * 1e3, c.m_dCpuB * 1e3);
}

// The same on a day of payments to the real banks of 2022-06-30, a fifth of them tax payments to
// treasury bodies, checked against that day's BIC directory.
void WholeProcessRealDay(const std::string& strCheck) {
    const fs::path dir = RealDayWorkspace(65535, kClosedLines);
    std::ifstream bic(dir / "nsi/BIC20.NSI", std::ios::binary);
    const auto nBicLines = std::count(std::istreambuf_iterator<char>(bic), {}, '\n');
    const CComparison c = Compare(dir, {strCheck, "0412.out"}, CatCommand(), kRuns);
    std::printf("whole process, 65,535 records to the banks of the real directory of 2022-06-30 (%ld BIC lines), "
                "%zu closed-account lines: arrange-check %.1f ms, cat of the same six files %.1f ms, ratio %.2f; "
                "CPU %.1f ms against %.1f ms\n",
                static_cast<long>(nBicLines), kClosedLines, c.m_dA * 1e3, c.m_dB * 1e3, c.m_dRatio, c.m_dCpuA * 1e3,
                c.m_dCpuB * 1e3);
}

// arrange-check loading the system's libstdc++ and libgcc_s against the same program with both
// linked in, from start to exit: --version (start-up and exit alone), a small file and the file of
// the first figure.
void RuntimeLinking(const std::string& strCheck, const std::string& strStatic) {
    struct CCase {
        const char* m_szWhat;
        std::size_t m_nRecords;
        std::size_t m_nClosed;
        const char* m_szArg;
    };
    const CCase cases[] = {{"--version", 1000, 1000, "--version"},
                           {"1,000 records, 1,000 closed-account lines", 1000, 1000, "0412.out"},
                           {"65,535 records, 100,000 closed-account lines", 65535, kClosedLines, "0412.out"}};
    for (const CCase& c : cases) {
        const fs::path dir = SizedWorkspace(c.m_nRecords, c.m_nClosed);
        const CComparison r = Compare(dir, {strCheck, c.m_szArg}, {strStatic, c.m_szArg}, kRuns);
        std::printf("whole process, %s: arrange-check with the system's libstdc++ %.2f ms, with it linked in "
                    "%.2f ms, ratio %.3f; CPU %.2f ms against %.2f ms\n",
                    c.m_szWhat, r.m_dA * 1e3, r.m_dB * 1e3, r.m_dRatio, r.m_dCpuA * 1e3, r.m_dCpuB * 1e3);
    }
}

// The cost of each step of a series beside the step before it: flat when the extra work per record
// (or per line) stays the same as the input grows. The sizes take turns, round after round, so that
// a change in the machine's speed while the series runs moves every size alike.
void Growth(const std::string& strCheck, const char* szWhat, const std::vector<std::pair<std::size_t, std::size_t>>& sizes,
            bool bByRecords) {
    std::printf("growth with the %s (arrange-check beside cat, sizes in turn, medians of %d):\n", szWhat, kGrowthRuns);
    std::vector<fs::path> vDirs;
    for (const auto& [nRecords, nClosed] : sizes) {
        vDirs.push_back(SizedWorkspace(nRecords, nClosed));
        Run(vDirs.back(), {strCheck, "0412.out"});
        Run(vDirs.back(), CatCommand());
    }
    std::vector<CPairedRuns> vRuns(sizes.size());
    for (int i = 0; i < kGrowthRuns; ++i) {
        for (std::size_t nSize = 0; nSize < sizes.size(); ++nSize) {
            vRuns[nSize].Add(vDirs[nSize], {strCheck, "0412.out"}, CatCommand());
        }
    }
    double dPrevious = 0.0;
    double dPreviousCpu = 0.0;
    std::size_t nPrevious = 0;
    std::vector<double> vMarginal;
    std::vector<double> vMarginalCpu;
    for (std::size_t nSize = 0; nSize < sizes.size(); ++nSize) {
        const auto [nRecords, nClosed] = sizes[nSize];
        const CComparison c = vRuns[nSize].Medians();
        const std::size_t nCount = bByRecords ? nRecords : nClosed;
        std::printf("  %9zu records, %8zu closed lines: %8.1f ms, cat %7.1f ms, ratio %5.2f, %6.0f ns per %s",
                    nRecords, nClosed, c.m_dA * 1e3, c.m_dB * 1e3, c.m_dRatio, c.m_dA * 1e9 / static_cast<double>(nCount),
                    bByRecords ? "record" : "line");
        if (nPrevious != 0) {
            const double dMarginal = (c.m_dA - dPrevious) * 1e9 / static_cast<double>(nCount - nPrevious);
            const double dMarginalCpu = (c.m_dCpuA - dPreviousCpu) * 1e9 / static_cast<double>(nCount - nPrevious);
            vMarginal.push_back(dMarginal);
            vMarginalCpu.push_back(dMarginalCpu);
            std::printf(", %6.0f ns for each one added (CPU %6.0f ns)", dMarginal, dMarginalCpu);
        }
        std::printf("\n");
        dPrevious = c.m_dA;
        dPreviousCpu = c.m_dCpuA;
        nPrevious = nCount;
    }
    const auto spread = [](const std::vector<double>& values) {
        const auto [itMin, itMax] = std::minmax_element(values.begin(), values.end());
        return (*itMax / *itMin - 1.0) * 100.0;
    };
    std::printf("  cost of each one added varies by %.0f%% across the series, its CPU by %.0f%% (target 30%%)\n",
                spread(vMarginal), spread(vMarginalCpu));
}

void PeakMemory(const std::string& strCheck) {
    const fs::path dir = SizedWorkspace(65535, kClosedLines);
    const double dLimit = 1.2 * Mib(InputBytes(dir)) + 30.0;
    for (const bool bJson : {false, true}) {
        std::vector<std::string> command = {strCheck, "0412.out"};
        if (bJson) {
            command.insert(command.begin() + 1, "--json");
        }
        long nPeakKb = 0;
        for (int i = 0; i < 3; ++i) {
            nPeakKb = std::max(nPeakKb, Run(dir, command).m_nPeakKb);
        }
        std::printf("peak memory, %s mode: %.1f MiB (payment file and directories %.1f MiB, limit %.1f MiB)\n",
                    bJson ? "JSON" : "text", static_cast<double>(nPeakKb) / 1024.0, Mib(InputBytes(dir)), dLimit);
    }
}

// A file of nCount copies of strPiece, written once, a piece at a time.
fs::path RepeatedFile(const fs::path& path, const std::string& strPiece, std::size_t nCount) {
    if (fs::exists(path) && fs::file_size(path) == strPiece.size() * nCount) {
        return path;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < nCount; ++i) {
        file.write(strPiece.data(), static_cast<std::streamsize>(strPiece.size()));
    }
    return path;
}

// The text mode's peak memory on the inputs that once made it grow with the file: one line of
// 256 MiB without a line end, and a million records that all fail a check.
void PeakMemoryOnHostileFiles(const std::string& strCheck) {
    const fs::path dir = SizedWorkspace(1000, 1000);
    const std::string strLong = RepeatedFile(dir / "no-line-end.out", std::string(4096, 'x'), 65536).filename();
    const std::string strFailing = RepeatedFile(dir / "all-failing.out", "short\r\n", 1000000).filename();
    for (const std::string& strFile : {strLong, strFailing}) {
        long nPeakKb = 0;
        for (int i = 0; i < 3; ++i) {
            nPeakKb = std::max(nPeakKb, Run(dir, {strCheck, strFile}).m_nPeakKb);
        }
        std::printf("peak memory, text mode, %s (%.1f MiB): %.1f MiB\n", strFile.c_str(), Mib(fs::file_size(dir / strFile)),
                    static_cast<double>(nPeakKb) / 1024.0);
    }
}

}  // namespace

// An arrange-check program given as the argument is measured instead of the one built here: an
// earlier build, for a figure before and after a change.
int main(int argc, char** argv) {
    const std::string strCheck = argc > 1 ? argv[1] : ARRANGE_CHECK_PATH;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    WholeProcess(strCheck);
    WholeProcessRealDay(strCheck);
    RuntimeLinking(strCheck, ARRANGE_CHECK_STATIC_PATH);
    Growth(strCheck, "records", {{1000, kClosedLines}, {65535, kClosedLines}, {262144, kClosedLines}, {1048576, kClosedLines}}, true);
    Growth(strCheck, "closed-account lines", {{1000, 1000}, {1000, 100000}, {1000, 1000000}}, false);
    PeakMemory(strCheck);
    PeakMemoryOnHostileFiles(strCheck);
    return 0;
}
