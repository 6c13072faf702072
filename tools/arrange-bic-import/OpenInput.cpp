#include "OpenInput.h"

std::optional<CFile> OpenInput(const std::string& strPath, std::string& strError) {
    CSystemResult<CFile> file = CFile::Open(strPath, CFile::EOpen::Read);
    if (file) {
        return std::move(*file);
    }
    // The one reason of this program's own: the name stands for something other than a file.
    const bool bNotAFile = file.Error().m_error == std::errc::invalid_argument;
    strError = "не могу открыть файл: " + (bNotAFile ? std::string("это не обычный файл") : file.Error().m_error.message());
    return std::nullopt;
}
