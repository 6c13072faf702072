#pragma once

#include "platform/ILockWait.h"

#include <QString>

class QWidget;

// The wait for the lock on the settings file, in plain sight: once the lock has not been granted
// within ILockWait::kPatience, a modal message names the file and, where the system tells them,
// the holding process and its user. It asks for the lock again every kPollMs, closes by itself
// when it is granted, and "Отменить" (or Esc, or the close button) gives the wait up.
class CLockWaitDlg : public ILockWait {
public:
    static constexpr int kPollMs = 100;

    // pOwner: the window the message stands over once it is on screen.
    explicit CLockWaitDlg(QWidget* pOwner) : m_pOwner(pOwner) {}

    bool Wait(const CLockHolder& holder, const std::function<bool()>& tryTake) override;

    // "Ожидание: файл <path> занят другой программой", then "Процесс <pid>, пользователь <user>",
    // the parts the system does not tell left out.
    static QString Text(const CLockHolder& holder);

private:
    QWidget* m_pOwner;
};
