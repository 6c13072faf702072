#pragma once

#include <QString>

// The system clipboard, as plain text.
class IClipboard {
public:
    virtual ~IClipboard() = default;

    // Replaces whatever the clipboard holds, in any format, with strText as plain text.
    virtual void SetText(const QString& strText) = 0;
};
