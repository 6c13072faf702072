/*
 * Derives the facts and messages of a loaded payment file: its folder, the line of its
 * unterminated tail, and the texts for a failed open, a file too large and each finding.
 */
#include "session/CLoadResult.h"

#include "platform/CSystemError.h"

std::string CLoadedFile::Folder() const {
    const std::size_t nSlash = m_strPath.find_last_of('/');
    // A path without '/' has an empty folder; "/a/b.txt" gives "/a/".
    return nSlash == std::string::npos ? std::string() : m_strPath.substr(0, nSlash + 1);
}

std::optional<int> CLoadedFile::UnterminatedLine() const {
    if (!m_check.m_bUnterminated) {
        return std::nullopt;
    }
    return static_cast<int>(m_check.m_nRecords) + 1;
}

CMessage CannotOpenMessage(const std::string& strName) {
    return {"Не могу открыть файл " + strName, "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
}

CMessage TooLargeMessage(CMessage cannotLoad) {
    cannotLoad.m_strText += " : " + std::error_code(EFileRefusal::TooLarge).message();
    return cannotLoad;
}

CMessage UnterminatedLineMessage(int nLine) {
    return {"Строка № " + std::to_string(nLine) + " не завершена символами CR LF и не загружена!", "Ошибка",
            EMessageIcon::Warning, EMessageButtons::Ok};
}

std::vector<CLineMessage> LoadMessages(const CLoadedFile& file) {
    std::vector<CLineMessage> messages;
    // One slot beyond the findings leaves room for the unterminated-line message.
    messages.reserve(file.m_vFindings.size() + 1);
    for (const CLineFinding& finding : file.m_vFindings) {
        messages.push_back({finding.m_nLine, FindingMessage(finding.m_finding, finding.m_nLine)});
    }
    if (const std::optional<int> nLine = file.UnterminatedLine()) {
        messages.push_back({*nLine, UnterminatedLineMessage(*nLine)});
    }
    return messages;
}
