/*
 * Writes plain text to the application's clipboard through QGuiApplication's clipboard.
 */
#include "ui/services/CQtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void CQtClipboard::SetText(const QString& strText) {
    QGuiApplication::clipboard()->setText(strText, QClipboard::Clipboard);
}
