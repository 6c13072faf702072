#pragma once

#include "settings/CSettingsKeys.h"

#include <array>
#include <string>
#include <system_error>

// The values the settings dialog shows and "Сохранить" stores: the eight texts of the settings
// file, kept in the order they are written, and whether CheckMessages asks for the check report.
struct CSettingsValues {
    static constexpr std::array<const CSettingsKey*, 8> kKeys{&kKeyPathOut, &kKeyExtFromRs, &kKeyExtToKonva,
                                                              &kKeySendUser, &kKeyCodVal,   &kKeyBS20,
                                                              &kKeyZAKS,     &kKeyBIK};

    std::array<std::string, kKeys.size()> m_vTexts;  // by kKeys
    bool m_bCheckMessagesAsList = false;

    // The text of one of kKeys.
    const std::string& Text(const CSettingsKey& key) const;
    std::string& Text(const CSettingsKey& key);
};

// The values of the settings file at strIniPath, each whole however long; strDefaultDir (the
// start-up directory with its trailing separator) stands for a missing PathOut, so that storing
// the values stores it.
CSettingsValues ReadSettingsValues(const std::string& strIniPath, const std::string& strDefaultDir);

// Writes the eight texts in their order, then CheckMessages, each replacing its own line, in one
// rewrite of the file: every value is stored or, when the file cannot be written or cannot hold a
// value (CPrivateProfile::CanHold), none; the reason then, empty when every value is stored.
std::error_code WriteSettingsValues(const std::string& strIniPath, const CSettingsValues& values);
