// The register command of the main window: a PDF written through the real handler and read back
// with pdftotext, the print path, and what cancels or fails.
#include "CWindowFixture.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

#include <sys/stat.h>

namespace {

// 120 records: document numbers 101 to 220, and for record i the payer account 40702810 and i in
// 12 digits, the payee BIC 04452510 and the last digit of i, the amount i * 12'345.67.
std::string RegisterFile() {
    // For i = 4 the amount is 4 × 1'234'567 = 4'938'268 kopecks, shown as 49'382.68. The account
    // is 40702810 followed by 000000000004, which makes 20 digits, and the BIC is 044525104, which
    // makes 9.
    std::string strFile;
    for (long long i = 1; i <= 120; ++i) {
        const QString strI = QString::number(i);
        strFile += MakeRecord({{EField::DocNumber, std::to_string(100 + i)},
                               {EField::PayerAccount, "40702810" + strI.rightJustified(12, '0').toStdString()},
                               {EField::PayeeBic, "04452510" + std::to_string(i % 10)},
                               {EField::Amount, QString::number(i * 1234567).rightJustified(18, '0').toStdString()}});
    }
    return strFile;
}

// The sum over i = 2..120 of i * 1'234'567 kopecks: record 1 is deleted before the register.
const char* const kTotalWithoutFirst = "89'617'218.53";

// Runs a poppler tool on a PDF file; its standard output.
QString Poppler(const QString& strTool, const QStringList& args) {
    QProcess process;
    process.start(strTool, args);
    // A missing tool, a timeout after 30 seconds or a non-zero exit all yield a marked string
    // holding the tool's error output. The comparisons that follow then fail and print the reason.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(strTool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& strPdf) {
    // -layout keeps each table row on one line with its columns apart; "-" sends the text to
    // standard output.
    return Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), strPdf, QStringLiteral("-")});
}

// The table rows of the extracted text, "position doc account BIC amount", in the order of the
// pages, " отмечен" after a marked one.
QStringList PdfRows(const QString& strText) {
    // A row needs a 20-digit account, a 9-digit BIC and an amount. A row whose amount is blank
    // does not match, so the blank-amount test picks its rows by the account prefix instead.
    static const QRegularExpression kRow(QString::fromUtf8(
        "^\\s*(\\d+)\\s+(\\d+)\\s+(\\d{20})\\s+(\\d{9})\\s+([\\d'.]+)(\\s+отмечен)?\\s*$"));
    QStringList rows;
    for (const QString& strLine : strText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = kRow.match(strLine);
        if (match.hasMatch())
            rows << match.capturedTexts().mid(1).join(QLatin1Char(' ')).trimmed().simplified();
    }
    return rows;
}

// The list's rows in the same form, from what the list shows.
QStringList ListRows(const CWindowFixture& window) {
    const QAbstractItemModel* pModel = window.List()->model();
    QStringList rows;
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        QStringList cells;
        for (EDocumentColumn column : {EDocumentColumn::Position, EDocumentColumn::DocNumber, EDocumentColumn::PayerAccount,
                                       EDocumentColumn::PayeeBic, EDocumentColumn::Amount})
            cells << pModel->index(nRow, static_cast<int>(column)).data().toString().trimmed();
        // A marked row is flagged through the model's FailedRole and gets the same word the PDF
        // row carries.
        if (pModel->index(nRow, 0).data(CDocumentListModel::FailedRole).toBool())
            cells << QString::fromUtf8("отмечен");
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// A window on strFile with an empty transcript.
void StartOn(CWindowFixture& window, const std::string& strFile) {
    // Every register test starts on 0412.out in the payment folder.
    window.StartWith(QStringLiteral("0412.out"), strFile);
    window.m_services.m_transcript.Clear();
}

}  // namespace

class CArrangeDlgRegisterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void pdfHoldsEveryDocumentInCurrentOrderAndTheTotal();
    void blankAmountIsBlankInTheRegister();
    void printDialogPrintsTheRegister();
    void cancelledWritesNothing_data();
    void cancelledWritesNothing();
    void progressCancelLeavesNoFile();
    void unwritablePdfIsReported();
    void targetThatIsNoRegularFileIsLeftAlone_data();
    void targetThatIsNoRegularFileIsLeftAlone();
    void linkedTargetIsNotFollowed_data();
    void linkedTargetIsNotFollowed();
    void printerThatCannotStartIsReported();
    void withoutPaymentFileNothingToPrint();
};

// A blank amount field is blank in the register as in the list, not the point of an amount; a
// zero amount is a number.
void CArrangeDlgRegisterTest::blankAmountIsBlankInTheRegister() {
    CWindowFixture window;
    // The first record has no amount field. The second has an explicit zero amount.
    StartOn(window, MakeRecord({{EField::DocNumber, "101"}, {EField::PayerAccount, "40702810000000000001"},
                                {EField::PayeeBic, "044525101"}}) +
                        MakeRecord({{EField::DocNumber, "102"}, {EField::PayerAccount, "40702810000000000002"},
                                    {EField::PayeeBic, "044525102"}, {EField::Amount, "000000000000000000"}}));
    const QString strPdf = window.m_workspace.StartDir() + QStringLiteral("register.pdf");
    window.m_services.m_fileChooser.Choose(strPdf);
    window.Action("m_actRegisterPdf")->trigger();
    QStringList rows;
    for (const QString& strLine : PdfText(strPdf).split(QLatin1Char('\n'))) {
        // Both accounts share this 19-digit prefix. The regular expression in PdfRows would drop
        // the first row, which has no amount.
        if (strLine.contains(QStringLiteral("4070281000000000000")))
            rows << strLine.simplified();
    }
    QCOMPARE(rows, (QStringList{QStringLiteral("1 101 40702810000000000001 044525101"),
                                QStringLiteral("2 102 40702810000000000002 044525102 0.00")}));
    QStringList listRows = ListRows(window);
    // The empty amount cell leaves a trailing space after the join, which is trimmed here.
    for (QString& strRow : listRows)
        strRow = strRow.trimmed();
    QCOMPARE(listRows, rows);
}

// One deletion and one move before the register; it shows the list as it then stands.
void CArrangeDlgRegisterTest::pdfHoldsEveryDocumentInCurrentOrderAndTheTotal() {
    CWindowFixture window;
    StartOn(window, RegisterFile());
    // DeleteRow(0) removes document 101. The list becomes 102, 103, 104, …, so index 2 holds 104.
    window.DeleteRow(0, EMessageAnswer::Yes);
    window.ClickRow(2);
    window.m_services.m_dialogs.Then([](QDialog& dlg) {
        // The position is typed key by key here, not set with setText. Position 1 moves 104 to the
        // top, giving 104, 102, 103 as the first three rows checked below.
        QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("m_editNumber")), QStringLiteral("1"));
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
    });
    QTest::keyClick(window.List(), Qt::Key_Space);
    window.m_services.m_transcript.Clear();

    const QString strPdf = window.m_workspace.StartDir() + QStringLiteral("register.pdf");
    window.m_services.m_fileChooser.Choose(strPdf);
    window.Action("m_actRegisterPdf")->trigger();

    // The only entry is the save chooser, which proposes pay/0412.pdf, the payment file's name
    // with a pdf extension.
    QCOMPARE(window.m_services.m_transcript.Events(),
             QStringList({QStringLiteral("save %1pay/0412.pdf | Файлы PDF (*.pdf);Все файлы (*)")
                              .arg(window.m_workspace.StartDir())}));
    const QString strText = PdfText(strPdf);
    const QStringList rows = PdfRows(strText);
    // 120 records minus the deleted one.
    QCOMPARE(rows.size(), 119);
    QCOMPARE(rows.mid(0, 3), QStringList({QStringLiteral("1 104 40702810000000000004 044525104 49'382.68"),
                                          QStringLiteral("2 102 40702810000000000002 044525102 24'691.34"),
                                          QStringLiteral("3 103 40702810000000000003 044525103 37'037.01")}));
    QCOMPARE(rows, ListRows(window));
    QVERIFY2(strText.contains(QString::fromUtf8("Реестр документов")), qPrintable(strText));
    QVERIFY2(strText.contains(QString::fromUtf8("Дата: 12.04.2024")), qPrintable(strText));
    QVERIFY2(strText.contains(QString::fromUtf8("Файл отправки: ") + window.m_workspace.PayDir() + "0412.out"),
             qPrintable(strText));
    QVERIFY2(strText.contains(QString::fromUtf8("Документов: 119")), qPrintable(strText));
    QVERIFY2(strText.contains(QString::fromUtf8("Сумма: ") + QLatin1String(kTotalWithoutFirst)), qPrintable(strText));

    const QString strInfo = Poppler(QStringLiteral("pdfinfo"), {strPdf});
    QVERIFY2(strInfo.contains(QStringLiteral("pts (A4)")), qPrintable(strInfo));
    // Only the 119 rows and the closing signatures are shown, on exactly three A4 pages.
    QVERIFY2(strInfo.contains(QRegularExpression(QStringLiteral("Pages: +3\\n"))), qPrintable(strInfo));
    // Each page's foot names it and the count; the signatures close the last page.
    const QStringList pages = strText.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    for (int nPage = 0; nPage < 3; ++nPage)
        QVERIFY2(pages[nPage].contains(QString::fromUtf8("Лист %1 из 3").arg(nPage + 1)), qPrintable(pages[nPage]));
    QVERIFY2(pages[2].contains(QString::fromUtf8("Операционист")) && pages[2].contains(QString::fromUtf8("Контролер")),
             qPrintable(pages[2]));
    // The signatures appear only on the last page.
    QVERIFY(!pages[0].contains(QString::fromUtf8("Контролер")));
}

// The print dialog's printer takes the register; here it prints to a PDF file to be read back.
void CArrangeDlgRegisterTest::printDialogPrintsTheRegister() {
    CWindowFixture window;
    // The first three records, taken from the raw file by length: amounts 12'345.67 × (1 + 2 + 3)
    // = 74'074.02.
    StartOn(window, RegisterFile().substr(0, 3 * kShortRecordLength));
    const QString strPdf = window.m_workspace.StartDir() + QStringLiteral("printed.pdf");
    QString strDialog;
    QString strProposed;
    window.m_services.m_dialogs.Then([&](QDialog& dlg) {
        auto* pPrintDialog = qobject_cast<QPrintDialog*>(&dlg);
        strDialog = pPrintDialog == nullptr ? QStringLiteral("not a print dialog") : QStringLiteral("print dialog");
        if (pPrintDialog == nullptr)
            return;
        // The file name the window put on the printer before showing the dialog is recorded to
        // check the proposed name.
        strProposed = pPrintDialog->printer()->outputFileName();
        pPrintDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        // Letter is chosen on the printer, yet pdfinfo below must still report A4, so the register
        // sets its own page size.
        pPrintDialog->printer()->setPageSize(QPageSize(QPageSize::Letter));
        pPrintDialog->printer()->setOutputFileName(strPdf);
        pPrintDialog->done(QDialog::Accepted);
    });
    window.Action("m_actPrintRegister")->trigger();

    QCOMPARE(strDialog, QStringLiteral("print dialog"));
    QCOMPARE(strProposed, window.m_workspace.PayDir() + QStringLiteral("0412.pdf"));
    const QString strText = PdfText(strPdf);
    QCOMPARE(PdfRows(strText), ListRows(window));
    QVERIFY2(strText.contains(QString::fromUtf8("Документов: 3")), qPrintable(strText));
    QVERIFY2(strText.contains(QString::fromUtf8("Сумма: 74'074.02")), qPrintable(strText));
    const QString strInfo = Poppler(QStringLiteral("pdfinfo"), {strPdf});
    QVERIFY2(strInfo.contains(QStringLiteral("(A4)")), qPrintable(strInfo));
    // Only the print dialog is recorded, with no error box.
    QCOMPARE(window.m_services.m_transcript.Events().size(), 1);  // the print dialog
}

void CArrangeDlgRegisterTest::cancelledWritesNothing_data() {
    QTest::addColumn<QString>("strAction");
    QTest::addColumn<int>("nEvents");
    QTest::newRow("file chooser cancelled") << "m_actRegisterPdf" << 1;
    // The file chooser case records one entry. With no dialog step queued, the print dialog case
    // records the two entries this row names.
    QTest::newRow("print dialog cancelled") << "m_actPrintRegister" << 2;  // "dialog ...", "unscripted"
}

void CArrangeDlgRegisterTest::cancelledWritesNothing() {
    QFETCH(QString, strAction);
    QFETCH(int, nEvents);
    CWindowFixture window;
    StartOn(window, RegisterFile().substr(0, kShortRecordLength));
    // Only the file chooser is told to cancel. The print dialog case is cancelled because no step
    // is queued for it.
    window.m_services.m_fileChooser.Cancel();
    window.Action(qPrintable(strAction))->trigger();

    QCOMPARE(window.m_services.m_transcript.Events().size(), nEvents);
    // Neither the start folder nor the payment folder gains a PDF.
    QCOMPARE(QDir(window.m_workspace.StartDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    QCOMPARE(QDir(window.m_workspace.PayDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

// The register is drawn on another thread under a progress dialog; "Отмена" there stops it and
// leaves neither the file nor a temporary one, and an older register of that name as it was.
void CArrangeDlgRegisterTest::progressCancelLeavesNoFile() {
    CWindowFixture window;
    std::string strFile;
    // 300 copies of the 120 records give 36,000 records, enough for the drawing to still be
    // running when the poll finds the progress dialog.
    for (int i = 0; i < 300; ++i)
        strFile += RegisterFile();  // 36,000 records
    StartOn(window, strFile);
    const QString strPdf = window.m_workspace.PayDir() + QStringLiteral("0412.pdf");
    // An existing file under the target name must come through the cancel unchanged.
    window.m_workspace.Write(QStringLiteral("pay/0412.pdf"), "older register");
    window.m_services.m_fileChooser.Choose(strPdf);
    int nSeenAt = -1;
    QTimer poll;
    // The timer fires while the command runs. Once the progress dialog is visible and has advanced
    // past 0, it records the value and presses Escape. The timer stops first so that Escape is
    // pressed only once.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* pProgress = window.m_pDlg->findChild<QProgressDialog*>(QStringLiteral("m_dlgRegisterProgress"));
        if (pProgress == nullptr || !pProgress->isVisible() || pProgress->value() <= 0)
            return;
        nSeenAt = pProgress->value();
        poll.stop();
        QTest::keyClick(pProgress, Qt::Key_Escape);
    });
    poll.start(10);
    window.Action("m_actRegisterPdf")->trigger();

    // The cancel was seen part way: after the first step and before all 36,000 records.
    QVERIFY2(nSeenAt > 0 && nSeenAt < 36000, qPrintable(QString::number(nSeenAt)));
    QCOMPARE(window.m_workspace.Read(QStringLiteral("pay/0412.pdf")), std::string("older register"));
    // The payment folder holds only its two files, so no temporary file is left behind.
    QCOMPARE(QDir(window.m_workspace.PayDir()).entryList(QDir::Files),
             QStringList({QStringLiteral("0412.out"), QStringLiteral("0412.pdf")}));
    // The chooser is the only entry; a cancel shows no error box.
    QCOMPARE(window.m_services.m_transcript.Events().size(), 1);  // the file chooser, no error
}

void CArrangeDlgRegisterTest::unwritablePdfIsReported() {
    CWindowFixture window;
    StartOn(window, RegisterFile().substr(0, kShortRecordLength));
    // The folder does not exist, so the file cannot be opened.
    window.m_services.m_fileChooser.Choose(window.m_workspace.StartDir() + QStringLiteral("no-such-folder/0412.pdf"));
    window.Action("m_actRegisterPdf")->trigger();

    const QStringList events = window.m_services.m_transcript.Events();
    QCOMPARE(events.size(), 2);
    // The box names the file's name only, not its folder.
    QCOMPARE(events.last(), QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл 0412.pdf"));
    // The missing folder is not created to make room for the file.
    QVERIFY(!window.m_workspace.Exists(QStringLiteral("no-such-folder")));
}

// A pipe or a folder under the chosen name is not replaced by the register: it is refused as a
// file that cannot be written, and nothing is touched.
void CArrangeDlgRegisterTest::targetThatIsNoRegularFileIsLeftAlone_data() {
    QTest::addColumn<QString>("strKind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a fifo") << "link";
}

void CArrangeDlgRegisterTest::targetThatIsNoRegularFileIsLeftAlone() {
    QFETCH(QString, strKind);
    CWindowFixture window;
    StartOn(window, RegisterFile().substr(0, kShortRecordLength));
    const QString strTarget = window.m_workspace.PayDir() + QStringLiteral("0412.pdf");
    const QString strFifo = window.m_workspace.StartDir() + QStringLiteral("fifo");
    if (strKind == "folder") {
        QVERIFY(QDir().mkdir(strTarget));
    } else {
        // For "fifo" the pipe takes the target name. For "link" it is made beside it, and the
        // target becomes a symbolic link to it.
        QVERIFY(::mkfifo(QFile::encodeName(strKind == "fifo" ? strTarget : strFifo).constData(), 0600) == 0);
        if (strKind == "link")
            QVERIFY(QFile::link(strFifo, strTarget));
    }
    window.m_services.m_fileChooser.Choose(strTarget);
    window.Action("m_actRegisterPdf")->trigger();

    QCOMPARE(window.m_services.m_transcript.Events().constLast(),
             QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл 0412.pdf"));
    const QFileInfo target(strTarget);
    QVERIFY(target.exists() && !target.isFile());
    QCOMPARE(target.isSymLink(), strKind == "link");
    // System entries are listed so that a pipe or link shows up; the payment folder still holds
    // exactly the payment file and the untouched target.
    QCOMPARE(QDir(window.m_workspace.PayDir()).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("0412.out"), QStringLiteral("0412.pdf")}));
}

// A link under the chosen name, to a file or to nothing yet, is refused as a file that cannot be
// written: the file it leads to, another user's maybe, is neither replaced nor made.
void CArrangeDlgRegisterTest::linkedTargetIsNotFollowed_data() {
    QTest::addColumn<bool>("bFileExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to no file") << false;
}

void CArrangeDlgRegisterTest::linkedTargetIsNotFollowed() {
    QFETCH(bool, bFileExists);
    CWindowFixture window;
    StartOn(window, RegisterFile().substr(0, kShortRecordLength));
    const QString strTarget = window.m_workspace.PayDir() + QStringLiteral("0412.pdf");
    const QString strLinked = window.m_workspace.StartDir() + QStringLiteral("his.pdf");
    if (bFileExists) {
        QFile his(strLinked);
        // The linked file holds 3 bytes, so any write through the link would show as a change.
        QVERIFY(his.open(QIODevice::WriteOnly) && his.write("his") == 3);
    }
    // The link is made even when his.pdf does not exist, which is the dangling case.
    QVERIFY(QFile::link(strLinked, strTarget));
    window.m_services.m_fileChooser.Choose(strTarget);
    window.Action("m_actRegisterPdf")->trigger();

    QCOMPARE(window.m_services.m_transcript.Events().constLast(),
             QString::fromUtf8("box Ошибка | error | ok | Не могу открыть файл 0412.pdf"));
    // The link itself is still in place, not replaced by a regular file.
    QVERIFY(QFileInfo(strTarget).isSymLink());
    QFile his(strLinked);
    // A missing file stays missing, and an existing one keeps its 3 bytes.
    QCOMPARE(his.exists(), bFileExists);
    if (bFileExists) {
        QVERIFY(his.open(QIODevice::ReadOnly));
        QCOMPARE(his.readAll(), QByteArray("his"));
    }
}

void CArrangeDlgRegisterTest::printerThatCannotStartIsReported() {
    CWindowFixture window;
    StartOn(window, RegisterFile().substr(0, kShortRecordLength));
    // A folder that does not exist, so the printer cannot open its output file.
    const QString strPdf = window.m_workspace.StartDir() + QStringLiteral("no-such-folder/printed.pdf");
    window.m_services.m_dialogs.Then([&](QDialog& dlg) {
        // The cast relies on this action's dialog being a QPrintDialog, which
        // printDialogPrintsTheRegister checks.
        QPrinter* pPrinter = static_cast<QPrintDialog&>(dlg).printer();
        pPrinter->setOutputFormat(QPrinter::PdfFormat);
        pPrinter->setOutputFileName(strPdf);
        dlg.done(QDialog::Accepted);
    });
    window.Action("m_actPrintRegister")->trigger();

    const QStringList events = window.m_services.m_transcript.Events();
    QCOMPARE(events.size(), 2);
    // Two entries, the print dialog and this box. The box does not name the file.
    QCOMPARE(events.last(), QString::fromUtf8("box Печать реестра | error | ok | Не могу напечатать реестр"));
}

void CArrangeDlgRegisterTest::withoutPaymentFileNothingToPrint() {
    CWindowFixture window;
    window.Start();
    window.m_services.m_transcript.Clear();
    window.Action("m_actPrintRegister")->trigger();
    window.Action("m_actRegisterPdf")->trigger();
    // With no payment file loaded, both commands show the same information box and open no dialog:
    // two identical entries.
    QCOMPARE(window.m_services.m_transcript.Events(),
             QStringList(2, QString::fromUtf8("box Печать реестра | information | ok | Файл отправки не загружен")));
}

QTEST_MAIN(CArrangeDlgRegisterTest)
#include "CArrangeDlgRegisterTest.moc"
