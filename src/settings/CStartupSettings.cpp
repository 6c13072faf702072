/*
 * Fills the start-up texts from the profile, each read with the same start-up buffer size, and
 * decides whether CheckMessages selects list mode.
 */
#include "settings/CStartupSettings.h"

#include "settings/CSettingsKeys.h"

#include <algorithm>
#include <cctype>

CStartupSettings ReadStartupSettings(const CPrivateProfile& ini) {
    CStartupSettings settings;
    settings.m_strPathOut = ReadSetting(ini, kKeyPathOut, kStartupBufferSize);
    settings.m_strExtToKonva = ReadSetting(ini, kKeyExtToKonva, kStartupBufferSize);
    settings.m_strExtFromRs = ReadSetting(ini, kKeyExtFromRs, kStartupBufferSize);
    settings.m_strPathCodVal = ReadSetting(ini, kKeyCodVal, kStartupBufferSize);
    settings.m_strPathBS20 = ReadSetting(ini, kKeyBS20, kStartupBufferSize);
    settings.m_strPathZAKS = ReadSetting(ini, kKeyZAKS, kStartupBufferSize);
    settings.m_strPathBIK = ReadSetting(ini, kKeyBIK, kStartupBufferSize);
    settings.m_bCheckMessagesAsList = IsCheckMessagesList(ReadSetting(ini, kKeyCheckMessages, kStartupBufferSize));
    return settings;
}

bool IsCheckMessagesList(std::string_view strValue) {
    // The two-range std::equal needs equal lengths, and only the value's letters are lowered, so
    // "LIST" matches but "lists" does not.
    return std::equal(strValue.begin(), strValue.end(), kCheckMessagesList.begin(), kCheckMessagesList.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
