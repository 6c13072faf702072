#pragma once

#include "directories/CByteBlock.h"

#include <string>
#include <thread>

// A file read whole into a block on a thread of its own from the moment this is made, so that the
// read goes on while the caller does other work. When no thread can be started, Take reads it.
class CFileReadAhead {
public:
    explicit CFileReadAhead(std::string strPath);
    ~CFileReadAhead();
    CFileReadAhead(const CFileReadAhead&) = delete;
    CFileReadAhead& operator=(const CFileReadAhead&) = delete;

    const std::string& Path() const { return m_strPath; }
    // Waits for the read and hands its bytes over in place of block's: those read before a
    // failure too, as ReadRegularFile leaves them. Call it once.
    EReadResult Take(CByteBlock& block);

private:
    void Read();

    std::string m_strPath;
    CByteBlock m_block;
    EReadResult m_result = EReadResult::OpenFailed;
    bool m_bRead = false;  // set once the read has run
    std::thread m_thread;
};
