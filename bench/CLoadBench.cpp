// Reading and checking the payment file, against plain reading of the same bytes, and writing it.
#include "CBenchWorkspace.h"

#include "session/CArrangeSession.h"
#include "session/CRecordLoad.h"
#include "support/CMemoryProfileStore.h"
#include "records/CRecordChecks.h"
#include "records/CArrangedFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

void NoMessage(const CMessage&, int) {}

void StartupMessage(const CMessage& msg, int) {
    std::fprintf(stderr, "start-up: %s\n", msg.m_strText.c_str());
    std::exit(1);
}

// A session with its settings and directories loaded from the bench workspace.
CArrangeSession& LoadedSession() {
    static CMemoryProfileStore profile;
    static CArrangeSession* pSession = [] {
        auto* p = new CArrangeSession(profile);
        p->ReadSettings(EnterStartDir(BenchWorkspace()));
        p->WarnEmptyPaths(StartupMessage);
        p->LoadDirectories(StartupMessage);
        return p;
    }();
    return *pSession;
}

void ReadAndCheck(benchmark::State& state) {
    CArrangeSession& session = LoadedSession();
    const std::string strFile = (BenchWorkspace() / "0412.out").string();
    for (auto _ : state) {
        if (!session.Load(strFile, NoMessage) || session.Documents().RowCount() != 65535) {
            state.SkipWithError("the file did not load whole");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(strFile)));
}
BENCHMARK(ReadAndCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same bytes read from the page cache into one buffer.
void ReadBytesOnly(benchmark::State& state) {
    const std::string strFile = (BenchWorkspace() / "0412.out").string();
    std::vector<char> buffer(std::filesystem::file_size(strFile));
    for (auto _ : state) {
        std::FILE* pFile = std::fopen(strFile.c_str(), "rb");
        const std::size_t nRead = std::fread(buffer.data(), 1, buffer.size(), pFile);
        std::fclose(pFile);
        benchmark::DoNotOptimize(nRead);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(ReadBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading and checking the small file against the loaded directories.
void ReadAndCheckSmall(benchmark::State& state) {
    const CArrangeSession& session = LoadedSession();
    const CRecordChecks checks(session.Directories(), false, false);
    const std::string strFile = SmallPaymentFile().string();
    for (auto _ : state) {
        std::size_t nMessages = 0;
        CFileCheck check;
        CRecordLoad(strFile, ERecordKeeping::Stream).Check(checks, [&nMessages](const CMessage&, int) { ++nMessages; }, check);
        if (nMessages != 0 || check.m_nRecords != 2000) {
            state.SkipWithError(("the small file did not check clean: " + std::to_string(nMessages) + " messages, " + std::to_string(check.m_nRecords) + " lines").c_str());
        }
    }
}
BENCHMARK(ReadAndCheckSmall)->Unit(benchmark::kMillisecond);

void WriteArrangedFile(benchmark::State& state) {
    CArrangeSession& session = LoadedSession();
    session.Load((BenchWorkspace() / "0412.out").string(), NoMessage);
    const std::filesystem::path target = BenchWorkspace() / "0412.ban";
    for (auto _ : state) {
        CArrangedFile file(target);
        if (file.Open() || file.Write(RecordsInOrder(session.Documents()), 1) || file.Commit()) {
            state.SkipWithError("the arranged file could not be written");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(target)));
}
BENCHMARK(WriteArrangedFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
