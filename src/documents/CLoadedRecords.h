#pragma once

#include "platform/CBlockAllocator.h"
#include "platform/CByteBlock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A list with an entry for every record: in block memory, since a big file's lists would otherwise
// cost a page fault for every few hundred records.
template <typename T>
using CRecordList = std::vector<T, CBlockAllocator<T>>;

// A payment file as read: its bytes, where each record starts in them (with one entry more: where
// the last record ends), and each record's check-failure flag. Record i has line number i + 1.
struct CLoadedRecords {
    CByteBlock m_bytes;
    CRecordList<std::size_t> m_vStarts{0};
    CRecordList<std::uint8_t> m_vFailed;
};
