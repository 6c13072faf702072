#pragma once

#include <string>

class CDocumentSet;

// The line at the foot of the main window about the list as it stands: "Документов: 12,
// отмечено: 3, сумма: 7'123'456.78". The sum is exact to the kopeck, grouped by three with
// apostrophes; amount fields that are not numbers are left out of it and counted after it:
// " (без 2 сумм, которые не являются числом)".
std::string DocumentSummary(const CDocumentSet& documents);
