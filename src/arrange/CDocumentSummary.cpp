/*
 * Builds the summary line from the row count and two passes over the rows: one counts the rows
 * flagged as failed, and the other feeds each record's amount field to a CAmountTotal.
 */
#include "arrange/CDocumentSummary.h"

#include "arrange/CDocumentSet.h"
#include "records/CRecordLayout.h"

std::string DocumentSummary(const CDocumentSet& documents) {
    return SummaryText(documents.RowCount(), MarkedCount(documents), AmountTotal(documents));
}

std::string SummaryText(int nDocuments, int nMarked, const CAmountTotal& total) {
    return "Документов: " + std::to_string(nDocuments) + ", отмечено: " + std::to_string(nMarked) +
           ", сумма: " + AmountText(total);
}

CAmountTotal AmountTotal(const CDocumentSet& documents) {
    CAmountTotal total;
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        total.Add(FieldText(documents.Record(nRow), EField::Amount));
    }
    return total;
}

std::string AmountText(const CAmountTotal& total) {
    std::string strText = total.Text();
    // The skipped count is appended only when some amount was left out; a count of 2, for example,
    // gives the " (без 2 …)" note.
    if (total.SkippedCount() > 0) {
        strText += " (без " + std::to_string(total.SkippedCount()) + " сумм, которые не являются числом)";
    }
    return strText;
}

int MarkedCount(const CDocumentSet& documents) {
    int nMarked = 0;
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        // Each row flagged as failed adds one.
        nMarked += documents.IsFailed(nRow) ? 1 : 0;
    }
    return nMarked;
}
