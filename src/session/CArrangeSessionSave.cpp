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

#include <ctime>

namespace {

// Why the counter gave no numbers or could not store them: its file could not be locked, read or
// written (error), or nCount numbers would pass the six digits.
CMessage CounterFailedMessage(const CSystemError& error, std::size_t nCount) {
    return error ? CannotWriteFileMessage(error.m_strPath, error.m_error) : NumbersExhaustedMessage(nCount);
}

}  // namespace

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

// Without a clock the day never turns: it stays the day the counter was started for.
int CArrangeSession::Today() const {
    return m_dayClock ? m_dayClock() : m_counter.Day();
}

CArrangeSession::CArrangedName CArrangeSession::ArrangedName() const {
    CArrangedName name{OutputFileName(m_strOutBase, m_values.m_strExtToKonva), OutputPath(), {}};
    name.m_error = CheckFileName(m_strOutDir, name.m_strName);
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
    const std::string strJournal = m_strStartDir + kJournalFileName;
    CElectrCounter::CReservation numbers = m_counter.Reserve(records.size(), Today());
    if (const std::optional<CElectrCounter::CRefusal>& refusal = numbers.Refusal()) {
        return failed(ESaveResult::CounterFailed, CounterFailedMessage(refusal->m_error, refusal->m_nCount));
    }
    PassSaveStep(ESaveStep::Locked);
    ReconcileJournal(strJournal);
    CArrangedFile file(name.m_strPath);
    std::error_code error = file.Open();
    if (error || (error = file.Write(records, numbers.First()))) {
        return outputFailed(error);
    }
    PassSaveStep(ESaveStep::FileWritten);
    if (const CSystemError stored = numbers.Store()) {
        return failed(ESaveResult::CounterFailed, CounterFailedMessage(stored, records.size()));
    }
    PassSaveStep(ESaveStep::NumbersReserved);
    const std::string strLine = JournalLine(file, records, numbers.First(), numbers.Next() - 1);
    // Without a pending line (a folder that takes no file) the line is only added after the name.
    WritePendingLine(strJournal, strLine);
    PassSaveStep(ESaveStep::JournalPending);
    if ((error = file.Commit())) {
        DropPendingLine(strJournal);
        return outputFailed(error);  // the numbers stored stay spent: a gap, never a repeat
    }
    PassSaveStep(ESaveStep::FileCommitted);
    AddToJournal(strLine, messages);
    PassSaveStep(ESaveStep::JournalWritten);
    DropPendingLine(strJournal);
    return ESaveResult::Saved;
}

std::string CArrangeSession::JournalLine(const CArrangedFile& file, const std::vector<std::string_view>& records,
                                         int nFirstNumber, int nLastNumber) const {
    return FormatJournalLine({std::time(nullptr), LoginName(), m_strPayPath, file.Target().string(), records.size(),
                              nFirstNumber, nLastNumber,
                              AmountTotal(m_documents).Text(), file.Sha256()});
}

void CArrangeSession::AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const {
    const std::string strJournal = m_strStartDir + kJournalFileName;
    if (const std::error_code error = AppendJournalLine(strJournal, strLine)) {
        messages.push_back({"Файл сохранён, но не записан в журнал сохранений " + strJournal + "\n" + error.message(),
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
