#pragma once

#include <cstdint>
#include <string_view>

class CDocumentSet;

// The next row after nAfter whose document number, payee BIC or payer account (as the list shows
// them) contains strText (UTF-8), going on from the first row after the last, so that nAfter
// itself is tried last; -1 for an empty text or when no row matches. nAfter may be -1: the
// search then starts at the first row.
int FindNextRow(const CDocumentSet& documents, std::string_view strText, int nAfter);

// The row that holds the record of line nLine of the loaded file; -1 when it is not in the list
// (it was deleted).
int RowOfLine(const CDocumentSet& documents, std::uint32_t nLine);
