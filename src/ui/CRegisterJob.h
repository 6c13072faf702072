#pragma once

#include "ui/CRegisterPrinter.h"

#include <functional>

class QWidget;

// Draws a register on a thread of its own while a progress dialog over pOwner counts its rows;
// the dialog's "Отмена" stops the drawing. The window stays responsive meanwhile, and the dialog
// keeps the operator from changing the list. draw is handed the progress to report to.
class CRegisterJob {
public:
    using Draw = std::function<CRegisterPrinter::EResult(const CRegisterPrinter::Progress&)>;

    static CRegisterPrinter::EResult Run(QWidget* pOwner, int nRows, const Draw& draw);
};
