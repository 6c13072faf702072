#include "CScriptedServices.h"
#include "app/CArrangeApp.h"
#include "ui/services/CQtFileChooser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The texts of the buttons of the file dialog that the chooser opens, "&" marks dropped; the
// dialog is then cancelled.
QStringList ButtonsOfDialog(const std::function<void(CQtFileChooser&)>& open) {
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
        auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (pDlg == nullptr)
            return;
        for (const QAbstractButton* pButton : pDlg->findChild<QDialogButtonBox*>()->buttons())
            buttons << pButton->text().remove(QLatin1Char('&'));
        pDlg->reject();
    });
    CQtFileChooser chooser;
    open(chooser);
    return buttons;
}

}  // namespace

// The program started under a Russian locale: the file dialog, Qt's own, speaks Russian with the
// translation of Qt's texts that the application loads.
class CRussianFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonsAreRussian();

private:
    QTemporaryDir m_dir;
};

void CRussianFileDialogTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QCOMPARE(qEnvironmentVariable("LANG"), QStringLiteral("ru_RU.UTF-8"));
}

void CRussianFileDialogTest::buttonsAreRussian() {
    CScriptedServices services;
    const CArrangeApp app(services.Services());
    const QStringList openButtons = ButtonsOfDialog([this](CQtFileChooser& chooser) {
        chooser.ChooseFileToOpen(nullptr, m_dir.path(), {QStringLiteral("*.out")}, QStringLiteral("out"));
    });
    QCOMPARE(openButtons, (QStringList{QString::fromUtf8("Открыть"), QString::fromUtf8("Отмена")}));
    const QStringList saveButtons = ButtonsOfDialog([this](CQtFileChooser& chooser) {
        chooser.ChooseFileToSave(nullptr, m_dir.filePath(QStringLiteral("0412.pdf")), {QStringLiteral("*.pdf")});
    });
    QCOMPARE(saveButtons, (QStringList{QString::fromUtf8("Сохранить"), QString::fromUtf8("Отмена")}));
}

QTEST_MAIN(CRussianFileDialogTest)
#include "CRussianFileDialogTest.moc"
