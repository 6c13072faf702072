/*
 * Shows the check messages in a non-modal window that gives each one's line, caption and text, and
 * places that window beside the main window. SetMessages refills the list and shows a "no errors"
 * label instead when there is nothing to list. Activating an entry emits lineActivated with that
 * entry's stored line number. ShowBeside watches expose events of both windows and re-runs Place,
 * queued, until both are framed; hiding remembers the geometry and ends that following. Place
 * tries the room right of, left of and below the main window, then the last place, then the list
 * itself.
 */
#include "ui/CCheckReportDlg.h"

#include "ui/CWindowPlacement.h"

#include <algorithm>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Column indices in the order of the header labels; LineColumn also carries the line number as
// item data.
enum EReportColumn { LineColumn, CaptionColumn, TextColumn };

// The size the report gets at first, and the most Place gives it in any room.
const QSize kReportSize(760, 360);
// A room smaller than this is no room for the report.
const QSize kSmallestReport(320, 160);

// A message's line breaks as blanks, so that each stands on one line of the report.
QString OneLine(const std::string& strText) {
    QString str = QString::fromStdString(strText);
    str.replace(QLatin1String("\r\n"), QLatin1String(" "));
    str.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // simplified() collapses runs of whitespace and trims the ends, so "a\r\n\r\nb " comes out as
    // "a b".
    return str.simplified();
}

}  // namespace

CCheckReportDlg::CCheckReportDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Window),
      m_pEntries(new QTreeWidget(this)),
      m_pNoErrors(new QLabel(QString::fromUtf8("Ошибок нет"), this)) {
    setWindowTitle(QString::fromUtf8("Протокол проверки"));
    m_pNoErrors->setObjectName(QStringLiteral("m_labelNoErrors"));
    m_pNoErrors->setAlignment(Qt::AlignCenter);
    setModal(false);
    m_pEntries->setObjectName(QStringLiteral("m_listEntries"));
    m_pEntries->setAccessibleName(QString::fromUtf8("Сообщения проверки"));
    m_pEntries->setRootIsDecorated(false);
    m_pEntries->setUniformRowHeights(true);
    m_pEntries->setAllColumnsShowFocus(true);
    m_pEntries->setHeaderLabels({QString::fromUtf8("Строка"), QString::fromUtf8("Заголовок"),
                                 QString::fromUtf8("Сообщение")});
    m_pEntries->header()->setStretchLastSection(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEntries);
    pLayout->addWidget(m_pNoErrors);
    resize(kReportSize);
    connect(m_pEntries, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* pItem) {
        // The line number is read back from the item's data, not parsed from its text.
        emit lineActivated(pItem->data(LineColumn, Qt::UserRole).toInt());
    });
}

void CCheckReportDlg::SetMessages(const std::vector<CLineMessage>& messages) {
    const std::string strAppName = QCoreApplication::applicationName().toStdString();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(messages.size()));
    for (const CLineMessage& message : messages) {
        auto* pItem = new QTreeWidgetItem({QString::number(message.m_nLine),
                                           QString::fromStdString(ShownCaption(message.m_msg, strAppName)),
                                           OneLine(message.m_msg.m_strText)});
        // Stored as an int in the user role, where the activation handler reads it.
        pItem->setData(LineColumn, Qt::UserRole, message.m_nLine);
        pItem->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << pItem;
    }
    // clear() deletes the old items; the new ones, built beforehand, go in with one call.
    m_pEntries->clear();
    m_pEntries->addTopLevelItems(items);
    m_pEntries->setVisible(!items.isEmpty());
    m_pNoErrors->setVisible(items.isEmpty());
    setWindowTitle(QString::fromUtf8("Протокол проверки (сообщений: %1)").arg(items.size()));
    m_pEntries->resizeColumnToContents(LineColumn);
    m_pEntries->resizeColumnToContents(CaptionColumn);
    // A text wider than the window scrolls instead of ending in an ellipsis; a narrower one
    // still fills the window, the last column stretching over the rest.
    m_pEntries->resizeColumnToContents(TextColumn);
    // An empty list is left with no current item.
    if (!items.isEmpty())
        m_pEntries->setCurrentItem(items.constFirst());
}

int CCheckReportDlg::EntryCount() const {
    return m_pEntries->topLevelItemCount();
}

void CCheckReportDlg::ShowBeside(const QWidget& main, const QWidget& list) {
    // Filters are installed once per main window; a later call with the same window only places
    // and shows the report again.
    if (m_pMain != &main) {
        // Both windows tell when they come on the screen, framed by then.
        m_pMain = &main;
        m_pList = &list;
        if (QWindow* pMainWindow = main.windowHandle())
            pMainWindow->installEventFilter(this);
        // create() makes the native window now, so windowHandle() is not null when the filter is
        // installed.
        create();
        windowHandle()->installEventFilter(this);
    }
    m_bFollowFrames = true;
    Place(Frame());
    show();
    raise();
    activateWindow();
}

bool CCheckReportDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::Expose && m_bFollowFrames && isVisible()) {
        // Once both windows are framed this is the last placing; the report is the operator's then.
        const QWindow* pMainWindow = m_pMain->windowHandle();
        // Following stops at the first expose event that finds both windows exposed; that event
        // still schedules one last placing.
        m_bFollowFrames = !(pMainWindow && pMainWindow->isExposed() && windowHandle()->isExposed());
        // Queued so that the placing runs after the expose event has been handled.
        QMetaObject::invokeMethod(this, [this] { Place(Frame()); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CCheckReportDlg::hideEvent(QHideEvent* pEvent) {
    // Where the operator left the report; Place reuses it when no room beside the main window is
    // large enough.
    m_rcLastPlace = geometry();
    m_bFollowFrames = false;
    QDialog::hideEvent(pEvent);
}

QMargins CCheckReportDlg::Frame() const {
    // Until the report itself is exposed, its frame is taken to match the main window's.
    return CWindowPlacement::FrameMargins(windowHandle() && windowHandle()->isExposed() ? *this : *m_pMain);
}

void CCheckReportDlg::Place(const QMargins& frame) {
    const QRect rcScreen = m_pMain->screen()->availableGeometry();
    const QRect rcMain = m_pMain->frameGeometry();
    const QRect rcMainInside = m_pMain->geometry();
    // Right of, left of and below the main window's frame, each reaching to the edges of the
    // screen's available area.
    const QRect rooms[] = {
        QRect(QPoint(rcMain.right() + 1, rcScreen.top()), rcScreen.bottomRight()),
        QRect(rcScreen.topLeft(), QPoint(rcMain.left() - 1, rcScreen.bottom())),
        QRect(QPoint(rcScreen.left(), rcMain.bottom() + 1), rcScreen.bottomRight()),
    };
    const auto fitted = [&frame](const QRect& rcRoom) {
        return rcRoom.marginsRemoved(frame).size().boundedTo(kReportSize);
    };
    const auto area = [&fitted](const QRect& rcRoom) {
        const QSize size = fitted(rcRoom);
        return size.width() >= kSmallestReport.width() && size.height() >= kSmallestReport.height()
            ? size.width() * size.height() : 0;
    };
    // max_element keeps the first of equal areas, so the right beats the left in a tie, and the
    // left beats below.
    const QRect rcRoom = *std::max_element(std::begin(rooms), std::end(rooms),
                                           [&area](const QRect& a, const QRect& b) { return area(a) < area(b); });
    if (area(rcRoom) > 0) {
        const QRect rcInside = rcRoom.marginsRemoved(frame);
        const QSize size = fitted(rcRoom);
        // Level with the main window's top or left edge, as far as the room allows.
        const int nX = std::clamp(rcMainInside.left(), rcInside.left(), rcInside.right() - size.width() + 1);
        const int nY = std::clamp(rcMainInside.top(), rcInside.top(), rcInside.bottom() - size.height() + 1);
        setGeometry(QRect(QPoint(nX, nY), size));
        return;
    }
    // Below the list stand the buttons and the summary: the report keeps off them.
    const QRect rcList(m_pList->mapToGlobal(QPoint(0, 0)), m_pList->size());
    const QRect rcUnderList(QPoint(rcMain.left(), rcList.bottom() + 1), rcMain.bottomRight());
    const QRect rcLastFramed = m_rcLastPlace.marginsAdded(frame);
    // The last place is reused only if, with its frame, it lies on the screen and clear of the
    // main window below the list.
    if (m_rcLastPlace.isValid() && rcScreen.contains(rcLastFramed) && !rcLastFramed.intersects(rcUnderList)) {
        setGeometry(m_rcLastPlace);
        return;
    }
    // Last resort: over the list's top-left corner, inset by the frame, no larger than the list or
    // kReportSize.
    const QRect rcOverList = rcList.marginsRemoved(frame);
    setGeometry(QRect(rcOverList.topLeft(), rcOverList.size().boundedTo(kReportSize)));
}
