// arrange-check: reads and checks a payment file the way the program's load command does, in a
// start-up directory whose "Dolmant.ini" names the reference directories, and writes nothing.
//
//   arrange-check FILE          every message with its line number and caption, then a summary
//   arrange-check --json FILE   one JSON object for programs
//
// Exit status: 0 when no record is marked, 1 when one is, 2 when the file cannot be opened or the
// arguments are wrong.
#include "records/CAmountTotal.h"

#include "session/CArrangeSession.h"
#include "settings/CMemoryProfileStore.h"
#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kAppName = "arrange";

struct CNumberedMessage {
    CMessage m_msg;
    int m_nLine;
};

struct CCheckRun {
    std::vector<CNumberedMessage> m_vStartup;
    std::vector<CNumberedMessage> m_vRecords;
    bool m_bOpened = false;
};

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

void PrintMessage(const CNumberedMessage& message) {
    if (message.m_nLine > 0) {
        std::cout << "Строка " << message.m_nLine << ": ";
    }
    std::cout << "[" << ShownCaption(message.m_msg, kAppName) << "] " << TerminalText(message.m_msg.m_strText) << "\n";
}

int MarkedCount(const CDocumentSet& documents) {
    int nMarked = 0;
    for (int i = 0; i < documents.RowCount(); ++i) {
        nMarked += documents.IsFailed(i) ? 1 : 0;
    }
    return nMarked;
}

void PrintText(const CCheckRun& run, const CDocumentSet& documents) {
    for (const CNumberedMessage& message : run.m_vStartup) {
        PrintMessage(message);
    }
    for (const CNumberedMessage& message : run.m_vRecords) {
        PrintMessage(message);
    }
    CAmountTotal total;
    for (const std::string& record : documents.Records()) {
        total.Add(FieldText(record, EField::Amount));
    }
    std::cout << "Документов: " << documents.RowCount() << ", отмечено: " << MarkedCount(documents)
              << ", сумма: " << total.Text();
    if (total.SkippedCount() > 0) {
        std::cout << " (без " << total.SkippedCount() << " сумм, которые не являются числом)";
    }
    std::cout << "\n";
}

nlohmann::ordered_json MessageJson(const CMessage& msg) {
    return {{"caption", ShownCaption(msg, kAppName)}, {"text", msg.m_strText}, {"icon", IconName(msg.m_nIcon)}};
}

void PrintJson(const CCheckRun& run, const CDocumentSet& documents) {
    nlohmann::ordered_json startup = nlohmann::ordered_json::array();
    for (const CNumberedMessage& message : run.m_vStartup) {
        startup.push_back(MessageJson(message.m_msg));
    }
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    auto next = run.m_vRecords.begin();
    for (int i = 0; i < documents.RowCount(); ++i) {
        const int nLine = static_cast<int>(documents.RowNumber(i));
        nlohmann::ordered_json columns = nlohmann::ordered_json::array();
        for (int c = 0; c < static_cast<int>(EDocumentColumn::Count); ++c) {
            columns.push_back(Cp866ToUtf8(documents.RowText(i, static_cast<EDocumentColumn>(c))));
        }
        nlohmann::ordered_json messages = nlohmann::ordered_json::array();
        for (; next != run.m_vRecords.end() && next->m_nLine == nLine; ++next) {
            messages.push_back(MessageJson(next->m_msg));
        }
        records.push_back({{"line", nLine},
                           {"length", documents.Record(i).size()},
                           {"marked", documents.IsFailed(i)},
                           {"columns", columns},
                           {"messages", messages}});
    }
    const nlohmann::ordered_json out = {{"startup", startup},
                                {"records", records},
                                {"summary", {{"records", documents.RowCount()}, {"marked", MarkedCount(documents)}}}};
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

int Usage() {
    std::cerr << "usage: arrange-check [--json] FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool bJson = argc == 3 && std::string(argv[1]) == "--json";
    if (!(argc == 2 || bJson) || (argc == 2 && std::string(argv[1]).rfind("--", 0) == 0)) {
        return Usage();
    }
    const std::string strFile = argv[argc - 1];

    std::error_code error;
    std::string strStartDir = std::filesystem::current_path(error).string();
    if (strStartDir.empty() || strStartDir.back() != '/') {
        strStartDir += '/';
    }
    CMemoryProfileStore profile;
    CArrangeSession session(profile);
    CCheckRun run;
    const auto toStartup = [&run](const CMessage& msg, int nLine) { run.m_vStartup.push_back({msg, nLine}); };
    const auto toRecords = [&run](const CMessage& msg, int nLine) { run.m_vRecords.push_back({msg, nLine}); };
    session.ReadSettings(strStartDir);
    session.WarnEmptyPaths(toStartup);
    session.LoadDirectories(toStartup);
    if (!session.CheckFile(strFile, toRecords)) {
        std::cerr << run.m_vRecords.back().m_msg.m_strText << "\n";
        return 2;
    }
    if (bJson) {
        PrintJson(run, session.Documents());
    } else {
        PrintText(run, session.Documents());
    }
    return MarkedCount(session.Documents()) > 0 ? 1 : 0;
}
