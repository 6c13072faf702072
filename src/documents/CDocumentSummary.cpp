/*
 * Builds the status line about the document list from walks over its rows: one counts the rows
 * marked as failing a check, one adds every amount field into an exact total, and the text helpers
 * join the counts and the total into one line. SummaryText gives the same line to a caller that
 * already has the counts and the total.
 */
#include "documents/CDocumentSummary.h"

#include "documents/CDocumentSet.h"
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
        // The field goes in as raw text; the total decides whether it is a number and counts it as
        // skipped when it is not.
        total.Add(FieldText(documents.Record(nRow), EField::Amount));
    }
    return total;
}

// "без" takes the genitive: one sum (21, 31, ...) is singular, every other count plural.
std::string NotANumberText(std::size_t nCount) {
    // 1, 21 and 101 give the singular; 11, 111 and 211 end in 11 and give the plural, since 111 %
    // 100 is 11.
    const bool bOne = nCount % 10 == 1 && nCount % 100 != 11;
    return "без " + std::to_string(nCount) +
           (bOne ? " суммы, которая не является числом" : " сумм, которые не являются числами");
}

std::string AmountText(const CAmountTotal& total) {
    std::string strText = total.Text();
    // With nothing skipped the total stands alone, with no bracket after it.
    if (total.SkippedCount() > 0) {
        strText += " (" + NotANumberText(total.SkippedCount()) + ")";
    }
    return strText;
}

int MarkedCount(const CDocumentSet& documents) {
    int nMarked = 0;
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        nMarked += documents.IsFailed(nRow) ? 1 : 0;
    }
    return nMarked;
}
