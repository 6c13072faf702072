// The ED807 import: the built arrange-bic-import on fixture files (the Bank of Russia's real
// directories among them), its refusals, and the reading unit on small documents.
#include "CBicImport.h"
#include "support/CRunProgram.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fixture folder sits under ARRANGE_TEST_DATA_DIR, which the build supplies as a string. The
// three real files are two full directories nine days apart and the change file between them; the
// change-file test imports all three.
const fs::path kFixtures = fs::path(ARRANGE_TEST_DATA_DIR) / "bic-import";
const std::string kRealJune30 = (kFixtures / "20220630_ED807_full.xml").string();
const std::string kRealJune21 = (kFixtures / "20220621_ED807_full.xml").string();
const std::string kRealChanges = (kFixtures / "20220630_ED807_changes.xml").string();

// What one run of the tool left behind. The tests compare m_strErr when they write messages
// without the program's name, and m_strRawErr when they check the name itself.
struct CToolRun {
    std::string m_strOut;
    std::string m_strErr;     // standard error with the program's name taken off the lines that start with it
    // The shell's exit code, or -1 when the wait status shows no normal exit.
    int m_nStatus;
    std::string m_strRawErr;  // standard error as written
};

// Every line the tool writes on standard error starts with this prefix.
// DiagnosticsStartWithTheProgramName checks it in m_strRawErr.
constexpr std::string_view kProgramPrefix = "arrange-bic-import: ";

// Splits strErr into lines that keep their '\n' and drops the prefix from each line that starts
// with it. A prefix that appears later in a line is left in place, so message texts stay whole.
std::string WithoutProgramName(const std::string& strErr) {
    std::string strLines;
    for (std::size_t nStart = 0; nStart < strErr.size();) {
        // nEnd is one past the next newline, or the string's size when none follows: find gives
        // npos, min turns it into size - 1, and + 1 gives size. For "ab\ncd" the first line ends
        // at 3 ("ab\n") and the second at 5 ("cd"). The loop test keeps size - 1 from wrapping,
        // since the size is at least 1 inside the loop.
        const std::size_t nEnd = std::min(strErr.find('\n', nStart), strErr.size() - 1) + 1;
        std::string_view line = std::string_view(strErr).substr(nStart, nEnd - nStart);
        // substr(0, n) on a line shorter than the prefix just yields the shorter view, which then
        // compares unequal.
        if (line.substr(0, kProgramPrefix.size()) == kProgramPrefix)
            line.remove_prefix(kProgramPrefix.size());
        strLines += line;
        nStart = nEnd;
    }
    return strLines;
}

// Wraps a path in single quotes so the shell takes it as one word, with spaces and other special
// characters kept literally.
std::string Quote(const std::string& str) {
    return "'" + str + "'";
}

// Runs the built tool with strArgs (quoted as the shell needs) and standard output and standard
// error kept apart. A run that would wait for ever is ended after a minute.
CToolRun RunImport(const std::string& strArgs) {
    // Standard output and standard error go to two files in a fresh temporary folder and are read
    // back before it goes out of scope.
    const CTempFolder folder;
    const std::string strOut = folder.File("out");
    const std::string strErr = folder.File("err");
    // ARRANGE_BIC_IMPORT_PATH is a string literal macro, joined at compile time with the literals
    // beside it, so the tool's path is single-quoted. strArgs goes in as given, so callers quote
    // their own paths. timeout ends the tool after 60 seconds and then exits with its own status,
    // which no test here expects.
    const std::string strCommand =
        "timeout 60 '" ARRANGE_BIC_IMPORT_PATH "' " + strArgs + " >" + Quote(strOut) + " 2>" + Quote(strErr);
    const int nWait = std::system(strCommand.c_str());
    const std::string strRawErr = CTempFolder::Read(strErr).value_or("<none>");
    // The initializers follow CToolRun's member order: output, stripped error, status, raw error.
    return {CTempFolder::Read(strOut).value_or("<none>"), WithoutProgramName(strRawErr),
            WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1, strRawErr};
}

// Returns the first line with its '\n'. When str has no newline, npos + 1 wraps to 0 and the
// result is empty.
std::string FirstLine(const std::string& str) {
    return str.substr(0, str.find('\n') + 1);
}

// Today's local date moved by nDays, as ED807 writes dates.
std::string IsoDay(int nDays) {
    // localtime_r fills a caller-owned tm, so no shared static buffer is involved. tm_year counts
    // from 1900 and tm_mon from 0, hence the + 1900 and + 1 below.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Moving through sys_days, a count of days, makes the shift cross month and year ends
    // correctly. The 30th of a 31-day month plus 3 days becomes the 2nd of the next month.
    const std::chrono::sys_days day =
        std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                                          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                                          std::chrono::day(static_cast<unsigned>(local.tm_mday)))) +
        std::chrono::days(nDays);
    const std::chrono::year_month_day date(day);
    // Sixteen bytes hold the ten characters of a four-digit-year date and the terminating NUL.
    char szDate[16];
    std::snprintf(szDate, sizeof szDate, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return szDate;
}

std::string Head(const std::string& strInfoType, const std::string& strBusinessDay) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
           "<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-12-13\" EDAuthor=\"4583001999\" InfoTypeCode=\"" +
           strInfoType + "\" BusinessDay=\"" + strBusinessDay + "\">\n";
}

// A full-directory head shared by the refusal, restriction and in-memory tests. Its business day
// is the one the in-memory cases measure closures against.
const std::string kHead = Head("FIRR", "2026-12-14");

// An entry on one line, with a Cyrillic name in code page 1251 ("Банк").
std::string Entry(const std::string& strBic, const std::string& strAccount, const std::string& strChange = "") {
    // Each entry is exactly one line, so the Nth entry after a two-line head lies on line N + 2.
    // An empty strChange leaves the attribute out, as full directories do. The account is a CRSA
    // with status ACAC and the participant is PSAC, so a full import writes it with status 0.
    return "<BICDirectoryEntry BIC=\"" + strBic + "\"" + (strChange.empty() ? "" : " ChangeType=\"" + strChange + "\"") +
           "><ParticipantInfo NameP=\"\xC1\xE0\xED\xEA\" ParticipantStatus=\"PSAC\"/>"
           "<Accounts Account=\"" + strAccount + "\" RegulationAccountType=\"CRSA\" AccountStatus=\"ACAC\"/>"
           "</BICDirectoryEntry>\n";
}

// Writes strBytes under strName in folder and returns the path, so a test can pass it on to the
// tool.
std::string WriteFile(const CTempFolder& folder, const std::string& strName, const std::string& strBytes) {
    const std::string strPath = folder.File(strName);
    CTempFolder::Write(strPath, strBytes);
    return strPath;
}

std::vector<std::string> Lines(const std::string& strText) {
    // Each element keeps its '\n'. A last line without one is kept as it is, and empty text gives
    // no elements.
    std::vector<std::string> vLines;
    for (std::size_t nStart = 0; nStart < strText.size();) {
        // nEnd is the index of the newline or, when none follows, of the last character. Either
        // way nEnd + 1 is where the next line starts.
        const std::size_t nEnd = std::min(strText.find('\n', nStart), strText.size() - 1);
        vLines.push_back(strText.substr(nStart, nEnd + 1 - nStart));
        nStart = nEnd + 1;
    }
    return vLines;
}

// The lines of the directory that begin with strBic, joined.
std::string LinesOf(const std::string& strDirectory, const std::string& strBic) {
    // Keeps the matching lines in their order, line ends included, so the result can be compared
    // with literal "\r\n" text.
    std::string strLines;
    for (const std::string& strLine : Lines(strDirectory)) {
        // rfind at position 0 is a starts-with test. The space after the BIC stops a BIC from
        // matching a longer run of digits.
        if (strLine.rfind(strBic + " ", 0) == 0)
            strLines += strLine;
    }
    return strLines;
}

TEST(BicImport, FixtureGivesTheDirectoryByteForByteAndTheSummary) {
    // The fixture's expected output is a stored BIC20.NSI. A missing copy reads as "<missing>",
    // which cannot equal a real directory.
    const CToolRun run = RunImport(Quote((kFixtures / "ED807.xml").string()));
    EXPECT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, CTempFolder::Read((kFixtures / "BIC20.NSI").string()).value_or("<missing>"));
    // Only the first line of standard error is the summary. FirstLine leaves out any later
    // warnings.
    EXPECT_EQ(FirstLine(run.m_strErr),
              "Записей BICDirectoryEntry: 7, строк: 8, счетов пропущено: 4, из них закрыто: 0; "
              "BusinessDay 2026-12-14, InfoTypeCode FIRR; ограничений: LMRS 1\n");
}

// The Bank of Russia's directory for 2022-06-30, whole: the lines of a few entries checked by hand
// against the file (a territorial body of the Treasury with only TRSA accounts, participants under
// restriction, treasury bodies with one and two single treasury accounts, an account whose closure
// lies after the business day), then the counts of the whole file.
TEST(BicImport, RealDirectoryGivesTreasuryLinesAndListsRestrictions) {
    const CTempFolder folder;
    // Only the path is chosen; the file does not exist until the tool writes it.
    const std::string strList = folder.File("restrictions.tsv");
    const CToolRun run = RunImport("--restrictions " + Quote(strList) + " " + Quote(kRealJune30));
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    // Every directory line is 34 bytes: 9-digit BIC, space, account padded on the right to 20,
    // space, status digit, CR LF (9 + 1 + 20 + 1 + 1 + 2). So 4 * 34 bytes are exactly the first
    // four lines. A BIC with no written account gets 20 spaces, as the first line shows.
    EXPECT_EQ(run.m_strOut.substr(0, 4 * 34),
              "041280103                      0\r\n"
              "044525597 30101810645250000597 0\r\n"
              "044525603 30101810445250000603 0\r\n"
              "044525608 30101810945250000608 0\r\n");
    EXPECT_EQ(LinesOf(run.m_strOut, "004525988"), "004525988 40102810545370000003 0\r\n");
    EXPECT_EQ(LinesOf(run.m_strOut, "011117401"),
              "011117401 40102810045370000016 0\r\n011117401 40102810045370000087 0\r\n");
    EXPECT_EQ(LinesOf(run.m_strOut, "047102827"), "047102827 30101810265777100827 0\r\n");

    // The checks below apply to the whole file rather than sampled BICs.
    const std::vector<std::string> vLines = Lines(run.m_strOut);
    EXPECT_EQ(vLines.size(), 1728u);
    // Every line, the last one included, is 34 bytes with its CR LF. This proves the file ends in
    // a line end.
    EXPECT_EQ(std::count_if(vLines.begin(), vLines.end(), [](const std::string& s) { return s.size() != 34; }), 0);
    // Offset 10 is the first character of the account, after the BIC and its space. The five
    // characters there pick out the lines whose account begins with 40102.
    EXPECT_EQ(std::count_if(vLines.begin(), vLines.end(), [](const std::string& s) { return s.substr(10, 5) == "40102"; }),
              88);
    // The whole of standard error is compared. A business day this far back always earns the
    // staleness warning after the summary.
    EXPECT_EQ(run.m_strErr,
              "Записей BICDirectoryEntry: 1725, строк: 1728, счетов пропущено: 645, из них закрыто: 0; "
              "BusinessDay 2022-06-30, InfoTypeCode FIRR; ограничений: CLRS 23, FPRS 14, LMRS 23, URRS 375\n" +
                  kRealJune30 + ": справочник на 2022-06-30, это больше 7 дней назад\n");

    const std::string strListed = CTempFolder::Read(strList).value_or("");
    // Each list line has tab-separated fields: BIC, participant name, "участник" for the
    // participant's own restriction or else the account, restriction code, date, successor BIC
    // (empty here).
    const std::vector<std::string> vListed = Lines(strListed);
    EXPECT_EQ(vListed.size(), 435u);
    EXPECT_EQ(vListed.front(), "044525597\tКУ \"МИЛЛЕНИУМ БАНК\" (ЗАО) - ГК \"АСВ\"\tучастник\tURRS\t2016-05-17\t\n");
    // One account can carry several restrictions, each on its own line. This one's CLRS date lies
    // after the business day and it is still listed.
    EXPECT_NE(strListed.find("047102827\tФИЛИАЛ \"ТЮМЕНСКИЙ\" ПАО \"КВАНТ МОБАЙЛ БАНК\"\t30101810265777100827\tLMRS\t2022-06-14\t\n"
                             "047102827\tФИЛИАЛ \"ТЮМЕНСКИЙ\" ПАО \"КВАНТ МОБАЙЛ БАНК\"\t30101810265777100827\tCLRS\t2022-09-09\t\n"),
              std::string::npos);
}

// The real change file between 2022-06-21 and 2022-06-30 (67 added, 17 changed, 4 deleted) applied
// to the earlier directory gives the later one's lines; the lines of every BIC it does not name stay
// in their order.
TEST(BicImport, ChangeFileTurnsTheEarlierDirectoryIntoTheLater) {
    const CTempFolder folder;
    // The earlier full directory, written out as the BIC20.NSI that --update reads.
    const CToolRun earlier = RunImport(Quote(kRealJune21));
    ASSERT_EQ(earlier.m_nStatus, 0) << earlier.m_strErr;
    const std::string strCurrent = WriteFile(folder, "BIC20.NSI", earlier.m_strOut);
    // The later full import is the expected result of applying the change file.
    const CToolRun later = RunImport(Quote(kRealJune30));
    const CToolRun updated = RunImport("--update " + Quote(strCurrent) + " " + Quote(kRealChanges));
    ASSERT_EQ(updated.m_nStatus, 0) << updated.m_strErr;
    EXPECT_EQ(FirstLine(updated.m_strErr),
              "Записей BICDirectoryEntry: 88, строк: 88, счетов пропущено: 140, из них закрыто: 1; справочник: "
              "строк было 1665, стало 1728, БИК заменено 17, добавлено 67, удалено 4; BusinessDay 2022-06-30, "
              "InfoTypeCode SIRR; ограничений: CLRS 1, FPRS 1, LMRS 1, URRS 10\n");

    // Added BICs go to the end, so the order differs from a full import. Sorting compares the two
    // as multisets of lines.
    std::vector<std::string> vUpdated = Lines(updated.m_strOut);
    std::vector<std::string> vLater = Lines(later.m_strOut);
    std::sort(vUpdated.begin(), vUpdated.end());
    std::sort(vLater.begin(), vLater.end());
    EXPECT_EQ(vUpdated, vLater);

    const std::string strChanges = CTempFolder::Read(kRealChanges).value_or("");
    // Every entry of the change file is named by its BIC attribute, after a space.
    const auto named = [&](const std::string& strLine) {
        // The first nine characters of a directory line are its BIC. The leading space and the
        // quotes keep a BIC from matching inside another attribute value.
        return strChanges.find(" BIC=\"" + strLine.substr(0, 9) + "\"") != std::string::npos;
    };
    std::vector<std::string> vKeptBefore = Lines(earlier.m_strOut);
    std::vector<std::string> vKeptAfter = Lines(updated.m_strOut);
    // With every BIC the change file names removed from both sides, the rest must match line for
    // line and in order.
    std::erase_if(vKeptBefore, named);
    std::erase_if(vKeptAfter, named);
    EXPECT_EQ(vKeptAfter, vKeptBefore);
    // This guards against the comparison passing because almost everything was erased.
    EXPECT_GT(vKeptAfter.size(), 1500u);
}

// Every refusal names the file and the line, leaves standard output and the restrictions list
// unwritten and exits with 2, also when entries were read before it.
TEST(BicImport, RefusalsWriteNothingAndNameTheLine) {
    // One malformed input and the standard error expected for it.
    struct CCase {
        const char* m_szName;
        std::string m_strBytes;
        // The expected message is appended to the file's path, so it starts with ", строка N" or
        // with ": " when no line is known.
        std::string m_strError;  // standard error after "<file>"
        bool m_bUpdate = false;  // given as the change file to a valid directory
    };
    const std::string strBic = "<BICDirectoryEntry BIC=\"044525101\">";
    const CCase cases[] = {
        {"empty file", "", ", строка 1: файл пуст\n"},
        {"end tag mismatch after two entries",
         kHead + Entry("044525101", "30101810400000000101") + Entry("044525202", "30101810900000000202") +
             "<BICDirectoryEntry BIC=\"045004303\">\n<ParticipantInfo ParticipantStatus=\"PSAC\">\n"
             "</BICDirectoryEntry>\n</ED807>\n",
         ", строка 7: неправильный XML: Opening and ending tag mismatch: ParticipantInfo line 6 and BICDirectoryEntry\n"},
        {"cut off inside an entry", kHead + Entry("044525101", "30101810400000000101") + "<BICDirectoryEntry BIC=\"04",
         ", строка 4: неправильный XML: AttValue: ' expected\n"},
        {"code page 1251 without the declaration", Entry("044525101", "30101810400000000101"),
         ", строка 1: неправильный XML: Input is not proper UTF-8, indicate encoding !\nBytes: 0xC1 0xE0 0xED 0xEA\n"},
        // Its conversion fails before the parser reaches it: no line is known.
        {"a byte that code page 1251 does not have",
         kHead + Entry("044525101", "30101810400000000101") + Entry("044525202", "3010181090000000\x98""202"),
         ": неправильный XML: input conversion failed due to input error, bytes 0x98 0x32 0x30 0x32\n"},
        {"no entry", kHead + "<InitialED EDNo=\"1\"/>\n</ED807>\n",
         ", строка 2: в корневом элементе ED807 нет ни одного элемента BICDirectoryEntry пространства имён "
         "urn:cbr-ru:ed:v2.0\n"},
        {"entries outside the namespace",
         "<?xml version=\"1.0\"?>\n<ED807>\n<BICDirectoryEntry BIC=\"044525101\"/>\n</ED807>\n",
         ", строка 2: в корневом элементе ED807 нет ни одного элемента BICDirectoryEntry пространства имён "
         "urn:cbr-ru:ed:v2.0\n"},
        {"BIC of 8 digits", kHead + Entry("044525101", "30101810400000000101") + Entry("04452510", "30101810400000000101"),
         ", строка 4: БИК элемента BICDirectoryEntry не из 9 цифр: \"04452510\"\n"},
        {"a long BIC is cut in the message", kHead + Entry(std::string(100000, '7'), "30101810400000000101"),
         ", строка 3: БИК элемента BICDirectoryEntry не из 9 цифр: \"" + std::string(40, '7') + "...\"\n"},
        {"change file without --update", Head("SIRR", "2026-12-14") + Entry("044525101", "30101810400000000101", "ADDD") +
                                             "</ED807>\n",
         ", строка 2: InfoTypeCode \"SIRR\" вместо \"FIRR\" (полный справочник): a change file: use --update\n"},
        {"no InfoTypeCode", "<?xml version=\"1.0\"?>\n<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" BusinessDay=\"2026-12-14\">\n",
         ", строка 2: InfoTypeCode \"\" вместо \"FIRR\"\n"},
        {"BusinessDay not a date", Head("FIRR", "2026-02-30") + Entry("044525101", "30101810400000000101") + "</ED807>\n",
         ", строка 2: BusinessDay не дата ГГГГ-ММ-ДД: \"2026-02-30\"\n"},
        {"an entry before ED807",
         "<?xml version=\"1.0\"?>\n<Packet xmlns=\"urn:cbr-ru:ed:v2.0\">\n" + Entry("044525101", "30101810400000000101"),
         ", строка 3: элемент BICDirectoryEntry вне элемента ED807 пространства имён urn:cbr-ru:ed:v2.0\n"},
        {"a second ED807", kHead + Entry("044525101", "30101810400000000101") + Head("SIRR", "2026-12-14").substr(kHead.find("<ED807")),
         ", строка 4: второй элемент ED807 в файле\n"},
        {"closure without a date",
         kHead + strBic + "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\">\n"
                          "<AccRstrList AccRstr=\"CLRS\"/></Accounts></BICDirectoryEntry></ED807>\n",
         ", строка 4: AccRstrDate закрытия счёта 30101810400000000101 при БИК 044525101 не дата ГГГГ-ММ-ДД: \"\"\n"},
        // Nested entities: expanded, this document would take minutes and gigabytes.
        {"document type with entities",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ED807 [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
         "]>\n<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" InfoTypeCode=\"FIRR\" BusinessDay=\"2026-12-14\" EDAuthor=\"&d;&d;&d;\">\n" +
             Entry("044525101", "30101810400000000101") + "</ED807>\n",
         ", строка 2: в файле есть объявление DOCTYPE; ED807 его не содержит, такой файл не читается\n"},
        {"a full directory given with --update", kHead + Entry("044525101", "30101810400000000101") + "</ED807>\n",
         ", строка 2: InfoTypeCode \"FIRR\" вместо \"SIRR\" (изменения справочника): a full directory: import it without --update\n",
         true},
        {"a change without ChangeType",
         Head("SIRR", "2026-12-14") + Entry("044525101", "30101810400000000101", "ADDD") +
             Entry("044525202", "30101810900000000202") + "</ED807>\n",
         ", строка 4: нет ChangeType при БИК 044525202\n", true},
        {"an unknown ChangeType",
         Head("SIRR", "2026-12-14") + Entry("044525101", "30101810400000000101", "MOVE") + "</ED807>\n",
         ", строка 3: ChangeType при БИК 044525101 не ADDD, CHGD, DLTD или NCNG: \"MOVE\"\n", true},
    };
    // Each case gets a fresh folder, so no restrictions list can be left over from a previous
    // case.
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        const CTempFolder folder;
        const std::string strPath = WriteFile(folder, "ED807.xml", c.m_strBytes);
        // A valid one-line directory. Only cases with m_bUpdate pass it, and it does not cause the
        // refusal.
        const std::string strCurrent = WriteFile(folder, "BIC20.NSI", "044525101 30101810400000000101 0\r\n");
        const std::string strList = folder.File("restrictions.tsv");
        // --restrictions is always given, so that the check below can show the list was not
        // created on refusal.
        const CToolRun run = RunImport("--restrictions " + Quote(strList) + " " +
                                       (c.m_bUpdate ? "--update " + Quote(strCurrent) + " " : "") + Quote(strPath));
        // Exit code 2 marks refusals here, as it does for bad arguments and unreadable files in
        // the tests below.
        EXPECT_EQ(run.m_nStatus, 2);
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_EQ(run.m_strErr, strPath + c.m_strError);
        // The list does not exist after a refusal, even when entries were read before the error.
        EXPECT_FALSE(fs::exists(strList));
    }
}

// A directory given to --update that is not one this program writes is refused with the line
// that shows it, before anything is written.
TEST(BicImport, UpdateRefusesADirectoryOfAnotherForm) {
    struct CCase {
        const char* m_szName;
        // The text given to --update as the current directory.
        std::string m_strCurrent;
        std::string m_strError;  // standard error after "<directory>"
    };
    const std::string strGood = "044525101 30101810400000000101 0\r\n";
    // The quoted line in each message leaves out its line end. A line without CR LF, a status
    // other than the digits the tool writes, a space inside the account, an account that is not
    // left-aligned, or a non-digit in the BIC are each refused.
    const CCase cases[] = {
        {"empty", "", ": файл пуст: это не справочник БИК\n"},
        {"LF line ends", "044525101 30101810400000000101 0\n044525202 30101810900000000202 0\n",
         ", строка 1: не строка справочника БИК этой программы: \"044525101 30101810400000000101 0\"\n"},
        {"status 5 on the second line", strGood + "044525202 30101810900000000202 5\r\n",
         ", строка 2: не строка справочника БИК этой программы: \"044525202 30101810900000000202 5\"\n"},
        {"a space inside the account", strGood + "044525202 3010181090000 000202 0\r\n",
         ", строка 2: не строка справочника БИК этой программы: \"044525202 3010181090000 000202 0\"\n"},
        {"account right-aligned", "044525101       30101810400000 0\r\n",
         ", строка 1: не строка справочника БИК этой программы: \"044525101       30101810400000 0\"\n"},
        {"a letter in the BIC", "04452510A 30101810400000000101 0\r\n",
         ", строка 1: не строка справочника БИК этой программы: \"04452510A 30101810400000000101 0\"\n"},
        {"last line without its end", strGood + "044525202 30101810900000000202 0",
         ", строка 2: не строка справочника БИК этой программы: \"044525202 30101810900000000202 0\"\n"},
    };
    const CTempFolder folder;
    // One valid change file serves every case, so each refusal can only come from the directory.
    const std::string strChanges = WriteFile(folder, "changes.xml", Head("SIRR", "2026-12-14") +
                                                                         Entry("044525303", "30101810400000000303", "ADDD") +
                                                                         "</ED807>\n");
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        // Each case overwrites BIC20.NSI in the same folder.
        const std::string strCurrent = WriteFile(folder, "BIC20.NSI", c.m_strCurrent);
        const CToolRun run = RunImport("--update " + Quote(strCurrent) + " " + Quote(strChanges));
        EXPECT_EQ(run.m_nStatus, 2);
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_EQ(run.m_strErr, strCurrent + c.m_strError);
    }
}

// Changed and added entries take the place of their BIC's first line or go to the end, deleted
// ones take their BIC's lines away, unchanged ones and every other BIC keep theirs byte for byte;
// of two entries for one BIC the later counts.
TEST(BicImport, UpdateReplacesAddsAndDeletesByBic) {
    const CTempFolder folder;
    // 044525101 has two lines, the first and the third. 040702606 has no account, and 045004303
    // has status 2.
    const std::string strCurrent = WriteFile(folder, "BIC20.NSI",
                                             "044525101 30101810400000000101 0\r\n"
                                             "044525202 30101810900000000202 0\r\n"
                                             "044525101 30101810400000000999 0\r\n"
                                             "045004303 30101810100000000303 2\r\n"
                                             "046577505 30101810200000000505 0\r\n"
                                             "040702606                      0\r\n");
    // The business day is today, so no staleness warning follows the summary. 041234567 and
    // 047654321 each appear twice, so the later entry is the one that counts.
    const std::string strChanges = WriteFile(
        folder, "changes.xml",
        Head("SIRR", IsoDay(0)) + Entry("044525101", "30101810400000000111", "CHGD") +
            Entry("049205707", "30101810000000000707", "ADDD") + Entry("046577505", "30101810200000000505", "DLTD") +
            Entry("040702606", "30101810000000000606", "NCNG") + Entry("044525202", "30101810900000000222", "ADDD") +
            Entry("041234567", "30101810000000000567", "CHGD") + Entry("041234567", "30101810000000000567", "DLTD") +
            Entry("047654321", "30101810000000000321", "ADDD") + Entry("047654321", "30101810000000000322", "CHGD") +
            "</ED807>\n");
    const CToolRun run = RunImport("--update " + Quote(strCurrent) + " " + Quote(strChanges));
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    // Trace: 044525101's CHGD takes its first line's place and removes its third line. An ADDD for
    // the BIC 044525202 already in the directory replaces that BIC's line in place. 046577505 is
    // deleted, and NCNG leaves 040702606 byte for byte. For 041234567, DLTD of an absent BIC adds
    // nothing. The new BICs 049205707 and 047654321 (with its CHGD account ...322) go to the end
    // in the change file's order.
    EXPECT_EQ(run.m_strOut,
              "044525101 30101810400000000111 0\r\n"
              "044525202 30101810900000000222 0\r\n"
              "045004303 30101810100000000303 2\r\n"
              "040702606                      0\r\n"
              "049205707 30101810000000000707 0\r\n"
              "047654321 30101810000000000322 0\r\n");
    // Replaced 2 (044525101, 044525202), added 2, deleted 1, and six lines both before and after.
    EXPECT_EQ(run.m_strErr,
              "Записей BICDirectoryEntry: 9, строк: 9, счетов пропущено: 0, из них закрыто: 0; справочник: строк было 6, "
              "стало 6, БИК заменено 2, добавлено 2, удалено 1; BusinessDay " + IsoDay(0) +
                  ", InfoTypeCode SIRR; ограничений: нет\n");
}

// A change that leaves no line would empty the directory, which switches the BIC check off.
TEST(BicImport, UpdateRefusesToEmptyTheDirectory) {
    const CTempFolder folder;
    // The only BIC in the directory, and the change file deletes it.
    const std::string strCurrent = WriteFile(folder, "BIC20.NSI", "044525101 30101810400000000101 0\r\n");
    const std::string strChanges = WriteFile(
        folder, "changes.xml", Head("SIRR", IsoDay(0)) + Entry("044525101", "30101810400000000101", "DLTD") + "</ED807>\n");
    const CToolRun run = RunImport("--update " + Quote(strCurrent) + " " + Quote(strChanges));
    EXPECT_EQ(run.m_nStatus, 2);
    EXPECT_EQ(run.m_strOut, "");
    EXPECT_EQ(run.m_strErr, strCurrent + ", строка 1: после изменений в справочнике не осталось ни одной строки\n");
}

TEST(BicImport, OnlyRegularFilesAreRead) {
    const CTempFolder folder;
    const std::string strFifo = folder.File("fifo.xml");
    // Opening a FIFO for reading would wait for a writer. A hang would end only at timeout's
    // minute with a status other than 2, so the expected refusal text shows the tool did not wait.
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    const std::string strCurrent = WriteFile(folder, "BIC20.NSI", "044525101 30101810400000000101 0\r\n");
    const std::string strChanges = WriteFile(
        folder, "changes.xml", Head("SIRR", IsoDay(0)) + Entry("044525101", "30101810400000000101", "CHGD") + "</ED807>\n");
    struct CCase {
        std::string m_strArgs;
        std::string m_strErr;
    };
    const CCase cases[] = {
        {Quote(strFifo), strFifo + ": не могу открыть файл: это не обычный файл\n"},
        {"--update " + Quote(strFifo) + " " + Quote(strChanges), strFifo + ": не могу открыть файл: это не обычный файл\n"},
        {Quote(folder.Path().string()), folder.Path().string() + ": не могу открыть файл: это не обычный файл\n"},
        {Quote(folder.File("absent.xml")), folder.File("absent.xml") + ": не могу открыть файл: No such file or directory\n"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_strArgs);
        const CToolRun run = RunImport(c.m_strArgs);
        EXPECT_EQ(run.m_nStatus, 2);
        EXPECT_EQ(run.m_strOut, "");
        EXPECT_EQ(run.m_strErr, c.m_strErr);
    }
}

TEST(BicImport, WrongArgumentsExitWithTwo) {
    struct CCase {
        const char* m_szArgs;
        const char* m_szReason;
    };
    // An empty argument string starts the tool with no arguments. "--update BIC20.NSI" lacks the
    // change file, and a trailing --restrictions lacks its value.
    const CCase cases[] = {
        {"", "too few arguments"},
        {"a.xml b.xml", "unexpected argument b.xml"},
        {"--update BIC20.NSI", "too few arguments"},
        {"--restrictions", "option --restrictions needs a value"},
        {"--bogus a.xml", "unknown option --bogus"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szArgs);
        const CToolRun run = RunImport(c.m_szArgs);
        EXPECT_EQ(run.m_nStatus, 2);
        EXPECT_EQ(run.m_strOut, "");
        // The raw error is used because the first line must carry the program's name. Usage text
        // follows after a newline.
        EXPECT_EQ(FirstLine(run.m_strRawErr), std::string(kProgramPrefix) + c.m_szReason + "\n");
        EXPECT_NE(run.m_strRawErr.find("\nusage: arrange-bic-import [--restrictions LIST.tsv] ED807.xml > BIC20.NSI\n"
                                       "       arrange-bic-import [--restrictions LIST.tsv] --update BIC20.NSI"),
                  std::string::npos)
            << run.m_strRawErr;
    }
}

// Every line the program writes on standard error of its own starts with its name, so that a
// morning script's log tells which program spoke.
TEST(BicImport, DiagnosticsStartWithTheProgramName) {
    const CTempFolder folder;
    // Thirty days back is past the seven-day limit, so this run succeeds and still writes a
    // warning line. The missing file gives an error line instead, so both kinds of diagnostic are
    // covered.
    const std::string strOld = WriteFile(folder, "old.xml", Head("FIRR", IsoDay(-30)) +
                                                                Entry("044525101", "30101810400000000101", "") + "</ED807>\n");
    for (const std::string& strArgs : {Quote(strOld), Quote(folder.File("absent.xml"))}) {
        SCOPED_TRACE(strArgs);
        const std::string strRawErr = RunImport(strArgs).m_strRawErr;
        ASSERT_FALSE(strRawErr.empty());
        // Each pass checks the line beginning at nStart, then moves past the next newline. With a
        // final '\n' this lands on the size and the loop ends.
        for (std::size_t nStart = 0; nStart < strRawErr.size(); nStart = strRawErr.find('\n', nStart) + 1)
            EXPECT_EQ(strRawErr.compare(nStart, kProgramPrefix.size(), kProgramPrefix), 0) << strRawErr;
    }
}

// A business day more than a week before today is named on standard error; the import goes on.
TEST(BicImport, OldBusinessDayIsWarnedAbout) {
    // Future, today, exactly seven days back, eight days back, and far back. Only the last two are
    // more than seven days before today.
    for (const int nDays : {3, 0, -7, -8, -400}) {
        SCOPED_TRACE(nDays);
        const CTempFolder folder;
        const std::string strDay = IsoDay(nDays);
        const std::string strPath = WriteFile(folder, "ED807.xml", Head("FIRR", strDay) +
                                                                       Entry("044525101", "30101810400000000101") +
                                                                       "</ED807>\n");
        const CToolRun run = RunImport(Quote(strPath));
        EXPECT_EQ(run.m_nStatus, 0);
        EXPECT_EQ(run.m_strOut, "044525101 30101810400000000101 0\r\n");
        // The summary line is cut off, and what remains is either the warning or nothing at all.
        EXPECT_EQ(run.m_strErr.substr(FirstLine(run.m_strErr).size()),
                  nDays < -7 ? strPath + ": справочник на " + strDay + ", это больше 7 дней назад\n" : "");
    }
}

// The list shows every restriction, the participant's and the accounts', written or not, with the
// participant's name in UTF-8; a tab in a name would break its line.
TEST(BicImport, RestrictionsListHasALineForEachRestriction) {
    const CTempFolder folder;
    const std::string strPath = WriteFile(
        folder, "ED807.xml",
        kHead + "<BICDirectoryEntry BIC=\"044525101\"><ParticipantInfo NameP=\"\xC1\xE0\xED\xEA&#9;1\">"
                "<RstrList Rstr=\"URRS\" RstrDate=\"2020-01-02\"/><RstrList Rstr=\"LWRS\" RstrDate=\"2026-12-01\"/>"
                "</ParticipantInfo>"
                "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\">"
                "<AccRstrList AccRstr=\"SDRS\" AccRstrDate=\"2026-11-30\" SuccessorBIC=\"044525202\"/></Accounts>"
                "<Accounts Account=\"40116810100000010010\" RegulationAccountType=\"TRSA\">"
                "<AccRstrList AccRstr=\"CLRS\" AccRstrDate=\"2026-12-14\"/></Accounts>"
                "</BICDirectoryEntry></ED807>\n");
    const std::string strList = folder.File("list.tsv");
    const CToolRun run = RunImport("--restrictions " + Quote(strList) + " " + Quote(strPath));
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    // Status 2 comes from the participant's LWRS, as in the in-memory "licence revoked" case.
    EXPECT_EQ(run.m_strOut, "044525101 30101810400000000101 2\r\n");
    // The code page 1251 name arrives in UTF-8. The SDRS successor fills the last field, and other
    // restrictions leave it empty.
    EXPECT_EQ(CTempFolder::Read(strList).value_or("<none>"),
              "044525101\tБанк 1\tучастник\tURRS\t2020-01-02\t\n"
              "044525101\tБанк 1\tучастник\tLWRS\t2026-12-01\t\n"
              "044525101\tБанк 1\t30101810400000000101\tSDRS\t2026-11-30\t044525202\n"
              "044525101\tБанк 1\t40116810100000010010\tCLRS\t2026-12-14\t\n");
    // The summary counts restrictions by code in alphabetical order, participant and account ones
    // together.
    EXPECT_EQ(FirstLine(run.m_strErr), "Записей BICDirectoryEntry: 1, строк: 1, счетов пропущено: 1, из них закрыто: 0; "
                                       "BusinessDay 2026-12-14, InfoTypeCode FIRR; ограничений: CLRS 1, LWRS 1, SDRS 1, "
                                       "URRS 1\n");
}

// The list of restrictions is written as every output of the package: a FIFO under its name is
// refused at once instead of waiting for a reader, and a link under its name is replaced by the
// list, the file it led to left as it was.
TEST(BicImport, RestrictionsListIsAFileOfItsOwnOrNothing) {
    const CTempFolder folder;
    const std::string strPath = WriteFile(
        folder, "ED807.xml",
        kHead + "<BICDirectoryEntry BIC=\"044525101\"><ParticipantInfo NameP=\"Bank\">"
                "<RstrList Rstr=\"URRS\" RstrDate=\"2020-01-02\"/></ParticipantInfo>"
                "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\"/>"
                "</BICDirectoryEntry></ED807>\n");
    const std::string strFifo = folder.File("fifo.tsv");
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    // Had the tool opened the FIFO for writing, it would wait for a reader until timeout ended it.
    // The expected refusal shows it did not.
    const CToolRun refused = RunImport("--restrictions " + Quote(strFifo) + " " + Quote(strPath));
    EXPECT_EQ(refused.m_nStatus, 2);
    EXPECT_EQ(refused.m_strOut, "");
    EXPECT_EQ(refused.m_strErr, strFifo + ": не удалось записать список ограничений\n");

    const std::string strOther = WriteFile(folder, "other.tsv", "someone else's\n");
    const std::string strLink = folder.File("link.tsv");
    // The link points at a file that must survive unchanged.
    std::filesystem::create_symlink(strOther, strLink);
    const CToolRun written = RunImport("--restrictions " + Quote(strLink) + " " + Quote(strPath));
    ASSERT_EQ(written.m_nStatus, 0) << written.m_strErr;
    EXPECT_EQ(written.m_strOut, "044525101 30101810400000000101 0\r\n");
    // The tool replaced the link with a file of its own rather than writing through it, so the
    // link itself is gone.
    EXPECT_FALSE(std::filesystem::is_symlink(strLink));
    // CTempFolder::Read returns an optional, which compares equal to a string only when it holds
    // one.
    EXPECT_EQ(CTempFolder::Read(strLink), "044525101\tBank\tучастник\tURRS\t2020-01-02\t\n");
    EXPECT_EQ(CTempFolder::Read(strOther), "someone else's\n");
}

// The directory's bytes read back from the spool.
std::string Contents(CSpoolFile& spool) {
    std::string strBytes;
    // CopyTo hands the spool's bytes to the callback piece by piece. Each piece is appended, and
    // the callback returns a default-constructed CSystemError.
    const bool bCopied = spool.CopyTo([&strBytes](std::string_view piece) {
        strBytes += piece;
        return CSystemError();
    });
    // A failed copy becomes "<unreadable>", which equals no expected directory.
    if (!bCopied)
        return "<unreadable>";
    return strBytes;
}

// The accounts, statuses and restrictions that decide a line, one entry each, read from memory on
// the business day 2026-12-14.
TEST(BicImport, AccountsStatusesAndRestrictionsMakeTheLines) {
    struct CCase {
        const char* m_szName;
        std::string m_strEntry;  // the children of BICDirectoryEntry BIC="044525101"
        std::string m_strLines;  // the directory, or "error <line>: <message>"
    };
    const std::string strBic = "<BICDirectoryEntry BIC=\"044525101\">";
    const std::string strCrsa = "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\"/>";
    // The LMRS before the CLRS shows that an account's other restrictions do not stop the closure
    // date from deciding.
    const auto closed = [](const std::string& strDate) {
        return "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\"><AccRstrList AccRstr=\"LMRS\" "
               "AccRstrDate=\"2020-01-01\"/><AccRstrList AccRstr=\"CLRS\" AccRstrDate=\"" + strDate + "\"/></Accounts>";
    };
    // Reading these cases: an entry with no written account still gives one line with 20 spaces. A
    // PSDL status sets 2 on every line of the entry even after the accounts, and so does a
    // participant LWRS. Only CRSA in that case and UTRA accounts directly under the entry are
    // written, in document order. A closure on or before the business day drops the account, and a
    // later one keeps it.
    const CCase cases[] = {
        {"no ParticipantInfo", strCrsa, "044525101 30101810400000000101 0\r\n"},
        {"status after the accounts", strCrsa + strCrsa + "<ParticipantInfo ParticipantStatus=\"PSDL\"/>",
         "044525101 30101810400000000101 2\r\n044525101 30101810400000000101 2\r\n"},
        {"another status", "<ParticipantInfo ParticipantStatus=\"PSRS\"/>", "044525101                      0\r\n"},
        {"short account padded", "<Accounts Account=\"301018\" RegulationAccountType=\"CRSA\" AccountStatus=\"ACAC\"/>",
         "044525101 301018               0\r\n"},
        {"type in lower case", "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"crsa\"/>",
         "044525101                      0\r\n"},
        {"accounts deeper down",
         "<ParticipantInfo ParticipantStatus=\"PSAC\"><Accounts Account=\"30101810400000000101\" "
         "RegulationAccountType=\"CRSA\"/></ParticipantInfo>",
         "044525101                      0\r\n"},
        {"single treasury accounts among others, in document order",
         "<Accounts Account=\"40102810545370000003\" RegulationAccountType=\"UTRA\" AccountStatus=\"ACAC\"/>"
         "<Accounts Account=\"40816810445250000001\" RegulationAccountType=\"TRSA\"/>" + strCrsa +
             "<Accounts Account=\"40102810045370000016\" RegulationAccountType=\"UTRA\"/>",
         "044525101 40102810545370000003 0\r\n044525101 30101810400000000101 0\r\n044525101 40102810045370000016 0\r\n"},
        {"deleted treasury account", "<Accounts Account=\"40102810545370000003\" RegulationAccountType=\"UTRA\" AccountStatus=\"ACDL\"/>",
         "044525101                      0\r\n"},
        {"licence revoked", "<ParticipantInfo><RstrList Rstr=\"LWRS\" RstrDate=\"2026-12-01\"/></ParticipantInfo>" + strCrsa,
         "044525101 30101810400000000101 2\r\n"},
        {"licence revoked after the accounts",
         strCrsa + "<ParticipantInfo><RstrList Rstr=\"URRS\" RstrDate=\"2020-01-01\"/><RstrList Rstr=\"LWRS\" "
                   "RstrDate=\"2026-12-01\"/></ParticipantInfo>",
         "044525101 30101810400000000101 2\r\n"},
        {"other participant restrictions", "<ParticipantInfo><RstrList Rstr=\"URRS\" RstrDate=\"2020-01-01\"/>"
                                           "<RstrList Rstr=\"MRTR\" RstrDate=\"2026-12-01\"/></ParticipantInfo>" + strCrsa,
         "044525101 30101810400000000101 0\r\n"},
        {"licence revoked on an account", "<Accounts Account=\"30101810400000000101\" RegulationAccountType=\"CRSA\">"
                                          "<AccRstrList AccRstr=\"LWRS\" AccRstrDate=\"2026-12-01\"/></Accounts>",
         "044525101 30101810400000000101 0\r\n"},
        {"closed before the business day", closed("2026-12-13"), "044525101                      0\r\n"},
        {"closed on the business day", closed("2026-12-14") + "<Accounts Account=\"40102810545370000003\" RegulationAccountType=\"UTRA\"/>",
         "044525101 40102810545370000003 0\r\n"},
        {"closing after the business day", closed("2026-12-15"), "044525101 30101810400000000101 0\r\n"},
        {"account of 21 digits", "\n<Accounts Account=\"301018104000000001011\" RegulationAccountType=\"CRSA\"/>",
         "error 4: счёт Account при БИК 044525101 не из 1-20 цифр: \"301018104000000001011\""},
        {"treasury account with a letter", "\n<Accounts Account=\"40102810A45370000003\" RegulationAccountType=\"UTRA\"/>",
         "error 4: счёт Account при БИК 044525101 не из 1-20 цифр: \"40102810A45370000003\""},
        {"account with a space", "<Accounts Account=\"30101810400000000 01\" RegulationAccountType=\"CRSA\"/>",
         "error 3: счёт Account при БИК 044525101 не из 1-20 цифр: \"30101810400000000 01\""},
        {"no Account attribute", "<Accounts RegulationAccountType=\"CRSA\"/>",
         "error 3: счёт Account при БИК 044525101 не из 1-20 цифр: \"\""},
        {"entry inside an entry", "<BICDirectoryEntry BIC=\"044525202\"/>",
         "error 3: элемент BICDirectoryEntry внутри записи БИК 044525101"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        CSpoolFile lines;
        // The bytes are read from memory as a full directory, with only the spool given to receive
        // the lines.
        const CBicImportResult result = ImportBicDirectoryFromBytes(
            kHead + strBic + c.m_strEntry + "</BICDirectoryEntry>\n</ED807>\n", EEd807Kind::Full, {lines, nullptr, nullptr});
        // Success and failure are merged into one string, so a single comparison covers both kinds
        // of case.
        const std::string strSeen = result.m_bOk ? Contents(lines)
                                                 : "error " + std::to_string(result.m_nErrorLine) + ": " + result.m_strError;
        EXPECT_EQ(strSeen, c.m_strLines);
    }
}

// A tax payment to a territorial body of the Treasury names the body's single treasury account as
// the payee's correspondent account: checked against the imported real directory it passes the
// BIC check, while the same payment with another correspondent account fails it.
TEST(BicImport, TreasuryPaymentPassesTheBicCheck) {
    const CTempFolder folder;
    // The real directory maps 004525988 to 40102810545370000003, as
    // RealDirectoryGivesTreasuryLinesAndListsRestrictions checks.
    const CToolRun import = RunImport(Quote(kRealJune30));
    ASSERT_EQ(import.m_nStatus, 0) << import.m_strErr;
    WriteFile(folder, "BIC20.NSI", import.m_strOut);
    // The checker finds the directory through this file's [NSI] BIK entry, written with CR LF line
    // ends.
    WriteFile(folder, "Dolmant.ini", "[NSI]\r\nBIK=BIC20.NSI\r\n");
    const std::string strSample = CTempFolder::Read((fs::path(ARRANGE_TEST_DATA_DIR) / "workspace" / "0412.out").string())
                                      .value_or("");
    const std::vector<std::string> vSample = Lines(strSample);
    ASSERT_GE(vSample.size(), 5u);
    // Lines keeps the line end, so the 214 bytes include it. Two changed copies concatenated then
    // make a two-line file.
    std::string strRecord = vSample[4];  // a short record that passes every check
    ASSERT_EQ(strRecord.size(), 214u);
    const auto payee = [&](const std::string& strCorrAccount) {
        std::string strPaid = strRecord;
        // The 9 characters at offset 87 and the 20 at offsets 96 and 116 are overwritten with the
        // BIC, an account and the correspondent account.
        strPaid.replace(87, 9, "004525988");
        strPaid.replace(96, 20, "03100643900000017300");
        strPaid.replace(116, 20, strCorrAccount);
        return strPaid;
    };
    // The first correspondent account is 004525988's own. The second belongs to another BIC,
    // 011117401, in the same directory.
    WriteFile(folder, "taxes.out", payee("40102810545370000003") + payee("40102810045370000016"));
    // The checker runs in the folder, so it finds Dolmant.ini and taxes.out there. 2>&1 lets its
    // messages be searched in one text.
    const CProgramRun run = RunProgram(folder.Path(), "{ '" ARRANGE_CHECK_PATH "' taxes.out 2>&1; }");
    const std::string& strOut = run.m_strOut;
    EXPECT_EQ(run.m_nStatus, 1);
    EXPECT_EQ(strOut.find("Строка 1:"), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("Строка 2: [Неверно заполнен документ] К/с банка получателя неверен!\nСтрока № 2\n"),
              std::string::npos)
        << strOut;
    EXPECT_NE(strOut.find("Документов: 2, отмечено: 1,"), std::string::npos) << strOut;
}

}  // namespace
