// arrange-check: reads and checks a payment file the way the program's load command does, in a
// start-up directory whose "Dolmant.ini" names the reference directories, and writes nothing.
//
//   arrange-check FILE          every message with its line number and caption, then a summary
//   arrange-check --json FILE   one JSON object for programs, written record by record
//
// The results go to standard output; the start-up warnings (a directory without a path or that
// cannot be loaded, a BIC directory more than 7 days old) and a file that cannot be opened go to
// standard error in text mode. Exit
// status: 0 when no record is marked and the file ends with a whole line, 1 otherwise, 2 when the
// file cannot be opened or the arguments are wrong.
#include "documents/CDocumentSummary.h"
#include "session/CArrangeSession.h"
#include "session/CDirectoryAge.h"
#include "session/CRecordLoad.h"
#include "records/CCodePage866.h"

#include "CCommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kAppName = "arrange";
constexpr const char* kProgram = "arrange-check";

constexpr const char* kUsage =
    "usage: arrange-check [--json] FILE\n"
    "Checks the payment file FILE as the program's load does, with the settings file Dolmant.ini\n"
    "and the directories of the current folder; writes nothing.\n"
    "  --json        one JSON object: the start-up messages, every record, the file, a summary\n"
    "  -h, --help    print this and exit\n"
    "  --version     print the version and exit\n"
    "Exit status: 0 no record marked, 1 a record marked or an unterminated last line,\n"
    "2 the file cannot be opened or the arguments are wrong.\n";

const char* IconName(EMessageIcon icon) {
    switch (icon) {
        case EMessageIcon::Error: return "error";
        case EMessageIcon::Warning: return "warning";
        case EMessageIcon::Information: return "information";
        default: return "none";
    }
}

// Drops the CR of every CR LF so that a message reads as lines on a terminal.
std::string TerminalText(const std::string& strText) {
    std::string out;
    for (std::size_t i = 0; i < strText.size(); ++i) {
        if (!(strText[i] == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')) {
            out += strText[i];
        }
    }
    return out;
}

void PrintMessage(std::ostream& out, const CLineMessage& message) {
    if (message.m_nLine > 0) {
        out << "Строка " << message.m_nLine << ": ";
    }
    out << "[" << ShownCaption(message.m_msg, kAppName) << "] " << TerminalText(message.m_msg.m_strText) << "\n";
}

// The start-up warnings are about the folder, not the file: they go to standard error, at once.
void PrintStartup(const std::vector<CLineMessage>& startup) {
    for (const CLineMessage& message : startup) {
        std::cerr << kProgram << ": ";
        PrintMessage(std::cerr, message);
    }
    std::cerr.flush();
}

nlohmann::ordered_json MessageJson(const CMessage& msg) {
    return {{"caption", ShownCaption(msg, kAppName)}, {"text", msg.m_strText}, {"icon", IconName(msg.m_nIcon)}};
}

// A value at nDepth inside the top-level object, its lines after the first indented as a dump of
// the whole object with an indent of 2 would indent them there.
void WriteJson(const nlohmann::ordered_json& value, int nDepth) {
    const std::string strIndent(static_cast<std::size_t>(2 * nDepth), ' ');
    const std::string strText = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string strOut;
    strOut.reserve(strText.size() + strText.size() / 8);
    for (const char c : strText) {
        strOut += c;
        if (c == '\n') {
            strOut += strIndent;
        }
    }
    std::cout << strOut;
}

void WriteJsonArray(const char* szKey, const std::vector<nlohmann::ordered_json>& values) {
    std::cout << "  \"" << szKey << "\": [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::cout << (i == 0 ? "\n    " : ",\n    ");
        WriteJson(values[i], 2);
    }
    std::cout << (values.empty() ? "]" : "\n  ]");
}

nlohmann::ordered_json RecordJson(const CDocumentSet& documents, int nRow,
                                  std::vector<CLineMessage>::const_iterator& next,
                                  std::vector<CLineMessage>::const_iterator end) {
    const int nLine = static_cast<int>(documents.RowNumber(nRow));
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (int c = 0; c < static_cast<int>(EDocumentColumn::Count); ++c) {
        columns.push_back(Cp866ToUtf8(documents.RowText(nRow, static_cast<EDocumentColumn>(c))));
    }
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (; next != end && next->m_nLine == nLine; ++next) {
        messages.push_back(MessageJson(next->m_msg));
    }
    return {{"line", nLine},
            {"length", documents.Record(nRow).size()},
            {"marked", documents.IsFailed(nRow)},
            {"columns", columns},
            {"messages", messages}};
}

// Each record is made and written on its own, so the output costs the same memory for any number
// of records.
void PrintJson(const std::vector<CLineMessage>& startup, const CArrangeSession& session) {
    std::vector<nlohmann::ordered_json> startupJson;
    for (const CLineMessage& message : startup) {
        startupJson.push_back(MessageJson(message.m_msg));
    }
    std::cout << "{\n";
    WriteJsonArray("startup", startupJson);
    std::cout << ",\n  \"records\": [";
    const CDocumentSet& documents = session.Documents();
    auto next = session.LoadMessages().begin();
    for (int i = 0; i < documents.RowCount(); ++i) {
        std::cout << (i == 0 ? "\n    " : ",\n    ");
        WriteJson(RecordJson(documents, i, next, session.LoadMessages().end()), 2);
    }
    std::cout << (documents.RowCount() == 0 ? "]" : "\n  ]") << ",\n";
    std::vector<nlohmann::ordered_json> fileJson;
    if (const std::optional<CLineMessage>& unterminated = session.UnterminatedLine()) {
        nlohmann::ordered_json json = {{"line", unterminated->m_nLine}};
        json.update(MessageJson(unterminated->m_msg));
        fileJson.push_back(std::move(json));
    }
    WriteJsonArray("file", fileJson);
    std::cout << ",\n  \"summary\": ";
    const nlohmann::ordered_json summary = {{"records", documents.RowCount()}, {"marked", MarkedCount(documents)}};
    WriteJson(summary, 1);
    std::cout << "\n}\n";
}

// The process ends without taking its memory apart: the system frees it whole, at once.
[[noreturn]] void Exit(int nStatus) {
    std::cout.flush();
    std::fflush(stdout);
    std::_Exit(nStatus);
}

// Fails with the message of a file that cannot be opened or read.
[[noreturn]] void CannotCheck(const std::optional<CMessage>& failure) {
    std::cerr << kProgram << ": " << (failure ? TerminalText(failure->m_strText) : std::string()) << "\n";
    Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    CCommandLine commandLine(kProgram, kUsage, {{"--json"}}, 1, 1);
    if (const std::optional<int> nStatus = commandLine.ParseArguments(argc, argv)) {
        return *nStatus;
    }
    const bool bJson = commandLine.Has("--json");
    const std::string strPath = commandLine.Operands().front();
    // JSON shows every record, so the payment file is loaded and kept; the text needs only the
    // checks, made as the file streams past. Either is read from now on, while the settings and
    // the directories load.
    CRecordLoad load(strPath, bJson ? ERecordKeeping::Keep : ERecordKeeping::Stream);

    std::error_code error;
    std::string strStartDir = std::filesystem::current_path(error).string();
    if (strStartDir.empty() || strStartDir.back() != '/') {
        strStartDir += '/';
    }
    CArrangeSession session;
    std::vector<CLineMessage> startup;
    const auto toStartup = [&startup](const CMessage& msg, int nLine) { startup.push_back({nLine, msg}); };
    // The record messages come by their own way; only a failure to open comes without a line.
    std::optional<CMessage> failure;
    const auto onCheck = [&failure](const CMessage& msg, int nLine) {
        if (nLine == 0) {
            failure = msg;
        }
    };
    session.ReadSettings(strStartDir);
    session.WarnEmptyPaths(toStartup);
    session.LoadDirectories(toStartup);
    session.WarnOldBicDirectory(LocalDay(std::time(nullptr)), toStartup);
    if (bJson) {
        if (!session.Load(load, onCheck)) {
            CannotCheck(failure);
        }
        PrintJson(startup, session);
        Exit(MarkedCount(session.Documents()) > 0 || session.UnterminatedLine() ? 1 : 0);
    }
    PrintStartup(startup);
    const auto print = [](const CMessage& msg, int nLine) { PrintMessage(std::cout, {nLine, msg}); };
    const std::optional<CFileCheck> check = session.Check(load, print, onCheck);
    if (!check) {
        CannotCheck(failure);
    }
    std::cout << SummaryText(static_cast<int>(check->m_nRecords), static_cast<int>(check->m_nFailed), check->m_total)
              << "\n";
    Exit(check->m_nFailed > 0 || check->m_bUnterminated ? 1 : 0);
}
