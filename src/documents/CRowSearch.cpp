#include "documents/CRowSearch.h"

#include "documents/CDocumentSet.h"
#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"

namespace {

// The fields are decoded as the list shows them, so that a Cyrillic letter typed by the operator
// matches the same letter in the record.
bool RowMatches(const CDocumentSet& documents, int nRow, std::string_view strText) {
    const std::string_view strRecord = documents.Record(nRow);
    for (const EField field : {EField::DocNumber, EField::PayeeBic, EField::PayerAccount}) {
        if (Cp866ToUtf8(FieldText(strRecord, field)).find(strText) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

int FindNextRow(const CDocumentSet& documents, std::string_view strText, int nAfter) {
    const int nCount = documents.RowCount();
    if (strText.empty() || nCount == 0) {
        return -1;
    }
    const int nStart = nAfter < 0 || nAfter >= nCount ? -1 : nAfter;
    for (int nStep = 1; nStep <= nCount; ++nStep) {
        const int nRow = (nStart + nStep) % nCount;
        if (RowMatches(documents, nRow, strText)) {
            return nRow;
        }
    }
    return -1;
}

int RowOfLine(const CDocumentSet& documents, std::uint32_t nLine) {
    for (int nRow = 0; nRow < documents.RowCount(); ++nRow) {
        if (documents.RowNumber(nRow) == nLine) {
            return nRow;
        }
    }
    return -1;
}
