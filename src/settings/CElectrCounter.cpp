#include "settings/CElectrCounter.h"

#include "settings/CPrivateProfile.h"
#include "settings/CProfileText.h"
#include "settings/CSettingsKeys.h"

#include <algorithm>
#include <utility>

CElectrCounter::CElectrCounter(std::string strSettingsPath) : m_strPath(std::move(strSettingsPath)) {}

int CElectrCounter::Stored(bool bDay) const {
    const CSettingsIntKey& key = bDay ? kKeyDay : kKeyElectrNumber;
    const std::optional<std::string> strValue = CProfileText(m_strBytes).Find(key.m_strSection, key.m_strKey);
    return strValue ? CProfileText::ParseInt(*strValue) : key.m_nDefault;
}

int CElectrCounter::StartDay(int nTodayDay) {
    if (m_lock.Take(m_strPath, CFileLock::EMissing::Fail)) {
        const CPrivateProfile ini(m_strPath);
        return ReadSetting(ini, kKeyDay) == nTodayDay ? ReadSetting(ini, kKeyElectrNumber) : 1;
    }
    m_strBytes = m_lock.File().ReadAll().ValueOr("");
    const int nFirst = FirstNumber(nTodayDay, 0, 0);
    if (Stored(true) != nTodayDay) {
        Store(nFirst, nTodayDay);  // a failed reset is read again at the next start or save
    }
    m_lock.Release();
    return nFirst;
}

CSystemError CElectrCounter::Lock() {
    if (CSystemError error = m_lock.Take(m_strPath, CFileLock::EMissing::Create)) {
        return error;
    }
    const CSystemResult<std::string> strBytes = m_lock.File().ReadAll();
    if (!strBytes) {
        return strBytes.Error();
    }
    m_strBytes = *strBytes;
    return {};
}

int CElectrCounter::FirstNumber(int nTodayDay, int nFloor, int nFloorDay) const {
    if (Stored(true) != nTodayDay) {
        return 1;
    }
    return nFloorDay == nTodayDay ? std::max(Stored(false), nFloor) : Stored(false);
}

// Day goes first, as the reset always wrote it; it is left as it stands when it is already today's,
// so that a save changes nothing but the number.
CSystemError CElectrCounter::Store(int nNext, int nTodayDay) {
    CProfileText text(m_strBytes);
    if (Stored(true) != nTodayDay || !text.Find(kKeyDay.m_strSection, kKeyDay.m_strKey)) {
        text.Set(kKeyDay.m_strSection, kKeyDay.m_strKey, std::to_string(nTodayDay));
    }
    text.Set(kKeyElectrNumber.m_strSection, kKeyElectrNumber.m_strKey, std::to_string(nNext));
    if (CSystemError error = CPrivateProfile::StoreLocked(m_lock, m_strBytes, text.Bytes())) {
        return error;
    }
    m_strBytes = text.Bytes();
    return {};
}

std::string CElectrCounter::LockPath() const {
    return m_lock.Held() ? m_lock.ResolvedPath() : m_strPath;
}

bool FitsTheDay(int nFirst, std::size_t nCount) {
    return nCount == 0 || static_cast<long long>(nFirst) + static_cast<long long>(nCount) - 1 <= CElectrCounter::kLastNumber;
}
