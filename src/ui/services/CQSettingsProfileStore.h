#pragma once

#include "settings/IProfileStore.h"

#include <QSettings>

// The per-user profile in QSettings under the organisation and the application name: on Windows
// the registry key Software\<organisation>\<application>, elsewhere the user's configuration
// file <organisation>/<application>.conf. A section is a group; integers stay integers where the
// platform keeps types (the registry); in a configuration file every value is text, so there an
// integer also reads as its decimal text.
class CQSettingsProfileStore : public IProfileStore {
public:
    CQSettingsProfileStore(const QString& strOrganisation, const QString& strApplication);

    std::string GetString(std::string_view strSection, std::string_view strEntry,
                          std::string_view strDefault) const override;
    int GetInt(std::string_view strSection, std::string_view strEntry, int nDefault) const override;
    bool WriteString(std::string_view strSection, std::string_view strEntry,
                     std::string_view strValue) override;
    bool WriteInt(std::string_view strSection, std::string_view strEntry, int nValue) override;

private:
    static QString Key(std::string_view strSection, std::string_view strEntry);
    bool Write(std::string_view strSection, std::string_view strEntry, const QVariant& value);

    mutable QSettings m_settings;
};
