// The document list as the operator sees it: the check messages of a load over their own rows, the
// keys that go to the first and the last row, and a "№" column wide enough for every line number.
#include "CWindowFixture.h"
#include "ui/CRowDelegate.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace {

// nRows records numbered 101, 102, ...; the lines in failing have a wrong length.
std::string FileOf(int nRows, std::initializer_list<int> failing = {}) {
    std::string strFile;
    for (int nLine = 1; nLine <= nRows; ++nLine) {
        const bool bFails = std::find(failing.begin(), failing.end(), nLine) != failing.end();
        strFile += MakeRecord({{EField::DocNumber, std::to_string(100 + nLine)}},
                              bFails ? 100 : kShortRecordLength);
    }
    return strFile;
}

QString LengthMessage(int nLine) {
    return QString::fromUtf8("box Ошибка | error | ok | Неверная длина строки !\n       Строка № %1").arg(nLine);
}

int LineColumnWidth(const CWindowFixture& window) {
    return window.List()->horizontalHeader()->sectionSize(static_cast<int>(EDocumentColumn::LineNumber));
}

}  // namespace

class CArrangeDlgListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("arrange")); }

    void checkMessagesStandOverTheirRows();
    void homeAndEndGoToFirstAndLastRow();
    void lineNumberColumnFitsTheLargestLine();
    void loadAsksWithTheExtensionAsDefault();
};

// A second load: each message comes once the new rows are in the list, in record order, with its
// row in view; afterwards the first row is selected and in view.
void CArrangeDlgListTest::checkMessagesStandOverTheirRows() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("old.out"), FileOf(5, {1}));
    window.m_workspace.Write(QStringLiteral("pay/0412.out"), FileOf(60, {3, 45, 58}));
    QStringList seen;
    window.m_services.m_messageBoxes.WhileShown([&window, &seen](const CMessage& msg) {
        const QString strText = QString::fromStdString(msg.m_strText);
        const int nLine = strText.section(QLatin1Char(' '), -1).toInt();
        const QModelIndex row = window.List()->model()->index(nLine - 1, 0);
        const bool bInView = window.List()->viewport()->rect().contains(window.List()->visualRect(row));
        seen << QStringLiteral("%1 rows, row %2 reads %3%4")
                    .arg(window.List()->model()->rowCount())
                    .arg(nLine)
                    .arg(row.data().toString().trimmed(), bInView ? QString() : QStringLiteral(", out of view"));
    });
    window.m_services.m_transcript.Clear();
    window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + "0412.out");
    window.Button("m_btnLoadNewFile")->click();

    QCOMPARE(seen, (QStringList{"60 rows, row 3 reads 3", "60 rows, row 45 reads 45", "60 rows, row 58 reads 58"}));
    QCOMPARE(window.EventsFromLoad().mid(1), (QStringList{LengthMessage(3), LengthMessage(45), LengthMessage(58)}));
    QVERIFY(window.Order().startsWith(QLatin1String("*1 2 3 ")));
    const QModelIndex first = window.List()->model()->index(0, 0);
    QVERIFY(window.List()->viewport()->rect().contains(window.List()->visualRect(first)));
}

// As in a Windows list the keys move the selection and the focus together, in a long list too.
void CArrangeDlgListTest::homeAndEndGoToFirstAndLastRow() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("0412.out"), FileOf(40));
    window.ClickRow(2);
    QTest::keyClick(window.List(), Qt::Key_End);
    QVERIFY(window.Order().endsWith(QLatin1String(" 39 *40")));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 39);
    QVERIFY(window.List()->viewport()->rect().contains(
        window.List()->visualRect(window.List()->model()->index(39, 0))));

    QTest::keyClick(window.List(), Qt::Key_Home);
    QVERIFY(window.Order().startsWith(QLatin1String("*1 2 ")));
    QCOMPARE(window.m_pDlg->GetCurrentRow(), 0);
    QCOMPARE(window.List()->currentIndex().row(), 0);
}

// The column shows every line number of five digits whole from the start, as far as a file's
// 65,535 records go, and keeps its width through the loads, a long file's and a short one's.
void CArrangeDlgListTest::lineNumberColumnFitsTheLargestLine() {
    CWindowFixture window;
    window.StartWith(QStringLiteral("short.out"), FileOf(12));
    const int nWidth = LineColumnWidth(window);
    QVERIFY(qobject_cast<const CRowDelegate*>(window.List()->itemDelegate()));
    // The cell's text runs from 2 pixels after its left edge to 3 pixels before its right edge.
    const QFontMetrics metrics(CRowDelegate::RowFont());
    for (const char* szLine : {"65535", "10000", "88888", "99999"})
        QVERIFY2(metrics.horizontalAdvance(QLatin1String(szLine)) + 5 <= nWidth, szLine);

    for (const char* szFile : {"long.out", "short.out"}) {
        if (QLatin1String(szFile) == QLatin1String("long.out"))
            window.m_workspace.Write(QStringLiteral("pay/long.out"), FileOf(10000));
        window.m_services.m_fileChooser.Choose(window.m_workspace.PayDir() + szFile);
        window.Button("m_btnLoadNewFile")->click();
        QCOMPARE(LineColumnWidth(window), nWidth);
    }
    QCOMPARE(window.List()->model()->rowCount(), 12);
}

// The configured extension goes to the file dialog for a typed name without one; the settings
// dialog's directory files have none.
void CArrangeDlgListTest::loadAsksWithTheExtensionAsDefault() {
    CWindowFixture window;
    window.m_workspace.Write(QStringLiteral("Dolmant.ini"), "[Dolmant]\r\nExtFromRs=txt\r\n");
    window.Start();
    window.m_services.m_dialogs.Then([&window](QDialog& dlg) {
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnBrowseBIK"))->click();
        dlg.reject();
    });
    window.Button("m_btnSettings")->click();
    QCOMPARE(window.m_services.m_fileChooser.Suffixes(), (QStringList{"txt", ""}));
}

QTEST_MAIN(CArrangeDlgListTest)
#include "CArrangeDlgListTest.moc"
