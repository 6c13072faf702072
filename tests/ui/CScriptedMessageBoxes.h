#pragma once

#include "CTestTranscript.h"
#include "ui/services/IMessageBoxService.h"

#include <QCoreApplication>
#include <deque>
#include <functional>

// Records every message as "box <caption> | <icon> | <buttons> | <text>" (the caption the operator
// would see) and answers OK boxes with OK, questions with the next scripted answer. A question
// without a scripted answer is recorded as "unanswered" and gets Cancel.
class CScriptedMessageBoxes : public IMessageBoxService {
public:
    explicit CScriptedMessageBoxes(CTestTranscript& transcript) : m_transcript(transcript) {}

    void Answer(EMessageAnswer nAnswer) { m_answers.push_back(nAnswer); }
    // The nBox-th record-check box from now (1 for the next) is answered "Остальные списком"; the
    // others with OK.
    void RestToReportAt(int nBox) { m_nRestToReportAt = nBox; }
    // Runs whenever a message is shown, to look at the window behind it.
    void WhileShown(std::function<void(const CMessage&)> look) { m_look = std::move(look); }

    EMessageAnswer Show(QWidget* /*pOwner*/, const CMessage& msg) override {
        if (m_look)
            m_look(msg);
        m_transcript.Add(Render(msg));
        if (msg.m_nButtons == EMessageButtons::Ok)
            return EMessageAnswer::Ok;
        if (msg.m_nButtons == EMessageButtons::OkOrRestToReport)
            return --m_nRestToReportAt == 0 ? EMessageAnswer::RestToReport : EMessageAnswer::Ok;
        if (m_answers.empty()) {
            m_transcript.Add(QStringLiteral("unanswered"));
            return EMessageAnswer::Cancel;
        }
        const EMessageAnswer nAnswer = m_answers.front();
        m_answers.pop_front();
        return nAnswer;
    }

    static QString Render(const CMessage& msg) {
        static const char* const kIcons[] = {"none", "error", "warning", "question", "information"};
        // A record check's box shows as "ok": its second button is the subject of RestToReportAt.
        static const char* const kButtons[] = {"ok", "yes-no", "yes-no-cancel", "yes-no default-no", "ok"};
        const std::string strAppName = QCoreApplication::applicationName().toStdString();
        return QStringLiteral("box %1 | %2 | %3 | %4")
            .arg(QString::fromStdString(ShownCaption(msg, strAppName)),
                 QString::fromLatin1(kIcons[static_cast<int>(msg.m_nIcon)]),
                 QString::fromLatin1(kButtons[static_cast<int>(msg.m_nButtons)]),
                 QString::fromStdString(msg.m_strText));
    }

private:
    CTestTranscript& m_transcript;
    std::deque<EMessageAnswer> m_answers;
    std::function<void(const CMessage&)> m_look;
    int m_nRestToReportAt = 0;
};
