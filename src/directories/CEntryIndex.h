#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// An exact map from keys (bytes) to 32-bit values for the directory lookups, made to be read for
// every record: a flat open-addressing table whose slots hold part of the key's hash and lead to a
// copy of the key packed with the others, and a small bit filter in front that turns most absent
// keys away with one read. A hash only picks candidates; a key is found only when its bytes are
// equal to a stored key, so colliding hashes never change an answer.
class CEntryIndex {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Empties the index and sizes it for up to nKeys additions.
    void Reset(std::size_t nKeys);

    // Adds the key with its value (below kNone) unless the key is there already: the first value
    // added for a key stays, as the first matching line of a directory decides.
    void Add(std::string_view key, std::uint32_t nValue);

    // The value added with the key; kNone when the key was never added.
    std::uint32_t Find(std::string_view key) const;

    // The hash of a key: its upper half is the tag a slot keeps, its low bits choose the slot.
    static std::uint64_t Hash(std::string_view key);

private:
    struct CSlot {
        std::uint32_t m_nTag;     // the hash's upper half; the lower half places the slot
        std::uint32_t m_nRecord;  // the key record's first word in m_vKeys + 1; 0 marks a free slot
    };

    // The position of the slot that holds the key, else of the free slot where it would go.
    std::size_t Probe(std::uint64_t nHash, std::string_view key) const;
    bool MayHold(std::uint64_t nHash) const;
    std::string_view StoredKey(std::uint32_t nRecord) const;
    std::uint32_t StoredValue(std::uint32_t nRecord) const;

    std::vector<CSlot> m_vSlots = std::vector<CSlot>(1);  // never more than half full
    std::size_t m_nSlotMask = 0;
    std::vector<std::uint64_t> m_vFilter = std::vector<std::uint64_t>(1);
    std::size_t m_nFilterMask = 0;
    // Key records, each starting on a word: the value, the key's length, then its bytes. Words are
    // numbered in 32 bits, which bounds the keys of one index to 32 GiB.
    std::vector<std::uint64_t> m_vKeys;
};
