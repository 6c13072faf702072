/*
 * Reads the tab-separated treasury pairs fixture into structs, skipping blank lines, comment lines
 * and the header.
 */
#include "support/CTreasuryPairs.h"

#include <fstream>
#include <sstream>
#include <utility>

// Lines beginning with "#" are comments, the first other line names the columns.
std::vector<CTreasuryPair> TreasuryPairs() {
    std::ifstream file(ARRANGE_SHARED_TEST_DATA_DIR "/treasury-pairs.tsv");
    std::vector<CTreasuryPair> pairs;
    bool bHeader = true;
    for (std::string strLine; std::getline(file, strLine);) {
        if (strLine.empty() || strLine[0] == '#') {
            continue;
        }
        // exchange returns true only for the first remaining line and clears the flag, so only
        // that line is dropped.
        if (std::exchange(bHeader, false)) {
            continue;
        }
        std::istringstream fields(strLine);
        CTreasuryPair pair;
        std::getline(fields, pair.m_strBic, '\t');
        std::getline(fields, pair.m_strAccount, '\t');
        // A line with fewer than three fields leaves the later members empty; this is how a
        // missing correspondent account reads.
        std::getline(fields, pair.m_strCorrAccount, '\t');
        pairs.push_back(pair);
    }
    return pairs;
}
