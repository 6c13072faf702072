/*
 * Reads and writes the settings dialog's values. Each of the eight texts in kKeys is read with a
 * buffer large enough for the whole value. The write stores all eight texts plus CheckMessages in
 * a single WriteAll call on the file. Text finds a key's slot by its address in kKeys.
 */
#include "settings/CSettingsValues.h"

#include "settings/CStartupSettings.h"
#include "platform/CFileIo.h"

#include <algorithm>
#include <iterator>

namespace {

std::size_t IndexOf(const CSettingsKey& key) {
    const auto it = std::find(CSettingsValues::kKeys.begin(), CSettingsValues::kKeys.end(), &key);
    // For a key not in kKeys this yields kKeys.size(), so at() throws std::out_of_range.
    return static_cast<std::size_t>(std::distance(CSettingsValues::kKeys.begin(), it));
}

// A read size that takes any value of the file, or the default, whole: a value shown cut would be
// stored cut.
std::size_t WholeValueSize(const std::string& strPath, std::string_view strDefault) {
    // A file size that cannot be read counts as 0. For example, a 100-byte file with default "txt"
    // gives 100 + 3 + 1 = 104.
    return static_cast<std::size_t>(FileSize(strPath).ValueOr(0)) + strDefault.size() + 1;
}

}  // namespace

const std::string& CSettingsValues::Text(const CSettingsKey& key) const {
    return m_vTexts.at(IndexOf(key));
}

std::string& CSettingsValues::Text(const CSettingsKey& key) {
    return m_vTexts.at(IndexOf(key));
}

CSettingsValues ReadSettingsValues(const std::string& strIniPath, const std::string& strDefaultDir) {
    const CPrivateProfile ini(strIniPath);
    CSettingsValues values;
    for (const CSettingsKey* pKey : CSettingsValues::kKeys) {
        const std::string_view strDefault = pKey == &kKeyPathOut ? strDefaultDir : pKey->m_strDefault;
        values.Text(*pKey) = ini.GetString(pKey->m_strSection, pKey->m_strKey, strDefault,
                                           WholeValueSize(strIniPath, strDefault));
    }
    // CheckMessages is read with the fixed dialog buffer, not the whole-value size.
    values.m_bCheckMessagesAsList = IsCheckMessagesList(ReadSetting(ini, kKeyCheckMessages, kDialogBufferSize));
    return values;
}

std::error_code WriteSettingsValues(const std::string& strIniPath, const CSettingsValues& values) {
    // One slot past the eight texts holds CheckMessages, filled last by entries.back().
    std::array<CPrivateProfile::CEntry, CSettingsValues::kKeys.size() + 1> entries;
    for (std::size_t i = 0; i < CSettingsValues::kKeys.size(); ++i) {
        const CSettingsKey& key = *CSettingsValues::kKeys[i];
        entries[i] = {key.m_strSection, key.m_strKey, values.Text(key)};
    }
    const std::string_view strCheck = values.m_bCheckMessagesAsList ? kCheckMessagesList : kCheckMessagesBox;
    entries.back() = {kKeyCheckMessages.m_strSection, kKeyCheckMessages.m_strKey, strCheck};
    return CPrivateProfile(strIniPath).WriteAll(entries);
}
