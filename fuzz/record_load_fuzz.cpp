// The streamed check of a payment file against its load, which keeps the records, for any bytes
// and any run sizes: the same messages with their line numbers in the same order, the same counts,
// total and unterminated last line; the load keeps the bytes and finds the records where the line
// splitting finds them.
#include "CSampleDirectories.h"
#include "CScratchFolder.h"
#include "FuzzCheck.h"

#include "records/CRecordsAhead.h"
#include "session/CRecordLoad.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

CDirectories& SampleDirectories() {
    static CDirectories directories;
    return directories;
}

struct CLoaded {
    std::vector<std::pair<int, CMessage>> m_vMessages;
    CFileCheck m_check;
    CLoadedRecords m_records;
};

CLoaded Load(const std::string& strPath, ERecordKeeping keeping, std::size_t nRunBytes) {
    const CRecordChecks checks(SampleDirectories(), false, false);
    CLoaded loaded;
    CRecordLoad load(strPath, keeping, nRunBytes);
    const auto collect = [&loaded](const CLineFinding& found) {
        loaded.m_vMessages.emplace_back(found.m_nLine, FindingMessage(found.m_finding, found.m_nLine));
    };
    FUZZ_CHECK(load.Check(checks, collect, loaded.m_check) == EReadResult::Read);
    loaded.m_records = load.TakeRecords();
    return loaded;
}

// The kept records are the lines as RecordLength walks them, each flagged when it has a message.
void CheckKept(std::string_view bytes, const CLoaded& kept) {
    FUZZ_CHECK(kept.m_records.m_bytes.View() == bytes);
    const auto& starts = kept.m_records.m_vStarts;
    FUZZ_CHECK(starts.size() == kept.m_check.m_nRecords + 1 && starts.front() == 0);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        FUZZ_CHECK(RecordLength(bytes.substr(starts[i])) == starts[i + 1] - starts[i]);
        const int nLine = static_cast<int>(i + 1);
        bool bMessage = false;
        for (const auto& [nMessageLine, msg] : kept.m_vMessages) {
            bMessage = bMessage || nMessageLine == nLine;
        }
        FUZZ_CHECK((kept.m_records.m_vFailed[i] != 0) == bMessage);
    }
    FUZZ_CHECK(RecordLength(bytes.substr(starts.back())) == 0);
    FUZZ_CHECK(kept.m_check.m_bUnterminated == (starts.back() < bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/) {
    CSampleDirectories::Load(SampleDirectories(), ARRANGE_FUZZ_WORKSPACE);
    return 0;
}

// The first four bytes choose the two run sizes; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 4) {
        return 0;
    }
    const std::size_t nStreamRun = 1 + (pData[0] | pData[1] << 8) % 4096;
    const std::size_t nKeepRun = 1 + (pData[2] | pData[3] << 8) % 4096;
    const std::string_view bytes(reinterpret_cast<const char*>(pData) + 4, nSize - 4);
    const std::string strPath = CScratchFolder::WriteFile("0412.out", bytes);
    const CLoaded streamed = Load(strPath, ERecordKeeping::Stream, nStreamRun);
    const CLoaded kept = Load(strPath, ERecordKeeping::Keep, nKeepRun);
    FUZZ_CHECK(streamed.m_vMessages == kept.m_vMessages);
    FUZZ_CHECK(streamed.m_check.m_nRecords == kept.m_check.m_nRecords);
    FUZZ_CHECK(streamed.m_check.m_nFailed == kept.m_check.m_nFailed);
    FUZZ_CHECK(streamed.m_check.m_total.Text() == kept.m_check.m_total.Text());
    FUZZ_CHECK(streamed.m_check.m_total.SkippedCount() == kept.m_check.m_total.SkippedCount());
    FUZZ_CHECK(streamed.m_check.m_bUnterminated == kept.m_check.m_bUnterminated);
    FUZZ_CHECK(streamed.m_records.m_vFailed.empty());
    CheckKept(bytes, kept);
    return 0;
}
