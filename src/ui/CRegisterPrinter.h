#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CDocumentSet;
class QPagedPaintDevice;
class QPrinter;

// The register of the dispatch as it stands: the date, the payment file, every document in the
// current order (position, document number, payer account, payee BIC, amount as the list shows
// them, and a mark for a document that failed a check), then the number of documents, their
// total and the lines for the signatures of the operator and the controller. It is laid out on A4
// pages, upright, with the column heads on every page and "Лист N из M" at each foot; the texts
// stay text, so a PDF reader can find and copy them.
//
// The texts are taken from the list when the object is made; drawing them reads nothing else, so
// it may run on another thread while the list goes on.
class CRegisterPrinter {
public:
    enum class EResult { Done, Cancelled, Failed };
    // Told of each row drawn (its index); false stops the drawing.
    using Progress = std::function<bool(int nRow)>;

    CRegisterPrinter(const CDocumentSet& documents, QString strPayFile, QDate date);

    int RowCount() const { return static_cast<int>(m_vRows.size()); }
    // Writes the register as a PDF file in place of any regular file of that name; Failed, with
    // nothing written, when it cannot be or when the name is taken by something else (a symbolic
    // link, a folder, a device); Cancelled, with nothing written, when progress stops it.
    EResult WritePdf(const QString& strPath, const Progress& progress) const;
    // Prints the register on a printer that the print dialog has set up; Failed when printing
    // cannot start; Cancelled, the job aborted, when progress stops it.
    EResult Print(QPrinter& printer, const Progress& progress) const;

private:
    EResult Paint(QPagedPaintDevice& device, const Progress& progress) const;

    QString m_strPayFile;
    QDate m_date;
    std::vector<QStringList> m_vRows;  // the cells of each row, in the register's column order
    QStringList m_totals;
};
