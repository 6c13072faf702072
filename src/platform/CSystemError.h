#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

// Reasons of this program's own for refusing a file, where no system call fails: their texts are
// what the operator reads after the file's path.
enum class EFileRefusal {
    SymbolicLink = 1,  // a link stands under a name that is opened only as a file
    OtherOwner,        // the file belongs to another user
    TooLarge,          // more than a file read whole may hold
};

template <>
struct std::is_error_code_enum<EFileRefusal> : std::true_type {};

// The error code of a refusal; found by std::error_code's constructor.
std::error_code make_error_code(EFileRefusal refusal);

// The one answer of platform/ to a failure: which call, on which path, and the system's reason.
// Empty (false) when nothing failed.
struct CSystemError {
    std::string m_strCall;
    std::string m_strPath;
    std::error_code m_error;

    explicit operator bool() const { return static_cast<bool>(m_error); }

    // The call that just failed on strPath, with errno as its reason.
    static CSystemError Last(std::string strCall, std::string strPath);
    // The call refused on strPath for a reason of this code's own.
    static CSystemError Of(std::string strCall, std::string strPath, std::errc reason);
    static CSystemError Of(std::string strCall, std::string strPath, EFileRefusal reason);
    // "open /srv/Dolmant.ini: Permission denied"
    std::string Text() const;
};

// A value, or the failure that kept it from being had; it reads like std::optional.
template <typename T>
class CSystemResult {
public:
    CSystemResult(T value) : m_value(std::move(value)) {}
    CSystemResult(CSystemError error) : m_error(std::move(error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T ValueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const CSystemError& Error() const { return m_error; }

private:
    std::optional<T> m_value;
    CSystemError m_error;
};
