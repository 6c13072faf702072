#include "ui/CConfirmDlg.h"

#include "ui/CDialogUnits.h"

#include <QLabel>
#include <QPushButton>

CConfirmDlg::CConfirmDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8("Предупреждение"));
    const CDialogUnits units(font());
    setFixedSize(units.Size(142, 66));

    auto* pText = new QLabel(
        QString::fromUtf8("Вы уверены что документы сформированы для   отправки в МЦИ ?"), this);
    pText->setTextFormat(Qt::PlainText);
    pText->setWordWrap(true);
    pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pText->setGeometry(units.Rect(27, 7, 88, 32));

    auto* pBtnYes = new QPushButton(QString::fromUtf8("&Да"), this);
    pBtnYes->setGeometry(units.Rect(7, 45, 50, 14));
    pBtnYes->setDefault(true);
    auto* pBtnNo = new QPushButton(QString::fromUtf8("&Нет"), this);
    pBtnNo->setGeometry(units.Rect(85, 45, 50, 14));

    connect(pBtnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(pBtnNo, &QPushButton::clicked, this, &QDialog::reject);
    pBtnYes->setFocus();
}
