#pragma once

#include "settings/CPrivateProfile.h"

#include <cstddef>
#include <string>
#include <string_view>

// The settings file "Dolmant.ini" of the start-up directory: its sections, every key with its
// default, and the read sizes. Every reader and writer of the file takes them from here.

// A char array, so that a folder text and the name join with +.
inline constexpr char kSettingsFileName[] = "Dolmant.ini";

inline constexpr std::string_view kSectionDolmant = "Dolmant";
inline constexpr std::string_view kSectionNsi = "NSI";

struct CSettingsKey {
    std::string_view m_strSection;
    std::string_view m_strKey;
    std::string_view m_strDefault;
};

struct CSettingsIntKey {
    std::string_view m_strSection;
    std::string_view m_strKey;
    int m_nDefault;
};

// The defaults are those of the main window's start-up reads; the settings dialog shows the
// start-up directory for a missing PathOut instead.
inline constexpr CSettingsKey kKeyPathOut{kSectionDolmant, "PathOut", ""};
inline constexpr CSettingsKey kKeyExtToKonva{kSectionDolmant, "ExtToKonva", "ban"};
inline constexpr CSettingsKey kKeyExtFromRs{kSectionDolmant, "ExtFromRs", "out"};
inline constexpr CSettingsKey kKeySendUser{kSectionDolmant, "SendUser", ""};
inline constexpr CSettingsKey kKeyCodVal{kSectionNsi, "CodVal", ""};
inline constexpr CSettingsKey kKeyBS20{kSectionNsi, "BS20", ""};
inline constexpr CSettingsKey kKeyZAKS{kSectionNsi, "ZAKS", ""};
inline constexpr CSettingsKey kKeyBIK{kSectionNsi, "BIK", ""};
// How a load shows the record checks' messages: "box", one message box after another, or "list",
// all of them in the check report.
inline constexpr CSettingsKey kKeyCheckMessages{kSectionDolmant, "CheckMessages", "box"};
inline constexpr std::string_view kCheckMessagesBox = "box";
inline constexpr std::string_view kCheckMessagesList = "list";

inline constexpr CSettingsIntKey kKeyElectrNumber{kSectionDolmant, "ElectrNumber", 1};
inline constexpr CSettingsIntKey kKeyDay{kSectionDolmant, "Day", 0};

// Buffer sizes of the reads: a value read keeps at most size - 1 characters.
inline constexpr std::size_t kStartupBufferSize = 916;  // the main window's start-up reads
inline constexpr std::size_t kDialogBufferSize = 300;  // SendUser before the notification

inline std::string ReadSetting(const CPrivateProfile& ini, const CSettingsKey& key, std::size_t nSize) {
    return ini.GetString(key.m_strSection, key.m_strKey, key.m_strDefault, nSize);
}

inline int ReadSetting(const CPrivateProfile& ini, const CSettingsIntKey& key) {
    return ini.GetInt(key.m_strSection, key.m_strKey, key.m_nDefault);
}

inline bool WriteSetting(CPrivateProfile& ini, const CSettingsKey& key, std::string_view strValue) {
    return ini.WriteString(key.m_strSection, key.m_strKey, strValue);
}

// Numbers are stored as decimal text without leading zeros.
inline bool WriteSetting(CPrivateProfile& ini, const CSettingsIntKey& key, int nValue) {
    return ini.WriteString(key.m_strSection, key.m_strKey, std::to_string(nValue));
}
