#pragma once

#include "directories/CByteBlock.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// A file read whole into a block on a thread of its own from the moment this is made, so that the
// read goes on while the caller does other work, and the caller can take up the bytes already read
// while the rest comes. When no thread can be started, Take reads it.
class CFileReadAhead {
public:
    explicit CFileReadAhead(std::string strPath);
    ~CFileReadAhead();
    CFileReadAhead(const CFileReadAhead&) = delete;
    CFileReadAhead& operator=(const CFileReadAhead&) = delete;

    const std::string& Path() const { return m_strPath; }
    // Waits until more than nSeen bytes have been read and gives all read so far, a beginning of
    // the file whose bytes stay where they are until the block is destroyed; none once the read
    // has ended (Take then gives the whole block). A file that grows while it is read moves its
    // block: the bytes read before that are the last given.
    std::optional<std::string_view> NextArrived(std::size_t nSeen);
    // Waits for the read and hands its bytes over in place of block's: those read before a
    // failure too, as ReadRegularFile leaves them. Call it once.
    EReadResult Take(CByteBlock& block);

private:
    void Read();
    void Publish(std::string_view bytes);

    std::string m_strPath;
    CByteBlock m_block;
    EReadResult m_result = EReadResult::OpenFailed;
    std::mutex m_mutex;  // guards the three below
    std::condition_variable m_arrival;
    std::string_view m_arrived;  // read so far, in place for good
    bool m_bRead = false;        // set once the read has run
    std::thread m_thread;
};
