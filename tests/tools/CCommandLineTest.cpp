// The command-line parser the tools share, and every program of the package as a user meets it:
// help, version, a wrong option and the end of the options.
#include "CCommandLine.h"
#include "support/CRunProgram.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parse of args by a program taking --json, --records N and one or two operands, rendered as
// one line: the result, then the options given and the operands, or the error.
std::string Parsed(const std::vector<std::string>& args) {
    CCommandLine commandLine("prog", "usage: prog\n", {{"--json"}, {"--records", 'r', true}}, 1, 2);
    switch (commandLine.Parse(args)) {
    case CCommandLine::EResult::Help: return "help";
    case CCommandLine::EResult::Version: return "version";
    case CCommandLine::EResult::Error: return "error: " + commandLine.Error();
    case CCommandLine::EResult::Run: break;
    }
    std::string strLine = "run";
    if (commandLine.Has("--json"))
        strLine += " json";
    if (const std::string* pRecords = commandLine.Value("--records"))
        strLine += " records=" + *pRecords;
    for (const std::string& strOperand : commandLine.Operands())
        strLine += " [" + strOperand + "]";
    return strLine;
}

TEST(CommandLine, ReadsOptionsOperandsAndTheEndOfOptions) {
    struct CCase {
        std::vector<std::string> m_vArgs;
        std::string m_strParsed;
    };
    const CCase cases[] = {
        {{"a"}, "run [a]"},
        {{"--json", "a"}, "run json [a]"},
        {{"a", "--json", "b"}, "run json [a] [b]"},
        {{"--records", "5", "a"}, "run records=5 [a]"},
        {{"--records=5", "a"}, "run records=5 [a]"},
        {{"-r", "7", "a"}, "run records=7 [a]"},
        {{"--records", "5", "--records", "6", "a"}, "run records=6 [a]"},
        {{"--records", "--json", "a"}, "run records=--json [a]"},
        {{"--records="}, "error: too few arguments"},
        {{"--", "-h"}, "run [-h]"},
        {{"--", "--json", "--"}, "run [--json] [--]"},
        {{"-"}, "run [-]"},
        {{"-h"}, "help"},
        {{"a", "--help"}, "help"},
        {{"--version"}, "version"},
        {{"--help", "--version"}, "help"},
        {{"--bogus", "--help"}, "error: unknown option --bogus"},
        {{"-x", "a"}, "error: unknown option -x"},
        {{"-hx"}, "error: unknown option -hx"},
        {{"--json=yes", "a"}, "error: option --json takes no value"},
        {{"a", "--records"}, "error: option --records needs a value"},
        {{}, "error: too few arguments"},
        {{"a", "b", "c"}, "error: unexpected argument c"},
    };
    for (const CCase& c : cases) {
        std::string strArgs;
        for (const std::string& strArg : c.m_vArgs)
            strArgs += " '" + strArg + "'";
        EXPECT_EQ(Parsed(c.m_vArgs), c.m_strParsed) << "arguments:" << strArgs;
    }
}

// Every program of the package answers help and version on standard output with status 0, and
// a wrong option on standard error, after its own name, with the usage and status 2.
struct CProgram {
    const char* m_szName;
    const char* m_szPath;
};

const CProgram kPrograms[] = {
    {"arrange-check", ARRANGE_CHECK_PATH},
    {"arrange-bic-import", ARRANGE_BIC_IMPORT_PATH},
    {"make-workspace", MAKE_WORKSPACE_PATH},
#ifdef ARRANGE_PATH
    {"arrange", ARRANGE_PATH},
#endif
};

CProgramRun RunTool(const CProgram& program, const std::string& strArgs) {
    const CTempFolder folder;
    // No display: help and version must not need one.
    return RunProgram(folder.Path(), "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                         std::string(program.m_szPath) + "' " + strArgs);
}

bool StartsWith(const std::string& str, const std::string& strStart) {
    return str.compare(0, strStart.size(), strStart) == 0;
}

TEST(ProgramOptions, HelpAndVersionGoToStandardOutput) {
    for (const CProgram& program : kPrograms) {
        for (const char* szHelp : {"-h", "--help"}) {
            const CProgramRun help = RunTool(program, szHelp);
            EXPECT_EQ(help.m_nStatus, 0) << program.m_szName << " " << szHelp;
            EXPECT_NE(help.m_strOut.find("sage: " + std::string(program.m_szName)), std::string::npos)
                << program.m_szName << " " << szHelp << ": " << help.m_strOut;
            EXPECT_NE(help.m_strOut.find("--version"), std::string::npos) << program.m_szName;
            EXPECT_EQ(help.m_strErr, "") << program.m_szName << " " << szHelp;
        }
        const CProgramRun version = RunTool(program, "--version");
        EXPECT_EQ(version.m_nStatus, 0) << program.m_szName;
        EXPECT_EQ(version.m_strOut, std::string(program.m_szName) + " " ARRANGE_VERSION "\n");
        EXPECT_EQ(version.m_strErr, "") << program.m_szName;
    }
}

TEST(ProgramOptions, UnknownOptionNamesTheProgramAndGivesTheUsage) {
    for (const CProgram& program : kPrograms) {
        for (const char* szArgs : {"-x", "--bogus", "-x 0412.out"}) {
            const CProgramRun run = RunTool(program, szArgs);
            EXPECT_EQ(run.m_nStatus, 2) << program.m_szName << " " << szArgs;
            EXPECT_EQ(run.m_strOut, "") << program.m_szName << " " << szArgs;
            EXPECT_TRUE(StartsWith(run.m_strErr, std::string(program.m_szName) + ": "))
                << program.m_szName << " " << szArgs << ": " << run.m_strErr;
            if (std::string(szArgs) == "--bogus") {
                EXPECT_NE(run.m_strErr.find("bogus"), std::string::npos) << program.m_szName << ": " << run.m_strErr;
            }
            EXPECT_NE(run.m_strErr.find("sage: " + std::string(program.m_szName)), std::string::npos)
                << program.m_szName << " " << szArgs << ": " << run.m_strErr;
        }
    }
}

// After "--" a name that looks like an option is a file: the tools say they cannot open it.
TEST(ProgramOptions, DoubleDashMakesTheNextArgumentAFile) {
    const CProgramRun check = RunTool(kPrograms[0], "-- -h");
    EXPECT_EQ(check.m_nStatus, 2);
    EXPECT_EQ(check.m_strOut, "");
    const std::string strLast = "\narrange-check: Не могу открыть файл -h\n";
    EXPECT_TRUE(check.m_strErr.size() > strLast.size() &&
                check.m_strErr.compare(check.m_strErr.size() - strLast.size(), strLast.size(), strLast) == 0)
        << check.m_strErr;
    const CProgramRun import = RunTool(kPrograms[1], "-- -h");
    EXPECT_EQ(import.m_nStatus, 2);
    EXPECT_EQ(import.m_strOut, "");
    EXPECT_NE(import.m_strErr.find("-h: не могу открыть файл"), std::string::npos) << import.m_strErr;
}

}  // namespace
