#pragma once

#include "ui/services/IClock.h"

// The system clock, local time.
class CQtClock : public IClock {
public:
    QDate Today() const override { return QDate::currentDate(); }
};
