#pragma once

#include <string>
#include <vector>

// Real tax and budget payment details from tests/data/treasury-pairs.tsv: a treasury body's BIC,
// a treasury account there, and the single treasury account that serves as the BIC's
// correspondent account (empty where the source did not give it).
struct CTreasuryPair {
    std::string m_strBic;
    std::string m_strAccount;
    std::string m_strCorrAccount;
};

// Every pair of the file, in its order; empty when the file cannot be read.
std::vector<CTreasuryPair> TreasuryPairs();
