#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// What a program run through the shell wrote and how it ended.
struct CProgramRun {
    std::string m_strOut;
    std::string m_strErr;
    int m_nStatus;  // the exit status, -1 when it did not exit
};

// Runs strCommand (a shell command line) in dir; its standard error goes through a file beside dir.
inline CProgramRun RunProgram(const std::filesystem::path& dir, const std::string& strCommand) {
    const std::filesystem::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    const std::string strLine = "cd '" + dir.string() + "' && " + strCommand + " 2>'" + errFile.string() + "'";
    CProgramRun run{"", "", -1};
    std::FILE* pPipe = ::popen(strLine.c_str(), "r");
    if (pPipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t nRead;
    while ((nRead = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0) {
        run.m_strOut.append(buffer.data(), nRead);
    }
    const int nWait = ::pclose(pPipe);
    run.m_nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    std::ifstream err(errFile, std::ios::binary);
    run.m_strErr.assign(std::istreambuf_iterator<char>(err), {});
    std::error_code error;
    std::filesystem::remove(errFile, error);
    return run;
}
