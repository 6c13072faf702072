#pragma once

#include "ui/services/IDialogRunner.h"

#include <QDialog>

// Runs the dialog in its own modal loop.
class CQtDialogRunner : public IDialogRunner {
public:
    int Run(QDialog& dlg) override { return dlg.exec(); }
};
