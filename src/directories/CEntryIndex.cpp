#include "directories/CEntryIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kShortKeyLength = 7;      // the bytes a short slot keeps beside the length
constexpr std::size_t kSlotsPerFilterWord = 16;  // 8 to 16 filter bits for every long key
constexpr std::size_t kRecordHeader = 8;         // the value and the length, 4 bytes each

// The multiplication carries every bit of the word upwards, the shift brings the upper half back
// down to the low bits that place a slot.
std::uint64_t MixWord(std::uint64_t nHash, std::uint64_t nWord) {
    nHash = (nHash ^ nWord) * kMultiplier;
    return nHash ^ (nHash >> 32);
}

// The last 0-7 bytes of a text as one word whose top byte stays zero, made of whole loads: a word
// assembled byte by byte in memory would stall the load that reads it back. From 4 bytes on, two
// overlapping halves put every byte at its own place; below, the bytes are taken one by one.
std::uint64_t TailWord(const char* pBytes, std::size_t nCount) {
    if (nCount >= 4) {
        std::uint32_t nLow = 0;
        std::uint32_t nHigh = 0;
        std::memcpy(&nLow, pBytes, sizeof nLow);
        std::memcpy(&nHigh, pBytes + nCount - sizeof nHigh, sizeof nHigh);
        return nLow | (std::uint64_t{nHigh} << (8 * (nCount - sizeof nHigh)));
    }
    if (nCount == 0) {
        return 0;
    }
    const auto byte = [pBytes](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(pBytes[i])}; };
    return byte(0) | byte(nCount / 2) << 8 | byte(nCount - 1) << 16;
}

// A short key as its slot keeps it: one word for every key of up to 7 bytes, never 0.
std::uint64_t ShortKeyWord(std::string_view key) {
    return TailWord(key.data(), key.size()) | std::uint64_t{key.size() + 1} << 56;
}

std::uint32_t Tag(std::uint64_t nHash) {
    return static_cast<std::uint32_t>(nHash >> 32);
}

// The two bits a key sets in its filter word (the word chosen by the tag), from hash bits 20-31.
std::uint64_t FilterBits(std::uint64_t nHash) {
    return (std::uint64_t{1} << ((nHash >> 20) & 63)) | (std::uint64_t{1} << ((nHash >> 26) & 63));
}

}  // namespace

// The key's bytes eight at a time, then the rest with the length in its free top byte, so that
// keys of different lengths end on different words.
std::uint64_t CEntryIndex::Hash(std::string_view key) {
    const std::uint64_t nLength = key.size();
    std::uint64_t nHash = kMultiplier;
    for (; key.size() >= sizeof nHash; key.remove_prefix(sizeof nHash)) {
        std::uint64_t nWord = 0;
        std::memcpy(&nWord, key.data(), sizeof nWord);
        nHash = MixWord(nHash, nWord);
    }
    return MixWord(nHash, TailWord(key.data(), key.size()) ^ (nLength << 56));
}

void CEntryIndex::Clear() {
    *this = CEntryIndex();
}

void CEntryIndex::Add(std::string_view key, std::uint32_t nValue) {
    if (key.size() <= kShortKeyLength) {
        AddShort(ShortKeyWord(key), nValue);
    } else {
        AddLong(key, nValue);
    }
}

std::uint32_t CEntryIndex::Find(std::string_view key) const {
    if (key.size() > kShortKeyLength) {
        return FindLong(key);
    }
    const CShortSlot& slot = m_vShortSlots[ShortPosition(ShortKeyWord(key))];
    return slot.m_nKey == 0 ? kNone : slot.m_nValue;
}

void CEntryIndex::AddShort(std::uint64_t nKey, std::uint32_t nValue) {
    if (2 * (m_nShortKeys + 1) > m_vShortSlots.size()) {
        GrowShort();
    }
    CShortSlot& slot = m_vShortSlots[ShortPosition(nKey)];
    if (slot.m_nKey == 0) {
        slot = CShortSlot{nKey, nValue};
        ++m_nShortKeys;
    }
}

void CEntryIndex::AddLong(std::string_view key, std::uint32_t nValue) {
    if (2 * (m_nLongKeys + 1) > m_vLongSlots.size()) {
        GrowLong();
    }
    const std::uint64_t nHash = Hash(key);
    if (m_vLongSlots[LongPosition(nHash, key)].m_nRecord != 0) {
        return;
    }
    const std::size_t nWord = m_vKeys.size();
    m_vKeys.resize(nWord + (kRecordHeader + key.size() + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    const std::uint32_t nLength = static_cast<std::uint32_t>(key.size());
    char* pRecord = reinterpret_cast<char*>(m_vKeys.data() + nWord);
    std::memcpy(pRecord, &nValue, sizeof nValue);
    std::memcpy(pRecord + sizeof nValue, &nLength, sizeof nLength);
    std::memcpy(pRecord + kRecordHeader, key.data(), key.size());
    PlaceLong(nHash, static_cast<std::uint32_t>(nWord + 1));
    ++m_nLongKeys;
}

std::uint32_t CEntryIndex::FindLong(std::string_view key) const {
    const std::uint64_t nHash = Hash(key);
    if (!MayHold(nHash)) {
        return kNone;
    }
    const CLongSlot& slot = m_vLongSlots[LongPosition(nHash, key)];
    return slot.m_nRecord == 0 ? kNone : StoredValue(slot.m_nRecord);
}

std::size_t CEntryIndex::ShortPosition(std::uint64_t nKey) const {
    const std::size_t nMask = m_vShortSlots.size() - 1;
    for (std::size_t nPos = MixWord(kMultiplier, nKey) & nMask;; nPos = (nPos + 1) & nMask) {
        const std::uint64_t nSlotKey = m_vShortSlots[nPos].m_nKey;
        if (nSlotKey == 0 || nSlotKey == nKey) {
            return nPos;
        }
    }
}

std::size_t CEntryIndex::LongPosition(std::uint64_t nHash, std::string_view key) const {
    const std::size_t nMask = m_vLongSlots.size() - 1;
    const std::uint32_t nTag = Tag(nHash);
    for (std::size_t nPos = nHash & nMask;; nPos = (nPos + 1) & nMask) {
        const CLongSlot& slot = m_vLongSlots[nPos];
        if (slot.m_nRecord == 0 || (slot.m_nTag == nTag && StoredKey(slot.m_nRecord) == key)) {
            return nPos;
        }
    }
}

void CEntryIndex::GrowShort() {
    const std::vector<CShortSlot> vOld = std::exchange(m_vShortSlots, std::vector<CShortSlot>(2 * m_vShortSlots.size()));
    for (const CShortSlot& slot : vOld) {
        if (slot.m_nKey != 0) {
            m_vShortSlots[ShortPosition(slot.m_nKey)] = slot;
        }
    }
}

// The stored keys are placed afresh, each a different key, from hashes made again.
void CEntryIndex::GrowLong() {
    const std::vector<CLongSlot> vOld = std::exchange(m_vLongSlots, std::vector<CLongSlot>(2 * m_vLongSlots.size()));
    m_vFilter.assign(std::max<std::size_t>(1, m_vLongSlots.size() / kSlotsPerFilterWord), 0);
    for (const CLongSlot& slot : vOld) {
        if (slot.m_nRecord != 0) {
            PlaceLong(Hash(StoredKey(slot.m_nRecord)), slot.m_nRecord);
        }
    }
}

// Puts a key that is not in the table yet into the first free slot from its place.
void CEntryIndex::PlaceLong(std::uint64_t nHash, std::uint32_t nRecord) {
    const std::size_t nMask = m_vLongSlots.size() - 1;
    std::size_t nPos = nHash & nMask;
    while (m_vLongSlots[nPos].m_nRecord != 0) {
        nPos = (nPos + 1) & nMask;
    }
    m_vLongSlots[nPos] = CLongSlot{Tag(nHash), nRecord};
    m_vFilter[Tag(nHash) & (m_vFilter.size() - 1)] |= FilterBits(nHash);
}

bool CEntryIndex::MayHold(std::uint64_t nHash) const {
    const std::uint64_t nBits = FilterBits(nHash);
    return (m_vFilter[Tag(nHash) & (m_vFilter.size() - 1)] & nBits) == nBits;
}

std::string_view CEntryIndex::StoredKey(std::uint32_t nRecord) const {
    const char* pRecord = reinterpret_cast<const char*>(m_vKeys.data() + nRecord - 1);
    std::uint32_t nLength = 0;
    std::memcpy(&nLength, pRecord + sizeof(std::uint32_t), sizeof nLength);
    return {pRecord + kRecordHeader, nLength};
}

std::uint32_t CEntryIndex::StoredValue(std::uint32_t nRecord) const {
    std::uint32_t nValue = 0;
    std::memcpy(&nValue, m_vKeys.data() + nRecord - 1, sizeof nValue);
    return nValue;
}
