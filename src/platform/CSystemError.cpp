#include "platform/CSystemError.h"

#include <cerrno>

CSystemError CSystemError::Last(std::string strCall, std::string strPath) {
    return {std::move(strCall), std::move(strPath), {errno, std::system_category()}};
}

CSystemError CSystemError::Of(std::string strCall, std::string strPath, std::errc reason) {
    return {std::move(strCall), std::move(strPath), std::make_error_code(reason)};
}

std::string CSystemError::Text() const {
    return m_strCall + " " + m_strPath + ": " + m_error.message();
}
