/*
 * Checks that CDocumentListModel mirrors a CDocumentSet it observes through ObserveThrough: row
 * texts, failed marks, persistent indexes, its own notification signals and batching. Each test
 * fills the set with six records, changes it through MoveRow, DeleteRow, Undo, Replay or Clear,
 * and compares the model's rows rendered as compact text. Where a QAbstractItemModelTester is
 * attached, it checks every signal the model emits and fails the test through QtTest.
 */
#include "CTestWorkspace.h"
#include "documents/CDocumentSet.h"
#include "support/CDocumentSetRecords.h"
#include "ui/CDocumentListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Six records, documents 101 to 106; the third and the fifth failed a check.
void Fill(CDocumentSet& documents) {
    std::vector<std::string> records;
    for (std::uint32_t nLine = 1; nLine <= 6; ++nLine) {
        records.push_back(MakeRecord({{EField::DocNumber, std::to_string(100 + nLine)}}));
    }
    // The {3, 5} argument yields the '!' on 103 and 105 in every expected text below.
    LoadRecords(documents, records, {3, 5});
}

// "line number/document number/position/flag" for every row, as the model shows them.
QString Render(const QAbstractItemModel& model) {
    QStringList rows;
    for (int nRow = 0; nRow < model.rowCount(); ++nRow) {
        auto text = [&](EDocumentColumn column) {
            // Cells are read through the display role, which is the default of data().
            return model.index(nRow, static_cast<int>(column)).data().toString();
        };
        rows << text(EDocumentColumn::LineNumber) + '/' + text(EDocumentColumn::DocNumber) + '/' +
                    text(EDocumentColumn::Position) +
                    (model.index(nRow, 0).data(CDocumentListModel::FailedRole).toBool() ? "!" : "");
    }
    return rows.join(' ');
}

}  // namespace

class CDocumentListModelTest : public QObject {
    Q_OBJECT
private slots:
    void followsEveryChangeOfTheSet();
    void persistentIndexFollowsMovedRow_data();
    void persistentIndexFollowsMovedRow();
    void cellTextsAreDecoded();
    void tellsOfActionsAndSelection();
    void batchIsOneReset();
};

void CDocumentListModelTest::followsEveryChangeOfTheSet() {
    CDocumentSet documents;
    // The model is built before Fill, so the loading itself reaches it as a change while the
    // tester watches.
    CDocumentListModel model(documents, ObserveThrough(documents));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    Fill(documents);
    QCOMPARE(Render(model), "1/101/1 2/102/2 3/103/3! 4/104/4 5/105/5! 6/106/6");
    // Line numbers stay with their records while positions are renumbered: MoveRow(4, 1) lifts 105
    // from the fifth row to the second, and 102 to 104 shift to positions 3 to 5.
    QVERIFY(documents.MoveRow(4, 1, true));
    QCOMPARE(Render(model), "1/101/1 5/105/2! 2/102/3 3/103/4! 4/104/5 6/106/6");
    QVERIFY(documents.MoveRow(0, 5, true));
    QCOMPARE(Render(model), "5/105/1! 2/102/2 3/103/3! 4/104/4 6/106/5 1/101/6");
    QVERIFY(documents.DeleteRow(2));
    QCOMPARE(Render(model), "5/105/1! 2/102/2 4/104/3 6/106/4 1/101/5");
    QVERIFY(documents.DeleteRow(4));
    QCOMPARE(Render(model), "5/105/1! 2/102/2 4/104/3 6/106/4");
    // The first Undo restores 101 and the second restores 103, the latest deletion first.
    QVERIFY(documents.Undo());
    QVERIFY(documents.Undo());
    QCOMPARE(Render(model), "5/105/1! 2/102/2 3/103/3! 4/104/4 6/106/5 1/101/6");
    QVERIFY(documents.Undo());
    QVERIFY(documents.Undo());
    QCOMPARE(Render(model), "1/101/1 2/102/2 3/103/3! 4/104/4 5/105/5! 6/106/6");
    // Traced from 101 to 106, {5, 0} ends with 101 moved from the top to the end and {2, 2} with
    // the third row, 104, removed, which gives the expected text.
    QVERIFY(documents.Replay({{5, 0}, {2, 2}}));
    QCOMPARE(Render(model), "2/102/1 3/103/2! 5/105/3! 6/106/4 1/101/5");
    documents.SetEntryDate("12042024");
    // After the entry date is set, the first row's line number still reads 2.
    QCOMPARE(model.index(0, 0).data().toString(), "2");
    documents.Clear();
    QCOMPARE(Render(model), "");
}

void CDocumentListModelTest::persistentIndexFollowsMovedRow_data() {
    QTest::addColumn<int>("nFrom");
    QTest::addColumn<int>("nTo");
    QTest::newRow("up") << 4 << 1;
    QTest::newRow("down") << 1 << 4;
    QTest::newRow("to the end") << 0 << 5;
    QTest::newRow("to the top") << 5 << 0;
}

void CDocumentListModelTest::persistentIndexFollowsMovedRow() {
    QFETCH(int, nFrom);
    QFETCH(int, nTo);
    CDocumentSet documents;
    Fill(documents);
    CDocumentListModel model(documents, ObserveThrough(documents));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // After the move, the persistent index must report row nTo and the same text must sit there; a
    // reset instead of a move would invalidate the index.
    const QPersistentModelIndex moved(model.index(nFrom, 1));
    const QString strDocument = moved.data().toString();

    QVERIFY(documents.MoveRow(nFrom, nTo, true));
    QCOMPARE(moved.row(), nTo);
    QCOMPARE(model.index(nTo, 1).data().toString(), strDocument);
}

void CDocumentListModelTest::cellTextsAreDecoded() {
    CDocumentSet documents;
    CDocumentListModel model(documents, ObserveThrough(documents));
    // "Ном" in code page 866, and an amount of 1234.56.
    // Line 7 in the first row, so the line number is not the position.
    std::vector<std::string> records(6, "\r\n");
    records.push_back(MakeRecord({{EField::DocNumber, "\x8d\xae\xac"},
                                  {EField::Amount, "000000000000123456"},
                                  {EField::PayeeBic, "044525225"}}));
    LoadRecords(documents, records);
    QVERIFY(documents.MoveRow(6, 0, false));
    QCOMPARE(model.index(0, static_cast<int>(EDocumentColumn::DocNumber)).data().toString(),
             QString::fromUtf8("Ном"));
    QCOMPARE(model.index(0, static_cast<int>(EDocumentColumn::Amount)).data().toString(),
             QString::fromStdString(FormatAmount("000000000000123456")));
    QCOMPARE(model.index(0, static_cast<int>(EDocumentColumn::PayeeBic)).data().toString(),
             QStringLiteral("044525225"));
    QCOMPARE(model.index(0, static_cast<int>(EDocumentColumn::LineNumber)).data().toString(),
             QStringLiteral("7"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("№"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
}

void CDocumentListModelTest::tellsOfActionsAndSelection() {
    CDocumentSet documents;
    Fill(documents);
    CDocumentListModel model(documents, ObserveThrough(documents));
    QSignalSpy actions(&model, &CDocumentListModel::actionsChanged);
    QSignalSpy selection(&model, &CDocumentListModel::selectRowRequested);

    documents.MoveRow(0, 2, true);
    documents.DeleteRow(5);
    documents.Undo();
    // Each change emits one actionsChanged, carrying 2, 4 and then 2 again.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0).at(0).toInt(), 2);
    QCOMPARE(actions.at(1).at(0).toInt(), 4);
    QCOMPARE(actions.at(2).at(0).toInt(), 2);
    // The deleted row was the last: the row before it becomes current.
    QCOMPARE(selection.size(), 1);
    // Only the deletion asks for a selection: row 5 was the last of six, so row 4 is requested,
    // while the move and the Undo ask for none.
    QCOMPARE(selection.at(0).at(0).toInt(), 4);
}

// Moves and deletions between BeginBatch and EndBatch reach the views as one reset and nothing else;
// afterwards the model follows the set row by row again.
void CDocumentListModelTest::batchIsOneReset() {
    CDocumentSet documents;
    Fill(documents);
    CDocumentListModel model(documents, ObserveThrough(documents));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy actions(&model, &CDocumentListModel::actionsChanged);
    QSignalSpy selection(&model, &CDocumentListModel::selectRowRequested);

    model.BeginBatch();
    // Starting from 101 to 106, the three steps give 106 102 103 105 101: 101 goes to the end, 104
    // is removed, then 106 comes from the fourth row to the top.
    QVERIFY(documents.Replay({{5, 0}, {2, 2}, {0, 3}}));
    model.EndBatch();
    QCOMPARE(Render(model), "6/106/1 2/102/2 3/103/3! 5/105/4! 1/101/5");
    QCOMPARE(aboutToReset.size(), 1);
    QCOMPARE(reset.size(), 1);
    // No row-level signal and none of the model's own signals escape the batch.
    QCOMPARE(moved.size() + removed.size() + changed.size() + actions.size() + selection.size(), 0);

    // After EndBatch, a single move is announced again as one rowsMoved and one actionsChanged:
    // 106 goes from the top to the fifth row.
    QVERIFY(documents.MoveRow(0, 4, true));
    QCOMPARE(Render(model), "2/102/1 3/103/2! 5/105/3! 1/101/4 6/106/5");
    QCOMPARE(moved.size(), 1);
    QCOMPARE(actions.size(), 1);
}

QTEST_MAIN(CDocumentListModelTest)
#include "CDocumentListModelTest.moc"
