// The save of CArrangeSession, apart from the rest so that a program that only loads and checks
// links none of the writing of the arranged file.
#include "session/CArrangeSession.h"

#include "session/CSaveJournal.h"
#include "arrange/CDocumentSummary.h"
#include "settings/IProfileStore.h"
#include "settings/CSettingsKeys.h"
#include "settings/CSettingsLock.h"
#include "records/CRecordWriter.h"

#include <algorithm>
#include <ctime>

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

// The counter as another copy of the program may have left it. On the day this session started
// for, it never goes below the numbers this session has used itself.
int CArrangeSession::NumberToUse() const {
    const int nStored = ReadSetting(m_settings, kKeyElectrNumber);
    return ReadSetting(m_settings, kKeyDay) == m_nStartDay ? std::max(nStored, m_nElectrNumber) : nStored;
}

CArrangeSession::ESaveResult CArrangeSession::SaveUnderLock(const std::vector<std::string_view>& records,
                                                            std::vector<CMessage>& messages) {
    const auto failed = [&messages](ESaveResult result, CMessage msg) {
        messages.push_back(std::move(msg));
        return result;
    };
    const auto outputFailed = [&](const std::error_code& error) {
        return failed(ESaveResult::OutputFailed,
                      CannotWriteOutputMessage(OutputFileName(m_strOutBase, m_values.m_strExtToKonva), OutputPath(), error));
    };
    const CSettingsLock lock(m_settings.Path());
    if (lock.Error()) {
        return failed(ESaveResult::CounterFailed, CannotStoreCounterMessage(m_settings.Path(), lock.Error()));
    }
    const int nFirstNumber = NumberToUse();
    CArrangedFile file(OutputPath());
    std::error_code error = file.Open();
    if (error || (error = file.Write(records, nFirstNumber))) {
        return outputFailed(error);
    }
    const int nNextNumber = NextElectrNumber(nFirstNumber, records.size());
    error = m_settings.Write(kKeyElectrNumber.m_strSection, kKeyElectrNumber.m_strKey, std::to_string(nNextNumber));
    if (error) {
        return failed(ESaveResult::CounterFailed, CannotStoreCounterMessage(m_settings.Path(), error));
    }
    m_nElectrNumber = nNextNumber;
    PassSaveStep(ESaveStep::NumbersReserved);
    if ((error = file.Commit())) {
        return outputFailed(error);  // the numbers stored stay spent: a gap, never a repeat
    }
    PassSaveStep(ESaveStep::FileCommitted);
    AddToJournal(file, records, nFirstNumber, messages);
    return ESaveResult::Saved;
}

void CArrangeSession::AddToJournal(const CArrangedFile& file, const std::vector<std::string_view>& records,
                                   int nFirstNumber, std::vector<CMessage>& messages) const {
    const CJournalEntry entry{std::time(nullptr), LoginName(), m_strPayPath, file.Target().string(),
                              records.size(), nFirstNumber, NextElectrNumber(nFirstNumber, records.size() - 1),
                              AmountTotal(m_documents).Text(), file.Sha256()};
    const std::string strJournal = m_strStartDir + kJournalFileName;
    if (const std::error_code error = AppendJournalLine(strJournal, FormatJournalLine(entry))) {
        messages.push_back({"Файл сохранён, но не записан в журнал сохранений " + strJournal + "\n" + error.message(),
                            "", EMessageIcon::Warning, EMessageButtons::Ok});
    }
}

// Only the replay of this arrangement is lost when the profile cannot keep it.
void CArrangeSession::StoreLastArrangement(std::vector<CMessage>& messages) {
    const bool bActions =
        m_profile.WriteString(kProfileSection, kProfileLastActions, FormatLastActions(m_documents.ActionLog()));
    const bool bCount = m_profile.WriteInt(kProfileSection, kProfileLastNumDocs, m_nLoadedCount);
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
