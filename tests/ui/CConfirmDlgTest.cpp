/*
 * Checks the confirmation dialog CConfirmDlg, built with and without a note: its texts, buttons,
 * layout and fixed size, and which answer each button or key gives. Buttons are found by their
 * visible text, mnemonic ampersand included, and answers are read back through QDialog::result.
 */
#include "ui/CConfirmDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the first push button whose text matches szText exactly, including the '&' of its
// mnemonic, or nullptr when none does.
QPushButton* ButtonOf(const QDialog& dlg, const char* szText) {
    for (QPushButton* pButton : dlg.findChildren<QPushButton*>()) {
        if (pButton->text() == QString::fromUtf8(szText))
            return pButton;
    }
    return nullptr;
}

}  // namespace

class CConfirmDlgTest : public QObject {
    Q_OBJECT
private slots:
    void textsAndButtons();
    void noteUnderTheQuestion();
    void answers_data();
    void answers();
};

void CConfirmDlgTest::textsAndButtons() {
    CConfirmDlg dlg;
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Предупреждение"));
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.constFirst()->text(),
             QString::fromUtf8("Вы уверены что документы сформированы для   отправки в МЦИ ?"));
    QCOMPARE(dlg.findChildren<QPushButton*>().size(), 2);
    QVERIFY(ButtonOf(dlg, "&Да")->isDefault());
    QVERIFY(!ButtonOf(dlg, "&Нет")->isDefault());
    // No close box, and "Да" left of "Нет".
    QVERIFY(!dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(ButtonOf(dlg, "&Да")->x() < ButtonOf(dlg, "&Нет")->x());
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

// A note stands between the question and the buttons, whole, and makes "Нет" the default.
void CConfirmDlgTest::noteUnderTheQuestion() {
    const QString strNote = QString::fromUtf8("Отмечено документов: 3. Суммы, которые не являются числами: 1.");
    CConfirmDlg dlg(strNote);
    // Shown so that the layout gives the labels and buttons real geometries to compare.
    dlg.show();
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 2);
    const QLabel* pNote = dlg.findChild<QLabel*>(QStringLiteral("m_labelNote"));
    QVERIFY(pNote != nullptr);
    QCOMPARE(pNote->text(), strNote);
    QVERIFY(pNote->geometry().top() >= labels.constFirst()->geometry().bottom());
    // A note whose needed height at its current width fits in its actual height is not cut off.
    QVERIFY(pNote->heightForWidth(pNote->width()) <= pNote->height());
    QVERIFY(ButtonOf(dlg, "&Нет")->isDefault());
    QVERIFY(!ButtonOf(dlg, "&Да")->isDefault());
    QVERIFY(ButtonOf(dlg, "&Да")->geometry().top() > pNote->geometry().bottom());
    QVERIFY(dlg.rect().contains(ButtonOf(dlg, "&Нет")->geometry()));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void CConfirmDlgTest::answers_data() {
    QTest::addColumn<QString>("strHow");
    QTest::addColumn<QString>("strNote");
    QTest::addColumn<int>("nResult");
    const QString strNote = QString::fromUtf8("Отмечено документов: 1. Суммы, которые не являются числами: 0.");
    QTest::newRow("Да") << "yes" << QString() << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << QString() << int(QDialog::Accepted);
    QTest::newRow("Нет") << "no" << QString() << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << QString() << int(QDialog::Rejected);
    QTest::newRow("with a note, Да") << "yes" << strNote << int(QDialog::Accepted);
    // With a note, Return rejects, because the default button is then Нет.
    QTest::newRow("with a note, Enter") << "enter" << strNote << int(QDialog::Rejected);
}

void CConfirmDlgTest::answers() {
    QFETCH(QString, strHow);
    QFETCH(QString, strNote);
    QFETCH(int, nResult);
    CConfirmDlg dlg(strNote);
    // The result starts at 0, which is QDialog::Rejected, so without this the Нет and Esc rows
    // would pass even if nothing closed the dialog.
    dlg.setResult(-1);
    dlg.show();
    if (strHow == "yes")
        ButtonOf(dlg, "&Да")->click();
    else if (strHow == "no")
        ButtonOf(dlg, "&Нет")->click();
    else
        QTest::keyClick(&dlg, strHow == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    QCOMPARE(dlg.result(), nResult);
    // Answering must also close the dialog, not just set the result.
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(CConfirmDlgTest)
#include "CConfirmDlgTest.moc"
