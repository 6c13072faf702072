// Runs the make-workspace program end to end in a folder of its own.
#include "support/CRunProgram.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

CProgramRun RunMakeWorkspace(const fs::path& dir, const std::string& strArgs) {
    return RunProgram(dir, "'" MAKE_WORKSPACE_PATH "' " + strArgs);
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kWorkspaceNames = {"0412.out",       "Dolmant.ini",    "nsi",
                                                  "nsi/BIC20.NSI",  "nsi/BS20.NSI",   "nsi/CODVAL.NSI",
                                                  "nsi/ZAKS20.NSI"};

bool StartsWith(const std::string& str, const std::string& strStart) {
    return str.compare(0, strStart.size(), strStart) == 0;
}

// Help goes to standard output with status 0 and creates nothing, wherever it stands.
TEST(MakeWorkspace, HelpPrintsUsageAndWritesNothing) {
    for (const char* szArgs : {"-h", "--help", "ws --help", "ws --records 5 -h"}) {
        CTempFolder folder;
        const CProgramRun run = RunMakeWorkspace(folder.Path(), szArgs);
        EXPECT_EQ(run.m_nStatus, 0) << szArgs;
        EXPECT_TRUE(StartsWith(run.m_strOut, "usage: make-workspace DIR")) << szArgs << ": " << run.m_strOut;
        EXPECT_NE(run.m_strOut.find("--force"), std::string::npos) << szArgs;
        EXPECT_EQ(run.m_strErr, "") << szArgs;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{}) << szArgs;
    }
}

// Wrong arguments name what is wrong, then the usage, on standard error, with status 2.
TEST(MakeWorkspace, WrongArgumentsGiveUsageAndStatus2) {
    struct CCase {
        const char* m_szArgs;
        const char* m_szError;
    };
    const CCase cases[] = {
        {"ws --bogus", "make-workspace: unknown option --bogus\n"},
        {"-x ws", "make-workspace: unknown option -x\n"},
        {"ws --records", "make-workspace: option --records needs a value\n"},
        {"ws --records many", "make-workspace: bad value for --records: many\n"},
        {"ws --failing 2", "make-workspace: bad value for --failing: 2\n"},
        {"ws --tax 0.5", "make-workspace: --tax needs --ed807\n"},
        {"ws --ed807 x.xml --bic 5",
         "make-workspace: --ed807 takes the banks from the file: not with --bic, --balance or --currency\n"},
        {"ws --ed807 x.xml --tax 1.5", "make-workspace: bad value for --tax: 1.5\n"},
        {"ws other", "make-workspace: unexpected argument other\n"},
        {"--records 5", "make-workspace: too few arguments\n"},
        {"", "make-workspace: too few arguments\n"},
    };
    for (const CCase& c : cases) {
        CTempFolder folder;
        const CProgramRun run = RunMakeWorkspace(folder.Path(), c.m_szArgs);
        EXPECT_EQ(run.m_nStatus, 2) << c.m_szArgs;
        EXPECT_TRUE(StartsWith(run.m_strErr, std::string(c.m_szError) + "usage: make-workspace DIR"))
            << c.m_szArgs << ": " << run.m_strErr;
        EXPECT_EQ(run.m_strOut, "") << c.m_szArgs;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{}) << c.m_szArgs;
    }
}

TEST(MakeWorkspace, WritesIntoANewOrEmptyFolder) {
    CTempFolder folder;
    fs::create_directory(folder.Path() / "empty");
    for (const char* szDir : {"new/ws", "empty"}) {
        const CProgramRun run = RunMakeWorkspace(folder.Path(), std::string(szDir) + " --records 3 --bic 5 --closed 5");
        EXPECT_EQ(run.m_nStatus, 0) << szDir << ": " << run.m_strErr;
        EXPECT_EQ(Names(folder.Path() / szDir), kWorkspaceNames) << szDir;
        const std::string strPayments = CTempFolder::Read(folder.File(std::string(szDir) + "/0412.out")).value_or("");
        EXPECT_EQ(std::count(strPayments.begin(), strPayments.end(), '\n'), 3) << szDir;
    }
}

// A workspace in use keeps its counters unless --force is given; with it, the files are written anew.
TEST(MakeWorkspace, FolderThatIsNotEmptyNeedsForce) {
    CTempFolder folder;
    const std::string strIni = folder.File("Dolmant.ini");
    CTempFolder::Write(strIni, "[Dolmant]\r\nElectrNumber=57\r\n");

    const CProgramRun refused = RunMakeWorkspace(folder.Path(), ". --records 2 --bic 5 --closed 5");
    EXPECT_EQ(refused.m_nStatus, 1);
    EXPECT_EQ(refused.m_strErr, "make-workspace: . is not empty; --force writes into it\n");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"Dolmant.ini"});
    EXPECT_EQ(CTempFolder::Read(strIni), "[Dolmant]\r\nElectrNumber=57\r\n");

    const CProgramRun forced = RunMakeWorkspace(folder.Path(), ". --force --records 2 --bic 5 --closed 5");
    EXPECT_EQ(forced.m_nStatus, 0) << forced.m_strErr;
    EXPECT_EQ(Names(folder.Path()), kWorkspaceNames);
    EXPECT_TRUE(StartsWith(CTempFolder::Read(strIni).value_or(""), "[Dolmant]\r\nPathOut=\r\n"));
}

// A few entries of the real directory of 2022-06-30, cut by make-workspace/cut-ed807.py: four
// treasury bodies with their single treasury accounts (one has two), one with treasury accounts
// only, banks and branches, a liquidator, and offices of the Bank of Russia without accounts.
const std::string kEd807Cut = ARRANGE_TEST_DATA_DIR "/make-workspace/20220630_ED807_cut.xml";
const std::vector<std::string> kTreasuryKinds = {"03100", "03212", "03214", "03221", "03224", "03232", "03234"};

std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> lines;
    for (std::size_t nStart = 0; nStart < strText.size();) {
        const std::size_t nEnd = std::min(strText.find("\r\n", nStart), strText.size());
        lines.push_back(strText.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    return lines;
}

std::vector<std::string> FileLines(const fs::path& path) {
    return Lines(CTempFolder::Read(path.string()).value_or(""));
}

// Characters nFirst.. of a record (1-based), spaces at the end dropped.
std::string Field(const std::string& strRecord, std::size_t nFirst, std::size_t nLength) {
    const std::string strField = strRecord.substr(nFirst - 1, nLength);
    return strField.substr(0, strField.find_last_not_of(' ') + 1);
}

// The start of every message the checks give; with an ED807 workspace each stands for one kind
// of fault made on purpose.
const std::vector<std::string> kFaultMessages = {
    "Неверная длина строки !",
    "Неверный ключ в счете получателя !",
    "Неверный ключ в счете плательщика !",
    "Балансовый счет \"99998\" в счете плательщика",
    "Балансовый счет \"99998\" в счете получателя",
    "Код валюты \"99A\" в счете плательщика",
    "Код валюты \"99A\" в счете получателя",
    "В полноформатном документе поле \"Назначение\" должно быть заполнено!",
    "Счет получателя в Банке России был закрыт!\r\nДата закрытия 30062022\r\n",
    "Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: БИК ",
    "БИК банка получателя отсутствует в справочнике БИК!",
    "К/с банка получателя неверен!",
};

std::string FaultOf(const std::string& strText) {
    for (const std::string& strStart : kFaultMessages) {
        if (StartsWith(strText, strStart)) {
            return strStart;
        }
    }
    return "other: " + strText;
}

// A workspace of real banks made from the cut and checked by arrange-check.
class MakeWorkspaceFromEd807 : public testing::Test {
protected:
    static constexpr int kRecords = 600;

    void SetUp() override {
        const CProgramRun run =
            RunMakeWorkspace(m_folder.Path(), "ws --seed 7 --closed 100 --records " + std::to_string(kRecords) + " --ed807 '" + kEd807Cut + "'");
        ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
        EXPECT_EQ(run.m_strErr, "");
        m_records = FileLines(m_folder.Path() / "ws/0412.out");
        ASSERT_EQ(m_records.size(), std::size_t(kRecords));
        const CProgramRun check = RunProgram(m_folder.Path() / "ws", "'" ARRANGE_CHECK_PATH "' --json 0412.out");
        m_check = nlohmann::json::parse(check.m_strOut, nullptr, false);
        ASSERT_FALSE(m_check.is_discarded()) << check.m_strOut << check.m_strErr;
        ASSERT_EQ(m_check["records"].size(), std::size_t(kRecords));
        for (const std::string& strLine : FileLines(m_folder.Path() / "ws/nsi/BIC20.NSI")) {
            m_bicLines.insert(Field(strLine, 1, 30));
            m_bics.insert(strLine.substr(0, 9));
        }
    }

    bool Marked(std::size_t nRecord) const { return m_check["records"][nRecord]["marked"].get<bool>(); }
    bool InDirectory(const std::string& strBic, const std::string& strAccount) const {
        return m_bicLines.count(strBic + " " + strAccount) == 1;
    }

    CTempFolder m_folder;
    std::vector<std::string> m_records;
    nlohmann::json m_check;
    std::set<std::string> m_bicLines;  // BIC, a space and the account of each directory line
    std::set<std::string> m_bics;
};

// The BIC directory is the one arrange-bic-import makes of the same file.
TEST_F(MakeWorkspaceFromEd807, BicDirectoryIsTheImportOfTheFile) {
    const CProgramRun import = RunProgram(m_folder.Path(), "'" ARRANGE_BIC_IMPORT_PATH "' '" + kEd807Cut + "'");
    ASSERT_EQ(import.m_nStatus, 0) << import.m_strErr;
    EXPECT_EQ(CTempFolder::Read(m_folder.File("ws/nsi/BIC20.NSI")), import.m_strOut);
}

// Every kind of check fires, three times each, and nothing else is marked: the correct payments,
// tax payments among them, all pass.
TEST_F(MakeWorkspaceFromEd807, EveryCheckFiresAndTheCorrectPaymentsPass) {
    std::map<std::string, int> faults;
    for (const nlohmann::json& record : m_check["records"]) {
        EXPECT_EQ(record["messages"].size(), record["marked"].get<bool>() ? 1u : 0u) << record.dump();
        for (const nlohmann::json& message : record["messages"]) {
            ++faults[FaultOf(message["text"].get<std::string>())];
        }
    }
    std::map<std::string, int> expected;
    for (const std::string& strFault : kFaultMessages) {
        expected[strFault] = 3;
    }
    EXPECT_EQ(faults, expected);
    EXPECT_EQ(m_check["summary"], nlohmann::json({{"records", kRecords}, {"marked", 36}}));
}

// Tax payments go to a treasury account (kind, 643, territory, four digits) at a treasury body of
// the file, with its single treasury account as the correspondent account; the others go to a
// bank of the file, from one bank of the file, at the file's business day.
TEST_F(MakeWorkspaceFromEd807, PaymentsGoToTheBanksAndTreasuryBodiesOfTheFile) {
    std::size_t nTax = 0;
    std::set<std::string> payerBics;
    std::set<std::string> payeeBics;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const std::string& strRecord = m_records[i];
        EXPECT_EQ(Field(strRecord, 8, 8), "30062022") << i + 1;
        const std::string strPayeeBic = Field(strRecord, 88, 9);
        const std::string strPayeeAccount = Field(strRecord, 97, 20);
        const std::string strCorrAccount = Field(strRecord, 117, 20);
        payerBics.insert(Field(strRecord, 26, 9));
        if (Marked(i)) {
            continue;
        }
        payeeBics.insert(strPayeeBic);
        EXPECT_TRUE(InDirectory(strPayeeBic, strCorrAccount)) << i + 1 << ": " << strPayeeBic << " " << strCorrAccount;
        if (!StartsWith(strPayeeAccount, "03")) {
            EXPECT_TRUE(StartsWith(strCorrAccount, "301")) << i + 1 << ": " << strCorrAccount;
            continue;
        }
        ++nTax;
        EXPECT_TRUE(StartsWith(strCorrAccount, "40102")) << i + 1 << ": " << strCorrAccount;
        ASSERT_EQ(strPayeeAccount.size(), 20u) << i + 1;
        EXPECT_EQ(std::count(kTreasuryKinds.begin(), kTreasuryKinds.end(), strPayeeAccount.substr(0, 5)), 1) << strPayeeAccount;
        EXPECT_EQ(strPayeeAccount.substr(5, 3), "643") << strPayeeAccount;
        EXPECT_EQ(strPayeeAccount.find_first_not_of("0123456789"), std::string::npos) << strPayeeAccount;
    }
    // About a fifth of the correct payments are tax payments; both kinds reach several payees.
    EXPECT_GT(nTax, 60u);
    EXPECT_LT(nTax, 160u);
    EXPECT_EQ(payerBics.size(), 1u);
    EXPECT_EQ(m_bics.count(*payerBics.begin()), 1u) << *payerBics.begin();
    EXPECT_GE(payeeBics.size(), 10u);
}

// The balance-account and currency directories list the treasury kinds and 643 beside the
// rouble's 810, with banks made up and with real ones.
TEST(MakeWorkspace, DirectoriesListTreasuryAccountsAndTheirCurrency) {
    for (const std::string& strArgs : {std::string("ws --records 3 --bic 5 --closed 5"),
                                       "ws --records 3 --closed 5 --ed807 '" + kEd807Cut + "'"}) {
        CTempFolder folder;
        const CProgramRun run = RunMakeWorkspace(folder.Path(), strArgs);
        ASSERT_EQ(run.m_nStatus, 0) << strArgs << ": " << run.m_strErr;
        std::set<std::string> balances;
        for (const std::string& strLine : FileLines(folder.Path() / "ws/nsi/BS20.NSI")) {
            balances.insert(strLine.substr(0, 5));
        }
        for (const std::string& strKind : kTreasuryKinds) {
            EXPECT_EQ(balances.count(strKind), 1u) << strArgs << ": " << strKind;
        }
        const std::vector<std::string> currencies = FileLines(folder.Path() / "ws/nsi/CODVAL.NSI");
        EXPECT_EQ(std::count(currencies.begin(), currencies.end(), "810"), 1) << strArgs;
        EXPECT_EQ(std::count(currencies.begin(), currencies.end(), "643"), 1) << strArgs;
    }
}

// The same seed writes the same workspace, byte for byte; another seed another one.
TEST(MakeWorkspace, SeedDecidesTheWorkspace) {
    CTempFolder folder;
    for (const char* szRun : {"a --seed 3", "b --seed 3", "c --seed 4"}) {
        const CProgramRun run = RunMakeWorkspace(folder.Path(), std::string(szRun) + " --records 50 --closed 20 --ed807 '" + kEd807Cut + "'");
        ASSERT_EQ(run.m_nStatus, 0) << szRun << ": " << run.m_strErr;
    }
    for (const std::string& strName : kWorkspaceNames) {
        if (strName == "nsi") {
            continue;
        }
        const auto a = CTempFolder::Read(folder.File("a/" + strName));
        EXPECT_EQ(a, CTempFolder::Read(folder.File("b/" + strName))) << strName;
    }
    EXPECT_NE(CTempFolder::Read(folder.File("a/0412.out")), CTempFolder::Read(folder.File("c/0412.out")));
}

// A file that cannot be imported is named with the import's reason, and nothing is written, so
// that the same command runs again once the file is right.
TEST(MakeWorkspace, Ed807ThatCannotBeImportedWritesNothing) {
    struct CCase {
        std::string m_strFile;
        std::string m_strError;
    };
    const std::string strChanges = ARRANGE_TEST_DATA_DIR "/bic-import/20220630_ED807_changes.xml";
    const CCase cases[] = {
        {"missing.xml", "make-workspace: missing.xml: не могу открыть файл: No such file or directory\n"},
        {strChanges, "make-workspace: " + strChanges + ", line 1: InfoTypeCode \"SIRR\" вместо \"FIRR\""},
    };
    for (const CCase& c : cases) {
        CTempFolder folder;
        const CProgramRun run = RunMakeWorkspace(folder.Path(), "ws --ed807 '" + c.m_strFile + "'");
        EXPECT_EQ(run.m_nStatus, 1) << c.m_strFile;
        EXPECT_TRUE(StartsWith(run.m_strErr, c.m_strError)) << run.m_strErr;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{}) << c.m_strFile;
    }
}

}  // namespace
