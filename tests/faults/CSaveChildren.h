#pragma once

// Records and child processes for the tests that run copies of the program side by side: a child
// is another copy, with its own check context, arrangement and save command, that saves and may be stopped or killed at a step.

#include "support/CMemoryProfileStore.h"
#include "support/CSessionDriver.h"
#include "support/CTempFolder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// A short record that passes every check while its payer account's balance account and currency
// code are listed; the other accounts and BICs are blank.
inline std::string Record(char cMark, const std::string& strPayerAccount = "") {
    std::string record(212, ' ');
    record[0] = cMark;
    record.replace(34, strPayerAccount.size(), strPayerAccount);
    return record + "\r\n";
}

inline std::string Records(int nCount) {
    std::string strBytes;
    for (int i = 0; i < nCount; ++i) {
        strBytes += Record(static_cast<char>('A' + i % 26));
    }
    return strBytes;
}

// A pipe between this process and a child, one byte at a time.
class CPipe {
public:
    CPipe() {
        if (::pipe(m_fds) != 0) {
            m_fds[0] = m_fds[1] = -1;
        }
    }
    ~CPipe() {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;

    void Send() const { [[maybe_unused]] const ssize_t n = ::write(m_fds[1], "x", 1); }
    // False when the other end went without sending.
    bool Receive() const {
        ::close(m_fds[1]);  // only the child writes
        char c;
        return ::read(m_fds[0], &c, 1) == 1;
    }
    bool ReceiveInChild() const {
        char c;
        return ::read(m_fds[0], &c, 1) == 1;
    }

private:
    int m_fds[2];
};

// Runs body in a child process, which ends with its result as exit status.
template <typename TBody>
pid_t RunChild(TBody body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    return pid;
}

// How a child ended: its exit status, or minus the signal that killed it.
inline int WaitChild(pid_t pid) {
    int nStatus = 0;
    if (::waitpid(pid, &nStatus, 0) != pid) {
        return -1000;
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -WTERMSIG(nStatus);
}

// Another copy of the program in a child process: starts in strStartDir, loads strPayFile and
// saves it; observer sees the steps of its save. Exit status 0 when the save held.
template <typename TObserver>
pid_t SaveInAnotherCopy(const std::string& strStartDir, const std::string& strPayFile, TObserver observer) {
    return RunChild([=] {
        CMemoryProfileStore profile;
        CSessionDriver session(profile, observer);
        const auto ignore = [](const CMessage&, int) {};
        session.Startup(strStartDir, 14, ignore);
        if (!session.OpenFile(strPayFile, ignore)) {
            return 2;
        }
        return session.Save(ignore) == CSaveCommand::EResult::Saved ? 0 : 1;
    });
}

// The electronic numbers stamped into the records (214 bytes each) of an arranged file.
inline std::vector<int> StampedNumbers(const std::string& strPath) {
    const std::string strBytes = CTempFolder::Read(strPath).value_or("");
    std::vector<int> numbers;
    for (std::size_t nAt = 0; nAt + 7 <= strBytes.size(); nAt += 214) {
        numbers.push_back(std::stoi(strBytes.substr(nAt + 1, 6)));
    }
    return numbers;
}

inline std::vector<int> Sequence(int nFirst, int nCount) {
    std::vector<int> numbers;
    for (int i = 0; i < nCount; ++i) {
        numbers.push_back(nFirst + i);
    }
    return numbers;
}
