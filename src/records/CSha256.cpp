/*
 * Hashes bytes with OpenSSL's EVP SHA-256 behind a pointer to private state. The constructor
 * initialises the context, Add feeds pieces in order, and HexDigest finalises it. HexDigest then
 * re-initialises the context, so later Adds start a new digest.
 */
#include "records/CSha256.h"

#include <openssl/evp.h>

struct CSha256::CState {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_pContext{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

CSha256::CSha256() : m_pState(std::make_unique<CState>()) {
    EVP_DigestInit_ex(m_pState->m_pContext.get(), EVP_sha256(), nullptr);
}

CSha256::~CSha256() = default;

void CSha256::Add(std::string_view bytes) {
    EVP_DigestUpdate(m_pState->m_pContext.get(), bytes.data(), bytes.size());
}

std::string CSha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nLength = 0;
    EVP_DigestFinal_ex(m_pState->m_pContext.get(), digest, &nLength);
    EVP_DigestInit_ex(m_pState->m_pContext.get(), EVP_sha256(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string strHex;
    for (unsigned int i = 0; i < nLength; ++i) {
        // The high nibble is written first, giving two hexadecimal digits per byte.
        strHex += kDigits[digest[i] >> 4];
        strHex += kDigits[digest[i] & 0x0F];
    }
    return strHex;
}
