#pragma once

#include <string>

// A message for the operator as a value: the core decides the text, caption, icon and buttons,
// the front (window, command-line checker, test) decides how to show it.
enum class EMessageIcon { None, Error, Warning, Question, Information };
// YesNoDefaultNo: a question whose safe answer is "No", the default button. OkOrRestToReport: a
// record check of a load, with a second button that sends it and every later one to the report.
enum class EMessageButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo, OkOrRestToReport };

struct CMessage {
    std::string m_strText;     // UTF-8
    std::string m_strCaption;  // UTF-8; empty means the application name
    EMessageIcon m_nIcon = EMessageIcon::None;
    EMessageButtons m_nButtons = EMessageButtons::Ok;

    bool operator==(const CMessage&) const = default;
};

// The caption the operator sees: the message's own, or the application name when it has none.
inline std::string ShownCaption(const CMessage& msg, const std::string& strAppName) {
    return msg.m_strCaption.empty() ? strAppName : msg.m_strCaption;
}
