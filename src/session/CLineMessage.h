#pragma once

#include "records/CMessage.h"

#include <functional>

// A check message of a load with the line number of its record.
struct CLineMessage {
    int m_nLine;
    CMessage m_msg;
};

// Takes a message for the operator; nLine is the record's line number, 0 for other messages.
using LineMessageSink = std::function<void(const CMessage& msg, int nLine)>;
