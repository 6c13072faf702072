#pragma once

#include "records/CCheckFinding.h"
#include "records/CRecordChecks.h"

#include <string_view>
#include <vector>

// The operator's messages of the checks of a record held whole, on line nLine.
inline std::vector<CMessage> CheckMessages(const CRecordChecks& checks, std::string_view record, int nLine) {
    std::vector<CMessage> messages;
    for (const CCheckFinding& finding : checks.Check(record)) {
        messages.push_back(FindingMessage(finding, nLine));
    }
    return messages;
}
