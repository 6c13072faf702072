#include "platform/CSystemError.h"

#include <cerrno>

CSystemError CSystemError::Last(std::string strCall, std::string strPath) {
    return {std::move(strCall), std::move(strPath), {errno, std::system_category()}};
}

std::string CSystemError::Text() const {
    return m_strCall + " " + m_strPath + ": " + m_error.message();
}
