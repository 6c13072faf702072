#pragma once

#include "CScriptedServices.h"
#include "CTestWorkspace.h"
#include "documents/CDocumentSet.h"
#include "ui/CArrangeDlg.h"
#include "ui/CDocumentListModel.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <memory>

// A window over scripted services in a workspace of its own.
struct CWindowFixture {
    CScriptedServices m_services;
    CTestWorkspace m_workspace;
    std::unique_ptr<CArrangeDlg> m_pDlg;

    // Starts the window, whose load command gets strPayFile from the folder "pay" (none: cancel).
    void Start(const QString& strPayFile = QString()) {
        if (strPayFile.isEmpty())
            m_services.m_fileChooser.Cancel();
        else
            m_services.m_fileChooser.Choose(m_workspace.PayDir() + strPayFile);
        m_pDlg = std::make_unique<CArrangeDlg>(m_services.Services());
        m_pDlg->OnInitDialog();
    }
    // Writes the payment file pay/strPayFile and starts the window on it.
    void StartWith(const QString& strPayFile, const std::string& strBytes) {
        m_workspace.Write(QStringLiteral("pay/") + strPayFile, strBytes);
        Start(strPayFile);
    }

    QPushButton* Button(const char* szName) const {
        return m_pDlg->findChild<QPushButton*>(QString::fromLatin1(szName));
    }
    QAction* Action(const char* szName) const {
        return m_pDlg->findChild<QAction*>(QString::fromLatin1(szName));
    }
    QTableView* List() const { return m_pDlg->findChild<QTableView*>(QStringLiteral("m_list")); }

    // The events after start-up: everything from the first file dialog on.
    QStringList EventsFromLoad() const {
        const QStringList& events = m_services.m_transcript.Events();
        const auto it = std::find_if(events.begin(), events.end(), [](const QString& str) {
            return str.startsWith(QLatin1String("choose"));
        });
        return QStringList(it, events.end());
    }

    // "line number, document number, position, flag, selected" for every row.
    QStringList Rows() const {
        QStringList rows;
        const QAbstractItemModel* pModel = List()->model();
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            auto text = [&](EDocumentColumn column) {
                return pModel->index(nRow, static_cast<int>(column)).data().toString().trimmed();
            };
            const bool bFailed =
                pModel->index(nRow, 0).data(CDocumentListModel::FailedRole).toBool();
            const bool bSelected = List()->selectionModel()->isRowSelected(nRow, QModelIndex());
            rows << QStringLiteral("%1 %2 %3 %4%5")
                        .arg(text(EDocumentColumn::LineNumber), text(EDocumentColumn::DocNumber),
                             text(EDocumentColumn::Position),
                             bFailed ? QStringLiteral("failed") : QStringLiteral("ok"),
                             bSelected ? QStringLiteral(" selected") : QString());
        }
        return rows;
    }

    // The line numbers of the rows, * before the selected one, e.g. "1 3 *4 2 5".
    QString Order() const {
        QStringList order;
        for (const QString& strRow : Rows()) {
            const QString strLine = strRow.section(QLatin1Char(' '), 0, 0);
            order << (strRow.endsWith(QLatin1String("selected")) ? QLatin1Char('*') + strLine : strLine);
        }
        return order.join(QLatin1Char(' '));
    }

    const CDocumentSet& Documents() const { return m_pDlg->Arrangement().Documents(); }

    // The action log as "target,source target,source ...".
    QString Log() const {
        QStringList pairs;
        const std::vector<std::uint32_t>& log = Documents().ActionLog();
        for (std::size_t i = 0; i + 1 < log.size(); i += 2)
            pairs << QStringLiteral("%1,%2").arg(log[i]).arg(log[i + 1]);
        return pairs.join(QLatin1Char(' '));
    }

    // "arrange-last delete undo", each 1 when enabled.
    QString Enabled() const {
        return QStringLiteral("%1 %2 %3")
            .arg(int(Button("m_btnArrangeLast")->isEnabled()))
            .arg(int(Button("m_btnDelete")->isEnabled()))
            .arg(int(Button("m_btnUndo")->isEnabled()));
    }

    // A key for the list once the window is active, as a shortcut reaches only the active window;
    // false when the window did not become active within the bound.
    bool PressInList(Qt::Key nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        if (!QTest::qWaitForWindowActive(m_pDlg.get()))
            return false;
        QTest::keyClick(List(), nKey, modifiers);
        return true;
    }

    void ClickRow(int nRow) const {
        const QRect rc = List()->visualRect(List()->model()->index(nRow, 1));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rc.center());
    }

    void DeleteRow(int nRow, EMessageAnswer nAnswer) {
        ClickRow(nRow);
        m_services.m_messageBoxes.Answer(nAnswer);
        Button("m_btnDelete")->click();
    }

    void Save(const char* szAnswer) {
        m_services.m_dialogs.Then(CScriptedDialogRunner::Click(QString::fromUtf8(szAnswer)));
        Button("m_btnOK")->click();
    }
};

// The rows as "line numbers, * before the selected one", e.g. "1 3 *4 2 5".
inline QString Order(const CWindowFixture& window) {
    QStringList order;
    for (const QString& strRow : window.Rows()) {
        const QString strLine = strRow.section(QLatin1Char(' '), 0, 0);
        order << (strRow.endsWith(QLatin1String("selected")) ? QLatin1Char('*') + strLine : strLine);
    }
    return order.join(QLatin1Char(' '));
}
