#pragma once

// Which of the checks that a directory turns off a context leaves on, seen from what its load
// finds in a record whose payer account names balance account 99999 and currency code 999, which
// no directory of the tests lists.

class CCheckContext;

bool NoCurrencyCheck(const CCheckContext& context);
bool NoBalanceCheck(const CCheckContext& context);
