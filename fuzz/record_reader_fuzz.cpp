// The plain line reader that the tests compare the loads with, on any bytes, both from memory and
// from a file, and the record checks on every line it gives, against directories cut from the
// sample workspace's, with every lookup held to the scan of its list.
#include "CSampleDirectories.h"
#include "FuzzCheck.h"

#include "reference/CDirectories.h"
#include "records/CRecordChecks.h"
#include "records/CRecordLayout.h"
#include "support/CCheckMessages.h"
#include "support/CDirectoryScan.h"
#include "support/CRecordReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The directories that every record is checked against, cut from the sample workspace's.
CDirectories& SampleDirectories() {
    static CDirectories directories;
    return directories;
}

std::vector<std::string> ReadAll(CRecordReader& reader) {
    std::vector<std::string> lines;
    std::string strLine;
    CRecordReader::EStatus status;
    while ((status = reader.ReadRecord(strLine)) == CRecordReader::EStatus::Record) {
        lines.push_back(strLine);
    }
    FUZZ_CHECK(status == CRecordReader::EStatus::End);
    return lines;
}

// Each line runs to its first CR and on to the next LF; the lines joined are the input up to the
// end of the last complete line, and what is left holds no complete line.
void CheckLines(std::string_view bytes, const std::vector<std::string>& lines) {
    std::string strJoined;
    for (const std::string& strLine : lines) {
        const std::size_t nCr = strLine.find('\r');
        FUZZ_CHECK(nCr != std::string::npos && strLine.back() == '\n');
        FUZZ_CHECK(strLine.find('\n', nCr) == strLine.size() - 1);
        strJoined += strLine;
    }
    FUZZ_CHECK(bytes.substr(0, strJoined.size()) == strJoined);
    const std::string_view rest = bytes.substr(strJoined.size());
    const std::size_t nCr = rest.find('\r');
    FUZZ_CHECK(nCr == std::string_view::npos || rest.find('\n', nCr) == std::string_view::npos);
}

struct CFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

// A file of filler lines up to m_nStart and the input after them, made while it is read, so that
// the input can stand far into a file without the filler copied for every run. The filler is
// m_nFull lines of kFillerLine bytes and one last line that ends at m_nStart, each ending in CR LF.
struct CFillerFile {
    static constexpr std::size_t kFillerLine = 4096;

    CFillerFile(std::string_view input, std::size_t nStart)
        : m_input(input), m_nStart(nStart), m_nFull((nStart - 2) / kFillerLine) {}

    // Where the filler line that holds nPos ends.
    std::size_t LineEnd(std::size_t nPos) const {
        return nPos / kFillerLine < m_nFull ? (nPos / kFillerLine + 1) * kFillerLine : m_nStart;
    }

    std::size_t Read(char* pBuffer, std::size_t nSize) {
        std::size_t n = 0;
        while (n < nSize && m_nPos < m_nStart) {
            const std::size_t nEnd = LineEnd(m_nPos);
            const std::size_t nTake = std::min(nSize - n, nEnd - m_nPos);
            std::memset(pBuffer + n, 'F', nTake);
            for (const auto& [nAt, c] : {std::pair{nEnd - 2, '\r'}, std::pair{nEnd - 1, '\n'}}) {
                if (nAt >= m_nPos && nAt < m_nPos + nTake) {
                    pBuffer[n + nAt - m_nPos] = c;
                }
            }
            n += nTake;
            m_nPos += nTake;
        }
        const std::string_view rest = m_input.substr(std::min(m_nPos - m_nStart, m_input.size()));
        const std::size_t nCopy = std::min(nSize - n, rest.size());
        std::memcpy(pBuffer + n, rest.data(), nCopy);
        m_nPos += nCopy;
        return n + nCopy;
    }

    std::FILE* Open() {
        const cookie_io_functions_t functions{
            [](void* pCookie, char* pBuffer, std::size_t nSize) -> ssize_t {
                return static_cast<ssize_t>(static_cast<CFillerFile*>(pCookie)->Read(pBuffer, nSize));
            },
            nullptr, nullptr, nullptr};
        return fopencookie(this, "rb", functions);
    }

    std::string_view m_input;
    std::size_t m_nStart;
    std::size_t m_nFull;
    std::size_t m_nPos = 0;
};

// The same bytes read through a file give the same lines, also where a read of the file ends
// inside them: the filler puts a point of the input that the input chooses at 256 KiB, where a
// read ends for any power-of-two read size up to that (the reader's own is 256 KiB).
void CheckFileReader(std::string_view bytes, const std::vector<std::string>& lines) {
    constexpr std::size_t kBoundary = std::size_t{1} << 18;
    const std::size_t nSplit = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) * 131 % (bytes.size() + 1);
    CFillerFile filler(bytes, kBoundary - nSplit);
    const std::unique_ptr<std::FILE, CFileCloser> file(filler.Open());
    FUZZ_CHECK(file != nullptr);
    CRecordReader reader(file.get());
    static const std::string strFillerText(CFillerFile::kFillerLine, 'F');
    std::string strLine;
    for (std::size_t nLine = 0; nLine <= filler.m_nFull; ++nLine) {
        const std::size_t nLength =
            nLine < filler.m_nFull ? CFillerFile::kFillerLine : filler.m_nStart - nLine * CFillerFile::kFillerLine;
        FUZZ_CHECK(reader.ReadRecord(strLine) == CRecordReader::EStatus::Record);
        FUZZ_CHECK(strLine.size() == nLength && strLine.ends_with("\r\n"));
        FUZZ_CHECK(strLine.compare(0, nLength - 2, strFillerText, 0, nLength - 2) == 0);
    }
    FUZZ_CHECK(ReadAll(reader) == lines);
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t nLength = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (nLength == 0 || i + nLength > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < nLength; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += nLength;
    }
    return true;
}

// Every lookup the checks make answers through the index as the scan of its list does; each
// message names its line, in UTF-8.
void CheckRecord(std::string_view record, int nLine) {
    FUZZ_CHECK(LookupDisagreement(SampleDirectories(), record).empty());
    const std::vector<CMessage> messages = CheckMessages(CRecordChecks(SampleDirectories(), false, false), record, nLine);
    const std::string strLineTail = "№ " + std::to_string(nLine);
    for (const CMessage& message : messages) {
        FUZZ_CHECK(IsValidUtf8(message.m_strText));
        FUZZ_CHECK(message.m_strText.ends_with(strLineTail));
    }
    // Without directories only the length, key and required-field checks run: their messages are
    // those of the full run, in the same order.
    const CDirectories none;
    auto itFull = messages.begin();
    for (const CMessage& message : CheckMessages(CRecordChecks(none, true, true), record, nLine)) {
        itFull = std::find(itFull, messages.end(), message);
        FUZZ_CHECK(itFull != messages.end());
        ++itFull;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/) {
    CSampleDirectories::Load(SampleDirectories(), ARRANGE_FUZZ_WORKSPACE);
    FUZZ_CHECK(SampleDirectories().EntryCount(EDirectory::BicDirectory) > 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CRecordReader reader(bytes);
    const std::vector<std::string> lines = ReadAll(reader);
    CheckLines(bytes, lines);
    CheckFileReader(bytes, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CheckRecord(lines[i], static_cast<int>(i + 1));
    }
    return 0;
}
