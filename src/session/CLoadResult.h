#pragma once

#include "documents/CLoadedRecords.h"
#include "records/CMessage.h"
#include "session/CFileCheck.h"
#include "session/CLineMessage.h"

#include <optional>
#include <string>
#include <vector>

// What the checks of a loaded payment file found: the file, the findings of its records and its
// own, the counts and the total. Facts only; the messages are made where they are shown.
struct CLoadedFile {
    std::string m_strPath;                 // the full path
    std::vector<CLineFinding> m_vFindings;  // in record order
    CFileCheck m_check;

    // The folder of the file, its separator kept.
    std::string Folder() const;
    // The file's own finding: the line number the bytes after the last CR LF would have had, when
    // there are any (they form no record).
    std::optional<int> UnterminatedLine() const;
};

// One load of a payment file. When it failed, m_failure says so and nothing else holds.
struct CLoadResult {
    std::optional<CMessage> m_failure;
    CLoadedRecords m_records;  // none for a streamed load
    CLoadedFile m_file;
};

// "Не могу открыть файл " and the file's name, as the load and the save report it.
CMessage CannotOpenMessage(const std::string& strName);
// A message that a file cannot be loaded followed by why: " : файл слишком велик", for a file
// larger than a file read whole may be.
CMessage TooLargeMessage(CMessage cannotLoad);
// The warning that the bytes of line nLine, after the last CR LF, were not loaded.
CMessage UnterminatedLineMessage(int nLine);
// Every message of a load, with its line: the record findings' in record order, then the file's.
std::vector<CLineMessage> LoadMessages(const CLoadedFile& file);
