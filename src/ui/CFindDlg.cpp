/*
 * Builds a dialog with a label, an edit and a button box in a vertical layout. AskText fills the
 * edit afresh for each opening, runs the dialog through the given runner, and returns the edit's
 * text only when the dialog is accepted.
 */
#include "ui/CFindDlg.h"

#include "ui/services/IDialogRunner.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFindDlg::CFindDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_editText(new QLineEdit(this)) {
    setWindowTitle(QString::fromUtf8("Найти"));
    m_editText->setObjectName(QStringLiteral("m_editText"));
    auto* pLabel = new QLabel(QString::fromUtf8("Номер документа, БИК получателя или Л/С плательщика:"), this);
    pLabel->setBuddy(m_editText);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pBtnFind = pButtons->addButton(QString::fromUtf8("&Найти"), QDialogButtonBox::AcceptRole);
    pBtnFind->setObjectName(QStringLiteral("m_btnFind"));
    pBtnFind->setDefault(true);
    QPushButton* pBtnCancel = pButtons->addButton(QString::fromUtf8("&Отменить"), QDialogButtonBox::RejectRole);
    pBtnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_editText);
    pLayout->addWidget(pButtons);
    // The window stays at the layout's size hint, so the operator cannot resize it.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<QString> CFindDlg::AskText(IDialogRunner& runner, const QString& strLast) {
    m_editText->setText(strLast);
    m_editText->selectAll();
    m_editText->setFocus();
    // An accepted but empty edit counts as a cancel. A text of blanks alone is not empty and is
    // returned as it stands.
    if (runner.Run(*this) != QDialog::Accepted || m_editText->text().isEmpty())
        return std::nullopt;
    return m_editText->text();
}
