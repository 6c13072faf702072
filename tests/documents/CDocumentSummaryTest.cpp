// The summary line at the foot of the window, and that it says what arrange-check says.
#include "documents/CDocumentSummary.h"

#include "CDocumentSetFixture.h"
#include "documents/CDocumentSet.h"
#include "session/CCheckContext.h"
#include "session/CDirectoryAge.h"
#include "support/CCheckSwitches.h"
#include "support/CMemoryProfileStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A short record with the amount field strAmount (18 characters) and nothing else of note.
std::string AmountRecord(const std::string& strAmount) {
    std::string strRecord(212, ' ');
    strRecord.replace(136, strAmount.size(), strAmount);
    return strRecord + "\r\n";
}

TEST(DocumentSummary, EmptySet) {
    const CDocumentSet set;
    EXPECT_EQ(DocumentSummary(set), "Документов: 0, отмечено: 0, сумма: 0.00");
}

// Eighteen nines a record is beyond any 64-bit sum after a few records; the text stays exact.
TEST(DocumentSummary, CountsMarksAndTheExactTotal) {
    CDocumentSet set;
    LoadRecords(set, {AmountRecord("999999999999999999"), AmountRecord("999999999999999999"),
                      AmountRecord("     000000000001")},
                {1, 3});
    EXPECT_EQ(DocumentSummary(set), "Документов: 3, отмечено: 2, сумма: 19'999'999'999'999'999.99");
}

// A field that is not a number is left out of the sum and counted, as arrange-check does: a
// blank field and a record too short for an amount as well.
TEST(DocumentSummary, AmountsThatAreNoNumbersAreCountedApart) {
    CDocumentSet set;
    const std::vector<std::string> records{AmountRecord("000000000000123456"), AmountRecord("0000000000001A3456")};
    LoadRecords(set, records, {2});
    EXPECT_EQ(DocumentSummary(set),
              "Документов: 2, отмечено: 1, сумма: 1'234.56 (без 1 суммы, которая не является числом)");
    LoadRecords(set, {records[0], records[1], "short\r\n", AmountRecord("                  ")}, {2, 3});
    EXPECT_EQ(DocumentSummary(set),
              "Документов: 4, отмечено: 2, сумма: 1'234.56 (без 3 сумм, которые не являются числами)");
}

// The count agrees with its noun as Russian asks after "без".
TEST(DocumentSummary, NotANumberAgreesWithItsCount) {
    const std::string kOne = " суммы, которая не является числом";
    const std::string kMany = " сумм, которые не являются числами";
    const std::pair<std::size_t, std::string> cases[] = {
        {1, kOne},   {2, kMany},  {4, kMany},  {5, kMany},  {11, kMany},  {12, kMany},
        {14, kMany}, {21, kOne},  {22, kMany}, {101, kOne}, {111, kMany}, {1000, kMany},
    };
    for (const auto& [nCount, strRest] : cases) {
        EXPECT_EQ(NotANumberText(nCount), "без " + std::to_string(nCount) + strRest) << nCount;
    }
}

// The line follows deletions and their undo; moves change nothing in it.
TEST(DocumentSummary, FollowsDeletionAndUndo) {
    CDocumentSet set;
    LoadRecords(set, {AmountRecord("000000000000000100"), AmountRecord("000000000000000250"),
                      AmountRecord("000000000000100000")},
                {1});
    ASSERT_TRUE(set.MoveRow(2, 0, true));
    EXPECT_EQ(DocumentSummary(set), "Документов: 3, отмечено: 1, сумма: 1'003.50");
    ASSERT_TRUE(set.DeleteRow(1));  // line 1, the marked one
    EXPECT_EQ(DocumentSummary(set), "Документов: 2, отмечено: 0, сумма: 1'002.50");
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(DocumentSummary(set), "Документов: 3, отмечено: 1, сумма: 1'003.50");
}

// The last line arrange-check prints for strFile in strDir.
std::string CheckerSummary(const fs::path& dir, const std::string& strFile) {
    const std::string strCommand = "cd '" + dir.string() + "' && '" ARRANGE_CHECK_PATH "' " + strFile;
    std::FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (pPipe == nullptr) {
        return "<not run>";
    }
    std::string strOut;
    std::array<char, 4096> buffer{};
    std::size_t nRead;
    while ((nRead = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0) {
        strOut.append(buffer.data(), nRead);
    }
    ::pclose(pPipe);
    if (!strOut.empty() && strOut.back() == '\n') {
        strOut.pop_back();
    }
    return strOut.substr(strOut.rfind('\n') + 1);
}

// The window's line for the sample workspace, loaded as the window loads it, is the checker's.
TEST(DocumentSummary, AgreesWithArrangeCheckOnTheSampleWorkspace) {
    const fs::path workspace = fs::path(ARRANGE_SOURCE_DIR) / "examples" / "workspace";
    CCheckContext context;
    const fs::path oldDir = fs::current_path();
    fs::current_path(workspace);  // the directory paths in its Dolmant.ini are relative
    context.Start(workspace.string() + "/", LocalDay(std::time(nullptr)));
    CLoadResult loaded = context.Load((workspace / "0412.out").string(), ERecordKeeping::Keep);
    fs::current_path(oldDir);
    ASSERT_FALSE(loaded.m_failure);
    // The directories loaded, as they do for the checker, and some record failed its checks.
    ASSERT_FALSE(NoCurrencyCheck(context) || NoBalanceCheck(context));
    ASSERT_FALSE(loaded.m_file.m_vFindings.empty());

    CDocumentSet documents;
    documents.Load(std::move(loaded.m_records));
    const std::string strSummary = DocumentSummary(documents);
    EXPECT_EQ(strSummary, CheckerSummary(workspace, "0412.out"));
}

}  // namespace
