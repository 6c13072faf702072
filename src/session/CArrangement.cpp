/*
 * Keeps the operator's arrangement of the loaded payment file and the record of it in the profile.
 * Load replaces the rows and clears the date flag. LastArrangement reads the stored action text
 * and row count back into a CReplayPlan. ReplayEffect and ReplayQuestion trace that plan on a list
 * of indices to build the confirmation. StoreAsLast writes the four profile entries that
 * LastArrangement and LastOrigin read on a later run. Without a profile, every read gives an empty
 * text or zero and every store succeeds.
 */
#include "session/CArrangement.h"

#include "documents/CDocumentSummary.h"
#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"
#include "reference/CTextTrim.h"
#include "settings/IProfileStore.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A list cell as the operator reads it: decoded, without the padding around it.
std::string Shown(std::string_view strBytes) {
    // The padding is trimmed while the cell is still in code page 866 bytes; only then is it
    // decoded to UTF-8.
    return Cp866ToUtf8(TrimText(strBytes));
}

// DDMMYYYY as DD.MM.YYYY; any other entry date as it stands.
std::string EntryDateText(std::string_view strRecord) {
    const std::string_view strDate = FieldText(strRecord, EField::EntryDate);
    // "12042026" becomes "12.04.2026". A date of seven characters, or one holding a letter, is
    // returned trimmed and decoded as it stands.
    const bool bDigits = strDate.size() == 8 && std::all_of(strDate.begin(), strDate.end(), [](char c) {
                             return c >= '0' && c <= '9';
                         });
    if (!bDigits) {
        return Shown(strDate);
    }
    return std::string(strDate.substr(0, 2)) + "." + std::string(strDate.substr(2, 2)) + "." +
           std::string(strDate.substr(4));
}

}  // namespace

void CArrangement::Load(CLoadResult result) {
    m_documents.Load(std::move(result.m_records));
    m_documents.SetCurRow(0);
    m_loaded = std::move(result.m_file);
    // The entry date is not in the action log, so this flag is the only trace of it for
    // HasUnsavedChanges; a new load starts it clean.
    m_bDateChanged = false;
}

void CArrangement::SetEntryDate(std::string_view strDate) {
    m_documents.SetEntryDate(strDate);
    m_bDateChanged = true;
}

CReplayPlan CArrangement::LastArrangement() const {
    const std::string strLastActions =
        m_pProfile ? m_pProfile->GetString(kProfileSection, kProfileLastActions, "") : std::string();
    const int nLastNumDocs = m_pProfile ? m_pProfile->GetInt(kProfileSection, kProfileLastNumDocs, 0) : 0;
    CReplayPlan plan = CReplayPlan::Make(strLastActions, nLastNumDocs, m_documents);
    // Make's own warning is kept unless a stored text exists and its count matches the rows. For
    // example, a stored 12 with 12 rows loaded whose pairs still fail gets the "does not fit"
    // text, while a stored 10 against 12 rows keeps Make's warning.
    if (plan.m_warning && !strLastActions.empty() && nLastNumDocs == m_documents.RowCount()) {
        plan.m_warning = CMessage{"Прошлая расстановка не подходит к этому файлу!", "Предупреждение",
                                  EMessageIcon::Warning, EMessageButtons::Ok};
    }
    return plan;
}

// The rows are followed by their present index through the pairs, as the replay would move them.
CReplayEffect CArrangement::ReplayEffect(const CReplayPlan& plan) const {
    CReplayEffect effect;
    if (plan.m_warning || !m_documents.CanReplay(plan.m_pairs)) {
        return effect;
    }
    // rows[i] holds the present index of the row that the replay would have at position i.
    std::vector<int> rows(static_cast<std::size_t>(m_documents.RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    for (const CActionPair& pair : plan.m_pairs) {
        const int nSource = static_cast<int>(pair.m_nSource);
        if (pair.IsDeletion()) {
            // The index is read through rows, so it stays the row's present index after earlier
            // deletions shift positions. With {0,1,2}, deleting position 1 twice reports 1 and
            // then 2.
            effect.m_vDeletedRows.push_back(rows[pair.m_nSource]);
            rows.erase(rows.begin() + nSource);
        } else {
            MoveEntry(rows, nSource, static_cast<int>(pair.m_nTarget));
            ++effect.m_nMoves;
        }
    }
    return effect;
}

CMessage CArrangement::ReplayQuestion(const CReplayPlan& plan) const {
    const CReplayEffect effect = ReplayEffect(plan);
    // The origin line comes first, followed by a blank line, then the deletions and the move
    // count.
    std::string strText = LastOrigin() + "\n\n";
    if (effect.m_vDeletedRows.empty()) {
        strText += "Удаляемых документов нет.\n";
    } else {
        strText += "Удаляемые документы (" + std::to_string(effect.m_vDeletedRows.size()) + "):\n";
        for (const int nRow : effect.m_vDeletedRows) {
            strText += DocumentLine(nRow) + "\n";
        }
    }
    strText += "Перемещений: " + std::to_string(effect.m_nMoves) + ".\n\nВы уверены ?";
    return {strText, "", EMessageIcon::Warning, EMessageButtons::YesNoDefaultNo};
}

std::string CArrangement::LastOrigin() const {
    const auto value = [this](std::string_view strEntry) {
        return m_pProfile ? m_pProfile->GetString(kProfileSection, strEntry, "") : std::string();
    };
    const std::string strName = value(kProfileLastFileName);
    const std::string strDate = value(kProfileLastSaveDate);
    // If either entry is missing, the origin is reported as unknown rather than shown half-filled.
    if (strName.empty() || strDate.empty()) {
        return "Когда и для какого файла сохранена прошлая расстановка, неизвестно.";
    }
    return "Прошлая расстановка сохранена " + strDate + " для файла " + strName;
}

// A blank amount is left out, as the list shows it blank.
std::string CArrangement::DocumentLine(int nRow) const {
    const std::string strLine = "№ " + Shown(m_documents.RowText(nRow, EDocumentColumn::DocNumber)) + " от " +
                                EntryDateText(m_documents.Record(nRow));
    // The raw field is tested, not the shown text, so a record of blanks counts as no amount.
    if (TrimmedField(m_documents.Record(nRow), EField::Amount).empty()) {
        return strLine;
    }
    return strLine + ", сумма " + Shown(m_documents.RowText(nRow, EDocumentColumn::Amount));
}

// Every value is written even when one fails, so that the profile holds as much as it can.
bool CArrangement::StoreAsLast() {
    if (m_pProfile == nullptr) {
        return true;
    }
    // An array initializer makes every call in order, where && would stop at the first failure.
    const bool bStored[] = {
        m_pProfile->WriteString(kProfileSection, kProfileLastActions, FormatLastActions(m_documents.ActionLog())),
        m_pProfile->WriteInt(kProfileSection, kProfileLastNumDocs, LoadedCount()),
        m_pProfile->WriteString(kProfileSection, kProfileLastFileName,
                                m_loaded.m_strPath.substr(m_loaded.Folder().size())),
        m_pProfile->WriteString(kProfileSection, kProfileLastSaveDate, DayText(m_today())),
    };
    return std::all_of(std::begin(bStored), std::end(bStored), [](bool b) { return b; });
}

std::string CArrangement::SaveNote() const {
    const int nMarked = MarkedCount(m_documents);
    const std::size_t nNotNumbers = AmountTotal(m_documents).SkippedCount();
    // With no marked rows and no bad amounts, the empty string tells the caller to add no line.
    if (nMarked == 0 && nNotNumbers == 0) {
        return {};
    }
    return "Отмечено документов: " + std::to_string(nMarked) +
           ". Суммы, которые не являются числами: " + std::to_string(nNotNumbers) + ".";
}
