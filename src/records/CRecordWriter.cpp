/*
 * Makes the copy of a record that goes to the arranged file, and makes file titles and output
 * names from paths.
 */
#include "records/CRecordWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kNumberFirst = 1;  // 0-based offset of character 2
constexpr std::size_t kNumberLength = 6;

char ReplacedLetter(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0xFC: return 'N';
        case 0xF1: return 'e';
        case 0xF0: return 'E';
        default: return c;
    }
}

}  // namespace

std::string StampRecord(std::string_view record, int nElectrNumber) {
    std::string copy(record);
    std::transform(copy.begin(), copy.end(), copy.begin(), ReplacedLetter);
    char szNumber[16];
    // For example, 42 becomes "000042". Only the first six characters are copied, so a number of
    // seven or more digits loses its tail.
    std::snprintf(szNumber, sizeof szNumber, "%06d", nElectrNumber);
    for (std::size_t i = 0; i < kNumberLength && kNumberFirst + i < copy.size(); ++i) {
        copy[kNumberFirst + i] = szNumber[i];
    }
    return copy;
}

std::string FileTitle(std::string_view path) {
    const std::size_t nSlash = path.find_last_of('/');  // a backslash is a character of the name here
    std::string_view name = nSlash == std::string_view::npos ? path : path.substr(nSlash + 1);
    // Only the last dot goes: "a/b.tar.gz" gives "b.tar" and ".profile" gives "". A name without a
    // dot is kept whole.
    const std::size_t nDot = name.rfind('.');
    return std::string(nDot == std::string_view::npos ? name : name.substr(0, nDot));
}

std::string OutputFileName(std::string_view strTitle, std::string_view strExtension) {
    return std::string(strTitle) + "." + std::string(strExtension);
}
