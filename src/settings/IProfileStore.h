#pragma once

#include <string>
#include <string_view>

// The operator's per-user profile: named string and integer values in named sections. It belongs
// to the user, not to the start-up directory. A value read as the other type than it was written
// gives the default. Failed writes are not reported to the operator; the result only tells.
class IProfileStore {
public:
    virtual ~IProfileStore() = default;

    virtual std::string GetString(std::string_view strSection, std::string_view strEntry,
                                  std::string_view strDefault) const = 0;
    virtual int GetInt(std::string_view strSection, std::string_view strEntry, int nDefault) const = 0;
    virtual bool WriteString(std::string_view strSection, std::string_view strEntry, std::string_view strValue) = 0;
    virtual bool WriteInt(std::string_view strSection, std::string_view strEntry, int nValue) = 0;
};

// The one section the program uses, and its values.
inline constexpr std::string_view kProfileSection = "INI";
inline constexpr std::string_view kProfileLastActions = "LastActions";  // the action log of the last save, as text
inline constexpr std::string_view kProfileLastNumDocs = "LastNumDocs";  // the record count that save had when loaded
// Where that arrangement came from: the name of the file it was made on, and the day of the save
// (DD.MM.YYYY). Profiles of earlier versions have neither.
inline constexpr std::string_view kProfileLastFileName = "LastFileName";
inline constexpr std::string_view kProfileLastSaveDate = "LastSaveDate";
