// The main window's controls and menu, laid out in dialog units.

#include "ui/CArrangeDlg.h"

#include "ui/CDialogUnits.h"
#include "ui/CDocumentListView.h"
#include "ui/CMultiLineButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A button of the grid under the list: its text, its row and column there, its height in dialog
// units and whether its text takes several lines.
struct CButtonPlace {
    const char* m_szName;
    const char* m_szText;
    int m_nRow, m_nColumn, m_nRowSpan, m_nHeight;
    bool m_bMultiLine;
};

// The widths of the grid's columns in dialog units, as the buttons were drawn up: the share of
// the room each one takes when the window grows.
constexpr int kColumnUnits[] = {44, 119, 96, 70, 66};

// Room for a window system's frame and title bar around the window.
const QSize kFrameAllowance(16, 48);

QPushButton* MakeButton(QGridLayout* pGrid, const CDialogUnits& units, const CButtonPlace& place) {
    const QString strText = QString::fromUtf8(place.m_szText);
    QPushButton* pButton = place.m_bMultiLine ? new CMultiLineButton(strText, nullptr) : new QPushButton(strText);
    pButton->setObjectName(QString::fromLatin1(place.m_szName));
    pButton->setMinimumHeight(units.Size(0, place.m_nHeight).height());
    pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pGrid->addWidget(pButton, place.m_nRow, place.m_nColumn, place.m_nRowSpan, 1);
    return pButton;
}

QAction* MakeAction(QMenu* pMenu, const char* szName, const char* szText) {
    QAction* pAction = pMenu->addAction(QString::fromUtf8(szText));
    pAction->setObjectName(QString::fromLatin1(szName));
    return pAction;
}

}  // namespace

// The list takes whatever room the window has beyond the buttons; the buttons keep the places of
// the window as drawn up, in a grid whose columns share the width as the drawn-up ones did.
void CArrangeDlg::CreateControls() {
    const CDialogUnits units(font());
    m_list = new CDocumentListView(*m_pModel, this);
    m_list->setObjectName(QStringLiteral("m_list"));
    m_list->setMinimumHeight(units.Size(0, 60).height());
    // Alt+Д brings the keyboard back to the list; the label names it for a screen reader too.
    auto* pListLabel = new QLabel(QString::fromUtf8("&Документы"), this);
    pListLabel->setObjectName(QStringLiteral("m_labelList"));
    pListLabel->setBuddy(m_list);
    m_list->setAccessibleName(QString::fromUtf8("Документы"));

    auto* pGrid = new QGridLayout;
    pGrid->setHorizontalSpacing(units.Size(3, 0).width());
    pGrid->setVerticalSpacing(units.Size(0, 2).height());
    for (int nColumn = 0; nColumn < static_cast<int>(std::size(kColumnUnits)); ++nColumn)
        pGrid->setColumnStretch(nColumn, kColumnUnits[nColumn]);
    m_btnOK = MakeButton(pGrid, units, {"m_btnOK", "Со&хранить", 0, 4, 1, 20, false});
    m_btnOK->setDefault(true);
    m_btnCancel = MakeButton(pGrid, units, {"m_btnCancel", "От&менить", 1, 4, 1, 19, false});
    m_btnLoadNewFile = MakeButton(pGrid, units, {"m_btnLoadNewFile", "&Загрузить новый файл", 0, 2, 1, 20, true});
    m_btnUndo = MakeButton(pGrid, units, {"m_btnUndo", "&Отменить последние действие", 1, 1, 1, 19, true});
    m_btnCopy = MakeButton(pGrid, units,
                           {"m_btnCopy", "&Скопировать  документы в буфер обмена", 1, 2, 1, 19, true});
    m_btnSettings = MakeButton(pGrid, units, {"m_btnSettings", "&Настройки", 0, 0, 2, 40, false});
    m_btnArrangeLast = MakeButton(
        pGrid, units, {"m_btnArrangeLast", "&Расставить, как в последний раз", 0, 1, 1, 20, true});
    m_btnDelete = MakeButton(pGrid, units, {"m_btnDelete", "&Удалить строку", 0, 3, 1, 20, true});
    m_btnSetDate = MakeButton(pGrid, units, {"m_btnSetDate", "Установить &текущую дату", 1, 3, 1, 19, true});

    auto* pContact = new QLabel(QString::fromUtf8("Отдел автоматизации"));
    pContact->setObjectName(QStringLiteral("m_labelContact"));
    pContact->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* pFoot = new QHBoxLayout;
    pFoot->addWidget(pContact);
    CreateAids(pFoot);

    auto* pLayout = new QVBoxLayout(this);
    const QSize margin = units.Size(7, 7);
    pLayout->setContentsMargins(margin.width(), margin.height(), margin.width(), units.Size(0, 1).height());
    pLayout->setSpacing(units.Size(0, 1).height());
    pLayout->setMenuBar(CreateMenu());
    pLayout->addWidget(pListLabel);
    pLayout->addWidget(m_list, 1);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(pFoot);
    // The size the window was drawn up in, wide enough for the list's columns up to the amount, on
    // a screen that holds it with its frame and title bar.
    QSize designed = units.Size(422, 260) + QSize(0, layout()->menuBar()->sizeHint().height());
    designed.setWidth(std::max(designed.width(), m_list->WidthThroughAmount() + 2 * margin.width()));
    resize(designed.boundedTo(screen()->availableGeometry().size() - kFrameAllowance));
    SetTabOrder();
}
QMenuBar* CArrangeDlg::CreateMenu() {
    auto* pMenuBar = new QMenuBar(this);
    QMenu* pFile = pMenuBar->addMenu(QString::fromUtf8("&Файл"));
    m_actLoadNewFile = MakeAction(pFile, "m_actLoadNewFile", "&Загрузить новый файл");
    m_actRegisterPdf = MakeAction(pFile, "m_actRegisterPdf", "&Реестр в файл PDF...");
    m_actPrintRegister = MakeAction(pFile, "m_actPrintRegister", "&Печать реестра...");
    m_actPrintRegister->setShortcut(QKeySequence::Print);
    connect(m_actRegisterPdf, &QAction::triggered, this, &CArrangeDlg::OnRegisterPdf);
    connect(m_actPrintRegister, &QAction::triggered, this, &CArrangeDlg::OnPrintRegister);
    m_actSave = MakeAction(pFile, "m_actSave", "Выйти и &сохранить");
    m_actCancel = MakeAction(pFile, "m_actCancel", "&Выйти без изменений");

    // Alt+Н belongs to the settings button.
    m_actSettings = pMenuBar->addAction(QString::fromUtf8("Н&астройки"));
    m_actSettings->setObjectName(QStringLiteral("m_actSettings"));

    QMenu* pEdit = pMenuBar->addMenu(QString::fromUtf8("&Правка"));
    m_actCopy = MakeAction(pEdit, "m_actCopy", "&Копировать");
    m_actUndo = MakeAction(pEdit, "m_actUndo", "&Отменить");
    m_actArrangeLast = MakeAction(pEdit, "m_actArrangeLast", "&Расставить");
    m_actSetDate = MakeAction(pEdit, "m_actSetDate", "Установить &текущую дату");
    m_actDelete = MakeAction(pEdit, "m_actDelete", "&Удалить строку");
    m_actDelete->setShortcut(QKeySequence::Delete);
    pEdit->addSeparator();
    m_actFind = MakeAction(pEdit, "m_actFind", "&Найти...");
    m_actFind->setShortcut(QKeySequence::Find);
    m_actFindNext = MakeAction(pEdit, "m_actFindNext", "Найти &далее");
    m_actFindNext->setShortcut(Qt::Key_F3);
    m_actCheckReport = MakeAction(pEdit, "m_actCheckReport", "Протокол &проверки");
    m_actCheckReport->setShortcut(Qt::CTRL | Qt::Key_L);

    // F10 goes to the menu bar, as in a Windows program.
    auto* pMenuKey = new QShortcut(Qt::Key_F10, this);
    connect(pMenuKey, &QShortcut::activated, pMenuBar,
            [pMenuBar] { pMenuBar->setActiveAction(pMenuBar->actions().constFirst()); });
    return pMenuBar;
}

void CArrangeDlg::SetTabOrder() {
    QWidget* const order[] = {m_list,      m_btnOK,          m_btnCancel, m_btnLoadNewFile,
                              m_btnUndo,   m_btnCopy,        m_btnSettings,
                              m_btnArrangeLast, m_btnDelete, m_btnSetDate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
