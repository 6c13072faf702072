// The disk failing under the program: a full or read-only output folder, a read-only settings
// file, directory files that vanish after start-up, payment files that fail part way through.
// Small and read-only file systems are tmpfs mounts in a mount namespace of the test process, so
// nothing is seen outside it.

#include "session/CArrangeSession.h"
#include "settings/CMemoryProfileStore.h"
#include "records/CRecordReader.h"
#include "records/CRecordWriter.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Messages in failure output as caption and text.
void PrintTo(const CMessage& msg, std::ostream* os) {
    *os << "[" << msg.m_strCaption << "] " << msg.m_strText;
}

namespace {

// Enters a mount namespace of this process whose mounts do not reach the rest of the machine;
// empty when done, otherwise why it could not be.
const std::string& EnterPrivateMounts() {
    static const std::string strError = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("making / private: ") + std::strerror(errno);
        }
        return std::string();
    }();
    return strError;
}

// A 64 KiB tmpfs mounted on a folder for the life of the object.
class CSmallDisk {
public:
    explicit CSmallDisk(std::filesystem::path folder) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        if (!EnterPrivateMounts().empty()) {
            m_strError = EnterPrivateMounts();
        } else if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            m_strError = std::string("mounting tmpfs: ") + std::strerror(errno);
        }
    }
    ~CSmallDisk() {
        if (m_strError.empty()) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    const std::string& Error() const { return m_strError; }

    bool SetReadOnly(bool bReadOnly) const {
        const unsigned long nFlags = MS_REMOUNT | (bReadOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, m_folder.c_str(), nullptr, nFlags, nullptr) == 0;
    }

    // Writes a file until the disk refuses more; the bytes it holds.
    std::uintmax_t Fill(const std::string& strName) const {
        const std::string block(4096, 'f');
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(std::fopen((m_folder / strName).c_str(), "wb"),
                                                              std::fclose);
        if (!pFile) {
            return 0;
        }
        std::setvbuf(pFile.get(), nullptr, _IONBF, 0);
        while (std::fwrite(block.data(), 1, block.size(), pFile.get()) == block.size()) {
        }
        pFile.reset();
        return std::filesystem::file_size(m_folder / strName);
    }

private:
    std::filesystem::path m_folder;
    std::string m_strError;
};

// A short record that passes every check while its payer account's balance account and currency
// code are listed; the other accounts and BICs are blank.
std::string Record(char cMark, const std::string& strPayerAccount = "") {
    std::string record(212, ' ');
    record[0] = cMark;
    record.replace(34, strPayerAccount.size(), strPayerAccount);
    return record + "\r\n";
}

std::string Records(int nCount) {
    std::string strBytes;
    for (int i = 0; i < nCount; ++i) {
        strBytes += Record(static_cast<char>('A' + i % 26));
    }
    return strBytes;
}

CMessage CannotOpen(const std::string& strName) {
    return {"Не могу открыть файл " + strName, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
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
    CArrangeSession::MessageSink Sink() {
        return [this](const CMessage& msg, int) { m_seen.push_back(msg); };
    }

    CTempFolder m_folder;
    CMemoryProfileStore m_profile;
    CArrangeSession m_session{m_profile};
    std::vector<CMessage> m_seen;
};

// How the output folder fails and how the operator clears the fault before saving again.
enum class EOutputFault { DiskFull, ReadOnly };

class OutputFaultTest : public DiskFaultTest, public testing::WithParamInterface<EOutputFault> {};

TEST_P(OutputFaultTest, FailedSaveKeepsEverythingAndTheWorkCanBeSavedOnceTheFaultIsCleared) {
    WriteSettings(m_folder.Path());
    CSmallDisk disk(m_folder.Path() / "pay");
    if (!disk.Error().empty()) {
        GTEST_SKIP() << disk.Error();
    }
    const std::string strEarlier(3000, 'e');
    CTempFolder::Write(Pay("0412.out"), Records(40));
    CTempFolder::Write(Pay("0412.ban"), strEarlier);
    m_session.Startup(StartDir(), 14, [](const CMessage&, int) {});
    ASSERT_TRUE(m_session.LoadFile(Pay("0412.out"), Sink()));
    CDocumentSet& documents = m_session.Documents();
    ASSERT_TRUE(documents.MoveRow(39, 0, true));
    ASSERT_TRUE(documents.DeleteRow(5));
    const std::vector<std::string> records = documents.Records();
    const std::vector<std::uint32_t> actions = documents.ActionLog();
    const std::string strIni = CTempFolder::Read(Ini()).value_or("");
    if (GetParam() == EOutputFault::DiskFull) {
        ASSERT_GT(disk.Fill("filler"), 0u);
    } else {
        ASSERT_TRUE(disk.SetReadOnly(true));
    }

    EXPECT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::OutputFailed);
    EXPECT_EQ(m_seen, std::vector<CMessage>{CannotOpen("0412.ban")});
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
    EXPECT_EQ(m_session.ElectrNumber(), 41);
    EXPECT_EQ(m_profile.GetString("INI", "LastActions", "none"), "none");
    EXPECT_EQ(m_profile.GetInt("INI", "LastNumDocs", -1), -1);
    EXPECT_EQ(documents.Records(), records);
    EXPECT_EQ(documents.ActionLog(), actions);

    if (GetParam() == EOutputFault::DiskFull) {
        std::filesystem::remove(Pay("filler"));
    } else {
        ASSERT_TRUE(disk.SetReadOnly(false));
    }
    m_seen.clear();
    ASSERT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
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

// The day's first start cannot store the reset counter; the run goes on from 1, the arranged file
// is written to its own folder, and the settings file keeps every byte.
TEST_F(DiskFaultTest, ReadOnlySettingsFileStaysWholeWhileTheArrangedFileIsWritten) {
    CSmallDisk disk(m_folder.Path() / "start");
    if (!disk.Error().empty()) {
        GTEST_SKIP() << disk.Error();
    }
    const std::filesystem::path start = m_folder.Path() / "start";
    WriteSettings(start);
    const std::string strIni = CTempFolder::Read((start / "Dolmant.ini").string()).value_or("");
    ASSERT_TRUE(disk.SetReadOnly(true));
    std::filesystem::create_directory(m_folder.Path() / "pay");
    CTempFolder::Write(Pay("0412.out"), Records(3));

    m_session.Startup(start.string() + "/", 15, [](const CMessage&, int) {});
    EXPECT_EQ(m_session.ElectrNumber(), 1);
    ASSERT_TRUE(m_session.LoadFile(Pay("0412.out"), Sink()));
    EXPECT_EQ(m_session.PathOut(), m_folder.Path().string() + "/pay/");
    ASSERT_EQ(m_session.Save(Sink()), CArrangeSession::ESaveResult::Saved);
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(CTempFolder::Read(Pay("0412.ban")),
              StampRecord(Record('A'), 1) + StampRecord(Record('B'), 2) + StampRecord(Record('C'), 3));
    EXPECT_FALSE(m_session.Settings().WriteString("Dolmant", "ElectrNumber", "4"));
    EXPECT_EQ(CTempFolder::Read((start / "Dolmant.ini").string()), strIni);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(start), {}), 3);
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

    ASSERT_TRUE(m_session.LoadFile(Pay("0412.out"), Sink()));
    const CDocumentSet& documents = m_session.Documents();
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
    ASSERT_TRUE(m_session.LoadFile(Pay("first.out"), Sink()));
    ASSERT_TRUE(m_session.Documents().MoveRow(1, 0, true));
    const std::vector<std::string> records = m_session.Documents().Records();
    const std::vector<std::uint32_t> actions = m_session.Documents().ActionLog();

    EXPECT_FALSE(m_session.LoadFile("/proc/self/mem", Sink()));
    EXPECT_EQ(m_seen, std::vector<CMessage>{CannotOpen("/proc/self/mem")});
    EXPECT_EQ(m_session.Documents().Records(), records);
    EXPECT_EQ(m_session.Documents().ActionLog(), actions);
    EXPECT_EQ(m_session.OutputPath(), Pay("first.ban"));
}

}  // namespace
