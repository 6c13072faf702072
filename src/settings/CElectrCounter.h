#pragma once

#include "platform/CFileLock.h"
#include "platform/CSystemError.h"

#include <cstddef>
#include <string>

// The day's electronic-number counter, ElectrNumber and Day of section "Dolmant" of the settings
// file: the only code that reads or writes them. Every decision is taken under the lock on the
// settings file itself (CFileLock), on the values as they stand on disk then: when today's day of
// the month differs from the stored Day, the counter starts again at 1, and Day is stored with the
// next number in one write. A window left open past midnight therefore starts the new day with
// its save, and two start-up folders that share one settings file through a link share one
// counter.
class CElectrCounter {
public:
    // The largest number that fits the six characters of a record.
    static constexpr int kLastNumber = 999999;

    explicit CElectrCounter(std::string strSettingsPath);

    // The start-up reset: the number the next save would begin with today. When Day differs from
    // nTodayDay, Day and ElectrNumber = 1 are stored in one write under one hold of the lock. A
    // missing file is not created (the first save makes it); a file that cannot be locked or
    // written is read as it stands and the reset is not stored.
    int StartDay(int nTodayDay);

    // Waits for the lock for a save, creating a missing settings file; how it failed otherwise.
    CSystemError Lock();
    // Under the lock: the first number a save of today may use. nFloor, the number after the last
    // one this process used, counts when it belongs to the same day as the stored counter, so a
    // counter set back by hand never hands out a number again.
    int FirstNumber(int nTodayDay, int nFloor, int nFloorDay) const;
    // Under the lock: stores nNext as ElectrNumber and nTodayDay as Day in one write, flushed.
    CSystemError Store(int nNext, int nTodayDay);
    // The file the lock is on, as the operator should be told of it.
    std::string LockPath() const;

private:
    int Stored(bool bDay) const;

    std::string m_strPath;
    CFileLock m_lock;
    std::string m_strBytes;  // the file as read under the lock
};

// Whether nCount numbers from nFirst on stay within six digits.
bool FitsTheDay(int nFirst, std::size_t nCount);
