#include "session/CSaveCommand.h"

#include "documents/CDocumentSummary.h"
#include "platform/CFileIo.h"
#include "platform/CLocalTime.h"
#include "platform/CProcessUser.h"
#include "records/CArrangedFile.h"
#include "records/CRecordWriter.h"
#include "session/CArrangement.h"
#include "session/CCheckContext.h"
#include "session/CLoadResult.h"
#include "session/CSaveJournal.h"
#include "session/CStoreSettings.h"
#include "settings/CElectrCounter.h"

#include <utility>

namespace {

CSaveCommand::EResult Failed(CSaveCommand::EResult result, CMessage msg, std::vector<CMessage>& messages) {
    messages.push_back(std::move(msg));
    return result;
}

// Why the counter gave no numbers or could not store them: its file could not be locked, read or
// written (error), or nCount numbers would pass the six digits.
CMessage CounterFailedMessage(const CSystemError& error, std::size_t nCount) {
    return error ? CannotWriteFileMessage(error.m_strPath, error.m_error) : NumbersExhaustedMessage(nCount);
}

}  // namespace

CSaveCommand::CSaveCommand(const CCheckContext& context, std::function<std::int64_t()> now,
                           std::function<void(EStep)> onStep)
    : m_context(context), m_now(std::move(now)), m_onStep(std::move(onStep)) {}

void CSaveCommand::StartDay(ILockWait* pWait) {
    m_counter = CElectrCounter(m_context.SettingsPath());
    m_counter.StartDay(LocalTimeAt(m_now()).m_nDay, pWait);
}

CSaveCommand::CArrangedName CSaveCommand::ArrangedName(const CArrangement& arrangement) const {
    const std::string strFolder = arrangement.Loaded().Folder();
    CArrangedName name{OutputFileName(FileTitle(arrangement.Loaded().m_strPath), m_context.Settings().m_strExtToKonva),
                       {}, {}};
    name.m_strPath = strFolder + name.m_strName;
    name.m_error = CheckFileName(strFolder, name.m_strName).m_error;
    return name;
}

CSaveCommand::COutcome CSaveCommand::Save(CArrangement& arrangement, ILockWait* pWait) {
    COutcome outcome{EResult::NothingToSave, {}};
    if (arrangement.Documents().RowCount() == 0) {
        return outcome;
    }
    const CArrangedName name = ArrangedName(arrangement);
    outcome.m_nResult = name.m_error ? Failed(EResult::OutputFailed,
                                              CannotWriteOutputMessage(name.m_strName, name.m_strPath, name.m_error),
                                              outcome.m_vMessages)
                                     : SaveUnderLock(arrangement, name, pWait, outcome.m_vMessages);
    // Only the replay of this arrangement is lost when the profile cannot keep it.
    if (outcome.m_nResult == EResult::Saved && !arrangement.StoreAsLast()) {
        outcome.m_vMessages.push_back({"Файл сохранён, но расстановка не записана в профиль пользователя: повторить её "
                                       "при следующей загрузке будет нельзя.",
                                       "", EMessageIcon::Warning, EMessageButtons::Ok});
    }
    return outcome;
}

// Every use of the counter is here: the numbers reserved under the lock held to the end of the
// save, and stored once the file is written.
CSaveCommand::EResult CSaveCommand::SaveUnderLock(const CArrangement& arrangement, const CArrangedName& name,
                                                  ILockWait* pWait, std::vector<CMessage>& messages) {
    const std::vector<std::string_view> records = RecordsInOrder(arrangement.Documents());
    const std::int64_t nNow = m_now();
    const auto journalFloor = [this, nNow, &messages] { return JournalFloor(nNow, messages); };
    CElectrCounter::CReservation numbers =
        m_counter.Reserve(records.size(), LocalTimeAt(nNow).m_nDay, journalFloor, pWait);
    if (numbers.Recreated()) {
        messages.push_back(SettingsRecreatedMessage(m_context.SettingsPath()));
    }
    if (const std::optional<CElectrCounter::CRefusal>& refusal = numbers.Refusal()) {
        return Failed(EResult::CounterFailed, CounterFailedMessage(refusal->m_error, refusal->m_nCount), messages);
    }
    PassStep(EStep::Locked);
    CArrangedFile file(name.m_strPath);
    CSystemError error = file.Open();
    if (error || (error = file.Write(records, numbers.First()))) {
        return Failed(EResult::OutputFailed, CannotWriteOutputMessage(name.m_strName, name.m_strPath, error.m_error),
                      messages);
    }
    PassStep(EStep::FileWritten);
    if (const CSystemError stored = numbers.Store()) {
        return Failed(EResult::CounterFailed, CounterFailedMessage(stored, records.size()), messages);
    }
    PassStep(EStep::NumbersReserved);
    return NameAndJournal(file, name, JournalLine(nNow, file, arrangement, records.size(), numbers), messages);
}

// Without a pending line (a folder that takes no file) the line is only added after the name.
CSaveCommand::EResult CSaveCommand::NameAndJournal(CArrangedFile& file, const CArrangedName& name,
                                                   const std::string& strLine, std::vector<CMessage>& messages) {
    const std::string strJournal = JournalPath();
    WritePendingLine(strJournal, strLine);
    PassStep(EStep::JournalPending);
    if (const CSystemError error = file.Commit()) {
        DropPendingLine(strJournal);
        // The numbers stored stay spent: a gap, never a repeat.
        return Failed(EResult::OutputFailed, CannotWriteOutputMessage(name.m_strName, name.m_strPath, error.m_error),
                      messages);
    }
    PassStep(EStep::FileCommitted);
    // A line the journal did not take stays pending: the next save adds it.
    const bool bJournalled = AddToJournal(strLine, messages);
    PassStep(EStep::JournalWritten);
    if (bJournalled) {
        DropPendingLine(strJournal);
    }
    return EResult::Saved;
}

std::string CSaveCommand::JournalLine(std::int64_t nNow, const CArrangedFile& file, const CArrangement& arrangement,
                                      std::size_t nCount, const CElectrCounter::CReservation& numbers) const {
    return FormatJournalLine({nNow, LoginName(), arrangement.Loaded().m_strPath, file.Target().string(),
                              nCount, numbers.First(), numbers.Next() - 1,
                              AmountTotal(arrangement.Documents()).Text(), file.Sha256()});
}

bool CSaveCommand::AddToJournal(const std::string& strLine, std::vector<CMessage>& messages) const {
    const std::string strJournal = JournalPath();
    const CSystemError error = AppendJournalLine(strJournal, strLine);
    if (error) {
        messages.push_back({"Файл сохранён, но не записан в журнал сохранений " + strJournal + "\n" + error.m_error.message(),
                            "", EMessageIcon::Warning, EMessageButtons::Ok});
    }
    return !error;
}

// Under the lock: what a killed save left goes into the journal first; then one past the last
// number of the lines of nNow's day is the counter's floor, which holds when the settings file was
// removed, emptied, torn or written back from an older copy.
int CSaveCommand::JournalFloor(std::int64_t nNow, std::vector<CMessage>& messages) const {
    if (std::optional<CMessage> warning = ReconcileJournal(JournalPath())) {
        messages.push_back(std::move(*warning));
    }
    return LastNumberOfDay(JournalPath(), nNow) + 1;
}

std::string CSaveCommand::JournalPath() const {
    return m_context.StartDir() + kJournalFileName;
}

void CSaveCommand::PassStep(EStep step) const {
    if (m_onStep) {
        m_onStep(step);
    }
}

CMessage CannotWriteOutputMessage(const std::string& strName, const std::string& strPath, const std::error_code& error) {
    CMessage msg = CannotOpenMessage(strName);
    msg.m_strText += "\n" + strPath + ": " + error.message();
    return msg;
}

CMessage SettingsRecreatedMessage(const std::string& strPath) {
    return {"Файл " + strPath + " не найден: он создан заново с прежними настройками. Электронные номера "
                                "продолжены без повторов.",
            "Предупреждение", EMessageIcon::Warning, EMessageButtons::Ok};
}

CMessage NumbersExhaustedMessage(std::size_t nCount) {
    return {"Электронные номера на сегодня исчерпаны: " + std::to_string(nCount) + " документов не помещаются до " +
                std::to_string(CElectrCounter::kLastNumber) + ".",
            "Ошибка", EMessageIcon::Error, EMessageButtons::Ok};
}
