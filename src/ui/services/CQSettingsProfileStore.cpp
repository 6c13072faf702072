/*
 * Maps IProfileStore's section and entry pairs onto a native-format, per-user QSettings by joining
 * them into one "section/entry" key. Strings cross as UTF-8, and each write syncs at once and
 * reports success from the settings status.
 */
#include "ui/services/CQSettingsProfileStore.h"

namespace {

QString FromUtf8(std::string_view str) {
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}

}  // namespace

CQSettingsProfileStore::CQSettingsProfileStore(const QString& strOrganisation,
                                               const QString& strApplication)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, strOrganisation, strApplication) {}

std::string CQSettingsProfileStore::GetString(std::string_view strSection, std::string_view strEntry,
                                              std::string_view strDefault) const {
    const QVariant value = m_settings.value(Key(strSection, strEntry));
    // Only a stored string counts: a missing entry, or one held as another type such as a registry
    // integer, yields the default.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::string(strDefault);
    return value.toString().toStdString();
}

int CQSettingsProfileStore::GetInt(std::string_view strSection, std::string_view strEntry,
                                   int nDefault) const {
    const QVariant value = m_settings.value(Key(strSection, strEntry));
    // toInt fails on a missing entry or non-numeric text, which gives the default; in a
    // configuration file the text "42" still reads as 42.
    bool bOk = false;
    const int nValue = value.toInt(&bOk);
    return bOk ? nValue : nDefault;
}

bool CQSettingsProfileStore::WriteString(std::string_view strSection, std::string_view strEntry,
                                         std::string_view strValue) {
    return Write(strSection, strEntry, FromUtf8(strValue));
}

bool CQSettingsProfileStore::WriteInt(std::string_view strSection, std::string_view strEntry,
                                      int nValue) {
    return Write(strSection, strEntry, nValue);
}

QString CQSettingsProfileStore::Key(std::string_view strSection, std::string_view strEntry) {
    return FromUtf8(strSection) + QLatin1Char('/') + FromUtf8(strEntry);
}

bool CQSettingsProfileStore::Write(std::string_view strSection, std::string_view strEntry,
                                   const QVariant& value) {
    m_settings.setValue(Key(strSection, strEntry), value);
    // Syncing here makes the returned status reflect the storing of this value, rather than an
    // error surfacing at some later flush.
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
