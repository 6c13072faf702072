/*
 * Checks CNumberDlg, which asks for a position number within nRows rows: its controls and tab
 * order, where and how it opens, how Apply, Enter, Cancel and Escape end it, the messages a bad
 * number gives, and how the up and down controls step the number. A fixture gives the dialog an
 * owner window with a menu bar and scripted message boxes. It runs each opening through
 * CScriptedDialogRunner, which performs a queued step while the dialog is open. Every opening and
 * every message box lands in one transcript, which the tests compare entry by entry.
 */
#include "CScriptedDialogRunner.h"
#include "CScriptedMessageBoxes.h"
#include "ui/CNumberDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Formats a warning box's transcript entry, titled with the application name, in the same form as
// kOutOfBounds below.
QString FrameworkBox(const char* szText) {
    return QStringLiteral("box %1 | warning | ok | %2")
        .arg(QCoreApplication::applicationName(), QString::fromUtf8(szText));
}

// The application name is known only once the test's application object exists.
QString NotInteger() {
    return FrameworkBox("Введите целое число.");
}

QString OutOfRange() {
    return FrameworkBox("Введите целое число от 1 до 32767.");
}

// This entry needs no application name, so it can be built before the application object exists.
const QString kOutOfBounds =
    QString::fromUtf8("box Внимание ! | information | ok | Значение должно находиться в разумных пределах!");

// A window with a menu bar that owns the number dialog, the scripted message boxes and runner.
class CNumberDlgFixture {
public:
    // The menu bar set on the layout sits above the client area that the opening position is
    // measured against, and the owner is placed and shown before the dialog is created under it.
    CNumberDlgFixture() {
        auto* pLayout = new QVBoxLayout(&m_owner);
        m_pMenuBar = new QMenuBar(&m_owner);
        m_pMenuBar->addMenu(QString::fromUtf8("Файл"));
        pLayout->setMenuBar(m_pMenuBar);
        pLayout->addWidget(new QLabel(QStringLiteral("list"), &m_owner));
        m_owner.setGeometry(150, 90, 400, 300);
        m_owner.show();
        m_pDlg = new CNumberDlg(m_messageBoxes, &m_owner);
    }

    QLineEdit* Edit() const { return m_pDlg->findChild<QLineEdit*>(QStringLiteral("m_editNumber")); }
    QPushButton* Button(const char* szName) const {
        return m_pDlg->findChild<QPushButton*>(QString::fromLatin1(szName));
    }
    // The spin control is found as a plain QWidget; only its arrow tool buttons and its key
    // handling are used.
    QWidget* Spin() const { return m_pDlg->findChild<QWidget*>(QStringLiteral("m_spinNumber")); }
    // Returns the spin control's tool button that draws nArrow, or nullptr when it has none.
    QToolButton* Arrow(Qt::ArrowType nArrow) const {
        for (QToolButton* pArrow : Spin()->findChildren<QToolButton*>()) {
            if (pArrow->arrowType() == nArrow)
                return pArrow;
        }
        return nullptr;
    }

    // Opens the dialog for nRows rows and lets step work it.
    std::optional<int> Open(int nRows, const CScriptedDialogRunner::Step& step) {
        // The step must be queued before AskNumber runs the dialog through the runner.
        m_runner.Then(step);
        return m_pDlg->AskNumber(m_runner, nRows);
    }

    // Opens the dialog, types strText over the selected 1 (an empty text deletes it) and presses
    // "Применить"; m_bStayedOpen tells whether the dialog was still open afterwards.
    std::optional<int> TypeAndApply(int nRows, const QString& strText) {
        return Open(nRows, [this, strText](QDialog& dlg) {
            // The opening text 1 is selected, so typed text replaces it and Delete clears it.
            if (strText.isEmpty())
                QTest::keyClick(Edit(), Qt::Key_Delete);
            else
                QTest::keyClicks(Edit(), strText);
            Button("m_btnOK")->click();
            // Read inside the step, right after the click, since a failed check keeps the dialog
            // open.
            m_bStayedOpen = dlg.isVisible();
        });
    }

    // Declared first because m_messageBoxes and m_runner are initialised from it, and members are
    // built in declaration order; m_owner, declared later, is destroyed before all three.
    CTestTranscript m_transcript;
    CScriptedMessageBoxes m_messageBoxes{m_transcript};
    CScriptedDialogRunner m_runner{m_transcript};
    QWidget m_owner;
    QMenuBar* m_pMenuBar = nullptr;
    CNumberDlg* m_pDlg = nullptr;
    bool m_bStayedOpen = false;
};

}  // namespace

class CNumberDlgTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndTabOrder();
    void opensAtOwnerClientOriginWithOne();
    void enterInTheEditApplies();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void apply_data();
    void apply();
    void arrows_data();
    void arrows();
};

void CNumberDlgTest::controlsAndTabOrder() {
    CNumberDlgFixture fixture;
    CNumberDlg& dlg = *fixture.m_pDlg;
    // A title bar for the caption that names the document, and nothing else on it.
    QVERIFY(dlg.windowFlags().testFlag(Qt::WindowTitleHint));
    QVERIFY(!dlg.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.constFirst()->text(), QString::fromUtf8("Введите номер для этого документа"));
    QCOMPARE(fixture.Button("m_btnOK")->text(), QString::fromUtf8("&Применить"));
    QCOMPARE(fixture.Button("m_btnCancel")->text(), QString::fromUtf8("&Отменить"));
    QVERIFY(fixture.Button("m_btnOK")->isDefault());
    // Cancel stands left of Apply on screen, though Apply comes first in the tab order below.
    QVERIFY(fixture.Button("m_btnCancel")->x() < fixture.Button("m_btnOK")->x());
    QVERIFY(fixture.Arrow(Qt::UpArrow) && fixture.Arrow(Qt::DownArrow));

    QStringList order;
    QWidget* pWidget = fixture.Edit();
    // Walks the focus chain once around from the edit, keeping only the widgets that take focus
    // from Tab.
    do {
        if (pWidget->focusPolicy() & Qt::TabFocus)
            order << pWidget->objectName();
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != fixture.Edit());
    QCOMPARE(order, (QStringList{"m_editNumber", "m_btnOK", "m_btnCancel", "m_spinNumber"}));
}

// Every opening starts at 1, whatever was accepted the time before, with the edit focused and its
// text selected, at the top left corner of the owner's client area under the menu bar.
void CNumberDlgTest::opensAtOwnerClientOriginWithOne() {
    CNumberDlgFixture fixture;
    // A first opening accepts 4, so the second opening shows that the start value is not carried
    // over.
    QCOMPARE(fixture.TypeAndApply(5, QStringLiteral("4")), std::optional<int>(4));

    QString strShown, strSelected;
    QWidget* pFocus = nullptr;
    QPoint ptAt;
    fixture.Open(5, [&](QDialog& dlg) {
        strShown = fixture.Edit()->text();
        strSelected = fixture.Edit()->selectedText();
        pFocus = dlg.focusWidget();
        ptAt = dlg.pos();
    });
    QCOMPARE(strShown, QStringLiteral("1"));
    QCOMPARE(strSelected, QStringLiteral("1"));
    QCOMPARE(pFocus, fixture.Edit());
    const QPoint ptClient = fixture.m_owner.mapToGlobal(QPoint(0, fixture.m_pMenuBar->height()));
    // A menu bar of zero height would make the client origin equal the owner's origin and weaken
    // the check.
    QVERIFY(fixture.m_pMenuBar->height() > 0);
    QCOMPARE(ptAt, ptClient);
}

// Enter presses the default button, checks included.
void CNumberDlgTest::enterInTheEditApplies() {
    CNumberDlgFixture fixture;
    const auto typeAndEnter = [&fixture](const char* szText) {
        return [&fixture, szText](QDialog& dlg) {
            QTest::keyClicks(fixture.Edit(), QString::fromLatin1(szText));
            QTest::keyClick(fixture.Edit(), Qt::Key_Return);
            fixture.m_bStayedOpen = dlg.isVisible();
        };
    };
    // With 5 rows, 9 fails the bound check: the box is shown, the dialog stays open and nothing is
    // returned.
    QCOMPARE(fixture.Open(5, typeAndEnter("9")), std::nullopt);
    QVERIFY(fixture.m_bStayedOpen);
    QCOMPARE(fixture.Open(5, typeAndEnter("2")), std::optional<int>(2));
    QVERIFY(!fixture.m_bStayedOpen);
    QCOMPARE(fixture.m_transcript.Events(),
             (QStringList{QStringLiteral("dialog "), kOutOfBounds, QStringLiteral("dialog ")}));
}

void CNumberDlgTest::cancelChangesNothing_data() {
    QTest::addColumn<bool>("bEscape");
    QTest::newRow("Отменить") << false;
    QTest::newRow("Escape") << true;
}

void CNumberDlgTest::cancelChangesNothing() {
    QFETCH(bool, bEscape);
    CNumberDlgFixture fixture;
    const std::optional<int> nResult = fixture.Open(5, [&](QDialog& dlg) {
        // The typed 3 replaces the selected 1, but either way of cancelling drops it.
        QTest::keyClicks(fixture.Edit(), QStringLiteral("3"));
        if (bEscape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            fixture.Button("m_btnCancel")->click();
        fixture.m_bStayedOpen = dlg.isVisible();
    });
    QCOMPARE(nResult, std::nullopt);
    QVERIFY(!fixture.m_bStayedOpen);
    QCOMPARE(fixture.m_transcript.Events(), QStringList{QStringLiteral("dialog ")});
}

// The accepted positions and every failure with its messages in order. nEarlier, when not 0, is a
// position accepted at an earlier opening: the number the dialog keeps decides an empty edit's case.
void CNumberDlgTest::apply_data() {
    QTest::addColumn<int>("nRows");
    QTest::addColumn<int>("nEarlier");
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<int>("nAccepted");  // 0: the dialog stays open
    QTest::addColumn<QStringList>("messages");

    // Accepted rows: any number from 1 to the row count, capped at 32767 even with 40000 rows.
    QTest::newRow("own position 1") << 5 << 0 << "1" << 1 << QStringList{};
    QTest::newRow("inside") << 5 << 0 << "3" << 3 << QStringList{};
    QTest::newRow("last row") << 5 << 0 << "5" << 5 << QStringList{};
    QTest::newRow("single row") << 1 << 0 << "1" << 1 << QStringList{};
    QTest::newRow("32767 of 40000 rows") << 40000 << 0 << "32767" << 32767 << QStringList{};
    // Refused rows give one or two messages: numbers within 1 to 32767 but above the row count
    // give only kOutOfBounds, and numbers outside 1 to 32767 give OutOfRange and then
    // kOutOfBounds, except 32768 with 40000 rows, which gives OutOfRange twice.
    QTest::newRow("row count + 1") << 5 << 0 << "6" << 0 << QStringList{kOutOfBounds};
    QTest::newRow("2 of a single row") << 1 << 0 << "2" << 0 << QStringList{kOutOfBounds};
    QTest::newRow("32767 of 5 rows") << 5 << 0 << "32767" << 0 << QStringList{kOutOfBounds};
    QTest::newRow("0") << 5 << 0 << "0" << 0 << QStringList{OutOfRange(), kOutOfBounds};
    QTest::newRow("32768 of 5 rows") << 5 << 0 << "32768" << 0 << QStringList{OutOfRange(), kOutOfBounds};
    QTest::newRow("beyond int") << 5 << 0 << "99999999999999999999" << 0
                                << QStringList{OutOfRange(), kOutOfBounds};
    QTest::newRow("32768 of 40000 rows") << 40000 << 0 << "32768" << 0
                                         << QStringList{OutOfRange(), OutOfRange()};
    // For an empty edit, the second message depends on the kept number: nothing kept, or 4 kept
    // with 3 rows, gives kOutOfBounds, while 3 kept with 5 rows gives NotInteger again.
    QTest::newRow("empty, nothing kept") << 5 << 0 << "" << 0 << QStringList{NotInteger(), kOutOfBounds};
    QTest::newRow("empty, 3 kept") << 5 << 3 << "" << 0 << QStringList{NotInteger(), NotInteger()};
    QTest::newRow("empty, 4 kept of 3 rows") << 3 << 4 << "" << 0 << QStringList{NotInteger(), kOutOfBounds};
}

void CNumberDlgTest::apply() {
    QFETCH(int, nRows);
    QFETCH(int, nEarlier);
    QFETCH(QString, strTyped);
    QFETCH(int, nAccepted);
    QFETCH(QStringList, messages);
    CNumberDlgFixture fixture;
    if (nEarlier != 0) {
        // The earlier opening gets enough rows to accept nEarlier: for 4 kept of 3 rows, it opens
        // with 4 rows.
        QCOMPARE(fixture.TypeAndApply(std::max(nRows, nEarlier), QString::number(nEarlier)),
                 std::optional<int>(nEarlier));
        // Only the opening under test is compared.
        fixture.m_transcript.Clear();
    }

    const std::optional<int> nResult = fixture.TypeAndApply(nRows, strTyped);

    QStringList expected{QStringLiteral("dialog ")};
    expected << messages;
    QCOMPARE(fixture.m_transcript.Events(), expected);
    if (nAccepted != 0) {
        QCOMPARE(nResult, std::optional<int>(nAccepted));
        QVERIFY(!fixture.m_bStayedOpen);
        return;
    }
    QVERIFY(fixture.m_bStayedOpen);
    QCOMPARE(nResult, std::nullopt);
    // A refused number leaves the focus in the edit and the typed text in place.
    QCOMPARE(fixture.m_pDlg->focusWidget(), fixture.Edit());
    QCOMPARE(fixture.Edit()->text(), strTyped);
    // A failed exchange leaves the edit's whole text selected.
    if (messages.constFirst() != kOutOfBounds)
        QCOMPARE(fixture.Edit()->selectedText(), strTyped);
}

// strSteps: digits are typed, 'u'/'d' are the Up and Down keys in the edit, 'U'/'D' the same keys
// on the up-down control, '+'/'-' clicks on its arrows.
void CNumberDlgTest::arrows_data() {
    QTest::addColumn<int>("nRows");
    QTest::addColumn<QString>("strSteps");
    QTest::addColumn<QString>("strShown");

    // Every run starts from 1; up counts up, down counts down, and both wrap within 1 to the row
    // count: with 3 rows, uuu goes 2, 3, 1 and d goes to 3.
    QTest::newRow("up") << 3 << "u" << "2";
    QTest::newRow("up wraps to 1") << 3 << "uuu" << "1";
    QTest::newRow("down wraps to the row count") << 3 << "d" << "3";
    QTest::newRow("single row") << 1 << "uddu" << "1";
    // On 4 rows, UUD goes 2, 3, 2, and ++-+ goes 2, 3, 2, 3.
    QTest::newRow("keys on the up-down control") << 4 << "UUD" << "2";
    QTest::newRow("arrow clicks") << 4 << "++-+" << "3";
    // A typed 4 replaces the selected 1 and up gives 5; a typed 9 is beyond 5 rows, so up steps
    // from 1 to 2.
    QTest::newRow("from the typed number") << 5 << "4u" << "5";
    QTest::newRow("from its own position past a number out of range") << 5 << "9u" << "2";
    // With 40000 rows, the range ends at 32767, so down from 1 wraps there.
    QTest::newRow("range held at 32767") << 40000 << "d" << "32767";
}

void CNumberDlgTest::arrows() {
    QFETCH(int, nRows);
    QFETCH(QString, strSteps);
    QFETCH(QString, strShown);
    CNumberDlgFixture fixture;
    QString strSeen;
    fixture.Open(nRows, [&](QDialog&) {
        for (const QChar ch : strSteps) {
            if (ch.isDigit())
                QTest::keyClick(fixture.Edit(), ch.toLatin1());
            else if (ch == 'u' || ch == 'd')
                QTest::keyClick(fixture.Edit(), ch == 'u' ? Qt::Key_Up : Qt::Key_Down);
            else if (ch == 'U' || ch == 'D')
                QTest::keyClick(fixture.Spin(), ch == 'U' ? Qt::Key_Up : Qt::Key_Down);
            else
                fixture.Arrow(ch == '+' ? Qt::UpArrow : Qt::DownArrow)->click();
        }
        strSeen = fixture.Edit()->text();
    });
    QCOMPARE(strSeen, strShown);
    // Stepping the number raises no message box, so the only entry is the opening.
    QCOMPARE(fixture.m_transcript.Events(), QStringList{QStringLiteral("dialog ")});
}

QTEST_MAIN(CNumberDlgTest)
#include "CNumberDlgTest.moc"
