#pragma once

#include "ui/services/IClock.h"

// A clock that shows the date it is set to.
class CScriptedClock : public IClock {
public:
    explicit CScriptedClock(QDate today) : m_today(today) {}
    void SetToday(QDate today) { m_today = today; }
    QDate Today() const override { return m_today; }

private:
    QDate m_today;
};
