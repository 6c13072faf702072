#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The total of amount fields (kopecks, padded with zeros or spaces), exact for any number of
// records. A field holding anything but digits and spaces, or no digit at all, is left out and
// counted as skipped.
class CAmountTotal {
public:
    void Add(std::string_view field);
    // Adds another total, its skipped fields included: the total of its fields added after these.
    void Add(const CAmountTotal& other);
    // Roubles in groups of three with apostrophes, a point and the kopecks: 1'234.56.
    std::string Text() const;
    std::size_t SkippedCount() const { return m_nSkipped; }

private:
    // Adds decimal digits to the exact sum.
    void AddDigits(std::string_view digits);
    void FlushPending();

    // Fields of up to 18 digits gather in a machine word, which goes into the exact sum before it
    // could overflow: one add per record with no text built for it.
    std::uint64_t m_nPending = 0;
    std::string m_strKopecks = "0";  // decimal digits, most significant first
    std::size_t m_nSkipped = 0;
};
