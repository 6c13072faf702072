/*
 * Qt implementation of IClipboard, writing plain text to the system clipboard.
 */
#pragma once

#include "ui/services/IClipboard.h"

// The application's QClipboard.
class CQtClipboard : public IClipboard {
public:
    void SetText(const QString& strText) override;
};
