#pragma once

#include <QMargins>

class IProfileStore;
class QHeaderView;
class QWidget;

// The main window's size and place on the screen and the widths of its list's columns, kept per
// user in the profile (section "Window") from one run to the next.
class CWindowPlacement {
public:
    // Puts the window where it stood last when that place lies wholly on one of the screens now
    // attached, at least as large as the window's minimum; the columns take their stored widths
    // when there are as many as the list has. Anything else keeps the window as it is.
    static void Restore(QWidget& window, QHeaderView& header, const IProfileStore& profile);
    static void Store(const QWidget& window, const QHeaderView& header, IProfileStore& profile);
    // The window system's frame around a window: its borders and title bar; none before the
    // window system has framed the window.
    static QMargins FrameMargins(const QWidget& window);
};
