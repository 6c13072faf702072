// Reading and checking the payment file, against plain reading of the same bytes, and writing it.
#include "CBenchWorkspace.h"

#include "session/CCheckContext.h"
#include "records/CArrangedFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// A check context with its settings and directories loaded from the bench workspace.
const CCheckContext& StartedContext() {
    static const CCheckContext* pContext = [] {
        auto* p = new CCheckContext;
        // A day before any file's: a workspace kept from an earlier run is not warned of as old.
        p->Start(EnterStartDir(BenchWorkspace()), std::chrono::year(1970) / 1 / 1);
        for (const CMessage& msg : p->StartupWarnings()) {
            std::fprintf(stderr, "start-up: %s\n", msg.m_strText.c_str());
            std::exit(1);
        }
        return p;
    }();
    return *pContext;
}

// The load of the window: kept, and the set replaced by its records.
void ReadAndCheck(benchmark::State& state) {
    const CCheckContext& context = StartedContext();
    const std::string strFile = (BenchWorkspace() / "0412.out").string();
    CDocumentSet documents;
    for (auto _ : state) {
        CLoadResult loaded = context.Load(strFile, ERecordKeeping::Keep);
        documents.Load(std::move(loaded.m_records));
        if (loaded.m_failure || documents.RowCount() != 65535) {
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
    const CCheckContext& context = StartedContext();
    const std::string strFile = SmallPaymentFile().string();
    for (auto _ : state) {
        std::size_t nMessages = 0;
        const CFileCheck check =
            context.Load(strFile, ERecordKeeping::Stream, [&nMessages](const CLineFinding&) { ++nMessages; }).m_file.m_check;
        if (nMessages != 0 || check.m_nRecords != 2000) {
            state.SkipWithError(("the small file did not check clean: " + std::to_string(nMessages) + " messages, " + std::to_string(check.m_nRecords) + " lines").c_str());
        }
    }
}
BENCHMARK(ReadAndCheckSmall)->Unit(benchmark::kMillisecond);

void WriteArrangedFile(benchmark::State& state) {
    CDocumentSet documents;
    documents.Load(StartedContext().Load((BenchWorkspace() / "0412.out").string(), ERecordKeeping::Keep).m_records);
    const std::filesystem::path target = BenchWorkspace() / "0412.ban";
    for (auto _ : state) {
        CArrangedFile file(target);
        if (file.Open() || file.Write(RecordsInOrder(documents), 1) || file.Commit()) {
            state.SkipWithError("the arranged file could not be written");
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(target)));
}
BENCHMARK(WriteArrangedFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
