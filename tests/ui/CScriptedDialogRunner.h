#pragma once

#include "CTestTranscript.h"
#include "ui/services/IDialogRunner.h"

#include <QDialog>
#include <QPushButton>
#include <deque>
#include <functional>

// Records "dialog <title>" and lets the next scripted step work the dialog, shown but without a
// modal loop of its own; the result is the dialog's result afterwards. With no step left the
// dialog is rejected and "unscripted" recorded.
class CScriptedDialogRunner : public IDialogRunner {
public:
    using Step = std::function<void(QDialog&)>;

    explicit CScriptedDialogRunner(CTestTranscript& transcript) : m_transcript(transcript) {}

    void Then(Step step) { m_steps.push_back(std::move(step)); }

    // A step that clicks the dialog's push button with the text strText, its mnemonic aside.
    static Step Click(const QString& strText) {
        return [strText](QDialog& dlg) {
            for (QPushButton* pButton : dlg.findChildren<QPushButton*>()) {
                if (QString(pButton->text()).remove(QLatin1Char('&')) == strText)
                    pButton->click();
            }
        };
    }

    int Run(QDialog& dlg) override {
        m_transcript.Add(QStringLiteral("dialog ") + dlg.windowTitle());
        dlg.setResult(QDialog::Rejected);
        if (m_steps.empty()) {
            m_transcript.Add(QStringLiteral("unscripted"));
            return QDialog::Rejected;
        }
        dlg.show();
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(dlg);
        dlg.hide();
        return dlg.result();
    }

private:
    CTestTranscript& m_transcript;
    std::deque<Step> m_steps;
};
