#pragma once

#include <QStringList>

// What the scripted services saw, one line per event in the order it happened, so that a test
// compares the whole course of a run in one assertion.
class CTestTranscript {
public:
    void Add(const QString& strEvent) { m_events << strEvent; }
    const QStringList& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    QStringList m_events;
};
