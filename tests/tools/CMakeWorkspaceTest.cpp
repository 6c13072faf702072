// Runs the make-workspace program end to end in a folder of its own.
#include "support/CRunProgram.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

}  // namespace
