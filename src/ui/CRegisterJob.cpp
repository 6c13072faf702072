/*
 * Runs a drawing on a thread of its own while a local event loop keeps the window live; a timer
 * copies the worker's last reported row into the progress dialog and quits the loop once the
 * worker has finished. The dialog's cancel sets a flag that the progress callback hands back as
 * false.
 */
#include "ui/CRegisterJob.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

constexpr int kPollMs = 50;

}  // namespace

CRegisterPrinter::EResult CRegisterJob::Run(QWidget* pOwner, int nRows, const Draw& draw) {
    QProgressDialog dlgProgress(QString::fromUtf8("Реестр документов..."), QString::fromUtf8("Отмена"), 0,
                                nRows, pOwner);
    dlgProgress.setObjectName(QStringLiteral("m_dlgRegisterProgress"));
    dlgProgress.setWindowTitle(QString::fromUtf8("Реестр"));
    dlgProgress.setWindowModality(Qt::WindowModal);
    dlgProgress.setMinimumDuration(0);
    // With both off, reaching nRows neither hides nor resets the dialog before the worker has
    // finished.
    dlgProgress.setAutoClose(false);
    dlgProgress.setAutoReset(false);
    dlgProgress.setValue(0);

    std::atomic<int> nDone{0};
    std::atomic<bool> bCancelled{false};
    std::atomic<bool> bFinished{false};
    CRegisterPrinter::EResult result = CRegisterPrinter::EResult::Failed;
    QEventLoop loop;
    std::thread worker([&] {
        result = draw([&](int nRow) {
            nDone.store(nRow, std::memory_order_relaxed);
            return !bCancelled.load(std::memory_order_relaxed);
        });
        bFinished.store(true);
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (bFinished.load()) {
            loop.quit();
            return;
        }
        dlgProgress.setValue(nDone.load(std::memory_order_relaxed));
    });
    QObject::connect(&dlgProgress, &QProgressDialog::canceled, &loop, [&] { bCancelled.store(true); });
    poll.start(kPollMs);
    loop.exec();
    // The worker captures these locals by reference, so it must end before they go; result is read
    // only after the join.
    worker.join();
    return result;
}
