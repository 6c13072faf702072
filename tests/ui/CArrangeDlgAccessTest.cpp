// The windows for the keyboard and for a screen reader: every Alt key once in a window, the
// keyboard back in the list after a dialog, a name for every control and a word for a marked row.
#include "CWindowFixture.h"
#include "ui/CCheckReportDlg.h"
#include "ui/CConfirmDlg.h"
#include "ui/CFindDlg.h"
#include "ui/CNumberDlg.h"
#include "ui/CSettingsDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace {

// Line 2 is too short, which marks it; line 1 has no amount.
std::string MarkedFile() {
    return MakeRecord({{EField::DocNumber, "101"}}) +
           MakeRecord({{EField::DocNumber, "102"}, {EField::Amount, "000000000000012345"}}, 200) +
           MakeRecord({{EField::DocNumber, "103"}, {EField::Amount, "000000000000000100"}});
}

// Makes the window the active one, as a window manager does when a dialog over it closes, and
// waits until it is.
void ActivateWindow(const CWindowFixture& window) {
    window.m_pDlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.m_pDlg.get()));
}

// Alt and a letter, as the operator presses it on a Russian keyboard.
void PressAlt(QWidget* pWindow, char16_t cLetter) {
    const QChar c(cLetter);
    QTest::sendKeyEvent(QTest::Click, pWindow, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), Qt::AltModifier);
}

// The texts that give the window's controls their Alt keys: its buttons, its labels with a buddy
// and the titles of its menu bar; a menu is a window of its own, its items the texts.
QStringList MnemonicTexts(const QWidget& window) {
    QStringList texts;
    if (const auto* pMenu = qobject_cast<const QMenu*>(&window)) {
        for (const QAction* pAction : pMenu->actions())
            texts << pAction->text();
        return texts;
    }
    for (const QWidget* pWidget : window.findChildren<QWidget*>()) {
        if (pWidget->window() != &window)
            continue;
        if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
            texts << pButton->text();
        else if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget); pLabel && pLabel->buddy())
            texts << pLabel->text();
        else if (const auto* pMenuBar = qobject_cast<const QMenuBar*>(pWidget))
            for (const QAction* pAction : pMenuBar->actions())
                texts << pAction->text();
    }
    return texts;
}

// The Alt keys that more than one text of the window takes, each with its texts: "Alt+Н: &Настройки,
// Н&астройки"; empty when every key is taken once.
QStringList RepeatedMnemonics(const QWidget& window) {
    std::map<QString, QStringList> byKey;
    for (const QString& strText : MnemonicTexts(window)) {
        const QKeySequence key = QKeySequence::mnemonic(strText);
        if (!key.isEmpty())
            byKey[key.toString()] << strText;
    }
    QStringList repeated;
    for (const auto& [strKey, texts] : byKey) {
        if (texts.size() > 1)
            repeated << strKey + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
    }
    return repeated;
}

// "role name" of every control of the window that takes the keyboard, as a screen reader has it;
// the controls without a name as "role <unnamed objectName>".
QStringList SpokenControls(const QWidget& window) {
    QStringList spoken;
    for (QWidget* pWidget : window.findChildren<QWidget*>()) {
        if (pWidget->window() != &window || pWidget->isHidden() || !(pWidget->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
        const QString strName = pAccessible ? pAccessible->text(QAccessible::Name) : QString();
        const QString strRole = pAccessible ? QString::number(pAccessible->role(), 16) : QStringLiteral("none");
        spoken << strRole + QLatin1Char(' ') +
                      (strName.isEmpty() ? QStringLiteral("<unnamed %1>").arg(pWidget->objectName()) : strName);
    }
    return spoken;
}

QStringList Unnamed(const QStringList& spoken) {
    return spoken.filter(QStringLiteral("<unnamed"));
}

QString SpokenName(QWidget* pWidget) {
    return QAccessible::queryAccessibleInterface(pWidget)->text(QAccessible::Name);
}

}  // namespace

class CArrangeDlgAccessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void everyAltKeyOnceInAWindow();
    void altKeysOfSettingsAndList();
    void focusBackInTheListAfterADialog();
    void everyControlHasAName();
    void markedRowSaysWhyToAScreenReader();
};

void CArrangeDlgAccessTest::everyAltKeyOnceInAWindow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), MarkedFile());
    QList<const QWidget*> windows{window.m_pDlg.get(), window.m_pDlg->findChild<CNumberDlg*>()};
    for (const QMenu* pMenu : window.m_pDlg->findChildren<QMenu*>())
        windows << pMenu;
    // The list's context menu is made of the list's own actions.
    QMenu listMenu;
    listMenu.addActions(window.List()->actions());
    windows << &listMenu;
    const CSettingsDlg dlgSettings(CSettingsValues{}, window.m_services.m_messageBoxes,
                                   window.m_services.m_fileChooser);
    const CFindDlg dlgFind;
    const CConfirmDlg dlgConfirm;
    windows << &dlgSettings << &dlgFind << &dlgConfirm;
    QVERIFY(windows.size() >= 8);
    for (const QWidget* pWindow : windows) {
        QVERIFY2(!MnemonicTexts(*pWindow).isEmpty(), pWindow->metaObject()->className());
        QVERIFY2(RepeatedMnemonics(*pWindow).isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(pWindow->metaObject()->className()),
                                                          RepeatedMnemonics(*pWindow).join(QStringLiteral("; ")))));
    }
}

// Alt+Н opens the settings, Alt+А does from the menu bar, and Alt+Д takes the keyboard to the list.
void CArrangeDlgAccessTest::altKeysOfSettingsAndList() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), MarkedFile());
    ActivateWindow(window);
    window.m_services.m_transcript.Clear();
    for (const char16_t cLetter : {u'н', u'а'}) {
        window.m_services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Отменить")));
        PressAlt(window.m_pDlg.get(), cLetter);
        QTRY_COMPARE_WITH_TIMEOUT(window.m_services.m_transcript.Events().size(), 1, 5000);
        QCOMPARE(window.m_services.m_transcript.Events(), QStringList{QString::fromUtf8("dialog Настройки")});
        window.m_services.m_transcript.Clear();
        ActivateWindow(window);
    }
    window.Button("m_btnCopy")->setFocus();
    PressAlt(window.m_pDlg.get(), u'д');
    QTRY_VERIFY_WITH_TIMEOUT(window.List()->hasFocus(), 5000);
}

// The keyboard is the list's again after each dialog, whether the list or a button opened it, so
// that the next key acts on the rows: the number dialog, the settings and the delete question.
void CArrangeDlgAccessTest::focusBackInTheListAfterADialog() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), MarkedFile());
    ActivateWindow(window);
    window.List()->setFocus();
    window.m_services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Отменить")));
    QTest::keyClick(window.List(), Qt::Key_Space);
    ActivateWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(window.List()->hasFocus(), 5000);

    for (const char* szButton : {"m_btnSettings", "m_btnDelete"}) {
        window.m_services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8("Отменить")));
        window.m_services.m_messageBoxes.Answer(EMessageAnswer::No);
        QTest::mouseClick(window.Button(szButton), Qt::LeftButton);
        ActivateWindow(window);
        QTRY_VERIFY2_WITH_TIMEOUT(window.List()->hasFocus(), szButton, 5000);
    }
    QCOMPARE(window.m_services.m_transcript.Events().filter(QStringLiteral("unanswered")), QStringList());
}

// The main window, the settings dialog and the number dialog name every control that takes the
// keyboard; the names are printed for the record.
void CArrangeDlgAccessTest::everyControlHasAName() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), MarkedFile());
    CSettingsDlg dlgSettings(CSettingsValues{}, window.m_services.m_messageBoxes, window.m_services.m_fileChooser);
    CNumberDlg* pNumberDlg = window.m_pDlg->findChild<CNumberDlg*>();
    for (const QWidget* pWindow : {static_cast<const QWidget*>(window.m_pDlg.get()),
                                   static_cast<const QWidget*>(&dlgSettings), static_cast<const QWidget*>(pNumberDlg)}) {
        const QStringList spoken = SpokenControls(*pWindow);
        qInfo().noquote() << pWindow->metaObject()->className() << spoken.join(QStringLiteral("; "));
        QVERIFY2(spoken.size() >= 3, pWindow->metaObject()->className());
        QVERIFY2(Unnamed(spoken).isEmpty(), qPrintable(Unnamed(spoken).join(QStringLiteral("; "))));
    }

    QCOMPARE(SpokenName(window.List()), QString::fromUtf8("Документы"));
    QCOMPARE(SpokenName(window.m_pDlg->findChild<CCheckReportDlg*>()->findChild<QAbstractItemView*>()),
             QString::fromUtf8("Сообщения проверки"));
    // Each field is named by its label; each "Найти" by the file it finds.
    const std::pair<const char*, const char*> names[] = {
        {"m_editPathOut", "Путь к файлам формируемым RS-Bank"},
        {"m_editExtFromRs", "Расширение файлов формируемых RS-Bank"},
        {"m_editExtToKonva", "Расширение для выходных файлов"},
        {"m_editSendUser", "Имя компьютера, которому будет послано сообщение о сформированном рейсе."},
        {"m_editPathCodVal", "Файл с кодами валют (CODVAL.NSI)"},
        {"m_editPathBS20", "Файл с балансовыми счетами 2-ого порядка (BS20.NSI)"},
        {"m_editPathZAKS", "Файл с закрытыми счетами (ZAKS20.NSI)"},
        {"m_editPathBIK", "Файл с БИКами (BIC20.NSI)"},
        {"m_btnBrowseCodVal", "Найти файл валют"},
        {"m_btnBrowseBS20", "Найти файл балансовых счетов"},
        {"m_btnBrowseZAKS", "Найти файл закрытых счетов"},
        {"m_btnBrowseBIK", "Найти файл БИКов"},
    };
    for (const auto& [szName, szSpoken] : names)
        QCOMPARE(SpokenName(dlgSettings.findChild<QWidget*>(QString::fromLatin1(szName))), QString::fromUtf8(szSpoken));
    QCOMPARE(SpokenName(pNumberDlg->findChild<QLineEdit*>()), QString::fromUtf8("Введите номер для этого документа"));
}

// The colour of a marked row is nothing to a screen reader: each of its cells says "отмечен" and
// why; a row that passed its checks says nothing of the kind.
void CArrangeDlgAccessTest::markedRowSaysWhyToAScreenReader() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), MarkedFile());
    QAccessibleTableInterface* pTable = QAccessible::queryAccessibleInterface(window.List())->tableInterface();
    QVERIFY(pTable);
    for (int nColumn = 0; nColumn < 7; ++nColumn) {
        QCOMPARE(pTable->cellAt(1, nColumn)->text(QAccessible::Description),
                 QString::fromUtf8("отмечен: Неверная длина строки ! Строка № 2"));
        QCOMPARE(pTable->cellAt(0, nColumn)->text(QAccessible::Description), QString());
    }
}


QTEST_MAIN(CArrangeDlgAccessTest)
#include "CArrangeDlgAccessTest.moc"
