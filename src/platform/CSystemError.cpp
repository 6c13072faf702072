/*
 * Builds the failure values of platform/ from errno, a standard error condition or one of the
 * program's own refusals. Refusals get a category of their own, whose messages are the texts the
 * operator reads.
 */
#include "platform/CSystemError.h"

#include <cerrno>

namespace {

class CRefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "arrange"; }
    std::string message(int nCode) const override {
        // Each refusal gets its operator text; any other code gets the generic refusal text after
        // the switch.
        switch (static_cast<EFileRefusal>(nCode)) {
            case EFileRefusal::SymbolicLink: return "это символическая ссылка";
            case EFileRefusal::OtherOwner: return "файл принадлежит другому пользователю";
            case EFileRefusal::TooLarge: return "файл слишком велик";
        }
        return "отказ";
    }
};

}  // namespace

std::error_code make_error_code(EFileRefusal refusal) {
    // One function-local instance serves every refusal code, and error_code compares categories by
    // address, so two codes of the same refusal compare equal.
    static const CRefusalCategory category;
    return {static_cast<int>(refusal), category};
}

CSystemError CSystemError::Last(std::string strCall, std::string strPath) {
    // errno is read here, so Last must come right after the failed call, before anything else can
    // set errno.
    return {std::move(strCall), std::move(strPath), {errno, std::system_category()}};
}

CSystemError CSystemError::Of(std::string strCall, std::string strPath, std::errc reason) {
    return {std::move(strCall), std::move(strPath), std::make_error_code(reason)};
}

CSystemError CSystemError::Of(std::string strCall, std::string strPath, EFileRefusal reason) {
    return {std::move(strCall), std::move(strPath), make_error_code(reason)};
}

std::string CSystemError::Text() const {
    return m_strCall + " " + m_strPath + ": " + m_error.message();
}
