/*
 * An in-memory IProfileStore where each value is a string or an int stored under a (section,
 * entry) pair. Lookups are sensitive to case and spaces, and a later write of either type replaces
 * the earlier one.
 */
#pragma once

#include "settings/IProfileStore.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

// A profile held in memory, for tests and the command-line checker. Names match exactly.
class CMemoryProfileStore : public IProfileStore {
public:
    std::string GetString(std::string_view strSection, std::string_view strEntry,
                          std::string_view strDefault) const override;
    int GetInt(std::string_view strSection, std::string_view strEntry, int nDefault) const override;
    bool WriteString(std::string_view strSection, std::string_view strEntry, std::string_view strValue) override;
    bool WriteInt(std::string_view strSection, std::string_view strEntry, int nValue) override;

private:
    using CName = std::pair<std::string, std::string>;  // section, entry
    using CValue = std::variant<std::string, int>;

    const CValue* Find(std::string_view strSection, std::string_view strEntry) const;

    // Ordered by section, then entry; each name holds exactly one value.
    std::map<CName, CValue> m_values;
};
