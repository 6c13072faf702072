// The ED807 import: the built arrange-bic-import on a fixture file, its failures, and the reading
// unit on small documents.
#include "CBicImport.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ARRANGE_TEST_DATA_DIR) / "bic-import";

struct CToolRun {
    std::string m_strOut;
    std::string m_strErr;
    int m_nStatus;
};

// Runs the built tool on strInput with standard output and standard error kept apart.
CToolRun RunImport(const std::string& strInput) {
    const CTempFolder folder;
    const std::string strOut = folder.File("out");
    const std::string strErr = folder.File("err");
    const std::string strCommand =
        "'" ARRANGE_BIC_IMPORT_PATH "' '" + strInput + "' >'" + strOut + "' 2>'" + strErr + "'";
    const int nWait = std::system(strCommand.c_str());
    return {CTempFolder::Read(strOut).value_or("<none>"), CTempFolder::Read(strErr).value_or("<none>"),
            WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1};
}

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-12-14\" EDAuthor=\"4583001999\">\n";

// An entry on one line, with a Cyrillic name in code page 1251 ("Банк").
std::string Entry(const std::string& strBic, const std::string& strAccount) {
    return "<BICDirectoryEntry BIC=\"" + strBic + "\"><ParticipantInfo NameP=\"\xC1\xE0\xED\xEA\" ParticipantStatus=\"PSAC\"/>"
           "<Accounts Account=\"" + strAccount + "\" RegulationAccountType=\"CRSA\" AccountStatus=\"ACAC\"/>"
           "</BICDirectoryEntry>\n";
}

TEST(BicImport, FixtureGivesTheDirectoryByteForByteAndTheSummary) {
    const CToolRun run = RunImport((kFixtures / "ED807.xml").string());
    EXPECT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, CTempFolder::Read((kFixtures / "BIC20.NSI").string()).value_or("<missing>"));
    EXPECT_EQ(run.m_strErr, "Записей BICDirectoryEntry: 7, строк: 8, счетов пропущено: 4\n");
}

// Every failure names the file and the line, leaves standard output empty and exits with 2, also
// when entries were read before it.
TEST(BicImport, FailuresWriteNothingAndNameTheLine) {
    struct CCase {
        const char* m_szName;
        std::string m_strBytes;
        std::string m_strError;  // standard error after "<file>, строка "
    };
    const CCase cases[] = {
        {"empty file", "", "1: файл пуст\n"},
        {"end tag mismatch after two entries",
         kHead + Entry("044525101", "30101810400000000101") + Entry("044525202", "30101810900000000202") +
             "<BICDirectoryEntry BIC=\"045004303\">\n<ParticipantInfo ParticipantStatus=\"PSAC\">\n"
             "</BICDirectoryEntry>\n</ED807>\n",
         "7: неправильный XML: Opening and ending tag mismatch: ParticipantInfo line 6 and BICDirectoryEntry\n"},
        {"cut off inside an entry", kHead + Entry("044525101", "30101810400000000101") + "<BICDirectoryEntry BIC=\"04",
         "4: неправильный XML: AttValue: ' expected\n"},
        {"code page 1251 without the declaration", Entry("044525101", "30101810400000000101"),
         "1: неправильный XML: Input is not proper UTF-8, indicate encoding !\nBytes: 0xC1 0xE0 0xED 0xEA\n"},
        {"no entry", kHead + "<InitialED EDNo=\"1\"/>\n</ED807>\n",
         "2: в корневом элементе ED807 нет ни одного элемента BICDirectoryEntry пространства имён "
         "urn:cbr-ru:ed:v2.0\n"},
        {"entries outside the namespace",
         "<?xml version=\"1.0\"?>\n<ED807>\n<BICDirectoryEntry BIC=\"044525101\"/>\n</ED807>\n",
         "2: в корневом элементе ED807 нет ни одного элемента BICDirectoryEntry пространства имён "
         "urn:cbr-ru:ed:v2.0\n"},
        {"BIC of 8 digits", kHead + Entry("044525101", "30101810400000000101") + Entry("04452510", "30101810400000000101"),
         "4: БИК элемента BICDirectoryEntry не из 9 цифр: \"04452510\"\n"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const CTempFolder folder;
        const std::string strPath = folder.File("ED807.xml");
        CTempFolder::Write(strPath, c.m_strBytes);
        const CToolRun run = RunImport(strPath);
        EXPECT_EQ(run.m_nStatus, 2);
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_EQ(run.m_strErr, strPath + ", строка " + c.m_strError);
    }
}

TEST(BicImport, MissingFileAndWrongArgumentsExitWithTwo) {
    const CTempFolder folder;
    const CToolRun run = RunImport(folder.File("absent.xml"));
    EXPECT_EQ(run.m_nStatus, 2);
    EXPECT_EQ(run.m_strOut, "");
    EXPECT_EQ(run.m_strErr, folder.File("absent.xml") + ": не могу открыть файл: No such file or directory\n");

    const CToolRun usage = RunImport("--bogus");
    EXPECT_EQ(usage.m_nStatus, 2);
    EXPECT_EQ(usage.m_strOut, "");
    EXPECT_EQ(usage.m_strErr.rfind("arrange-bic-import: unknown option --bogus\nusage: arrange-bic-import ED807.xml", 0), 0u)
        << usage.m_strErr;
}

// The accounts and statuses that decide a line, one entry each, read from memory.
TEST(BicImport, AccountsAndStatusesMakeTheLines) {
    struct CCase {
        const char* m_szName;
        std::string m_strEntry;  // the children of BICDirectoryEntry BIC="044525101"
        std::string m_strLines;  // the directory, or "error <line>: <message>"
    };
    const std::string strBic = "<BICDirectoryEntry BIC=\"044525101\">";
    const CCase cases[] = {
        {"no ParticipantInfo", "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\"/>",
         "044525101 30101810400000000101 0\r\n"},
        {"status after the accounts",
         "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\"/>"
         "<ParticipantInfo ParticipantStatus=\"PSDL\"/>",
         "044525101 30101810400000000101 2\r\n"},
        {"another status", "<ParticipantInfo ParticipantStatus=\"PSRS\"/>", "044525101                      0\r\n"},
        {"short account padded", "<Accounts Account=\"301018\" RegulationAccountType=\"CRSA\" AccountStatus=\"ACAC\"/>",
         "044525101 301018               0\r\n"},
        {"type in lower case", "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"crsa\"/>",
         "044525101                      0\r\n"},
        {"accounts deeper down",
         "<ParticipantInfo ParticipantStatus=\"PSAC\"><Accounts Account=\"30101810400000000101\" "
         "RegulationAccountType=\"CRSA\"/></ParticipantInfo>",
         "044525101                      0\r\n"},
        {"account of 21 digits", "\n<Accounts Account=\"301018104000000001011\" RegulationAccountType=\"CRSA\"/>",
         "error 4: счёт Account при БИК 044525101 не из 1-20 цифр: \"301018104000000001011\""},
        {"account with a space", "<Accounts Account=\"30101810400000000 01\" RegulationAccountType=\"CRSA\"/>",
         "error 3: счёт Account при БИК 044525101 не из 1-20 цифр: \"30101810400000000 01\""},
        {"no Account attribute", "<Accounts RegulationAccountType=\"CRSA\"/>",
         "error 3: счёт Account при БИК 044525101 не из 1-20 цифр: \"\""},
        {"entry inside an entry", "<BICDirectoryEntry BIC=\"044525202\"/>",
         "error 3: элемент BICDirectoryEntry внутри записи БИК 044525101"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const CBicImportResult result =
            ImportBicDirectoryFromBytes(kHead + strBic + c.m_strEntry + "</BICDirectoryEntry>\n</ED807>\n");
        const std::string strSeen = result.m_bOk ? result.m_strLines
                                                 : "error " + std::to_string(result.m_nErrorLine) + ": " + result.m_strError;
        EXPECT_EQ(strSeen, c.m_strLines);
        EXPECT_TRUE(result.m_bOk || result.m_strLines.empty());
    }
}

}  // namespace
