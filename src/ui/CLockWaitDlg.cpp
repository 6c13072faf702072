#include "ui/CLockWaitDlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

QString CLockWaitDlg::Text(const CLockHolder& holder) {
    QString strText = QString::fromUtf8("Ожидание: файл %1 занят другой программой")
                          .arg(QString::fromStdString(holder.m_strPath));
    if (holder.m_nPid > 0) {
        strText += QString::fromUtf8("\nПроцесс %1").arg(holder.m_nPid);
        if (!holder.m_strUser.empty())
            strText += QString::fromUtf8(", пользователь %1").arg(QString::fromStdString(holder.m_strUser));
    }
    return strText;
}

bool CLockWaitDlg::Wait(const CLockHolder& holder, const std::function<bool()>& tryTake) {
    // Before the main window is on screen the message stands in the middle of the screen.
    QMessageBox box(m_pOwner && m_pOwner->isVisible() ? m_pOwner : nullptr);
    box.setObjectName(QStringLiteral("CLockWaitDlg"));
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(Text(holder));
    QPushButton* pCancel = box.addButton(QString::fromUtf8("Отменить"), QMessageBox::RejectRole);
    pCancel->setObjectName(QStringLiteral("m_btnCancel"));
    box.setEscapeButton(pCancel);

    bool bGranted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        if (!tryTake())
            return;
        bGranted = true;
        poll.stop();
        box.accept();
    });
    poll.start(kPollMs);
    // The save's busy cursor would say that nothing can be done; the message can be answered.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QGuiApplication::restoreOverrideCursor();
    return bGranted;
}
