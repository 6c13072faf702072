#include "ui/services/CQtMessageBoxService.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon ToQtIcon(EMessageIcon nIcon) {
    switch (nIcon) {
    case EMessageIcon::Error: return QMessageBox::Critical;
    case EMessageIcon::Warning: return QMessageBox::Warning;
    case EMessageIcon::Question: return QMessageBox::Question;
    case EMessageIcon::Information: return QMessageBox::Information;
    case EMessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Adds one standard button under its Russian text; the translation of the standard texts varies
// between Qt versions, the texts the operator knows do not.
QPushButton* AddButton(QMessageBox& box, QMessageBox::StandardButton nButton, const char* szText) {
    QPushButton* pButton = box.addButton(nButton);
    pButton->setText(QString::fromUtf8(szText));
    return pButton;
}

void AddButtons(QMessageBox& box, EMessageButtons nButtons) {
    switch (nButtons) {
    case EMessageButtons::Ok:
        AddButton(box, QMessageBox::Ok, "OK");
        return;
    case EMessageButtons::YesNo:
        AddButton(box, QMessageBox::Yes, "Да");
        AddButton(box, QMessageBox::No, "Нет");
        return;
    case EMessageButtons::YesNoDefaultNo:
        AddButton(box, QMessageBox::Yes, "Да");
        box.setDefaultButton(AddButton(box, QMessageBox::No, "Нет"));
        return;
    case EMessageButtons::YesNoCancel:
        AddButton(box, QMessageBox::Yes, "Да");
        AddButton(box, QMessageBox::No, "Нет");
        AddButton(box, QMessageBox::Cancel, "Отмена");
        return;
    case EMessageButtons::OkOrRestToReport:
        box.setDefaultButton(AddButton(box, QMessageBox::Ok, "OK"));
        box.setEscapeButton(box.defaultButton());
        // A role of its own: the box closes on it and tells it apart from OK.
        box.addButton(QString::fromUtf8("Остальные &списком"), QMessageBox::ActionRole)
            ->setObjectName(QStringLiteral("m_btnRestToReport"));
        return;
    }
}

EMessageAnswer ToAnswer(const QMessageBox& box, int nButton) {
    if (box.clickedButton() != nullptr && box.clickedButton()->objectName() == QLatin1String("m_btnRestToReport"))
        return EMessageAnswer::RestToReport;
    switch (nButton) {
    case QMessageBox::Yes: return EMessageAnswer::Yes;
    case QMessageBox::No: return EMessageAnswer::No;
    case QMessageBox::Cancel: return EMessageAnswer::Cancel;
    default: return EMessageAnswer::Ok;
    }
}

}  // namespace

EMessageAnswer CQtMessageBoxService::Show(QWidget* pOwner, const CMessage& msg) {
    const std::string strAppName = QCoreApplication::applicationName().toStdString();
    // Before the main window is on screen its messages stand in the middle of the screen.
    QMessageBox box(pOwner && pOwner->isVisible() ? pOwner : nullptr);
    box.setWindowTitle(QString::fromStdString(ShownCaption(msg, strAppName)));
    box.setText(QString::fromStdString(msg.m_strText));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(ToQtIcon(msg.m_nIcon));
    AddButtons(box, msg.m_nButtons);
    const int nButton = box.exec();
    return ToAnswer(box, nButton);
}
