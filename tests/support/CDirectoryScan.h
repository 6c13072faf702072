#pragma once

#include "reference/CDirectories.h"

#include <string>
#include <string_view>

// The lookups of the directories made the plain way, by scanning a list from its first entry:
// the reference the indexed lookups are held to, with the same answers.
bool ScanHasCurrencyCode(const CDirectories& directories, std::string_view code);
bool ScanHasBalanceAccount(const CDirectories& directories, std::string_view balance);
std::string ScanFindClosedAccount(const CDirectories& directories, std::string_view bic, std::string_view account);
int ScanFindBic(const CDirectories& directories, std::string_view bic, std::string_view corrAccount);

// The first lookup the record checks make on this record whose indexed answer differs from the
// scan's, named with both answers; empty when every one agrees.
std::string LookupDisagreement(const CDirectories& directories, std::string_view record);
