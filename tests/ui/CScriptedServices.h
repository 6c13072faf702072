/*
 * Builds one of each scripted service over a single shared transcript, with an in-memory profile
 * and a clock set to a fixed day. Services() hands them all to the code under test as one
 * CServices.
 */
#pragma once

#include "CScriptedClipboard.h"
#include "CScriptedClock.h"
#include "CScriptedDialogRunner.h"
#include "CScriptedFileChooser.h"
#include "CScriptedLauncher.h"
#include "CScriptedMessageBoxes.h"
#include "CTestTranscript.h"
#include "support/CMemoryProfileStore.h"
#include "ui/services/CServices.h"

// One of every scripted service over one transcript, and the profile in memory.
class CScriptedServices {
public:
    // Declared first because members are built in declaration order and every service below holds
    // a reference to it.
    CTestTranscript m_transcript;
    CScriptedMessageBoxes m_messageBoxes{m_transcript};
    CScriptedFileChooser m_fileChooser{m_transcript};
    CScriptedClipboard m_clipboard{m_transcript};
    // A fixed day, so dates the code under test works with are the same on every run; SetToday
    // moves it.
    CScriptedClock m_clock{QDate(2024, 4, 12)};
    CScriptedLauncher m_launcher{m_transcript};
    CMemoryProfileStore m_profile;
    CScriptedDialogRunner m_dialogs{m_transcript};

    // Each call builds a new CServices over the same members, so every caller shares one
    // transcript and one set of scripts.
    CServices Services() {
        return {m_messageBoxes, m_fileChooser, m_clipboard, m_clock, m_launcher, m_profile, m_dialogs};
    }
};
