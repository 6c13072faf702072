#include "settings/CPrivateProfile.h"

#include "settings/CProfileText.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Names given by the caller lose their outer spaces, but not tabs or other blanks.
std::string_view TrimSpaces(std::string_view str) {
    const std::size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string_view::npos) {
        return {};
    }
    return str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1);
}

std::string_view TrimTrailingSpaces(std::string_view str) {
    return str.substr(0, str.find_last_not_of(' ') + 1);
}

bool HoldsLineBreakOrNul(std::string_view str) {
    return str.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Hex and octal prefixes mean nothing: "0x1A" reads as 0 and "010" as 10.
int ParseProfileInt(std::string_view str) {
    std::size_t i = 0;
    while (i < str.size() && static_cast<unsigned char>(str[i]) - 1u < 0x20u) {
        ++i;  // bytes 0x01-0x20 before the sign
    }
    const bool bNegative = i < str.size() && str[i] == '-';
    if (i < str.size() && (str[i] == '-' || str[i] == '+')) {
        ++i;
    }
    std::uint32_t nValue = 0;
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
        nValue = nValue * 10u + static_cast<std::uint32_t>(str[i] - '0');
    }
    return static_cast<int>(bNegative ? 0u - nValue : nValue);
}

// The whole file; none when it is missing or cannot be read.
std::optional<std::string> ReadFileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string strBytes;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        strBytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return std::nullopt;
    }
    return strBytes;
}

fs::path TempPathBeside(const fs::path& path) {
    static std::mt19937_64 random{std::random_device{}()};
    return path.parent_path() / (path.filename().string() + "." + std::to_string(random()) + ".tmp");
}

// Writes strBytes to a new file beside path and renames it over path, so that path holds either
// the old or the new content, never a part of it.
bool ReplaceFile(const fs::path& path, const std::string& strBytes, std::optional<fs::perms> perms) {
    const fs::path temp = TempPathBeside(path);
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    file.close();
    std::error_code error;
    if (file && perms) {
        fs::permissions(temp, *perms, error);
    }
    if (file && !error) {
        fs::rename(temp, path, error);
        if (!error) {
            return true;
        }
    }
    fs::remove(temp, error);
    return false;
}

}  // namespace

CPrivateProfile::CPrivateProfile(std::string strPath) : m_strPath(std::move(strPath)) {}

std::optional<std::string> CPrivateProfile::Find(std::string_view strSection, std::string_view strKey) const {
    const std::optional<std::string> strBytes = ReadFileBytes(m_strPath);
    if (!strBytes) {
        return std::nullopt;
    }
    return CProfileText(*strBytes).Find(TrimSpaces(strSection), TrimSpaces(strKey));
}

std::string CPrivateProfile::GetString(std::string_view strSection, std::string_view strKey,
                                       std::string_view strDefault, std::size_t nSize) const {
    if (nSize == 0) {
        return {};
    }
    std::string strValue = Find(strSection, strKey).value_or(std::string(TrimTrailingSpaces(strDefault)));
    if (strValue.size() > nSize - 1) {
        strValue.resize(nSize - 1);
    }
    return strValue;
}

int CPrivateProfile::GetInt(std::string_view strSection, std::string_view strKey, int nDefault) const {
    const std::optional<std::string> strValue = Find(strSection, strKey);
    return strValue ? ParseProfileInt(*strValue) : nDefault;
}

bool CPrivateProfile::WriteString(std::string_view strSection, std::string_view strKey, std::string_view strValue) {
    if (HoldsLineBreakOrNul(strSection) || HoldsLineBreakOrNul(strKey) || HoldsLineBreakOrNul(strValue)) {
        return false;
    }
    std::error_code error;
    fs::path path = m_strPath;
    if (fs::is_symlink(path, error)) {
        path = fs::canonical(path, error);  // edit the file the link points to, keep the link
        if (error) {
            return false;
        }
    }
    const fs::file_status status = fs::status(path, error);
    if (error && status.type() != fs::file_type::not_found) {
        return false;
    }
    std::string strBytes;
    std::optional<fs::perms> perms;
    if (fs::exists(status)) {
        const std::optional<std::string> strOld = ReadFileBytes(path);
        // A file that may not be written stays as it is, as it would on Windows.
        if (!strOld || !std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)) {
            return false;
        }
        strBytes = *strOld;
        perms = status.permissions();
    }
    CProfileText text(std::move(strBytes));
    text.Set(TrimSpaces(strSection), TrimSpaces(strKey), strValue);
    return ReplaceFile(path, text.Bytes(), perms);
}
