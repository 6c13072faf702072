#pragma once

#include "records/CMessage.h"
#include "documents/CActionLogText.h"

#include <optional>
#include <string_view>
#include <vector>

class CDocumentSet;

// What the replay command makes of the arrangement stored at the last save: either the pairs to
// apply once the operator confirms, or the warning that stops it before anything changes.
struct CReplayPlan {
    std::vector<CActionPair> m_pairs;
    std::optional<CMessage> m_warning;

    // Checks the stored LastActions text and LastNumDocs count against the set: an empty text,
    // another row count, a number too large for 32 bits or a pair naming a row that will not exist
    // when it comes to be applied each give the warning.
    static CReplayPlan Make(std::string_view strLastActions, int nLastNumDocs, const CDocumentSet& set);
};
