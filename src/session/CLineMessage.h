#pragma once

#include "records/CMessage.h"

// A message about a line of a payment file, made where it is shown.
struct CLineMessage {
    int m_nLine;
    CMessage m_msg;
};
