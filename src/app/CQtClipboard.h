/*
 * Clipboard service that hands text to the application's QClipboard.
 */
#pragma once

#include "app/IClipboard.h"

// The application's QClipboard.
class CQtClipboard : public IClipboard {
public:
    void SetText(const QString& strText) override;
};
