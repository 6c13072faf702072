#pragma once

#include <memory>
#include <string>
#include <string_view>

// The SHA-256 digest of bytes given in pieces (OpenSSL's implementation).
class CSha256 {
public:
    CSha256();
    ~CSha256();
    CSha256(const CSha256&) = delete;
    CSha256& operator=(const CSha256&) = delete;

    void Add(std::string_view bytes);
    // The digest of everything added, as 64 lowercase hexadecimal digits; the object then starts
    // afresh.
    std::string HexDigest();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
