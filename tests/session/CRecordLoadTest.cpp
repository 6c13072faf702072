#include "session/CRecordLoad.h"
#include "support/CCheckMessages.h"
#include "support/CRecordReader.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A record of the full length with an amount; it passes every check that runs with no directory.
std::string Record(char cMark, const std::string& strAmount) {
    std::string record(212, ' ');
    record[0] = cMark;
    record.replace(136, strAmount.size(), strAmount);
    return record + "\r\n";
}

struct CScanned {
    std::vector<std::size_t> m_vStarts;
    std::vector<std::uint8_t> m_vFailed;
    std::vector<std::pair<int, CMessage>> m_vMessages;
    std::string m_strTotal;
    std::size_t m_nSkipped;
    std::size_t m_nEnd;
    bool operator==(const CScanned&) const = default;
};

void PrintTo(const CScanned& scanned, std::ostream* os) {
    *os << scanned.m_vStarts.size() << " starts, " << scanned.m_vMessages.size() << " messages, total "
        << scanned.m_strTotal << ", end " << scanned.m_nEnd;
}

class RecordLoadTest : public testing::Test {
protected:
    // What one check of the lines in order, one after another, gives.
    CScanned ScanInOrder(const std::string& strBytes) const {
        CScanned scanned{{0}, {}, {}, {}, 0, 0};
        CAmountTotal total;
        CRecordReader reader(strBytes);
        std::string strLine;
        for (int nLine = 1; reader.ReadRecord(strLine) == CRecordReader::EStatus::Record; ++nLine) {
            const std::vector<CMessage> messages = CheckMessages(m_checks, strLine, nLine);
            for (const CMessage& msg : messages) {
                scanned.m_vMessages.emplace_back(nLine, msg);
            }
            total.Add(FieldText(strLine, EField::Amount));
            scanned.m_vStarts.push_back(scanned.m_vStarts.back() + strLine.size());
            scanned.m_vFailed.push_back(messages.empty() ? 0 : 1);
        }
        scanned.m_strTotal = total.Text();
        scanned.m_nSkipped = total.SkippedCount();
        scanned.m_nEnd = scanned.m_vStarts.back();
        return scanned;
    }

    // What a load of the bytes in runs of nRunBytes gives; a streamed load keeps no record.
    CScanned Load(const std::string& strBytes, ERecordKeeping keeping, std::size_t nRunBytes) {
        CTempFolder::Write(m_strPath, strBytes);
        CRecordLoad load(m_strPath, keeping, nRunBytes);
        CScanned scanned{{}, {}, {}, {}, 0, 0};
        CFileCheck check;
        const auto collect = [&scanned](const CLineFinding& found) {
            scanned.m_vMessages.emplace_back(found.m_nLine, FindingMessage(found.m_finding, found.m_nLine));
        };
        EXPECT_EQ(load.Check(m_checks, collect, check), EReadResult::Read);
        const CLoadedRecords records = load.TakeRecords();
        scanned.m_vStarts.assign(records.m_vStarts.begin(), records.m_vStarts.end());
        scanned.m_vFailed.assign(records.m_vFailed.begin(), records.m_vFailed.end());
        scanned.m_strTotal = check.m_total.Text();
        scanned.m_nSkipped = check.m_total.SkippedCount();
        scanned.m_nEnd = keeping == ERecordKeeping::Keep ? scanned.m_vStarts.back() : 0;
        m_check = check;
        if (keeping == ERecordKeeping::Keep) {
            EXPECT_EQ(records.m_bytes.View(), strBytes);
            EXPECT_EQ(check.m_nRecords, scanned.m_vFailed.size());
            EXPECT_EQ(check.m_bUnterminated, scanned.m_nEnd < strBytes.size());
        }
        return scanned;
    }

    // The counts of a load against those of the scan in order.
    void ExpectCounts(const CScanned& whole, const std::string& strBytes, const std::string& strWhere) const {
        EXPECT_EQ(m_check.m_nRecords, whole.m_vFailed.size()) << strWhere;
        EXPECT_EQ(m_check.m_nFailed, static_cast<std::size_t>(std::count(whole.m_vFailed.begin(), whole.m_vFailed.end(), 1)))
            << strWhere;
        EXPECT_EQ(m_check.m_bUnterminated, whole.m_nEnd < strBytes.size()) << strWhere;
    }

    CTempFolder m_folder;
    std::string m_strPath = m_folder.File("0412.out");
    CDirectories m_directories;
    CRecordChecks m_checks{m_directories, true, true};
    CFileCheck m_check;
};

// Files where a line end found from a cut is no record's end, records cross any cut, and lines
// run longer than a buffer, with their CR in the part the checks read, at its end or after it.
std::vector<std::string> OddFiles() {
    const std::string strLong = std::string(3000, 'z') + "\r\n";
    std::string strMany;
    for (int i = 0; i < 12; ++i) {
        strMany += i % 5 == 3 ? std::string("short\r\n") : Record(static_cast<char>('a' + i), std::to_string(i * 7 + 1));
    }
    return {
        "",
        Record('a', "5"),
        Record('a', "5") + "short\r\n",
        strMany,
        strMany + "tail without its line end",
        Record('a', "1") + "stray\rCR\rlines\r\n" + Record('b', "2") + "x\ry\r\n" + Record('c', "3"),
        Record('a', "1") + "lf\nonly\nlines\n" + Record('b', "2") + "\n\n" + Record('c', "3"),
        Record('a', "1") + "cr\r\r\n" + Record('b', "2") + "\r\r\r\n" + Record('c', "A3"),
        Record('a', "1") + "lf before\n\r\n" + Record('b', "2") + "\n\r" + Record('c', "3") + "\r",
        Record('a', "1") + strLong + Record('b', "999999999999999999") + strLong + Record('c', "999999999999999999"),
        "no line end at all",
        "\r\n\r\n\r\n",
        Record('a', "1") + std::string(500, 'h') + "\r" + std::string(2500, 'i') + "\n" + Record('b', "2"),
        std::string(905, 'j') + "\r" + std::string(2000, '\n') + Record('c', "3"),
        std::string(906, 'k') + "\r" + std::string(1500, 'l') + "\n" + std::string(907, 'm') + "\r\r" +
            std::string(1500, 'n') + "\n",
        Record('a', "1") + std::string(2500, 'o') + "\r" + std::string(1500, 'p'),
    };
}

// Run sizes around the records' lengths and the lines of the files above.
std::vector<std::size_t> RunSizes(std::size_t nFileSize) {
    std::vector<std::size_t> sizes = {1, 2, 3, 5, 7, 13, 100, 213, 214, 215, 250, 905, 906, 907, 908, 1000, 4000};
    for (const std::size_t nSize : {nFileSize / 3, nFileSize / 2, nFileSize, nFileSize + 1}) {
        sizes.push_back(std::max<std::size_t>(nSize, 1));
    }
    return sizes;
}

// Kept in runs of any size, a file gives what one check in order gives: the records, their flags,
// the messages with their line numbers, the total and the end of the last whole record.
TEST_F(RecordLoadTest, KeptInRunsOfAnySizeGivesWhatOneScanInOrderGives) {
    for (const std::string& strFile : OddFiles()) {
        const CScanned whole = ScanInOrder(strFile);
        for (const std::size_t nRun : RunSizes(strFile.size())) {
            const std::string strWhere = "runs of " + std::to_string(nRun) + " in: " + strFile.substr(0, 300);
            ASSERT_EQ(Load(strFile, ERecordKeeping::Keep, nRun), whole) << strWhere;
            ExpectCounts(whole, strFile, strWhere);
        }
    }
}

// What the equal results above stand on: the records are found and checked.
TEST_F(RecordLoadTest, RecordsFlagsMessagesAndTotalOfAFile) {
    const std::string strFile = Record('a', "150") + "short\r\n" + Record('b', "X") + Record('c', "50") + "tail";
    for (const std::size_t nRun : {std::size_t{300}, kRunBytes}) {
        const CScanned scanned = Load(strFile, ERecordKeeping::Keep, nRun);
        EXPECT_EQ(scanned.m_vStarts, (std::vector<std::size_t>{0, 214, 221, 435, 649}));
        EXPECT_EQ(scanned.m_vFailed, (std::vector<std::uint8_t>{0, 1, 0, 0}));
        ASSERT_EQ(scanned.m_vMessages.size(), 1u);
        EXPECT_EQ(scanned.m_vMessages[0].first, 2);
        EXPECT_NE(scanned.m_vMessages[0].second.m_strText.find("Строка № 2"), std::string::npos);
        EXPECT_EQ(scanned.m_strTotal, "2.00");
        EXPECT_EQ(scanned.m_nSkipped, 2u);  // "X", and the short line without an amount
        EXPECT_EQ(scanned.m_nEnd, 649u);
        EXPECT_TRUE(m_check.m_bUnterminated);
    }
}

// Streamed in runs of any size, two threads taking turns to read and check them, a file gives
// what one check of it held whole gives: the messages with their line numbers, the total, the
// counts, and whether bytes after the last whole record form no record. A line longer than a
// run is checked from its head and its length.
TEST_F(RecordLoadTest, FileStreamedInRunsGivesWhatOneScanGives) {
    std::vector<std::string> files = OddFiles();
    std::string strMany;
    for (int i = 0; i < 400; ++i) {
        strMany += i % 37 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    files.push_back(strMany + "tail");
    for (const std::string& strFile : files) {
        const CScanned whole = ScanInOrder(strFile);
        for (const std::size_t nRun : RunSizes(strFile.size())) {
            const CScanned streamed = Load(strFile, ERecordKeeping::Stream, nRun);
            const std::string strWhere = "runs of " + std::to_string(nRun) + " in: " + strFile.substr(0, 300);
            EXPECT_EQ(streamed.m_vMessages, whole.m_vMessages) << strWhere;
            EXPECT_EQ(streamed.m_strTotal, whole.m_strTotal) << strWhere;
            EXPECT_EQ(streamed.m_nSkipped, whole.m_nSkipped) << strWhere;
            EXPECT_TRUE(streamed.m_vStarts == std::vector<std::size_t>{0} && streamed.m_vFailed.empty()) << strWhere;
            ExpectCounts(whole, strFile, strWhere);
        }
    }
}

// A streamed run's messages come as soon as the runs before it are done, not once the file is
// read: a record added to the file when the first message comes is read, checked and counted.
TEST_F(RecordLoadTest, StreamedMessagesComeBeforeTheFileIsRead) {
    std::string strFile = "short\r\n";
    for (int i = 0; i < 60; ++i) {
        strFile += Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    CTempFolder::Write(m_strPath, strFile);
    CRecordLoad load(m_strPath, ERecordKeeping::Stream, 300);
    std::vector<int> lines;
    const auto appendOnFirst = [&](const CLineFinding& found) {
        if (lines.empty()) {
            std::ofstream(m_strPath, std::ios::binary | std::ios::app) << "added\r\n";
        }
        lines.push_back(found.m_nLine);
    };
    CFileCheck check;
    ASSERT_EQ(load.Check(m_checks, appendOnFirst, check), EReadResult::Read);
    EXPECT_EQ(lines, (std::vector<int>{1, 62}));
    EXPECT_EQ(check.m_nRecords, 62u);
    EXPECT_EQ(check.m_nFailed, 2u);
}

// Only a regular file is loaded: anything else fails at once, without waiting for a writer.
TEST_F(RecordLoadTest, OnlyARegularFileIsLoaded) {
    const std::string strFifo = m_folder.File("fifo.out");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    for (const ERecordKeeping keeping : {ERecordKeeping::Keep, ERecordKeeping::Stream}) {
        for (const std::string& strPath : {m_folder.File("missing.out"), strFifo, std::string("/dev/zero"), m_folder.Path().string()}) {
            CFileCheck check;
            EXPECT_EQ(CRecordLoad(strPath, keeping).Check(m_checks, [](const CLineFinding&) {}, check), EReadResult::OpenFailed)
                << strPath;
        }
    }
}

// A file whose read fails is ReadFailed, not a file that ends there.
TEST_F(RecordLoadTest, ReadFailureIsReported) {
    for (const ERecordKeeping keeping : {ERecordKeeping::Keep, ERecordKeeping::Stream}) {
        CFileCheck check;
        EXPECT_EQ(CRecordLoad("/proc/self/mem", keeping).Check(m_checks, [](const CLineFinding&) {}, check),
                  EReadResult::ReadFailed);
    }
}

// A load let go without its checks lets its second thread go: the end of this test is reached.
TEST_F(RecordLoadTest, LoadDroppedUncheckedEnds) {
    CTempFolder::Write(m_strPath, Record('a', "1") + Record('b', "2") + Record('c', "3"));
    for (const ERecordKeeping keeping : {ERecordKeeping::Keep, ERecordKeeping::Stream}) {
        for (const std::size_t nRun : {std::size_t{1}, std::size_t{300}}) {
            CRecordLoad load(m_strPath, keeping, nRun);
            EXPECT_EQ(load.Path(), m_strPath);
        }
    }
}

}  // namespace
