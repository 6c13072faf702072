#pragma once

#include "CTestTranscript.h"
#include "ui/services/IFileChooser.h"

#include <deque>

// Records every request as "choose <folder> | <filters>" (open) or "save <proposed path> |
// <filters>" and answers with the next scripted choice; with none left it cancels.
class CScriptedFileChooser : public IFileChooser {
public:
    explicit CScriptedFileChooser(CTestTranscript& transcript) : m_transcript(transcript) {}

    void Choose(const QString& strPath) { m_choices.push_back(strPath); }
    void Cancel() { m_choices.push_back(QString()); }
    // The default suffix of every request, in order.
    const QStringList& Suffixes() const { return m_suffixes; }

    std::optional<QString> ChooseFileToOpen(QWidget* /*pOwner*/, const QString& strFolder,
                                            const QStringList& filters, const QString& strDefaultSuffix) override {
        m_suffixes << strDefaultSuffix;
        m_transcript.Add(QStringLiteral("choose %1 | %2").arg(strFolder, filters.join(QLatin1Char(';'))));
        return NextChoice();
    }

    std::optional<QString> ChooseFileToSave(QWidget* /*pOwner*/, const QString& strProposedPath,
                                            const QStringList& filters) override {
        m_transcript.Add(QStringLiteral("save %1 | %2").arg(strProposedPath, filters.join(QLatin1Char(';'))));
        return NextChoice();
    }

private:
    std::optional<QString> NextChoice() {
        if (m_choices.empty())
            return std::nullopt;
        const QString strChoice = m_choices.front();
        m_choices.pop_front();
        if (strChoice.isNull())
            return std::nullopt;
        return strChoice;
    }

    CTestTranscript& m_transcript;
    std::deque<QString> m_choices;  // a null text cancels
    QStringList m_suffixes;
};
