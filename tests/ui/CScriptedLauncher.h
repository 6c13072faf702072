/*
 * Records each start request to the shared transcript as one line, the program followed by its
 * arguments joined with " | ", and starts nothing, so a test can compare what would have run.
 */
#pragma once

#include "CTestTranscript.h"
#include "ui/services/INotificationLauncher.h"

// Records "start <program> | <arg> | <arg> ..." instead of starting anything.
class CScriptedLauncher : public INotificationLauncher {
public:
    explicit CScriptedLauncher(CTestTranscript& transcript) : m_transcript(transcript) {}

    void StartDetached(const QString& strProgram, const QStringList& args) override {
        m_transcript.Add(QStringLiteral("start %1 | %2").arg(strProgram, args.join(QStringLiteral(" | "))));
    }

private:
    CTestTranscript& m_transcript;
};
