/*
 * Drives the settings dialog against a real settings file in a temporary folder, with scripted
 * message boxes and a scripted file chooser recording into one transcript. CSettingsFixture opens
 * the dialog over the values read from the file and writes them back only when the dialog is
 * accepted. After its clicks, each test checks what the edits show, what the transcript recorded
 * and the file's exact bytes. The tests cover layout and tab order, which key goes to which edit,
 * length limits on typing and on stored values, the refusal of line breaks and NULs, browsing,
 * cancelling and the check box.
 */
#include "CScriptedFileChooser.h"
#include "CScriptedMessageBoxes.h"
#include "settings/CPrivateProfile.h"
#include "settings/CSettingsKeys.h"
#include "ui/CSettingsDlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The start-up folder handed to ReadSettingsValues, which a missing file shows in the output path
// edit.
const QString kStartDir = QStringLiteral("/start/up/");

// The edits in the order of the keys of the settings file.
const char* const kEditNames[] = {"m_editPathOut", "m_editExtToKonva", "m_editExtFromRs",
                                  "m_editSendUser", "m_editPathCodVal", "m_editPathBS20",
                                  "m_editPathZAKS", "m_editPathBIK"};

// A settings file in a folder of its own, the scripted message boxes and file chooser, and the
// dialog over them. The current directory, which a confirmed browse moves, is put back at the end.
class CSettingsFixture {
public:
    // The file name is fixed inside a new temporary folder, so each fixture starts with no file.
    CSettingsFixture() : m_strIni(m_dir.filePath(QStringLiteral("Dolmant.ini"))) {}
    // m_strOldCurrent is read when the fixture is built, before any dialog exists, so the
    // directory from before the test is restored.
    ~CSettingsFixture() { QDir::setCurrent(m_strOldCurrent); }

    // On failure QVERIFY returns only from this helper; the failure is recorded but the calling
    // test goes on.
    void WriteIni(const QByteArray& bytes) const {
        QFile file(m_strIni);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The file's bytes, or "(missing)".
    QByteArray ReadIni() const {
        QFile file(m_strIni);
        // The marker lets "no file" be compared like contents; cancelWritesNothing relies on it to
        // see that a missing file stays missing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // The dialog over the file's values; its values are stored when it is accepted, as its openers do.
    CSettingsDlg& Open() {
        // The file is read here, once per Open, so a test must write the file first; a second Open
        // replaces the dialog.
        m_pDlg = std::make_unique<CSettingsDlg>(ReadSettingsValues(m_strIni.toStdString(), kStartDir.toStdString()),
                                                m_messageBoxes, m_fileChooser);
        // Writing only on accepted leaves the file untouched by a rejected dialog; the test fails
        // if WriteSettingsValues returns a true value.
        QObject::connect(m_pDlg.get(), &QDialog::accepted, [this] {
            QVERIFY(!WriteSettingsValues(m_strIni.toStdString(), m_pDlg->Values()));
        });
        // Shown, so that focus, visibility and geometry are real.
        m_pDlg->show();
        return *m_pDlg;
    }

    QLineEdit* Edit(const char* szName) const {
        // Looks an edit up by object name; an unknown name gives null.
        return m_pDlg->findChild<QLineEdit*>(QString::fromLatin1(szName));
    }
    QPushButton* Button(const char* szName) const {
        return m_pDlg->findChild<QPushButton*>(QString::fromLatin1(szName));
    }

    // "name=text" for every edit, in the order of kEditNames.
    QStringList Shown() const {
        QStringList shown;
        for (const char* szName : kEditNames)
            shown << QString::fromLatin1(szName) + '=' + Edit(szName)->text();
        return shown;
    }

    // Replaces an edit's text as the operator's typing does (Cyrillic included): select all, then
    // insert, within the edit's limit.
    void Type(const char* szName, const QString& strText) const {
        // selectAll and then insert replace the whole text in one step, so the edit's own
        // maxLength cuts what is inserted.
        Edit(szName)->selectAll();
        Edit(szName)->insert(strText);
    }

    // A path inside the temporary folder; the file itself need not exist.
    QString Path(const char* szName) const { return m_dir.filePath(QString::fromLatin1(szName)); }

    QTemporaryDir m_dir;
    QString m_strIni;
    QString m_strOldCurrent = QDir::currentPath();
    CTestTranscript m_transcript;
    CScriptedMessageBoxes m_messageBoxes{m_transcript};
    CScriptedFileChooser m_fileChooser{m_transcript};
    std::unique_ptr<CSettingsDlg> m_pDlg;
};

// Pairs texts with kEditNames by position, so the list must follow that order and hold no more
// than eight texts.
QStringList ShownList(const QStringList& texts) {
    QStringList shown;
    for (qsizetype i = 0; i < texts.size(); ++i)
        shown << QString::fromLatin1(kEditNames[i]) + '=' + texts[i];
    return shown;
}

}  // namespace

class CSettingsDlgTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndTabOrder();
    void labelBesideItsEdit_data();
    void labelBesideItsEdit();
    void missingFileShowsDefaultsAndSaveWritesEightKeys();
    void everyKeyReadIntoItsEditAndSavedFromIt();
    void longStoredValuesArriveWhole();
    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void tooLongStoredValueKeepsTheDialogOpen_data();
    void tooLongStoredValueKeepsTheDialogOpen();
    void tooLongStoredValueShortenedThenSaved();
    void lineBreakOrNulRefusedWhereTyped_data();
    void lineBreakOrNulRefusedWhereTyped();
    void browseChangesOnlyItsField_data();
    void browseChangesOnlyItsField();
    void cancelledBrowseChangesNothing();
    void cancelWritesNothing();
    void checkMessagesBox_data();
    void checkMessagesBox();
};

void CSettingsDlgTest::controlsAndTabOrder() {
    CSettingsFixture fixture;
    CSettingsDlg& dlg = fixture.Open();
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Настройки"));
    // Equal minimum and maximum sizes: the dialog cannot be resized.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(fixture.Button("m_btnOK")->text(), QString::fromUtf8("Со&хранить"));
    QCOMPARE(fixture.Button("m_btnCancel")->text(), QString::fromUtf8("&Отменить"));
    QVERIFY(fixture.Button("m_btnOK")->isDefault());
    // The save button, not the first edit, holds the focus when the dialog opens.
    QCOMPARE(dlg.focusWidget(), fixture.Button("m_btnOK"));

    // Tab goes as the dialog reads: row by row from the top, left to right in a row.
    QStringList order;
    // Walks the whole focus chain once, from the output path edit round to it again, keeping only
    // widgets that take Tab focus.
    QWidget* pWidget = fixture.Edit("m_editPathOut");
    do {
        if (pWidget->focusPolicy() & Qt::TabFocus)
            order << pWidget->objectName();
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != fixture.Edit("m_editPathOut"));
    QCOMPARE(order, (QStringList{"m_editPathOut", "m_btnOK", "m_editExtFromRs", "m_btnCancel", "m_editExtToKonva",
                                 "m_editSendUser", "m_checkMessagesList", "m_editPathCodVal", "m_btnBrowseCodVal",
                                 "m_editPathBS20", "m_btnBrowseBS20", "m_editPathZAKS", "m_btnBrowseZAKS",
                                 "m_editPathBIK", "m_btnBrowseBIK"}));

    // Every button and the check box has a mnemonic of its own.
    QStringList letters;
    // Every QAbstractButton counts, the check box among them: two push buttons, four browse
    // buttons and the check box make seven.
    for (const QAbstractButton* pButton : dlg.findChildren<QAbstractButton*>()) {
        const qsizetype nAmp = pButton->text().indexOf(QLatin1Char('&'));
        QVERIFY2(nAmp >= 0, qPrintable(pButton->objectName()));
        // The character after the first "&" is the mnemonic, lower-cased so that upper and lower
        // case of a letter count as one key.
        letters << pButton->text().mid(nAmp + 1, 1).toLower();
    }
    QCOMPARE(letters.size(), 7);
    // A set as large as the list means that no letter repeats.
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
}

// Each label stands above its edit, or to its right on the same line.
void CSettingsDlgTest::labelBesideItsEdit_data() {
    QTest::addColumn<QString>("strLabel");
    QTest::addColumn<QString>("strEdit");
    QTest::addColumn<bool>("bAbove");
    // The last column is true for a label above its edit and false for one to its right.
    QTest::newRow("PathOut") << QString::fromUtf8("Путь к файлам формируемым RS-Bank") << "m_editPathOut" << false;
    QTest::newRow("ExtFromRs") << QString::fromUtf8("Расширение файлов формируемых RS-Bank") << "m_editExtFromRs"
                               << false;
    QTest::newRow("ExtToKonva") << QString::fromUtf8("Расширение для выходных файлов") << "m_editExtToKonva"
                                << false;
    QTest::newRow("SendUser")
        << QString::fromUtf8("Имя компьютера, которому будет послано сообщение о сформированном рейсе.")
        << "m_editSendUser" << false;
    QTest::newRow("CodVal") << QString::fromUtf8("Файл с кодами валют (CODVAL.NSI)") << "m_editPathCodVal" << true;
    QTest::newRow("BS20") << QString::fromUtf8("Файл с балансовыми счетами 2-ого порядка (BS20.NSI)")
                          << "m_editPathBS20" << true;
    QTest::newRow("ZAKS") << QString::fromUtf8("Файл с закрытыми счетами (ZAKS20.NSI)") << "m_editPathZAKS" << true;
    QTest::newRow("BIK") << QString::fromUtf8("Файл с БИКами (BIC20.NSI)") << "m_editPathBIK" << true;
}

void CSettingsDlgTest::labelBesideItsEdit() {
    QFETCH(QString, strLabel);
    QFETCH(QString, strEdit);
    QFETCH(bool, bAbove);
    CSettingsFixture fixture;
    CSettingsDlg& dlg = fixture.Open();
    // Exactly eight labels, one per edit.
    QCOMPARE(dlg.findChildren<QLabel*>().size(), 8);
    const QLabel* pLabel = nullptr;
    // The label text must match exactly; if two matched, the last would be taken.
    for (const QLabel* pEach : dlg.findChildren<QLabel*>()) {
        if (pEach->text() == strLabel)
            pLabel = pEach;
    }
    QVERIFY(pLabel);
    const QRect rcLabel = pLabel->geometry();
    const QRect rcEdit = dlg.findChild<QLineEdit*>(strEdit)->geometry();
    if (bAbove) {
        QCOMPARE(rcLabel.left(), rcEdit.left());
        QVERIFY(rcLabel.bottom() < rcEdit.top());
        // Above means the left edges line up and the gap is less than one edit height.
        QVERIFY(rcEdit.top() - rcLabel.bottom() < rcEdit.height());
    } else {
        QVERIFY(rcLabel.left() > rcEdit.right());
        // A label to the right must overlap the edit vertically, as on one line.
        QVERIFY(rcLabel.top() <= rcEdit.bottom() && rcEdit.top() <= rcLabel.bottom());
    }
}

void CSettingsDlgTest::missingFileShowsDefaultsAndSaveWritesEightKeys() {
    CSettingsFixture fixture;
    CSettingsDlg& dlg = fixture.Open();
    // Defaults with no file, in kEditNames order: the start folder, "ban" for ExtToKonva, "out"
    // for ExtFromRs, and the five others empty.
    QCOMPARE(fixture.Shown(), ShownList({kStartDir, "ban", "out", "", "", "", "", ""}));

    fixture.Button("m_btnOK")->click();

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // A save writes every key, empty ones too, plus CheckMessages=box, with CRLF line ends; the
    // first section comes in the order PathOut, ExtFromRs, ExtToKonva, SendUser, CheckMessages.
    QCOMPARE(fixture.ReadIni(), QByteArray("[Dolmant]\r\nPathOut=/start/up/\r\nExtFromRs=out\r\nExtToKonva=ban\r\n"
                                           "SendUser=\r\nCheckMessages=box\r\n[NSI]\r\nCodVal=\r\nBS20=\r\n"
                                           "ZAKS=\r\nBIK=\r\n"));
    QCOMPARE(dlg.Values().Text(kKeyPathOut), kStartDir.toStdString());
    QCOMPARE(dlg.Values().Text(kKeyExtToKonva), std::string("ban"));
    QCOMPARE(dlg.Values().Text(kKeyExtFromRs), std::string("out"));
    // No message box was shown.
    QCOMPARE(fixture.m_transcript.Events(), QStringList{});
}

// Every key reaches its own edit, and every edit goes back to its own key; the other lines of the
// file stay.
void CSettingsDlgTest::everyKeyReadIntoItsEditAndSavedFromIt() {
    CSettingsFixture fixture;
    // Day and ElectrNumber are keys the dialog does not handle; they must survive the save in
    // their places.
    fixture.WriteIni("[Dolmant]\r\nDay=5\r\nPathOut=/pay/\r\nExtToKonva=kon\r\nExtFromRs=rsb\r\n"
                     "SendUser=MCI\r\nElectrNumber=14\r\n[NSI]\r\nCodVal=c.nsi\r\nBS20=b.nsi\r\n"
                     "ZAKS=z.nsi\r\nBIK=k.nsi\r\n");
    CSettingsDlg& dlg = fixture.Open();
    QCOMPARE(fixture.Shown(), ShownList({"/pay/", "kon", "rsb", "MCI", "c.nsi", "b.nsi", "z.nsi", "k.nsi"}));

    // One text per edit in kEditNames order; the last empties the BIK field, which must still be
    // written as an empty key.
    const QStringList typed{QString::fromUtf8("/платежи/"), "k2", "r2", "PC2", "c2", "b2", "z2", ""};
    for (qsizetype i = 0; i < typed.size(); ++i)
        fixture.Type(kEditNames[i], typed[i]);
    fixture.Button("m_btnOK")->click();

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Compared as UTF-8 text so the Cyrillic path is checked; CheckMessages, absent before, is
    // added after ElectrNumber, the last line of its section.
    QCOMPARE(QString::fromUtf8(fixture.ReadIni()),
             QString::fromUtf8("[Dolmant]\r\nDay=5\r\nPathOut=/платежи/\r\nExtToKonva=k2\r\nExtFromRs=r2\r\n"
                               "SendUser=PC2\r\nElectrNumber=14\r\nCheckMessages=box\r\n[NSI]\r\nCodVal=c2\r\n"
                               "BS20=b2\r\nZAKS=z2\r\nBIK=\r\n"));
    QCOMPARE(QString::fromStdString(dlg.Values().Text(kKeyPathOut)), QString::fromUtf8("/платежи/"));
    QCOMPARE(dlg.Values().Text(kKeyExtToKonva), std::string("k2"));
    QCOMPARE(dlg.Values().Text(kKeyExtFromRs), std::string("r2"));
}

// Nothing is written back shorter than it was read: a folder too long for its limit is shown whole
// and refused until it is shortened by hand; the fields without a limit keep any length, even one
// beyond the edit's default maximum.
void CSettingsDlgTest::longStoredValuesArriveWhole() {
    CSettingsFixture fixture;
    const QByteArray pathOut(1000, 'p');
    const QByteArray bik(1000, 'k');
    // 40000 characters, beyond QLineEdit's default maxLength of 32767, for a field with no limit
    // of its own.
    const QByteArray sendUser(40000, 'u');
    fixture.WriteIni("[Dolmant]\r\nPathOut=" + pathOut + "\r\nSendUser=" + sendUser + "\r\n[NSI]\r\nBIK=" + bik +
                     "\r\n");
    CSettingsDlg& dlg = fixture.Open();
    QCOMPARE(fixture.Edit("m_editPathOut")->text(), QString::fromLatin1(pathOut));
    QCOMPARE(fixture.Edit("m_editPathBIK")->text(), QString::fromLatin1(bik));
    QCOMPARE(fixture.Edit("m_editSendUser")->text(), QString::fromLatin1(sendUser));

    // The first save stops at the 1000-character output path, past its limit of 300, and the
    // dialog stays open with the focus there.
    fixture.Button("m_btnOK")->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(fixture.m_transcript.Events(),
             QStringList{QStringLiteral("box %1 | warning | ok | Please enter no more than 300 characters.")
                             .arg(QCoreApplication::applicationName())});
    QCOMPARE(dlg.focusWidget(), fixture.Edit("m_editPathOut"));

    fixture.Type("m_editPathOut", QStringLiteral("/pay/"));
    fixture.Button("m_btnOK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const CPrivateProfile ini(fixture.m_strIni.toStdString());
    // A read size larger than any value here, so GetString returns even the 40000-character
    // SendUser whole.
    const std::size_t nWhole = 50000;
    QCOMPARE(ini.GetString(kSectionDolmant, "PathOut", "", nWhole), std::string("/pay/"));
    QCOMPARE(ini.GetString(kSectionNsi, "BIK", "", nWhole), bik.toStdString());
    QCOMPARE(ini.GetString(kSectionDolmant, "SendUser", "", nWhole), sendUser.toStdString());
}

// The extensions and the folder stop at their limits; the other fields have none of their own.
void CSettingsDlgTest::typingStopsAtTheLimit_data() {
    QTest::addColumn<QString>("strEdit");
    QTest::addColumn<int>("nTyped");
    QTest::addColumn<int>("nKept");
    QTest::addColumn<bool>("bPaste");
    // nTyped is one past the limit where a field has one; nKept is what must remain: 3 for an
    // extension, 300 for the output path, everything for the rest.
    QTest::newRow("ExtToKonva typed") << "m_editExtToKonva" << 4 << 3 << false;
    QTest::newRow("ExtFromRs typed") << "m_editExtFromRs" << 4 << 3 << false;
    QTest::newRow("PathOut typed") << "m_editPathOut" << 301 << 300 << false;
    QTest::newRow("ExtToKonva pasted") << "m_editExtToKonva" << 4 << 3 << true;
    QTest::newRow("PathOut pasted") << "m_editPathOut" << 301 << 300 << true;
    QTest::newRow("SendUser typed") << "m_editSendUser" << 400 << 400 << false;
    QTest::newRow("BIK pasted") << "m_editPathBIK" << 400 << 400 << true;
}

void CSettingsDlgTest::typingStopsAtTheLimit() {
    QFETCH(QString, strEdit);
    QFETCH(int, nTyped);
    QFETCH(int, nKept);
    QFETCH(bool, bPaste);
    CSettingsFixture fixture;
    fixture.Open();
    QLineEdit* pEdit = fixture.Edit(strEdit.toLatin1().constData());
    pEdit->selectAll();
    // Clears the field first, so the count starts from nothing.
    QTest::keyClick(pEdit, Qt::Key_Delete);
    const QString strLong(nTyped, 'x');
    if (bPaste) {
        // Pasting goes through the system clipboard and must be cut like typing.
        QGuiApplication::clipboard()->setText(strLong);
        pEdit->paste();
    } else {
        QTest::keyClicks(pEdit, strLong);
    }
    QCOMPARE(pEdit->text(), QString(nKept, 'x'));
}

// A value longer than its limit can come only from the file: "Сохранить" names the limit of the
// first such field in the order of the exchange, focuses it and writes nothing.
void CSettingsDlgTest::tooLongStoredValueKeepsTheDialogOpen_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("strFocus");
    // Four-character extensions, one past the limit of 3.
    QTest::newRow("ExtToKonva") << QByteArray("[Dolmant]\r\nExtToKonva=bank\r\n") << "m_editExtToKonva";
    QTest::newRow("ExtFromRs") << QByteArray("[Dolmant]\r\nExtFromRs=outs\r\n") << "m_editExtFromRs";
    // With both too long, ExtToKonva is named first although it follows ExtFromRs in the file.
    QTest::newRow("both: ExtToKonva first") << QByteArray("[Dolmant]\r\nExtFromRs=outs\r\nExtToKonva=bank\r\n")
                                            << "m_editExtToKonva";
}

void CSettingsDlgTest::tooLongStoredValueKeepsTheDialogOpen() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, strFocus);
    CSettingsFixture fixture;
    fixture.WriteIni(ini);
    CSettingsDlg& dlg = fixture.Open();
    QLineEdit* pEdit = fixture.Edit(strFocus.toLatin1().constData());
    // The stored value arrives whole, past its limit.
    QCOMPARE(pEdit->text().size(), 4);

    fixture.Button("m_btnOK")->click();

    QVERIFY(dlg.isVisible());
    QCOMPARE(fixture.m_transcript.Events(),
             QStringList{QStringLiteral("box %1 | warning | ok | Please enter no more than 3 characters.")
                             .arg(QCoreApplication::applicationName())});
    QCOMPARE(dlg.focusWidget(), pEdit);
    // The whole text is selected, ready to be typed over.
    QCOMPARE(pEdit->selectedText(), pEdit->text());
    // The file is byte for byte as it was written.
    QCOMPARE(fixture.ReadIni(), ini);
}

// The edit shows the long value whole, takes nothing more, and once shortened holds to its limit.
void CSettingsDlgTest::tooLongStoredValueShortenedThenSaved() {
    CSettingsFixture fixture;
    fixture.WriteIni("[Dolmant]\r\nExtToKonva=bank\r\n");
    CSettingsDlg& dlg = fixture.Open();
    QLineEdit* pEdit = fixture.Edit("m_editExtToKonva");
    // Cursor to the end without selecting; a further character is refused while the text is
    // already past the limit of 3.
    pEdit->end(false);
    QTest::keyClick(pEdit, Qt::Key_X);
    QCOMPARE(pEdit->text(), QStringLiteral("bank"));
    // After one Backspace the text is "ban", at the limit, so the X is refused again.
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClick(pEdit, Qt::Key_X);
    QCOMPARE(pEdit->text(), QStringLiteral("ban"));

    fixture.Button("m_btnOK")->click();

    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Values().Text(kKeyExtToKonva), std::string("ban"));
    QCOMPARE(fixture.m_transcript.Events(), QStringList{});
}

// How a text reaches a field.
enum class EEntry { Typed, Pasted, Browsed };

// The settings file cannot hold a line break or a NUL: "Сохранить" names the field that has one,
// keeps the dialog open with the focus there and writes nothing; mended, the field is saved.
void CSettingsDlgTest::lineBreakOrNulRefusedWhereTyped_data() {
    QTest::addColumn<QString>("strEdit");
    QTest::addColumn<int>("nEntry");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strName");
    // strName is the caption of the field, which the message quotes.
    QTest::newRow("PathOut, CR typed") << "m_editPathOut" << int(EEntry::Typed) << QStringLiteral("/pay\r/")
                                       << QString::fromUtf8("Путь к файлам формируемым RS-Bank");
    QTest::newRow("BIK, LF pasted") << "m_editPathBIK" << int(EEntry::Pasted) << QStringLiteral("/nsi/BIC20.NSI\n")
                                    << QString::fromUtf8("Файл с БИКами (BIC20.NSI)");
    // A browsed file name holding a line feed; the test prefixes it with the temporary folder
    // before scripting it.
    QTest::newRow("CodVal, file name with LF browsed")
        << "m_editPathCodVal" << int(EEntry::Browsed) << QStringLiteral("COD\nVAL.NSI")
        << QString::fromUtf8("Файл с кодами валют (CODVAL.NSI)");
    QTest::newRow("SendUser, NUL typed") << "m_editSendUser" << int(EEntry::Typed)
                                         << QStringLiteral("PC") + QChar(0) + QStringLiteral("2")
                                         << QString::fromUtf8("Имя компьютера, которому будет послано сообщение о "
                                                              "сформированном рейсе.");
}

void CSettingsDlgTest::lineBreakOrNulRefusedWhereTyped() {
    QFETCH(QString, strEdit);
    QFETCH(int, nEntry);
    QFETCH(QString, strText);
    QFETCH(QString, strName);
    CSettingsFixture fixture;
    // An existing file, so "writes nothing" is checked against real bytes.
    const QByteArray ini("[Dolmant]\r\nExtToKonva=ban\r\n[NSI]\r\nZAKS=z.nsi\r\n");
    fixture.WriteIni(ini);
    CSettingsDlg& dlg = fixture.Open();
    const QByteArray editName = strEdit.toLatin1();
    QLineEdit* pEdit = fixture.Edit(editName.constData());
    if (EEntry(nEntry) == EEntry::Pasted) {
        pEdit->selectAll();
        QGuiApplication::clipboard()->setText(strText);
        pEdit->paste();
    } else if (EEntry(nEntry) == EEntry::Browsed) {
        // The expected text becomes the full path that the chooser returns.
        strText = fixture.Path(strText.toLatin1().constData());
        fixture.m_fileChooser.Choose(strText);
        fixture.Button("m_btnBrowseCodVal")->click();
        // The browse's own transcript line is dropped, so only the save's message is left to
        // compare.
        fixture.m_transcript.Clear();
    } else {
        fixture.Type(editName.constData(), strText);
    }
    // The edit holds the line break or NUL as entered; only the save refuses it.
    QCOMPARE(pEdit->text(), strText);

    fixture.Button("m_btnOK")->click();

    QVERIFY(dlg.isVisible());
    // Unlike the length warnings, which carry the application name, this box has its own caption.
    QCOMPARE(fixture.m_transcript.Events(),
             QStringList{QString::fromUtf8("box Ошибка | warning | ok | Поле «%1» содержит перевод строки или нулевой "
                                           "символ: файл настроек не может хранить такое значение. Исправьте его.")
                             .arg(strName)});
    QCOMPARE(dlg.focusWidget(), pEdit);
    QCOMPARE(pEdit->selectedText(), pEdit->text());
    QCOMPARE(fixture.ReadIni(), ini);

    // Typing over the bad text mends it; the save then succeeds and the file holds the new value.
    fixture.Type(editName.constData(), QStringLiteral("mended"));
    fixture.Button("m_btnOK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(fixture.ReadIni().contains("=mended\r\n"));
}

void CSettingsDlgTest::browseChangesOnlyItsField_data() {
    QTest::addColumn<QString>("strButton");
    QTest::addColumn<QString>("strEdit");
    QTest::addColumn<QString>("strKey");
    QTest::newRow("CodVal") << "m_btnBrowseCodVal" << "m_editPathCodVal" << "CodVal";
    QTest::newRow("BS20") << "m_btnBrowseBS20" << "m_editPathBS20" << "BS20";
    QTest::newRow("ZAKS") << "m_btnBrowseZAKS" << "m_editPathZAKS" << "ZAKS";
    QTest::newRow("BIK") << "m_btnBrowseBIK" << "m_editPathBIK" << "BIK";
}

// Text typed into the other fields stays; the chosen path is reported and saved.
void CSettingsDlgTest::browseChangesOnlyItsField() {
    QFETCH(QString, strButton);
    QFETCH(QString, strEdit);
    QFETCH(QString, strKey);
    CSettingsFixture fixture;
    fixture.WriteIni("[Dolmant]\r\nExtToKonva=ban\r\n[NSI]\r\nCodVal=old-c\r\nBS20=old-b\r\nZAKS=old-z\r\nBIK=old-k\r\n");
    fixture.Open();
    // Every edit gets "t" first, so any change beyond the browsed field would show.
    for (const char* szName : kEditNames)
        fixture.Type(szName, QStringLiteral("t"));
    // Only the browsed edit is spied on; it must send exactly one textChanged, carrying the chosen
    // path.
    QSignalSpy chosen(fixture.Edit(strEdit.toLatin1().constData()), &QLineEdit::textChanged);
    // The edit shows the chosen path with native separators, so the expected text is converted the
    // same way.
    const QString strChosen = QDir::toNativeSeparators(fixture.Path("DIR20.NSI"));
    fixture.m_fileChooser.Choose(fixture.Path("DIR20.NSI"));
    // Read before the click: the chooser must be opened at the directory current at that moment.
    const QString strCurrent = QDir::currentPath();

    fixture.Button(strButton.toLatin1().constData())->click();

    QStringList expected;
    for (const char* szName : kEditNames)
        expected << QString::fromLatin1(szName) + '=' + (strEdit == szName ? strChosen : QStringLiteral("t"));
    QCOMPARE(fixture.Shown(), expected);
    QCOMPARE(fixture.m_transcript.Events(),
             QStringList{QString::fromUtf8("choose %1 | Файлы NSI (*.nsi);Все файлы (*.*)").arg(strCurrent)});
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0), (QVariantList{strChosen}));

    fixture.Button("m_btnOK")->click();
    const CPrivateProfile ini(fixture.m_strIni.toStdString());
    // Read back at the dialog's buffer size; the chosen path must be stored as the edit showed it.
    QCOMPARE(QString::fromStdString(ini.GetString(kSectionNsi, strKey.toStdString(), "", kDialogBufferSize)),
             strChosen);
    QCOMPARE(ini.GetString(kSectionDolmant, "SendUser", "", kDialogBufferSize), std::string("t"));
}

void CSettingsDlgTest::cancelledBrowseChangesNothing() {
    CSettingsFixture fixture;
    fixture.WriteIni("[NSI]\r\nZAKS=old-z\r\n");
    fixture.Open();
    QSignalSpy chosen(fixture.Edit("m_editPathZAKS"), &QLineEdit::textChanged);
    fixture.Type("m_editExtToKonva", QStringLiteral("new"));
    // A null choice makes the scripted chooser return nothing, as a cancelled dialog does.
    fixture.m_fileChooser.Cancel();

    fixture.Button("m_btnBrowseZAKS")->click();

    // The typed extension stays, and ZAKS keeps its stored value.
    QCOMPARE(fixture.Shown(), ShownList({kStartDir, "new", "out", "", "", "", "old-z", ""}));
    QCOMPARE(chosen.size(), 0);
    // Only the chooser's request was recorded, with no message box after it.
    QCOMPARE(fixture.m_transcript.Events().size(), 1);
}

// Whatever was typed or browsed, "Отменить" and Escape write nothing, a missing file included.
void CSettingsDlgTest::cancelWritesNothing() {
    // Four cases, no file or a file, each closed by the button and by Escape, each with a fresh
    // fixture and folder.
    for (const QByteArray& ini : {QByteArray(), QByteArray("[Dolmant]\r\nExtToKonva=ban\r\n")}) {
        for (const bool bEscape : {false, true}) {
            CSettingsFixture fixture;
            if (!ini.isEmpty())
                fixture.WriteIni(ini);
            // For the missing file this is "(missing)", so the final check also proves that no
            // file was made.
            const QByteArray before = fixture.ReadIni();
            CSettingsDlg& dlg = fixture.Open();
            fixture.Type("m_editExtToKonva", QStringLiteral("new"));
            fixture.m_fileChooser.Choose(fixture.Path("BIC20.NSI"));
            // A browse is done as well, so both typed and browsed changes must be thrown away.
            fixture.Button("m_btnBrowseBIK")->click();

            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                fixture.Button("m_btnCancel")->click();

            QCOMPARE(dlg.result(), int(QDialog::Rejected));
            QVERIFY(!dlg.isVisible());
            QCOMPARE(fixture.ReadIni(), before);
        }
    }
}

// "Показывать ошибки списком" shows whether CheckMessages is "list"; "Сохранить" writes the key
// after the eight others, "list" when the box is checked, "box" when not.
void CSettingsDlgTest::checkMessagesBox_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("bShownChecked");
    QTest::addColumn<bool>("bToggle");
    QTest::addColumn<QByteArray>("written");
    // The last column is the first section as written, without the PathOut, ExtFromRs and
    // ExtToKonva lines.
    QTest::newRow("missing, kept") << QByteArray() << false << false
                                   << QByteArray("[Dolmant]\r\nSendUser=\r\nCheckMessages=box\r\n");
    QTest::newRow("missing, checked") << QByteArray() << false << true
                                      << QByteArray("[Dolmant]\r\nSendUser=\r\nCheckMessages=list\r\n");
    // "List" with a capital still counts as checked and is written back in lower case; a key
    // already in the file keeps its place, so CheckMessages comes before SendUser here.
    QTest::newRow("list, kept") << QByteArray("[Dolmant]\r\nCheckMessages=List\r\n") << true << false
                                << QByteArray("[Dolmant]\r\nCheckMessages=list\r\nSendUser=\r\n");
    QTest::newRow("list, unchecked") << QByteArray("[Dolmant]\r\nCheckMessages=list\r\n") << true << true
                                     << QByteArray("[Dolmant]\r\nCheckMessages=box\r\nSendUser=\r\n");
    // Any value other than list reads as unchecked and is written back as box.
    QTest::newRow("other value") << QByteArray("[Dolmant]\r\nCheckMessages=boxes\r\n") << false << false
                                 << QByteArray("[Dolmant]\r\nCheckMessages=box\r\nSendUser=\r\n");
}

void CSettingsDlgTest::checkMessagesBox() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, bShownChecked);
    QFETCH(bool, bToggle);
    QFETCH(QByteArray, written);
    CSettingsFixture fixture;
    if (!ini.isEmpty())
        fixture.WriteIni(ini);
    CSettingsDlg& dlg = fixture.Open();
    QCheckBox* pBox = dlg.findChild<QCheckBox*>(QStringLiteral("m_checkMessagesList"));
    QVERIFY(pBox);
    QCOMPARE(pBox->text(), QString::fromUtf8("Показывать ошибки &списком"));
    QCOMPARE(pBox->isChecked(), bShownChecked);
    if (bToggle)
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(4, pBox->height() / 2));
    fixture.Button("m_btnOK")->click();

    // The stored flag is the shown state flipped by the toggle, e.g. shown unchecked and toggled
    // gives true.
    QCOMPARE(dlg.Values().m_bCheckMessagesAsList, bShownChecked != bToggle);
    // The [Dolmant] section without the three keys every save writes before SendUser.
    QByteArray dolmant = fixture.ReadIni();
    // Keeps only the first section, everything before "[NSI]".
    dolmant = dolmant.left(dolmant.indexOf("[NSI]"));
    // These three lines always hold the defaults here, so removing them leaves only SendUser and
    // CheckMessages, in their written order.
    for (const char* szKey : {"PathOut=/start/up/\r\n", "ExtFromRs=out\r\n", "ExtToKonva=ban\r\n"})
        dolmant.replace(szKey, "");
    QCOMPARE(dolmant, written);
}

QTEST_MAIN(CSettingsDlgTest)
#include "CSettingsDlgTest.moc"
