#include "ui/CConfirmDlg.h"

#include "ui/CDialogUnits.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The note takes a band of this height, in dialog units, between the question and the buttons.
constexpr int kNoteHeight = 28;

QLabel* AddText(const QString& strText, const QRect& rc, QWidget* pParent) {
    auto* pText = new QLabel(strText, pParent);
    pText->setTextFormat(Qt::PlainText);
    pText->setWordWrap(true);
    pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pText->setGeometry(rc);
    return pText;
}

}  // namespace

CConfirmDlg::CConfirmDlg(const QString& strNote, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8("Предупреждение"));
    const CDialogUnits units(font());
    const int nNote = strNote.isEmpty() ? 0 : kNoteHeight;
    setFixedSize(units.Size(142, 66 + nNote));

    AddText(QString::fromUtf8("Вы уверены что документы сформированы для   отправки в МЦИ ?"),
            units.Rect(27, 7, 88, 32), this);
    if (nNote != 0)
        AddText(strNote, units.Rect(7, 43, 128, nNote - 4), this)->setObjectName(QStringLiteral("m_labelNote"));

    auto* pBtnYes = new QPushButton(QString::fromUtf8("&Да"), this);
    pBtnYes->setGeometry(units.Rect(7, 45 + nNote, 50, 14));
    auto* pBtnNo = new QPushButton(QString::fromUtf8("&Нет"), this);
    pBtnNo->setGeometry(units.Rect(85, 45 + nNote, 50, 14));
    // Enter takes the default: with something the operator may not mean to send, that is "Нет".
    QPushButton* pDefault = nNote != 0 ? pBtnNo : pBtnYes;
    pDefault->setDefault(true);

    connect(pBtnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(pBtnNo, &QPushButton::clicked, this, &QDialog::reject);
    pDefault->setFocus();
}
