#include "ui/CConfirmDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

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
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void CConfirmDlgTest::answers_data() {
    QTest::addColumn<QString>("strHow");
    QTest::addColumn<int>("nResult");
    QTest::newRow("Да") << "yes" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("Нет") << "no" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
}

void CConfirmDlgTest::answers() {
    QFETCH(QString, strHow);
    QFETCH(int, nResult);
    CConfirmDlg dlg;
    dlg.setResult(-1);
    dlg.show();
    if (strHow == "yes")
        ButtonOf(dlg, "&Да")->click();
    else if (strHow == "no")
        ButtonOf(dlg, "&Нет")->click();
    else
        QTest::keyClick(&dlg, strHow == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    QCOMPARE(dlg.result(), nResult);
    QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(CConfirmDlgTest)
#include "CConfirmDlgTest.moc"
