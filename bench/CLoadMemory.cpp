// Peak memory of one load: the resident high-water mark grown while the payment file is read
// and checked, beside the size of the file and of the directories loaded before it.
#include "CBenchWorkspace.h"

#include "session/CArrangement.h"
#include "session/CCheckContext.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// A field of /proc/self/status in kB.
long StatusKb(const std::string& strField) {
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind(strField + ":", 0) == 0) {
            return std::stol(strLine.substr(strField.size() + 1));
        }
    }
    return -1;
}

std::uintmax_t FolderBytes(const std::filesystem::path& dir) {
    std::uintmax_t nBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        nBytes += entry.file_size();
    }
    return nBytes;
}

}  // namespace

int main() {
    const std::filesystem::path dir = BenchWorkspace();
    CCheckContext context;
    context.Start(EnterStartDir(dir), std::chrono::year(1970) / 1 / 1);  // no age to warn of
    CArrangement arrangement;
    const long nBeforeKb = StatusKb("VmRSS");
    const std::string strFile = (dir / "0412.out").string();
    CLoadResult loaded = context.Load(strFile, ERecordKeeping::Keep);
    if (loaded.m_failure) {
        return 1;
    }
    arrangement.Load(std::move(loaded));
    const long nPeakKb = StatusKb("VmHWM");
    const double dFileMb = static_cast<double>(std::filesystem::file_size(strFile)) / 1048576.0;
    const double dLoadMb = static_cast<double>(nPeakKb - nBeforeKb) / 1024.0;
    std::printf("load memory: file %.1f MiB, directories %.1f MiB on disk, %.1f MiB before the load, "
                "peak growth during the load %.1f MiB = %.2f x the file (load phase only; the whole process: process_bench)\n",
                dFileMb, static_cast<double>(FolderBytes(dir / "nsi")) / 1048576.0, static_cast<double>(nBeforeKb) / 1024.0,
                dLoadMb, dLoadMb / dFileMb);
    return 0;
}
