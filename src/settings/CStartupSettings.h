#pragma once

#include "settings/CPrivateProfile.h"

#include <string>
#include <string_view>

// The texts the main window takes from "Dolmant.ini" when it starts.
struct CStartupSettings {
    std::string m_strPathOut;
    std::string m_strExtToKonva;
    std::string m_strExtFromRs;
    std::string m_strPathCodVal;
    std::string m_strPathBS20;
    std::string m_strPathZAKS;
    std::string m_strPathBIK;
    bool m_bCheckMessagesAsList = false;  // CheckMessages is "list"
};

// The folder and extensions of section "Dolmant", then the four directory paths of "NSI", each with
// its default and cut to 915 characters.
CStartupSettings ReadStartupSettings(const CPrivateProfile& ini);

// Whether a CheckMessages value asks for the check report: "list" in any case of letters; every
// other value means the message boxes.
bool IsCheckMessagesList(std::string_view strValue);
