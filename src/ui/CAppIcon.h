#pragma once

#include <QIcon>

// The window's icon, a closed envelope, drawn at the sizes the window manager asks for.
class CAppIcon {
public:
    static QIcon Icon();
};
