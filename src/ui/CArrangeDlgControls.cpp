// The main window's controls and menu, laid out in dialog units.

#include "ui/CArrangeDlg.h"

#include "ui/CDialogUnits.h"
#include "ui/CDocumentListView.h"
#include "ui/CMultiLineButton.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct CButtonPlace {
    const char* m_szName;
    const char* m_szText;
    int m_nX, m_nY, m_nWidth, m_nHeight;
    bool m_bMultiLine;
};

QPushButton* MakeButton(QWidget* pPanel, const CDialogUnits& units, const CButtonPlace& place) {
    const QString strText = QString::fromUtf8(place.m_szText);
    QPushButton* pButton = place.m_bMultiLine ? new CMultiLineButton(strText, pPanel)
                                              : new QPushButton(strText, pPanel);
    pButton->setObjectName(QString::fromLatin1(place.m_szName));
    pButton->setGeometry(units.Rect(place.m_nX, place.m_nY, place.m_nWidth, place.m_nHeight));
    return pButton;
}

QAction* MakeAction(QMenu* pMenu, const char* szName, const char* szText) {
    QAction* pAction = pMenu->addAction(QString::fromUtf8(szText));
    pAction->setObjectName(QString::fromLatin1(szName));
    return pAction;
}

}  // namespace

void CArrangeDlg::CreateControls() {
    auto* pPanel = new QWidget(this);
    const CDialogUnits units(font());
    pPanel->setFixedSize(units.Size(422, 260));

    m_list = new CDocumentListView(*m_pModel, units, pPanel);
    m_list->setObjectName(QStringLiteral("m_list"));
    m_list->setGeometry(units.Rect(7, 7, 408, 201));

    m_btnOK = MakeButton(pPanel, units, {"m_btnOK", "Сохранить", 349, 209, 66, 20, false});
    m_btnOK->setDefault(true);
    m_btnCancel = MakeButton(pPanel, units, {"m_btnCancel", "Отменить", 349, 231, 66, 19, false});
    m_btnLoadNewFile = MakeButton(
        pPanel, units, {"m_btnLoadNewFile", "&Загрузить новый файл", 175, 209, 96, 20, false});
    m_btnUndo = MakeButton(
        pPanel, units, {"m_btnUndo", "&Отменить последние действие", 54, 231, 119, 19, false});
    m_btnCopy = MakeButton(pPanel, units,
                           {"m_btnCopy", "&Скопировать  документы в буфер обмена", 175, 231, 96,
                            19, true});
    m_btnSettings = MakeButton(pPanel, units, {"m_btnSettings", "&Настройки", 7, 210, 44, 40, false});
    m_btnArrangeLast = MakeButton(
        pPanel, units,
        {"m_btnArrangeLast", "&Расставить, как в последний раз", 54, 209, 119, 20, false});
    m_btnDelete = MakeButton(pPanel, units, {"m_btnDelete", "&Удалить строку", 273, 209, 70, 20, false});
    m_btnSetDate = MakeButton(
        pPanel, units, {"m_btnSetDate", "Установить текущую дату", 273, 231, 70, 19, true});

    auto* pContact = new QLabel(QString::fromUtf8("Отдел автоматизации"), pPanel);
    pContact->setObjectName(QStringLiteral("m_labelContact"));
    pContact->setGeometry(units.Rect(7, 251, 120, 8));
    pContact->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateAids(pPanel, units);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->setMenuBar(CreateMenu());
    pLayout->addWidget(pPanel);
    SetTabOrder();
}

QMenuBar* CArrangeDlg::CreateMenu() {
    auto* pMenuBar = new QMenuBar(this);
    QMenu* pFile = pMenuBar->addMenu(QString::fromUtf8("Файл"));
    m_actLoadNewFile = MakeAction(pFile, "m_actLoadNewFile", "Загрузить новый файл");
    m_actPrintRegister = MakeAction(pFile, "m_actPrintRegister", "Печать реестра...");
    connect(m_actPrintRegister, &QAction::triggered, this, &CArrangeDlg::OnPrintRegister);
    m_actSave = MakeAction(pFile, "m_actSave", "Выйти и сохранить");
    m_actCancel = MakeAction(pFile, "m_actCancel", "Выйти без изменений");

    m_actSettings = pMenuBar->addAction(QString::fromUtf8("Настройки"));
    m_actSettings->setObjectName(QStringLiteral("m_actSettings"));

    QMenu* pEdit = pMenuBar->addMenu(QString::fromUtf8("Правка"));
    m_actCopy = MakeAction(pEdit, "m_actCopy", "Копировать");
    m_actUndo = MakeAction(pEdit, "m_actUndo", "Отменить");
    m_actArrangeLast = MakeAction(pEdit, "m_actArrangeLast", "Расставить");
    m_actSetDate = MakeAction(pEdit, "m_actSetDate", "Установить текущую дату");
    m_actDelete = MakeAction(pEdit, "m_actDelete", "Удалить строку");
    pEdit->addSeparator();
    m_actFind = MakeAction(pEdit, "m_actFind", "Найти...");
    m_actFind->setShortcut(QKeySequence::Find);
    m_actFindNext = MakeAction(pEdit, "m_actFindNext", "Найти далее");
    m_actFindNext->setShortcut(Qt::Key_F3);
    m_actCheckReport = MakeAction(pEdit, "m_actCheckReport", "Протокол проверки");
    return pMenuBar;
}

void CArrangeDlg::SetTabOrder() {
    QWidget* const order[] = {m_list,      m_btnOK,          m_btnCancel, m_btnLoadNewFile,
                              m_btnUndo,   m_btnCopy,        m_btnSettings,
                              m_btnArrangeLast, m_btnDelete, m_btnSetDate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
