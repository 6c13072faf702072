#pragma once

#include "documents/CDocumentSet.h"
#include "documents/IDocumentSetObserver.h"
#include "session/CFileCheck.h"

#include <QAbstractTableModel>

#include <functional>

// Adds an observer of the document set (bAdd) or removes it.
using CObserveDocuments = std::function<void(IDocumentSetObserver* pObserver, bool bAdd)>;

// The registration of whatever holds the set: the set itself or its owner.
template <typename TObservable>
CObserveDocuments ObserveThrough(TObservable& observable) {
    return [&observable](IDocumentSetObserver* pObserver, bool bAdd) {
        bAdd ? observable.AddObserver(pObserver) : observable.RemoveObserver(pObserver);
    };
}

// The document list as an item model: row i is row i of the document set, one column per
// EDocumentColumn. It follows the set through the set's observer calls and brackets every change.
class CDocumentListModel : public QAbstractTableModel, private IDocumentSetObserver {
    Q_OBJECT
public:
    enum ERole {
        FailedRole = Qt::UserRole + 1,  // bool: the record failed a check while it was read
    };

    // The model reads the set and hears of its changes through observe.
    CDocumentListModel(const CDocumentSet& documents, CObserveDocuments observe, QObject* pParent = nullptr);
    ~CDocumentListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation,
                        int nRole = Qt::DisplayRole) const override;

    // The header text, alignment and initial width of a column, the width in pixels of the
    // window as drawn up; the list widens a column whose header or widest text needs more.
    static QString HeaderText(EDocumentColumn column);
    static Qt::Alignment HeaderAlignment(EDocumentColumn column);
    static int InitialWidth(EDocumentColumn column);

    // The text of a cell as the list and the register show it: an amount field of nothing but
    // blanks shows blank, not as the point of an amount.
    static QString CellText(const CDocumentSet& documents, int nRow, EDocumentColumn column);

    // The line number in the loaded file of the record at nRow.
    std::uint32_t LineNumber(int nRow) const { return m_documents.RowNumber(nRow); }

    // Between BeginBatch and EndBatch the set may change any number of times, and the model hears
    // of none of it: the views see one reset at the end. A row move costs a view work over every
    // row, too much for a thousand moves in one command. The reset drops the selection, and the
    // signals below are not sent for the changes in between.
    void BeginBatch();
    void EndBatch();

    // The findings of the loads, kept by their owner for as long as the model lives; a
    // marked row's tooltip explains it from them.
    void SetLoadFindings(const std::vector<CLineFinding>& findings);

signals:
    // The action log now holds nActionCount values.
    void actionsChanged(int nActionCount);
    // A deletion made nRow the current row; -1 when the set has become empty.
    void selectRowRequested(int nRow);

private:
    void OnBeginReset() override;
    void OnEndReset() override;
    void OnBeginInsertRow(int nRow) override;
    void OnEndInsertRow() override;
    void OnBeginRemoveRow(int nRow) override;
    void OnEndRemoveRow() override;
    void OnBeginMoveRow(int nFrom, int nTo) override;
    void OnEndMoveRow() override;
    void OnRowTextsChanged(int nFirst, int nLast) override;
    void OnActionsChanged(int nActionCount) override;
    void OnSelectRow(int nRow) override;
    // Why a marked row is marked, on one line each message; empty for any other row.
    QString Explanation(int nRow) const;
    QVariant ToolTip(int nRow) const;
    QVariant MarkDescription(int nRow) const;

    const CDocumentSet& m_documents;
    CObserveDocuments m_observe;
    const std::vector<CLineFinding>* m_pLoadFindings = nullptr;
};
