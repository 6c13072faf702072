#pragma once

#include "ui/services/IMessageBoxService.h"

// Message boxes as QMessageBox, with the Russian button texts "OK", "Да", "Нет", "Отмена" and the
// application name as the caption of a message that has none of its own.
class CQtMessageBoxService : public IMessageBoxService {
public:
    EMessageAnswer Show(QWidget* pOwner, const CMessage& msg) override;
};
