#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One action of the log, as two row indices that were valid when it was made: a move of the row
// at m_nSource to m_nTarget, or, when the two are equal, the deletion of that row.
struct CActionPair {
    std::uint32_t m_nTarget = 0;
    std::uint32_t m_nSource = 0;

    bool IsDeletion() const { return m_nTarget == m_nSource; }
    bool operator==(const CActionPair&) const = default;
};

// The stored text of an action log: every value in decimal followed by a comma, the last comma
// replaced by one space ("5,2,7,7 "). An empty log gives the empty text.
std::string FormatLastActions(const std::vector<std::uint32_t>& actionLog);

// Reads a stored text back pair by pair: a run of decimal digits is a number (an empty run is 0)
// and the one character that ends a run is skipped, whatever it is. A pair is started wherever
// text remains, so an odd count of numbers ends with a source of 0. Gives nothing when a run is
// too large for 32 bits.
std::optional<std::vector<CActionPair>> ParseLastActions(std::string_view strText);
