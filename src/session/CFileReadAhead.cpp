#include "session/CFileReadAhead.h"

#include <system_error>
#include <utility>

CFileReadAhead::CFileReadAhead(std::string strPath) : m_strPath(std::move(strPath)) {
    try {
        m_thread = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
        // Take reads the file itself.
    }
}

CFileReadAhead::~CFileReadAhead() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CFileReadAhead::Read() {
    m_result = ReadRegularFile(m_strPath, m_block);
    m_bRead = true;
}

EReadResult CFileReadAhead::Take(CByteBlock& block) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (!m_bRead) {
        Read();
    }
    block = std::move(m_block);
    return m_result;
}
