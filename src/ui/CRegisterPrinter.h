#pragma once

#include <QDate>
#include <QString>

class CDocumentSet;
class QPagedPaintDevice;
class QPrinter;

// The register of the dispatch as it stands: the date, the payment file, every document in the
// current order (position, document number, payer account, payee BIC and amount, as the list
// shows them), then the number of documents and their total. It is laid out on A4 pages, upright,
// with the column heads on every page and the sheet number at the foot; the texts stay text, so
// a PDF reader can find and copy them.
class CRegisterPrinter {
public:
    CRegisterPrinter(const CDocumentSet& documents, QString strPayFile, QDate date);

    // Writes the register as a PDF file in place of any file of that name; false, with no file
    // written, when it cannot be.
    bool WritePdf(const QString& strPath) const;
    // Prints the register on a printer that the print dialog has set up; false when printing
    // cannot start.
    bool Print(QPrinter& printer) const;

private:
    bool Paint(QPagedPaintDevice& device) const;

    const CDocumentSet& m_documents;
    QString m_strPayFile;
    QDate m_date;
};
