#pragma once

class IClipboard;
class IClock;
class IDialogRunner;
class IFileChooser;
class IMessageBoxService;
class INotificationLauncher;
class IProfileStore;

// The outside world as the main window and the application reach it. The Qt program hands in the
// real services, a test hands in scripted ones.
struct CServices {
    IMessageBoxService& m_messageBoxes;
    IFileChooser& m_fileChooser;
    IClipboard& m_clipboard;
    IClock& m_clock;
    INotificationLauncher& m_launcher;
    IProfileStore& m_profile;
    IDialogRunner& m_dialogs;
};
