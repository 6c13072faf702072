/*
 * Writes and recognises the fixed-width lines of the BIC directory: a BIC, a space, the account
 * padded with spaces, a space, the status digit, then CR LF.
 */
#include "reference/CBicLine.h"

namespace {

bool IsDigits(std::string_view str) {
    return str.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string BicLine(std::string_view bic, std::string_view account, char cStatus) {
    std::string strLine;
    strLine.reserve(kBicLineLength);
    strLine += bic;
    strLine += ' ';
    strLine += account;
    // Pads the account to its full width with spaces; an empty account gives all spaces.
    strLine.append(kAccountLength - account.size(), ' ');
    strLine += ' ';
    strLine += cStatus;
    strLine += "\r\n";
    return strLine;
}

bool IsBicLine(std::string_view line) {
    if (line.size() != kBicLineLength || line.substr(kBicStatusAt + 1) != "\r\n" || line[kBicLength] != ' ' ||
        line[kTailAt - 1] != ' ' || (line[kBicStatusAt] != '0' && line[kBicStatusAt] != '2')) {
        return false;
    }
    const std::string_view account = line.substr(kAccountAt, kAccountLength);
    // The digits run up to the first space and only spaces may follow them. An all-space account
    // gives empty digits, which IsDigits accepts. "12 34" fails.
    const std::string_view digits = account.substr(0, account.find(' '));
    return IsDigits(line.substr(0, kBicLength)) && IsDigits(digits) &&
           account.find_first_not_of(' ', digits.size()) == std::string_view::npos;
}
