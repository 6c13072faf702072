#include "session/CRecordScan.h"
#include "session/CRecordStream.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <string>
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

class RecordScanTest : public testing::Test {
protected:
    CScanned Scan(const std::string& strBytes, std::size_t nSplitFrom) const {
        CLoadedRecords records;
        records.m_bytes.Append(strBytes);
        return Scanned(records, ScanRecords(m_checks, records, nSplitFrom));
    }

    static CScanned Scanned(const CLoadedRecords& records, const CRecordScan& scan) {
        CScanned scanned{{records.m_vStarts.begin(), records.m_vStarts.end()},
                         {records.m_vFailed.begin(), records.m_vFailed.end()},
                         {},
                         scan.m_total.Text(),
                         scan.m_total.SkippedCount(),
                         scan.m_nEnd};
        for (const CLineMessage& message : scan.m_vMessages) {
            scanned.m_vMessages.emplace_back(message.m_nLine, message.m_msg);
        }
        return scanned;
    }

    CDirectories m_directories;
    CRecordChecks m_checks{m_directories, true, true};
};

// Files where a line end found from a split point is no record's end, and records cross any cut.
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
    };
}

// Split anywhere, the records, their flags, the messages with their line numbers, the total and
// the end of the last whole record are those of one check in order.
TEST_F(RecordScanTest, SplitAnywhereGivesWhatOneScanInOrderGives) {
    for (const std::string& strFile : OddFiles()) {
        const CScanned whole = Scan(strFile, kScanWhole);
        for (std::size_t nSplit = 0; nSplit <= strFile.size() + 1; ++nSplit) {
            ASSERT_EQ(Scan(strFile, nSplit), whole) << "split from " << nSplit << " in: " << strFile;
        }
    }
}

// Takes up what has arrived a piece at a time, as a reader does, until the scanner says it is all
// taken up; gives the number of calls that took.
std::size_t TakeUp(CRecordScanner& scanner, std::string_view arrived, std::size_t nPiece) {
    std::size_t nCalls = 0;
    for (std::size_t nSeen = 0; nSeen < arrived.size() && nCalls <= arrived.size(); ++nCalls) {
        const std::size_t nNext = scanner.CheckArrived(arrived, nPiece);
        EXPECT_LE(nNext, arrived.size());
        EXPECT_TRUE(nNext > nSeen || nNext == arrived.size()) << "no progress past " << nSeen;
        nSeen = nNext;
    }
    return nCalls;
}

// Taken up as it arrives, cut anywhere twice and checked a piece at a time or all at once, a file
// gives what one check in order gives: a record cut off at the end of what has come is checked
// once it is whole, and the rest of a piece left when the read ends is checked by Finish.
TEST_F(RecordScanTest, FileTakenUpAsItArrivesGivesWhatOneScanGives) {
    for (const std::string& strFile : OddFiles()) {
        const CScanned whole = Scan(strFile, kScanWhole);
        for (const std::size_t nPiece : {kScanWhole, std::size_t{1}, std::size_t{250}}) {
            for (std::size_t nCut = 0; nCut <= strFile.size(); ++nCut) {
                CRecordScanner scanner(m_checks);
                scanner.CheckArrived(std::string_view(strFile).substr(0, nCut), nPiece);
                const std::size_t nCalls = TakeUp(scanner, std::string_view(strFile).substr(0, (nCut + strFile.size()) / 2), nPiece);
                ASSERT_LE(nCalls, strFile.size()) << "never all taken up";
                CLoadedRecords records;
                records.m_bytes.Append(strFile);
                ASSERT_EQ(Scanned(records, scanner.Finish(records)), whole)
                    << "cut at " << nCut << ", pieces of " << nPiece << " in: " << strFile;
            }
        }
    }
}

// A piece ends at the first record that reaches its size; no whole record is left behind.
TEST_F(RecordScanTest, ArrivedIsCheckedAPieceAtATime) {
    const std::string strFile = Record('a', "1") + Record('b', "2") + Record('c', "3") + "cut";
    CRecordScanner scanner(m_checks);
    EXPECT_EQ(scanner.CheckArrived(strFile, 1), 214u);
    EXPECT_EQ(scanner.CheckArrived(strFile, 215), 642u);
    EXPECT_EQ(scanner.CheckArrived(strFile, 215), strFile.size());
    EXPECT_EQ(scanner.CheckArrived(strFile, 215), strFile.size());
}

// What the equal results above stand on: the records are found and checked.
TEST_F(RecordScanTest, RecordsFlagsMessagesAndTotalOfAFile) {
    const std::string strFile = Record('a', "150") + "short\r\n" + Record('b', "X") + Record('c', "50") + "tail";
    const CScanned scanned = Scan(strFile, strFile.size() / 2);
    EXPECT_EQ(scanned.m_vStarts, (std::vector<std::size_t>{0, 214, 221, 435, 649}));
    EXPECT_EQ(scanned.m_vFailed, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    ASSERT_EQ(scanned.m_vMessages.size(), 1u);
    EXPECT_EQ(scanned.m_vMessages[0].first, 2);
    EXPECT_NE(scanned.m_vMessages[0].second.m_strText.find("Строка № 2"), std::string::npos);
    EXPECT_EQ(scanned.m_strTotal, "2.00");
    EXPECT_EQ(scanned.m_nSkipped, 2u);  // "X", and the short line without an amount
    EXPECT_EQ(scanned.m_nEnd, 649u);
}

// Streamed in pieces of any size, two threads taking turns to read and check them, a file gives
// what one check of it held whole gives: the messages with their line numbers, the total, the
// counts, and whether bytes after the last whole record form no record. A piece smaller than a
// record makes the buffer grow until the record fits.
TEST_F(RecordScanTest, FileStreamedInPiecesGivesWhatOneScanGives) {
    CTempFolder folder;
    const std::string strPath = folder.File("0412.out");
    std::vector<std::string> files = OddFiles();
    std::string strMany;
    for (int i = 0; i < 400; ++i) {
        strMany += i % 37 == 5 ? std::string("short\r\n") : Record(static_cast<char>('a' + i % 26), std::to_string(i));
    }
    files.push_back(strMany + "tail");
    for (const std::string& strFile : files) {
        CTempFolder::Write(strPath, strFile);
        const CScanned whole = Scan(strFile, kScanWhole);
        for (const std::size_t nPiece : {std::size_t{1}, std::size_t{7}, std::size_t{250}, std::size_t{4000}, kStreamPiece}) {
            CStreamCheck check;
            ASSERT_EQ(CRecordStream(strPath, nPiece).Check(m_checks, check), EReadResult::Read);
            std::vector<std::pair<int, CMessage>> messages;
            for (const CLineMessage& message : check.m_run.m_vMessages) {
                messages.emplace_back(message.m_nLine, message.m_msg);
            }
            const std::string strWhere = "pieces of " + std::to_string(nPiece) + " in: " + strFile.substr(0, 300);
            EXPECT_EQ(messages, whole.m_vMessages) << strWhere;
            EXPECT_EQ(check.m_run.m_total.Text(), whole.m_strTotal) << strWhere;
            EXPECT_EQ(check.m_run.m_total.SkippedCount(), whole.m_nSkipped) << strWhere;
            EXPECT_EQ(check.m_run.m_nRecords, whole.m_vFailed.size()) << strWhere;
            EXPECT_EQ(check.m_run.m_nFailed, static_cast<std::size_t>(std::count(whole.m_vFailed.begin(), whole.m_vFailed.end(), 1)))
                << strWhere;
            EXPECT_EQ(check.m_bUnterminated, whole.m_nEnd < strFile.size()) << strWhere;
        }
    }
}

// Only a regular file is streamed: anything else fails at once, without waiting for a writer.
TEST_F(RecordScanTest, OnlyARegularFileIsStreamed) {
    CTempFolder folder;
    const std::string strFifo = folder.File("fifo.out");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    for (const std::string& strPath : {folder.File("missing.out"), strFifo, std::string("/dev/zero"), folder.Path().string()}) {
        CStreamCheck check;
        EXPECT_EQ(CRecordStream(strPath).Check(m_checks, check), EReadResult::OpenFailed) << strPath;
    }
}

// A stream dropped without its checks lets its second thread go: the end of this test is reached.
TEST_F(RecordScanTest, StreamDroppedUncheckedEnds) {
    CTempFolder folder;
    const std::string strPath = folder.File("0412.out");
    CTempFolder::Write(strPath, Record('a', "1") + Record('b', "2") + Record('c', "3"));
    for (const std::size_t nPiece : {std::size_t{1}, std::size_t{300}}) {
        CRecordStream stream(strPath, nPiece);
        EXPECT_EQ(stream.Path(), strPath);
    }
}

TEST(RecordScanSplitPoint, OnlyABigFileIsSplitAndThenInTheMiddle) {
    EXPECT_EQ(SplitPoint(0, 0), kScanWhole);
    EXPECT_EQ(SplitPoint(0, 1000), kScanWhole);
    EXPECT_EQ(SplitPoint(0, std::size_t{64} << 20), std::size_t{32} << 20);
    EXPECT_EQ(SplitPoint(std::size_t{16} << 20, std::size_t{64} << 20), std::size_t{40} << 20);
    EXPECT_EQ(SplitPoint(std::size_t{62} << 20, std::size_t{64} << 20), kScanWhole);
}

}  // namespace
