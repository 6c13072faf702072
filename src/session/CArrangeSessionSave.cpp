// The save of CArrangeSession, apart from the rest so that a program that only loads and checks
// links none of the writing of the arranged file.
#include "session/CArrangeSession.h"

#include "session/CSaveJournal.h"
#include "documents/CDocumentSummary.h"
#include "settings/IProfileStore.h"
#include "settings/CSettingsKeys.h"
#include "settings/CElectrCounter.h"
#include "records/CArrangedFile.h"
#include "platform/CProcessUser.h"
#include "records/CRecordWriter.h"
#include "platform/CFileIo.h"
#include "platform/CLocalTime.h"

CArrangeSession::ESaveResult CArrangeSession::Save(const MessageSink& sink) {
    if (m_documents.RowCount() == 0) {
        return ESaveResult::NothingToSave;
    }
    std::vector<CMessage> messages;
    const ESaveResult result = SaveUnderLock(RecordsInOrder(m_documents), messages);
    if (result == ESaveResult::Saved) {
        StoreLastArrangement(messages);
    }
    for (const CMessage& msg : messages) {
        sink(msg, 0);
    }
    return result;
}

int CArrangeSession::Today() const {
    return m_dayClock ? m_dayClock() : m_nStartDay;
}

CArrangeSession::CArrangedName CArrangeSession::ArrangedName() const {
    CArrangedName name{OutputFileName(m_strOutBase, m_values.m_strExtToKonva), OutputPath(), {}};
    name.m_error = CheckFileName(m_strOutDir, name.m_strName).m_error;
    return name;
}

CArrangeSession::ESaveResult CArrangeSession::SaveUnderLock(const std::vector<std::string_view>& records,
                                                            std::vector<CMessage>& messages) {
    const auto failed = [&messages](ESaveResult result, CMessage msg) {
        messages.push_back(std::move(msg));
        return result;
    };
    const CArrangedName name = ArrangedName();
    const auto outputFailed = [&](const std::error_code& error) {
        return failed(ESaveResult::OutputFailed, CannotWriteOutputMessage(name.m_strName, name.m_strPath, error));
    };
    if (name.m_error) {
        return outputFailed(name.m_error);
    }
    CElectrCounter counter(m_settings.Path());
    if (const CSystemError error = counter.Lock()) {
        return failed(ESaveResult::CounterFailed, CannotWriteFileMessage(counter.LockPath(), error.m_error));
    }
    PassSaveStep(ESaveStep::Locked);
    const std::string strJournal = m_strStartDir + kJournalFileName;
    ReconcileJournal(strJournal);
    const int nToday = Today();
    const int nFirstNumber = counter.FirstNumber(nToday, m_nElectrNumber, m_nElectrDay);
    if (!FitsTheDay(nFirstNumber, records.size())) {
        return failed(ESaveResult::CounterFailed, NumbersExhaustedMessage(records.size()));
    }
    CArrangedFile file(name.m_strPath);
    CSystemError error = file.Open();
    if (error || (error = file.Write(records, nFirstNumber))) {
        return outputFailed(error.m_error);
    }
    PassSaveStep(ESaveStep::FileWritten);
    const int nNextNumber = NextElectrNumber(nFirstNumber, records.size());
    if (const CSystemError stored = counter.Store(nNextNumber, nToday)) {
        return failed(ESaveResult::CounterFailed, CannotWriteFileMessage(counter.LockPath(), stored.m_error));
    }
    m_nElectrNumber = nNextNumber;
    m_nElectrDay = nToday;
    PassSaveStep(ESaveStep::NumbersReserved);
    const std::string strLine = JournalLine(file, records, nFirstNumber);
    // Without a pending line (a folder that takes no file) the line is only added after the name.
    WritePendingLine(strJournal, strLine);
    PassSaveStep(ESaveStep::JournalPending);
    if ((error = file.Commit())) {
        DropPendingLine(strJournal);
        return outputFailed(error.m_error);  // the numbers stored stay spent: a gap, never a repeat
    }
    PassSaveStep(ESaveStep::FileCommitted);
    AddToJournal(strLine, messages);
    PassSaveStep(ESaveStep::JournalWritten);
    DropPendingLine(strJournal);
    return ESaveResult::Saved;
}

std::string CArrangeSession::JournalLine(const CArrangedFile& file, const std::vector<std::string_view>& records,
                                         int nFirstNumber) const {
    return FormatJournalLine({SecondsNow(), LoginName(), m_strPayPath, file.Target().string(), records.size(),
                              nFirstNumber, NextElectrNumber(nFirstNumber, records.size() - 1),
                              AmountTotal(m_documents).Text(), file.Sha256()});
}

void CArrangeSession::AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const {
    const std::string strJournal = m_strStartDir + kJournalFileName;
    if (const CSystemError error = AppendJournalLine(strJournal, strLine)) {
        messages.push_back({"Файл сохранён, но не записан в журнал сохранений " + strJournal + "\n" + error.m_error.message(),
                            "", EMessageIcon::Warning, EMessageButtons::Ok});
    }
}

// Only the replay of this arrangement is lost when the profile cannot keep it.
void CArrangeSession::StoreLastArrangement(std::vector<CMessage>& messages) {
    if (m_pProfile == nullptr) {
        return;
    }
    const bool bActions =
        m_pProfile->WriteString(kProfileSection, kProfileLastActions, FormatLastActions(m_documents.ActionLog()));
    const bool bCount = m_pProfile->WriteInt(kProfileSection, kProfileLastNumDocs, m_nLoadedCount);
    if (!bActions || !bCount) {
        messages.push_back({"Файл сохранён, но расстановка не записана в профиль пользователя: повторить её "
                            "при следующей загрузке будет нельзя.",
                            "", EMessageIcon::Warning, EMessageButtons::Ok});
    }
}

void CArrangeSession::PassSaveStep(ESaveStep step) const {
    if (m_saveStepObserver) {
        m_saveStepObserver(step);
    }
}
