#pragma once

class QDialog;

// Runs a modal dialog of the main window and returns its result (QDialog::Accepted or Rejected).
class IDialogRunner {
public:
    virtual ~IDialogRunner() = default;
    virtual int Run(QDialog& dlg) = 0;
};
