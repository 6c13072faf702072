#include "session/CArrangement.h"

#include "settings/IProfileStore.h"

#include <utility>

void CArrangement::Load(CLoadResult result) {
    m_documents.Load(std::move(result.m_records));
    m_documents.SetCurRow(0);
    m_loaded = std::move(result.m_file);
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
    if (plan.m_warning && !strLastActions.empty() && nLastNumDocs == m_documents.RowCount()) {
        plan.m_warning = CMessage{"Прошлая расстановка не подходит к этому файлу!", "Предупреждение",
                                  EMessageIcon::Warning, EMessageButtons::Ok};
    }
    return plan;
}

bool CArrangement::StoreAsLast() {
    if (m_pProfile == nullptr) {
        return true;
    }
    const bool bActions =
        m_pProfile->WriteString(kProfileSection, kProfileLastActions, FormatLastActions(m_documents.ActionLog()));
    const bool bCount = m_pProfile->WriteInt(kProfileSection, kProfileLastNumDocs, LoadedCount());
    return bActions && bCount;
}
