#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// An exact map from keys (bytes) to 32-bit values for the directory lookups, made to be read for
// every record. Keys of up to 7 bytes are kept whole, packed into the slots of a small flat table.
// Longer ones are copied one after another into a block of their own; their flat table keeps part
// of each key's hash beside the place of its copy, and a bit filter in front turns most absent keys
// away with a single read. A hash only picks candidates: a long key is found only when its bytes
// are equal to a stored copy, so colliding hashes never change an answer.
class CEntryIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Empties the index.
    void Clear();

    // Adds the key with its value (below kNone) unless the key is there already: the first value
    // added for a key stays, as the first matching line of a directory decides.
    void Add(std::string_view key, std::uint32_t nValue);

    // The value added with the key; kNone when the key was never added.
    std::uint32_t Find(std::string_view key) const;

    // The hash of a long key: its upper half is the tag a slot keeps, its low bits choose the slot.
    static std::uint64_t Hash(std::string_view key);

private:
    struct CShortSlot {
        std::uint64_t m_nKey;  // the key's bytes, its length + 1 in the top byte; 0 marks a free slot
        std::uint32_t m_nValue;
    };
    struct CLongSlot {
        std::uint32_t m_nTag;     // the hash's upper half; the lower half places the slot
        std::uint32_t m_nRecord;  // the key record's first word in m_vKeys + 1; 0 marks a free slot
    };

    void AddShort(std::uint64_t nKey, std::uint32_t nValue);
    void AddLong(std::string_view key, std::uint32_t nValue);
    std::uint32_t FindLong(std::string_view key) const;
    // The position of the slot that holds the key, else of the free slot where it would go.
    std::size_t ShortPosition(std::uint64_t nKey) const;
    std::size_t LongPosition(std::uint64_t nHash, std::string_view key) const;
    // Both tables double before they would be more than half full.
    void GrowShort();
    void GrowLong();
    void PlaceLong(std::uint64_t nHash, std::uint32_t nRecord);
    bool MayHold(std::uint64_t nHash) const;
    std::string_view StoredKey(std::uint32_t nRecord) const;
    std::uint32_t StoredValue(std::uint32_t nRecord) const;

    std::vector<CShortSlot> m_vShortSlots = std::vector<CShortSlot>(1);
    std::size_t m_nShortKeys = 0;
    std::vector<CLongSlot> m_vLongSlots = std::vector<CLongSlot>(1);
    std::size_t m_nLongKeys = 0;
    std::vector<std::uint64_t> m_vFilter = std::vector<std::uint64_t>(1);
    // Long key records, each starting on a word: the value, the key's length, then its bytes.
    // Words are numbered in 32 bits, which bounds the long keys of one index to 32 GiB.
    std::vector<std::uint64_t> m_vKeys;
};
