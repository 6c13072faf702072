#pragma once

#include <QDate>

// Today's date in local time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual QDate Today() const = 0;
};
