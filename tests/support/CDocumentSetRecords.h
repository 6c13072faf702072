#pragma once

#include "documents/CDocumentSet.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Loads the records into the set as reading a file would: in this order, line numbers from 1, the
// lines in failedLines marked as failing a check.
void LoadRecords(CDocumentSet& set, const std::vector<std::string>& records,
                 const std::set<std::uint32_t>& failedLines = {});

// Copies of the set's records in row order.
std::vector<std::string> Records(const CDocumentSet& set);

// Puts every record of the deletion stack back, each after the last row, and gives their number:
// the size the stack had. Changes nothing when the stack is empty.
int TakeBackDeleted(CDocumentSet& set);
