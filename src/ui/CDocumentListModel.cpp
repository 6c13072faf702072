/*
 * Serves the document set to Qt views. data reads each cell, mark, tooltip and screen reader
 * description from the set at the moment it is asked. The observer callbacks turn the set's change
 * notices into the model's begin and end calls and signals. The model registers itself through
 * m_observe in its constructor and removes itself in its destructor, and BeginBatch leaves it out
 * for the length of one reset. Headers, alignments and widths come from one table indexed by
 * EDocumentColumn.
 */
#include "ui/CDocumentListModel.h"

#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"
#include "session/CRowTexts.h"

#include <utility>

namespace {

constexpr int kColumnCount = static_cast<int>(EDocumentColumn::Count);

// A column's fixed description: its header as UTF-8 bytes for HeaderText, its alignment, and its
// initial width in pixels.
struct CColumnInfo {
    const char* m_szHeader;
    Qt::Alignment m_nAlignment;
    int m_nWidth;
};

// In the order of EDocumentColumn.
const CColumnInfo kColumns[kColumnCount] = {
    {"№", Qt::AlignLeft, 30},
    {"Номер документа", Qt::AlignHCenter, 55},
    {"БИК получателя", Qt::AlignHCenter, 80},
    {"Л/С плательщика", Qt::AlignHCenter, 165},
    {"Сумма", Qt::AlignRight, 200},
    {"Очередность платежа", Qt::AlignHCenter, 30},
    {"№ п/п", Qt::AlignHCenter, 32},
};

// No bounds check here: the column must lie below Count, and headerData tests nSection before it
// calls this.
const CColumnInfo& Info(EDocumentColumn column) {
    return kColumns[static_cast<int>(column)];
}

}  // namespace

CDocumentListModel::CDocumentListModel(const CDocumentSet& documents, CObserveDocuments observe, QObject* pParent)
    : QAbstractTableModel(pParent), m_documents(documents), m_observe(std::move(observe)) {
    // The model is registered from construction on, so it hears every change to the set; the
    // destructor removes it again.
    m_observe(this, true);
}

CDocumentListModel::~CDocumentListModel() {
    m_observe(this, false);
}

int CDocumentListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : m_documents.RowCount();
}

int CDocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CDocumentListModel::data(const QModelIndex& index, int nRole) const {
    // An index of another model, one out of range, or one with a parent is turned away before its
    // row reaches the set.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (nRole) {
    case Qt::DisplayRole:
        return CellText(m_documents, index.row(), static_cast<EDocumentColumn>(index.column()));
    case FailedRole:
        return m_documents.IsFailed(index.row());
    case Qt::ToolTipRole:
        return ToolTip(index.row());
    // A screen reader cannot see the colour that marks a row.
    case Qt::AccessibleDescriptionRole:
        return MarkDescription(index.row());
    default:
        return {};
    }
}

QVariant CDocumentListModel::headerData(int nSection, Qt::Orientation orientation,
                                        int nRole) const {
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= kColumnCount)
        return {};
    const auto column = static_cast<EDocumentColumn>(nSection);
    switch (nRole) {
    // A narrow column cuts its head short; the tooltip shows it whole.
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return HeaderText(column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(HeaderAlignment(column) | Qt::AlignVCenter);
    default: return {};
    }
}

QString CDocumentListModel::HeaderText(EDocumentColumn column) {
    return QString::fromUtf8(Info(column).m_szHeader);
}

Qt::Alignment CDocumentListModel::HeaderAlignment(EDocumentColumn column) {
    return Info(column).m_nAlignment;
}

int CDocumentListModel::InitialWidth(EDocumentColumn column) {
    return Info(column).m_nWidth;
}

void CDocumentListModel::SetLoadFindings(const std::vector<CLineFinding>& findings) {
    m_pLoadFindings = &findings;
}

QString CDocumentListModel::CellText(const CDocumentSet& documents, int nRow, EDocumentColumn column) {
    if (column == EDocumentColumn::Amount && TrimmedField(documents.Record(nRow), EField::Amount).empty())
        return {};
    // The set's texts are in code page 866 and are converted to UTF-8 before they become a
    // QString.
    return QString::fromStdString(Cp866ToUtf8(documents.RowText(nRow, column)));
}

QString CDocumentListModel::Explanation(int nRow) const {
    // Until SetLoadFindings is called no row is explained, and a marked row's description is then
    // only "отмечен".
    if (m_pLoadFindings == nullptr || !m_documents.IsFailed(nRow))
        return {};
    return QString::fromStdString(RowExplanation(m_documents, *m_pLoadFindings, nRow));
}

// "отмечен: " and why, the messages on one line; none for a row that is not marked.
QVariant CDocumentListModel::MarkDescription(int nRow) const {
    if (!m_documents.IsFailed(nRow))
        return {};
    // simplified folds the line breaks between messages into single spaces.
    const QString strWhy = Explanation(nRow).simplified();
    return strWhy.isEmpty() ? QString::fromUtf8("отмечен") : QString::fromUtf8("отмечен: ") + strWhy;
}

// None for a row that passed its checks, so that no tooltip shows.
QVariant CDocumentListModel::ToolTip(int nRow) const {
    const QString strWhy = Explanation(nRow);
    return strWhy.isEmpty() ? QVariant() : QVariant(strWhy);
}

void CDocumentListModel::BeginBatch() {
    beginResetModel();
    // The reset begins before the observer is removed, so views hold still until EndBatch.
    // EndBatch adds the observer again before it ends the reset.
    m_observe(this, false);
}

void CDocumentListModel::EndBatch() {
    m_observe(this, true);
    endResetModel();
}

void CDocumentListModel::OnBeginReset() {
    beginResetModel();
}

void CDocumentListModel::OnEndReset() {
    endResetModel();
}

void CDocumentListModel::OnBeginInsertRow(int nRow) {
    beginInsertRows(QModelIndex(), nRow, nRow);
}

void CDocumentListModel::OnEndInsertRow() {
    endInsertRows();
}

void CDocumentListModel::OnBeginRemoveRow(int nRow) {
    beginRemoveRows(QModelIndex(), nRow, nRow);
}

void CDocumentListModel::OnEndRemoveRow() {
    endRemoveRows();
}

void CDocumentListModel::OnBeginMoveRow(int nFrom, int nTo) {
    // Qt names the row before which the moved row lands.
    beginMoveRows(QModelIndex(), nFrom, nFrom, QModelIndex(), nTo > nFrom ? nTo + 1 : nTo);
}

void CDocumentListModel::OnEndMoveRow() {
    endMoveRows();
}

void CDocumentListModel::OnRowTextsChanged(int nFirst, int nLast) {
    // One signal covers every column of rows nFirst to nLast.
    emit dataChanged(index(nFirst, 0), index(nLast, kColumnCount - 1));
}

void CDocumentListModel::OnActionsChanged(int nActionCount) {
    emit actionsChanged(nActionCount);
}

void CDocumentListModel::OnSelectRow(int nRow) {
    emit selectRowRequested(nRow);
}
