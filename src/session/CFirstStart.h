#pragma once

#include "records/CMessage.h"

#include <optional>
#include <string>

// The question asked before anything else when the start-up directory strStartDir (ending with a
// separator) holds no settings file "Dolmant.ini": it names the folder and the file, and offers
// the settings dialog (Yes) or leaving (No). Nothing when the file is there.
std::optional<CMessage> FirstStartQuestion(const std::string& strStartDir);
