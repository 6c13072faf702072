/*
 * The constructor starts a thread running Read, which fills m_block through ReadRegularFile and
 * publishes each view of the bytes read so far. NextArrived lets the caller wait on those views,
 * and Take joins the thread and hands the block over. m_mutex and m_arrival share the published
 * view, the result and m_bRead between the two threads.
 */
#include "session/CFileReadAhead.h"

#include <system_error>
#include <utility>

CFileReadAhead::CFileReadAhead(std::string strPath) : m_strPath(std::move(strPath)) {
    try {
        // When this throws, m_thread stays unjoinable: NextArrived then gives none at once.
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
    const EReadResult result = ReadRegularFile(m_strPath, m_block, [this](const CByteBlock& block) { Publish(block.View()); });
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        m_bRead = true;
    }
    m_arrival.notify_all();
}

// Bytes in a block that has moved are not given: the views given before must stay the file's.
void CFileReadAhead::Publish(std::string_view bytes) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_arrived.data() != nullptr && m_arrived.data() != bytes.data()) {
            return;
        }
        m_arrived = bytes;
    }
    m_arrival.notify_all();
}

std::optional<std::string_view> CFileReadAhead::NextArrived(std::size_t nSeen) {
    if (!m_thread.joinable()) {
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // Once the read has ended, none is given even if bytes came meanwhile, so the caller turns to
    // Take.
    m_arrival.wait(lock, [&] { return m_bRead || m_arrived.size() > nSeen; });
    return m_bRead ? std::nullopt : std::optional<std::string_view>(m_arrived);
}

EReadResult CFileReadAhead::Take(CByteBlock& block) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // After the join m_bRead is false only when no thread ran, so the file is read here.
    if (!m_bRead) {
        Read();
    }
    block = std::move(m_block);
    return m_result;
}
