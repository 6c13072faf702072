#include "ui/CCheckReportDlg.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum EReportColumn { LineColumn, CaptionColumn, TextColumn };

// A message's line breaks as blanks, so that each stands on one line of the report.
QString OneLine(const std::string& strText) {
    QString str = QString::fromStdString(strText);
    str.replace(QLatin1String("\r\n"), QLatin1String(" "));
    str.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return str.simplified();
}

}  // namespace

CCheckReportDlg::CCheckReportDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Window), m_pEntries(new QTreeWidget(this)) {
    setWindowTitle(QString::fromUtf8("Протокол проверки"));
    setModal(false);
    m_pEntries->setObjectName(QStringLiteral("m_listEntries"));
    m_pEntries->setRootIsDecorated(false);
    m_pEntries->setUniformRowHeights(true);
    m_pEntries->setAllColumnsShowFocus(true);
    m_pEntries->setHeaderLabels({QString::fromUtf8("Строка"), QString::fromUtf8("Заголовок"),
                                 QString::fromUtf8("Сообщение")});
    m_pEntries->header()->setStretchLastSection(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEntries);
    resize(760, 360);
    connect(m_pEntries, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* pItem) {
        emit lineActivated(pItem->data(LineColumn, Qt::UserRole).toInt());
    });
}

void CCheckReportDlg::SetMessages(const std::vector<CArrangeSession::CLineMessage>& messages) {
    const std::string strAppName = QCoreApplication::applicationName().toStdString();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(messages.size()));
    for (const CArrangeSession::CLineMessage& message : messages) {
        auto* pItem = new QTreeWidgetItem({QString::number(message.m_nLine),
                                           QString::fromStdString(ShownCaption(message.m_msg, strAppName)),
                                           OneLine(message.m_msg.m_strText)});
        pItem->setData(LineColumn, Qt::UserRole, message.m_nLine);
        pItem->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << pItem;
    }
    m_pEntries->clear();
    m_pEntries->addTopLevelItems(items);
    m_pEntries->resizeColumnToContents(LineColumn);
    m_pEntries->resizeColumnToContents(CaptionColumn);
    // A text wider than the window scrolls instead of ending in an ellipsis; a narrower one
    // still fills the window, the last column stretching over the rest.
    m_pEntries->resizeColumnToContents(TextColumn);
    if (!items.isEmpty())
        m_pEntries->setCurrentItem(items.constFirst());
}

int CCheckReportDlg::EntryCount() const {
    return m_pEntries->topLevelItemCount();
}
