#include "settings/CElectrCounter.h"

#include "settings/CPrivateProfile.h"
#include "settings/CProfileText.h"
#include "settings/CSettingsKeys.h"
#include "platform/CFileIo.h"

#include <algorithm>
#include <utility>

namespace {

// The number nCount after n; FitsTheDay has kept it within six digits.
int NumberAfter(int n, std::size_t nCount) {
    return static_cast<int>(static_cast<long long>(n) + static_cast<long long>(nCount));
}

}  // namespace

CElectrCounter::CElectrCounter(std::string strSettingsPath) : m_strPath(std::move(strSettingsPath)) {}

int CElectrCounter::Stored(const CSettingsIntKey& key) const {
    const std::optional<std::string> strValue = CProfileText(m_strBytes).Find(key.m_strSection, key.m_strKey);
    return strValue ? CProfileText::ParseInt(*strValue) : key.m_nDefault;
}

int CElectrCounter::StartDay(int nTodayDay, ILockWait* pWait) {
    m_nFloorDay = nTodayDay;
    if (m_lock.Take(m_strPath, CFileLock::EMissing::Fail, pWait)) {
        const CSystemResult<std::string> strBytes = ReadWholeFile(m_strPath);
        m_bSeen = static_cast<bool>(strBytes);
        m_strBytes = strBytes.ValueOr("");
        m_nFloor = Stored(kKeyDay) == nTodayDay ? Stored(kKeyElectrNumber) : 1;
        return m_nFloor;
    }
    // A file that cannot be read is neither reset nor kept to be made again: the save refuses it.
    const CSystemResult<std::string> strBytes = m_lock.File().ReadAll();
    if (!strBytes) {
        m_lock.Release();
        return m_nFloor;
    }
    m_strBytes = *strBytes;
    m_bSeen = true;
    m_nFloor = Stored(kKeyDay) == nTodayDay ? Stored(kKeyElectrNumber) : 1;
    if (Stored(kKeyDay) != nTodayDay) {
        Write(m_nFloor, nTodayDay);  // a failed reset is read again at the next start or save
    }
    m_lock.Release();
    return m_nFloor;
}

CElectrCounter::CReservation CElectrCounter::Reserve(std::size_t nCount, int nTodayDay,
                                                     const std::function<int()>& outerFloor, ILockWait* pWait) {
    CReservation reservation(*this, nTodayDay);
    if (CSystemError error = Lock(reservation.m_bRecreated, pWait)) {
        reservation.m_refusal = CRefusal{std::move(error), nCount};
        m_lock.Release();
        return reservation;
    }
    reservation.m_nFirst = FirstNumber(nTodayDay, outerFloor ? outerFloor() : 1);
    if (!FitsTheDay(reservation.m_nFirst, nCount)) {
        reservation.m_refusal = CRefusal{{}, nCount};
        m_lock.Release();
        return reservation;
    }
    reservation.m_nNext = NumberAfter(reservation.m_nFirst, nCount);
    return reservation;
}

// Waits for the lock for a save, creating a missing settings file; how it failed otherwise. A file
// made again once the counter has seen it gets the bytes last seen at once, so that it keeps every
// other setting whatever becomes of the save.
CSystemError CElectrCounter::Lock(bool& bRecreated, ILockWait* pWait) {
    if (CSystemError error = m_lock.Take(m_strPath, CFileLock::EMissing::Create, pWait)) {
        return error;
    }
    if (m_lock.Created()) {
        bRecreated = m_bSeen;
        return m_bSeen ? CPrivateProfile::StoreLocked(m_lock, "", m_strBytes) : CSystemError();
    }
    const CSystemResult<std::string> strBytes = m_lock.File().ReadAll();
    if (!strBytes) {
        return strBytes.Error();
    }
    m_strBytes = *strBytes;
    m_bSeen = true;
    return {};
}

// The floor counts only on its own day: a counter another copy started on a later day is followed.
int CElectrCounter::FirstNumber(int nTodayDay, int nOuterFloor) const {
    const int nStored = Stored(kKeyDay) == nTodayDay ? Stored(kKeyElectrNumber) : 1;
    const int nOwn = m_nFloorDay == nTodayDay ? m_nFloor : 1;
    return std::max({nStored, nOwn, nOuterFloor});
}

// Day goes first, as the reset always wrote it; it is left as it stands when it is already today's,
// so that a save changes nothing but the number.
CSystemError CElectrCounter::Write(int nNext, int nTodayDay) {
    CProfileText text(m_strBytes);
    if (Stored(kKeyDay) != nTodayDay || !text.Find(kKeyDay.m_strSection, kKeyDay.m_strKey)) {
        text.Set(kKeyDay.m_strSection, kKeyDay.m_strKey, std::to_string(nTodayDay));
    }
    text.Set(kKeyElectrNumber.m_strSection, kKeyElectrNumber.m_strKey, std::to_string(nNext));
    if (CSystemError error = CPrivateProfile::StoreLocked(m_lock, m_strBytes, text.Bytes())) {
        return error;
    }
    m_strBytes = text.Bytes();
    m_bSeen = true;
    return {};
}

CElectrCounter::CReservation::CReservation(CReservation&& other) noexcept
    : m_pCounter(std::exchange(other.m_pCounter, nullptr)),
      m_refusal(std::move(other.m_refusal)),
      m_nDay(other.m_nDay),
      m_nFirst(other.m_nFirst),
      m_nNext(other.m_nNext) {}

CElectrCounter::CReservation::~CReservation() {
    if (m_pCounter != nullptr) {
        m_pCounter->m_lock.Release();
    }
}

CSystemError CElectrCounter::CReservation::Store() {
    if (CSystemError error = m_pCounter->Write(m_nNext, m_nDay)) {
        return error;
    }
    m_pCounter->m_nFloor = m_nNext;
    m_pCounter->m_nFloorDay = m_nDay;
    return {};
}

bool FitsTheDay(int nFirst, std::size_t nCount) {
    return nCount == 0 || static_cast<long long>(nFirst) + static_cast<long long>(nCount) - 1 <= CElectrCounter::kLastNumber;
}
