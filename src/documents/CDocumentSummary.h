#pragma once

#include "records/CAmountTotal.h"

#include <string>

class CDocumentSet;

// The line at the foot of the main window about the list as it stands: "Документов: 12,
// отмечено: 3, сумма: 7'123'456.78". The sum is exact to the kopeck, grouped by three with
// apostrophes; amount fields that are not numbers are left out of it and counted after it:
// " (без 2 сумм, которые не являются числами)".
std::string DocumentSummary(const CDocumentSet& documents);

// The same line from counts and a total already made (the command-line checker adds the amounts
// up while it loads).
std::string SummaryText(int nDocuments, int nMarked, const CAmountTotal& total);

// The exact total of the amount fields of every row.
CAmountTotal AmountTotal(const CDocumentSet& documents);
// The total as the summary shows it: "7'123'456.78", and after it the count of amount fields that
// are not numbers, when there are any.
std::string AmountText(const CAmountTotal& total);
// "без 1 суммы, которая не является числом", "без 3 сумм, которые не являются числами": the count
// of amounts left out of a total, in the agreement Russian asks for.
std::string NotANumberText(std::size_t nCount);

// How many rows are marked as failing a check.
int MarkedCount(const CDocumentSet& documents);
