#pragma once

#include "platform/CFileLock.h"
#include "platform/CSystemError.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct CSettingsIntKey;

// The day's electronic-number counter, ElectrNumber and Day of section "Dolmant" of the settings
// file: the only code that reads or writes them. Every decision is taken under the lock on the
// settings file itself (CFileLock), on the values as they stand on disk then: when today's day of
// the month differs from the stored Day, the counter starts again at 1, and Day is stored with the
// next number in one write. A window left open past midnight therefore starts the new day with
// its save, and two start-up folders that share one settings file through a link share one
// counter.
//
// The counter also keeps this process's floor: the number after the last one it reserved (the
// start-up number before its first save) and the day that number belongs to. On that day a counter
// set back by hand never hands out one of those numbers again.
//
// The counter keeps the file's bytes as it last read or wrote them, so that a settings file removed
// while the program runs is made again with every other setting it held, not empty.
class CElectrCounter {
public:
    // The largest number that fits the six characters of a record.
    static constexpr int kLastNumber = 999999;

    explicit CElectrCounter(std::string strSettingsPath);

    // The start-up reset: the number the next save would begin with today, which becomes the
    // floor for nTodayDay. When Day differs from nTodayDay, Day and ElectrNumber = 1 are stored in
    // one write under one hold of the lock. A missing file is not created (the first save makes
    // it); a file that cannot be locked or written, or whose lock pWait gives up (see CFileLock), is
    // read as it stands and the reset is not stored.
    int StartDay(int nTodayDay, ILockWait* pWait = nullptr);

    // The floor: the number after the last one reserved, and its day of the month (0 before the
    // start-up reset, a day no save has).
    int Next() const { return m_nFloor; }
    int Day() const { return m_nFloorDay; }

    // Why no numbers were reserved: the lock, or the read under it, failed (the call, the file and
    // the system's reason); or, with m_error empty, m_nCount numbers would pass kLastNumber.
    struct CRefusal {
        CSystemError m_error;
        std::size_t m_nCount = 0;
    };

    // Numbers reserved for one save, First() up to but not including Next(), with the lock on the
    // settings file held until the reservation goes: the save writes what they stamp and stores
    // them under the same hold.
    class CReservation {
    public:
        CReservation(CReservation&& other) noexcept;
        CReservation(const CReservation&) = delete;
        CReservation& operator=(const CReservation&) = delete;
        CReservation& operator=(CReservation&&) = delete;
        ~CReservation();

        // Why nothing is reserved; none when the numbers are held.
        const std::optional<CRefusal>& Refusal() const { return m_refusal; }
        int First() const { return m_nFirst; }
        int Next() const { return m_nNext; }
        // Whether the settings file had gone since the counter last read it and was made again,
        // from those bytes, to hold these numbers.
        bool Recreated() const { return m_bRecreated; }
        // For a reservation not refused: stores Next() as ElectrNumber with the day in one write,
        // flushed; from then on the numbers are spent, whatever fails after, and Next() is the
        // counter's floor. How the write failed otherwise, and then nothing is stored.
        CSystemError Store();

    private:
        friend class CElectrCounter;
        CReservation(CElectrCounter& counter, int nDay) : m_pCounter(&counter), m_nDay(nDay) {}

        CElectrCounter* m_pCounter;  // none once moved from
        std::optional<CRefusal> m_refusal;
        int m_nDay;
        int m_nFirst = 0;
        int m_nNext = 0;
        bool m_bRecreated = false;
    };

    // Waits for the lock on the settings file, creating a missing one from the bytes last seen,
    // reads the counter afresh and reserves nCount numbers for nTodayDay, from the largest of: the
    // stored ElectrNumber when the stored Day is nTodayDay, this process's floor when it is of
    // nTodayDay, what outerFloor answers, asked under the lock (the first number another record of
    // the day's numbers allows, so that a settings file removed, emptied or set back cannot repeat
    // them), and 1. Refused when the lock cannot be had or the last number would pass kLastNumber;
    // the lock is then let go; pWait may give up the wait for the lock (ECANCELED).
    CReservation Reserve(std::size_t nCount, int nTodayDay, const std::function<int()>& outerFloor = {},
                         ILockWait* pWait = nullptr);

private:
    int Stored(const CSettingsIntKey& key) const;
    CSystemError Lock(bool& bRecreated, ILockWait* pWait);
    int FirstNumber(int nTodayDay, int nOuterFloor) const;
    CSystemError Write(int nNext, int nTodayDay);

    std::string m_strPath;
    CFileLock m_lock;
    std::string m_strBytes;  // the file as last read or written, kept when the file has gone
    bool m_bSeen = false;    // whether the file was ever read or written
    int m_nFloor = 1;
    int m_nFloorDay = 0;
};

// Whether nCount numbers from nFirst on stay within six digits.
bool FitsTheDay(int nFirst, std::size_t nCount);
