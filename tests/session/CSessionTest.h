#pragma once

// The fixture of the tests of the check context, the arrangement and the save command: a start-up
// folder, the parts put together as the window puts them, and the messages they gave.

#include "documents/CDocumentSummary.h"
#include "records/CRecordWriter.h"
#include "support/CCheckSwitches.h"
#include "support/CMemoryProfileStore.h"
#include "support/CSessionDriver.h"
#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

struct CSeen {
    CMessage m_msg;
    int m_nLine;
    bool operator==(const CSeen&) const = default;
};

inline void PrintTo(const CSeen& seen, std::ostream* os) {
    *os << "{line " << seen.m_nLine << ", [" << seen.m_msg.m_strCaption << "] " << seen.m_msg.m_strText << "}";
}

inline CMessage Warning(const std::string& strText) {
    return {strText, "Не указан путь у файлу", EMessageIcon::Warning, EMessageButtons::Ok};
}

inline CMessage Plain(const std::string& strText) {
    return {strText, "", EMessageIcon::None, EMessageButtons::Ok};
}

// A record that passes every check while no directory is loaded: its accounts and BICs are blank.
inline std::string Record(char cMark, const std::string& strAmount) {
    std::string record(212, ' ');
    record[0] = cMark;
    record.replace(136, strAmount.size(), strAmount);
    return record + "\r\n";
}

class SessionTest : public testing::Test {
protected:
    std::string StartDir() const { return m_folder.Path().string() + "/"; }
    std::string Ini() const { return m_folder.File("Dolmant.ini"); }
    void WriteIni(const std::string& strText) const { CTempFolder::Write(Ini(), strText); }

    CSessionDriver::Sink Sink() {
        return [this](const CMessage& msg, int nLine) { m_seen.push_back({msg, nLine}); };
    }
    // A settings file with every directory set, so that start-up says nothing of them.
    void WriteIniWithDirectories(const std::string& strExtra = "") {
        for (const char* szName : {"CODVAL.NSI", "BS20.NSI", "ZAKS20.NSI", "BIC20.NSI"}) {
            CTempFolder::Write(m_folder.File(szName), "");
        }
        WriteIni("[Dolmant]\r\nDay=14\r\nElectrNumber=41\r\n" + strExtra +
                 "[NSI]\r\nCodVal=" + m_folder.File("CODVAL.NSI") + "\r\nBS20=" + m_folder.File("BS20.NSI") +
                 "\r\nZAKS=" + m_folder.File("ZAKS20.NSI") + "\r\nBIK=" + m_folder.File("BIC20.NSI") + "\r\n");
    }
    std::string WritePayments(const std::string& strName, const std::string& strBytes) const {
        const std::string strPath = m_folder.File(strName);
        CTempFolder::Write(strPath, strBytes);
        return strPath;
    }

    CTempFolder m_folder;
    CMemoryProfileStore m_profile;
    CSessionDriver m_session{m_profile};
    std::vector<CSeen> m_seen;
};

