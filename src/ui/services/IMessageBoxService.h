#pragma once

#include "records/CMessage.h"

class QWidget;

// The operator's answer to a message box.
enum class EMessageAnswer { Ok, Yes, No, Cancel, RestToReport };

// Shows the messages of the main window: text, caption, icon and buttons as the message says.
class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;

    // Shows msg modally over pOwner (may be null) and returns the button the operator chose.
    virtual EMessageAnswer Show(QWidget* pOwner, const CMessage& msg) = 0;
};
