/*
 * Keeps profile values in one map keyed by the exact section and entry pair. Reads go through Find
 * and return the default when the name is absent or holds the other type. Writes replace any
 * earlier value and always report success.
 */
#include "support/CMemoryProfileStore.h"

const CMemoryProfileStore::CValue* CMemoryProfileStore::Find(std::string_view strSection,
                                                             std::string_view strEntry) const {
    const auto it = m_values.find(CName(strSection, strEntry));
    return it == m_values.end() ? nullptr : &it->second;
}

std::string CMemoryProfileStore::GetString(std::string_view strSection, std::string_view strEntry,
                                           std::string_view strDefault) const {
    const CValue* value = Find(strSection, strEntry);
    // A name written with WriteInt and read with GetString gives the default, not the number as
    // text; GetInt likewise ignores a string value.
    const std::string* str = value ? std::get_if<std::string>(value) : nullptr;
    return str ? *str : std::string(strDefault);
}

int CMemoryProfileStore::GetInt(std::string_view strSection, std::string_view strEntry, int nDefault) const {
    const CValue* value = Find(strSection, strEntry);
    const int* n = value ? std::get_if<int>(value) : nullptr;
    return n ? *n : nDefault;
}

bool CMemoryProfileStore::WriteString(std::string_view strSection, std::string_view strEntry,
                                      std::string_view strValue) {
    // operator[] inserts the name when it is new and otherwise replaces its value, switching the
    // held type if it was an int.
    m_values[CName(strSection, strEntry)] = std::string(strValue);
    return true;
}

bool CMemoryProfileStore::WriteInt(std::string_view strSection, std::string_view strEntry, int nValue) {
    m_values[CName(strSection, strEntry)] = nValue;
    return true;
}
