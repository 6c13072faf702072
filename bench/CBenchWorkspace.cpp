#include "CBenchWorkspace.h"

#include "CWorkspaceGenerator.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kRecords = 65535;
constexpr std::size_t kSmallRecords = 2000;

std::filesystem::path Make(const std::string& strName, std::size_t nRecords, const std::string& strFile,
                           std::size_t nClosedLines = CWorkspaceOptions().m_nClosedLines) {
    const std::filesystem::path dir = std::filesystem::path(ARRANGE_BENCH_DIR) / strName;
    if (std::filesystem::exists(dir / strFile)) {
        return dir;
    }
    CWorkspaceOptions options;
    options.m_nRecords = nRecords;
    options.m_nClosedLines = nClosedLines;
    options.m_bFullFormatOnly = true;
    options.m_strPaymentFile = strFile;
    std::string strError;
    if (!WriteWorkspace(dir, options, strError)) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        std::exit(1);
    }
    return dir;
}

}  // namespace

std::filesystem::path BenchWorkspace() {
    return Make("bench-workspace", kRecords, "0412.out");
}

std::filesystem::path SmallPaymentFile() {
    return Make("bench-workspace-small", kSmallRecords, "small.out") / "small.out";
}

std::filesystem::path SizedWorkspace(std::size_t nRecords, std::size_t nClosedLines) {
    const std::string strName = "bench-workspace-" + std::to_string(nRecords) + "-" + std::to_string(nClosedLines);
    return Make(strName, nRecords, "0412.out", nClosedLines);
}

std::string EnterStartDir(const std::filesystem::path& dir) {
    std::filesystem::current_path(dir);
    return dir.string() + "/";
}
