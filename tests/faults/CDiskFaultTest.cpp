// The disk failing under the program: a full or read-only output folder, a read-only settings
// file, directory files that vanish after start-up, payment files that fail part way through; and
// the saves that must never stamp a number twice: two copies saving at once, a start-up folder
// without write access, a nearly full disk, a copy killed half way through its save.
// Small and read-only disks are made through the platform's file seam (CSmallDisk), so they need
// no privilege and run everywhere.

#include "support/CSessionDriver.h"
#include "support/CMemoryProfileStore.h"
#include "records/CRecordsAhead.h"
#include "support/CRecordReader.h"
#include "records/CRecordWriter.h"
#include "support/CDocumentSetRecords.h"
#include "support/CTempFolder.h"
#include "support/CSmallDisk.h"
#include "session/CStoreSettings.h"
#include "platform/CFileIo.h"
#include "CSaveChildren.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Messages in failure output as caption and text.
void PrintTo(const CMessage& msg, std::ostream* os) {
    *os << "[" << msg.m_strCaption << "] " << msg.m_strText;
}

namespace {


CMessage CannotOpen(const std::string& strName, const std::string& strSecondLine = "") {
    return {"Не могу открыть файл " + strName + (strSecondLine.empty() ? "" : "\n" + strSecondLine), "Ошибка",
            EMessageIcon::Error, EMessageButtons::Ok};
}

class DiskFaultTest : public testing::Test {
protected:
    std::string StartDir() const { return m_folder.Path().string() + "/"; }
    std::string Ini() const { return m_folder.File("Dolmant.ini"); }
    std::string Pay(const std::string& strName) const { return (m_folder.Path() / "pay" / strName).string(); }

    // Settings with the currency and balance directories set; the day is the 14th.
    void WriteSettings(const std::filesystem::path& folder) const {
        const std::string strCodVal = (folder / "CODVAL.NSI").string();
        const std::string strBS20 = (folder / "BS20.NSI").string();
        CTempFolder::Write(strCodVal, "810\r\n");
        CTempFolder::Write(strBS20, "40702\r\n");
        CTempFolder::Write((folder / "Dolmant.ini").string(),
                           "[Dolmant]\r\nDay=14\r\nElectrNumber=41\r\n[NSI]\r\nCodVal=" + strCodVal +
                               "\r\nBS20=" + strBS20 + "\r\n");
    }
    CSessionDriver::Sink Sink() {
        return [this](const CMessage& msg, int) { m_seen.push_back(msg); };
    }

    CTempFolder m_folder;
    CMemoryProfileStore m_profile;
    CSessionDriver m_session{m_profile};
    std::vector<CMessage> m_seen;
};

// How the output folder fails and how the operator clears the fault before saving again.
enum class EOutputFault { DiskFull, ReadOnly };

class OutputFaultTest : public DiskFaultTest, public testing::WithParamInterface<EOutputFault> {};

TEST_P(OutputFaultTest, FailedSaveKeepsEverythingAndTheWorkCanBeSavedOnceTheFaultIsCleared) {
    WriteSettings(m_folder.Path());
    CSmallDisk disk(m_folder.Path() / "pay");
    const std::string strEarlier(3000, 'e');
    CTempFolder::Write(Pay("0412.out"), Records(40));
    CTempFolder::Write(Pay("0412.ban"), strEarlier);
    m_session.Startup(StartDir(), 14, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(Pay("0412.out"), Sink()));
    const CDocumentSet& documents = m_session.m_arrangement.Documents();
    ASSERT_TRUE(m_session.m_arrangement.MoveRow(39, 0));
    ASSERT_TRUE(m_session.m_arrangement.DeleteRow(5));
    const std::vector<std::string> records = Records(documents);
    const std::vector<std::uint32_t> actions = documents.ActionLog();
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");
    if (GetParam() == EOutputFault::DiskFull) {
        ASSERT_GT(disk.Fill("filler"), 0u);
    } else {
        ASSERT_TRUE(disk.SetReadOnly(true));
    }

    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::OutputFailed);
    const char* szReason = GetParam() == EOutputFault::DiskFull ? "No space left on device" : "Read-only file system";
    EXPECT_EQ(m_seen, std::vector<CMessage>{CannotOpen("0412.ban", Pay("0412.ban") + ": " + szReason)});
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() / "pay")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expectedNames = GetParam() == EOutputFault::DiskFull
        ? std::vector<std::string>{"0412.ban", "0412.out", "filler"}
        : std::vector<std::string>{"0412.ban", "0412.out"};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(CTempFolder::Read(Pay("0412.ban")), strEarlier);
    EXPECT_EQ(CTempFolder::Read(Ini()), strIni);
    // No number was spent: the save below stamps from 41 again.
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), -1);
    EXPECT_EQ(Records(documents), records);
    EXPECT_EQ(documents.ActionLog(), actions);

    if (GetParam() == EOutputFault::DiskFull) {
        ASSERT_FALSE(RemoveFile(Pay("filler")));
    } else {
        ASSERT_TRUE(disk.SetReadOnly(false));
    }
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    std::string strExpected;
    int nNumber = 41;
    for (const std::string& record : records) {
        strExpected += StampRecord(record, nNumber++);
    }
    EXPECT_EQ(CTempFolder::Read(Pay("0412.ban")), strExpected);
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), nNumber);
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), 40);
    EXPECT_TRUE(m_seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, OutputFaultTest, testing::Values(EOutputFault::DiskFull, EOutputFault::ReadOnly),
                         [](const testing::TestParamInfo<EOutputFault>& fault) {
                             return fault.param == EOutputFault::DiskFull ? "DiskFull" : "ReadOnly";
                         });

// The day's first start cannot store the reset counter, and the save cannot store the next one:
// nothing is written, the operator is told why, and once the disk takes writes again the same
// arrangement is saved as the day's first, with Day stored beside the number after it.
TEST_F(DiskFaultTest, ReadOnlySettingsFileStopsTheSaveUntilItCanBeWritten) {
    CSmallDisk disk(m_folder.Path() / "start");
    const std::filesystem::path start = m_folder.Path() / "start";
    WriteSettings(start);
    const std::string strIni = CTempFolder::Read((start / "Dolmant.ini").string()).value_or("");
    ASSERT_TRUE(disk.SetReadOnly(true));
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("0412.out"), Records(3));

    // The day starts at 1 even though the reset cannot be stored: the save below stamps from 1.
    m_session.Startup(start.string() + "/", 15, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.OpenFile(Pay("0412.out"), Sink()));
    ASSERT_TRUE(m_session.m_arrangement.MoveRow(2, 0));
    EXPECT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::CounterFailed);
    const CMessage cannotStore{"Не могу записать файл " + (start / "Dolmant.ini").string() + "\nRead-only file system",
                               "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
    EXPECT_EQ(m_seen, std::vector<CMessage>{cannotStore});
    EXPECT_FALSE(std::filesystem::exists(Pay("0412.ban")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path() / "pay"), {}), 1);
    EXPECT_EQ(CTempFolder::Read((start / "Dolmant.ini").string()), strIni);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(start), {}), 3);
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(m_session.m_arrangement.Documents().ActionLog(), (std::vector<std::uint32_t>{0, 2}));

    ASSERT_TRUE(disk.SetReadOnly(false));
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(CTempFolder::Read(Pay("0412.ban")),
              StampRecord(Record('C'), 1) + StampRecord(Record('A'), 2) + StampRecord(Record('B'), 3));
    EXPECT_EQ(CPrivateProfile((start / "Dolmant.ini").string()).GetInt("Dolmant", "ElectrNumber", -1), 4);
    EXPECT_EQ(CPrivateProfile((start / "Dolmant.ini").string()).GetInt("Dolmant", "Day", -1), 15);
}

// A disk that fills while the settings dialog's values are stored: the first of them would still
// fit, the later ones not. They are stored in one rewrite, so the file keeps every old value rather
// than the first few new ones, and the operator is told why.
TEST_F(DiskFaultTest, SettingsThatNoLongerFitTheDiskStayAsTheyWere) {
    const std::filesystem::path start = m_folder.Path() / "start";
    CSmallDisk disk(start);
    const std::string strIni = (start / "Dolmant.ini").string();
    const std::string strKeys = "[Dolmant]\r\nPathOut=/p/\r\n[NSI]\r\nBIK=/b\r\n";
    // 40 bytes short of a page: PathOut, ExtFromRs and ExtToKonva fit there, SendUser would not.
    const std::string strBefore = "; " + std::string(4096 - 40 - 4 - strKeys.size(), 'c') + "\r\n" + strKeys;
    CTempFolder::Write(strIni, strBefore);
    ASSERT_GT(disk.Fill("filler"), 0u);
    CSettingsValues values;
    values.Text(kKeyPathOut) = "/pay/";
    values.Text(kKeyExtFromRs) = "out";
    values.Text(kKeyExtToKonva) = "ban";
    values.Text(kKeySendUser) = "PC2";

    EXPECT_EQ(StoreSettings(strIni, values),
              CannotWriteFileMessage(strIni, std::make_error_code(std::errc::no_space_on_device)));
    EXPECT_EQ(CTempFolder::Read(strIni), strBefore);
}

// The lists loaded at start-up are the ones the load checks against, whatever became of their files.
TEST_F(DiskFaultTest, DirectoryFilesRemovedAfterStartupStillCheckTheLoad) {
    WriteSettings(m_folder.Path());
    m_session.Startup(StartDir(), 14, Sink());
    ASSERT_TRUE(m_seen.size() == 2u) << "only the BIC and closed-account paths are unset";
    m_seen.clear();
    std::filesystem::remove(m_folder.File("CODVAL.NSI"));
    std::filesystem::remove(m_folder.File("BS20.NSI"));
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("0412.out"), Record('a', "40702810000000000001") + Record('b', "40702840000000000001"));

    ASSERT_TRUE(m_session.OpenFile(Pay("0412.out"), Sink()));
    const CDocumentSet& documents = m_session.m_arrangement.Documents();
    ASSERT_EQ(documents.RowCount(), 2);
    EXPECT_FALSE(documents.IsFailed(0));
    EXPECT_TRUE(documents.IsFailed(1));
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].m_strText,
              "Код валюты \"840\" в счете плательщика отсутствует в списке кодов валют! Строка № 2");
}

// A file whose reads fail once nFailAt bytes have been handed out.
struct CFailingFile {
    std::string m_strBytes;
    std::size_t m_nFailAt;
    std::size_t m_nPos = 0;

    static ssize_t Read(void* pCookie, char* pBuffer, std::size_t nSize) {
        CFailingFile& file = *static_cast<CFailingFile*>(pCookie);
        const std::size_t nLeft = std::min(file.m_strBytes.size(), file.m_nFailAt) - file.m_nPos;
        if (nLeft == 0 && file.m_nPos < file.m_strBytes.size()) {
            errno = EIO;
            return -1;
        }
        const std::size_t nTake = std::min(nLeft, nSize);
        std::memcpy(pBuffer, file.m_strBytes.data() + file.m_nPos, nTake);
        file.m_nPos += nTake;
        return static_cast<ssize_t>(nTake);
    }
};

struct CReadFailureCase {
    const char* m_szName;
    int m_nRecords;
    std::size_t m_nFailAt;
    int m_nExpectedLines;  // the complete lines before the failure
};

class ReadFailureTest : public testing::TestWithParam<CReadFailureCase> {};

TEST_P(ReadFailureTest, LinesBeforeTheFailureThenReadErrorNeverEnd) {
    const CReadFailureCase& c = GetParam();
    CFailingFile file{Records(c.m_nRecords), c.m_nFailAt};
    const cookie_io_functions_t functions{&CFailingFile::Read, nullptr, nullptr, nullptr};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(fopencookie(&file, "rb", functions), std::fclose);
    ASSERT_NE(pFile, nullptr);
    CRecordReader reader(pFile.get());
    std::string strLine;
    std::vector<std::string> lines;
    CRecordReader::EStatus status;
    while ((status = reader.ReadRecord(strLine)) == CRecordReader::EStatus::Record) {
        lines.push_back(strLine);
    }
    EXPECT_EQ(status, CRecordReader::EStatus::ReadError);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.m_nExpectedLines));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], Record(static_cast<char>('A' + i % 26))) << "line " << i + 1;
    }
    EXPECT_EQ(reader.ReadRecord(strLine), CRecordReader::EStatus::ReadError);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadFailureTest,
                         testing::Values(CReadFailureCase{"AtTheStart", 3, 0, 0},
                                         CReadFailureCase{"InsideTheFirstLine", 3, 100, 0},
                                         CReadFailureCase{"BeforeTheFirstLineFeed", 3, 213, 0},
                                         CReadFailureCase{"RightAfterALine", 3, 214, 1},
                                         CReadFailureCase{"InsideTheLastLine", 3, 2 * 214 + 1, 2},
                                         CReadFailureCase{"AfterAFullBuffer", 2000, 300000, 300000 / 214}),
                         [](const testing::TestParamInfo<CReadFailureCase>& readCase) { return readCase.param.m_szName; });

// A real file whose first read fails (reading this process's memory at address 0): the load
// reports it and keeps the documents of the previous load and their output name.
TEST_F(DiskFaultTest, LoadOfAFileThatFailsToReadKeepsThePreviousSet) {
    m_session.Startup(StartDir(), 14, [](const CMessage&, int) {});
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("first.out"), Records(2));
    ASSERT_TRUE(m_session.OpenFile(Pay("first.out"), Sink()));
    ASSERT_TRUE(m_session.m_arrangement.MoveRow(1, 0));
    const std::vector<std::string> records = Records(m_session.m_arrangement.Documents());
    const std::vector<std::uint32_t> actions = m_session.m_arrangement.Documents().ActionLog();

    EXPECT_FALSE(m_session.OpenFile("/proc/self/mem", Sink()));
    EXPECT_EQ(m_seen, std::vector<CMessage>{CannotOpen("/proc/self/mem")});
    EXPECT_EQ(Records(m_session.m_arrangement.Documents()), records);
    EXPECT_EQ(m_session.m_arrangement.Documents().ActionLog(), actions);
    EXPECT_EQ(m_session.m_save.ArrangedName(m_session.m_arrangement).m_strPath, Pay("first.ban"));
}


class SaveRaceTest : public DiskFaultTest {
protected:
    // No number stands twice in the arranged files together, and the stored counter is above all.
    void ExpectNoRepeats(const std::vector<std::string>& paths, const std::string& strIni) const {
        std::vector<int> all;
        for (const std::string& strPath : paths) {
            const std::vector<int> numbers = StampedNumbers(strPath);
            EXPECT_FALSE(numbers.empty()) << strPath;
            all.insert(all.end(), numbers.begin(), numbers.end());
        }
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
        EXPECT_GT(CPrivateProfile(strIni).GetInt("Dolmant", "ElectrNumber", -1), *std::max_element(all.begin(), all.end()));
    }
    void StartAndLoad(CSessionDriver& session, const std::string& strStartDir, const std::string& strPayFile) {
        session.Startup(strStartDir, 14, [](const CMessage&, int) {});
        ASSERT_TRUE(session.OpenFile(strPayFile, [](const CMessage&, int) {}));
    }
};

// Both copies read 41 at start; one holds the lock with its numbers stored and its file not yet
// named; the other's save waits for it and then goes on after its numbers.
TEST_F(SaveRaceTest, TwoCopiesSavingAtOnceNeverShareANumber) {
    WriteSettings(m_folder.Path());
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("a.out"), Records(3));
    CTempFolder::Write(Pay("b.out"), Records(4));
    StartAndLoad(m_session, StartDir(), Pay("a.out"));
    const CPipe reserved;
    const CPipe go;
    const pid_t pid = SaveInAnotherCopy(StartDir(), Pay("b.out"), [&](CSaveCommand::EStep step) {
        if (step == CSaveCommand::EStep::NumbersReserved) {
            reserved.Send();
            go.ReceiveInChild();
        }
    });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(reserved.Receive());

    std::atomic<bool> bDone{false};
    CSaveCommand::EResult result = CSaveCommand::EResult::NothingToSave;
    std::thread saver([&] {
        result = m_session.Save([](const CMessage&, int) {});
        bDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bDone) << "the save went on while the other copy held the lock";
    EXPECT_FALSE(std::filesystem::exists(Pay("a.ban")));
    go.Send();
    saver.join();
    EXPECT_EQ(WaitChild(pid), 0);
    EXPECT_EQ(result, CSaveCommand::EResult::Saved);
    EXPECT_EQ(StampedNumbers(Pay("b.ban")), Sequence(41, 4));
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(45, 3));
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 48);
    ExpectNoRepeats({Pay("a.ban"), Pay("b.ban")}, Ini());
}

// Killed once its numbers are stored and before its file has a name: no file, no part of one
// under any name, the earlier file as it was, and the next save goes on after the lost numbers.
TEST_F(SaveRaceTest, CopyKilledBetweenStoringAndNamingLeavesAGapAndNoFile) {
    WriteSettings(m_folder.Path());
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("a.out"), Records(300));
    CTempFolder::Write(Pay("a.ban"), "earlier");
    StartAndLoad(m_session, StartDir(), Pay("a.out"));
    const CPipe reserved;
    const pid_t pid = SaveInAnotherCopy(StartDir(), Pay("a.out"), [&](CSaveCommand::EStep step) {
        if (step == CSaveCommand::EStep::NumbersReserved) {
            reserved.Send();
            for (;;) {
                ::pause();
            }
        }
    });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(reserved.Receive());
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(WaitChild(pid), -SIGKILL);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() / "pay")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.ban", "a.out"}));
    EXPECT_EQ(CTempFolder::Read(Pay("a.ban")), "earlier");
    EXPECT_EQ(CPrivateProfile(Ini()).GetInt("Dolmant", "ElectrNumber", -1), 341);

    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(341, 300));
    ExpectNoRepeats({Pay("a.ban")}, Ini());
}

// The start-up folder takes no new file, but its settings file may be written: the counter is
// stored in place, in the very file, and two copies go on one after the other.
TEST_F(SaveRaceTest, FolderWithoutWriteAccessKeepsTheCounterInItsSettingsFile) {
    CSmallDisk disk(m_folder.Path() / "start");
    const std::filesystem::path start = m_folder.Path() / "start";
    WriteSettings(m_folder.Path());
    CTempFolder::Write((start / "Dolmant.ini").string(), "");
    ASSERT_TRUE(disk.BindFile(Ini(), start / "Dolmant.ini"));
    ASSERT_TRUE(disk.SetReadOnly(true));
    ASSERT_FALSE(CFile::Open((start / "probe").string(), CFile::EOpen::Create)) << "the folder took a file";
    struct stat before {};
    ASSERT_EQ(::stat(Ini().c_str(), &before), 0);
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("a.out"), Records(3));
    CTempFolder::Write(Pay("b.out"), Records(4));
    CMemoryProfileStore otherProfile;
    CSessionDriver other(otherProfile);
    StartAndLoad(m_session, start.string() + "/", Pay("a.out"));
    StartAndLoad(other, start.string() + "/", Pay("b.out"));
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");
    ASSERT_NE(strIni.find("PathOut="), std::string::npos) << "the load stored PathOut in place";

    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    ASSERT_EQ(other.Save(Sink()), CSaveCommand::EResult::Saved);
    // Only the journal, a new file in the folder, cannot be had there.
    const CMessage noJournal{"Файл сохранён, но не записан в журнал сохранений " + (start / "arrange-journal.log").string() +
                                 "\nRead-only file system",
                             "", EMessageIcon::Warning, EMessageButtons::Ok};
    EXPECT_EQ(m_seen, (std::vector<CMessage>{noJournal, noJournal}));
    EXPECT_EQ(StampedNumbers(Pay("a.ban")), Sequence(41, 3));
    EXPECT_EQ(StampedNumbers(Pay("b.ban")), Sequence(44, 4));
    std::string strExpected = strIni;
    strExpected.replace(strExpected.find("ElectrNumber=41"), 15, "ElectrNumber=48");
    EXPECT_EQ(CTempFolder::Read((start / "Dolmant.ini").string()), strExpected);
    struct stat after {};
    ASSERT_EQ(::stat(Ini().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ExpectNoRepeats({Pay("a.ban"), Pay("b.ban")}, Ini());
}

// A disk with room for the arranged file and nothing more: the counter goes in place into the
// page its file already has, the file is saved, and only the journal line is lost (a warning).
TEST_F(SaveRaceTest, NearlyFullDiskStillStoresTheCounter) {
    CSmallDisk disk(m_folder.Path() / "start");
    const std::filesystem::path start = m_folder.Path() / "start";
    WriteSettings(start);
    std::filesystem::create_directory(start / "pay");
    const std::string strPay = (start / "pay" / "0412.out").string();
    const std::string strBan = (start / "pay" / "0412.ban").string();
    CTempFolder::Write(strPay, Records(40));
    StartAndLoad(m_session, start.string() + "/", strPay);
    const std::string strIni = CTempFolder::Read((start / "Dolmant.ini").string()).value_or("");
    const std::uintmax_t nFilled = disk.Fill("filler");
    ASSERT_GT(nFilled, 3u * 4096u);
    CSystemResult<CFile> filler = CFile::Open((start / "filler").string(), CFile::EOpen::ReadWrite);
    ASSERT_TRUE(filler && !filler->Truncate(nFilled - 3 * 4096));  // room for 40 records

    ASSERT_EQ(m_session.Save(Sink()), CSaveCommand::EResult::Saved);
    const std::string strJournal = (start / "arrange-journal.log").string();
    EXPECT_EQ(m_seen, (std::vector<CMessage>{{"Файл сохранён, но не записан в журнал сохранений " + strJournal +
                                                  "\nNo space left on device",
                                              "", EMessageIcon::Warning, EMessageButtons::Ok}}));
    EXPECT_EQ(StampedNumbers(strBan), Sequence(41, 40));
    std::string strExpected = strIni;
    strExpected.replace(strExpected.find("ElectrNumber=41"), 15, "ElectrNumber=81");
    EXPECT_EQ(CTempFolder::Read((start / "Dolmant.ini").string()), strExpected);
    EXPECT_EQ(CTempFolder::Read(strJournal), "");
    ExpectNoRepeats({strBan}, (start / "Dolmant.ini").string());
}

}  // namespace
