#pragma once

#include <string>
#include <system_error>

// A failed system call: which call, on which path, and the system's reason. Empty (false) when
// nothing failed.
struct CSystemError {
    std::string m_strCall;
    std::string m_strPath;
    std::error_code m_error;

    explicit operator bool() const { return static_cast<bool>(m_error); }

    // The call that just failed on strPath, with errno as its reason.
    static CSystemError Last(std::string strCall, std::string strPath);
    // "open /srv/Dolmant.ini: Permission denied"
    std::string Text() const;
};
