#pragma once

#include "CTestTranscript.h"
#include "ui/services/IClipboard.h"

// Holds the text it is given, as the clipboard would, and records "clipboard set".
class CScriptedClipboard : public IClipboard {
public:
    explicit CScriptedClipboard(CTestTranscript& transcript) : m_transcript(transcript) {}

    void SetText(const QString& strText) override {
        m_transcript.Add(QStringLiteral("clipboard set"));
        m_strText = strText;
    }
    const QString& Text() const { return m_strText; }

private:
    CTestTranscript& m_transcript;
    QString m_strText = QStringLiteral("held before");
};
