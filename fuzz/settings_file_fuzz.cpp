// The settings file on any contents: every start-up read, the day counter, and edits of every key
// both in memory and through the file. An edit changes one line and nothing else, and the value
// reads back.
#include "CScratchFolder.h"
#include "FuzzCheck.h"

#include "settings/CElectrCounter.h"
#include "settings/CProfileText.h"
#include "settings/CSettingsKeys.h"
#include "settings/CStartupSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names as a caller passes them: the settings' own, in other letter case, and in code page 866.
constexpr std::string_view kSections[] = {"Dolmant", "NSI", "nsi", "\x90\xA0\xA7\xA4\xA5\xAB", "a b"};
constexpr std::string_view kKeys[] = {"PathOut", "ExtToKonva", "ExtFromRs", "SendUser", "CodVal", "BS20",
                                      "ZAKS",    "BIK",        "ElectrNumber", "Day", "day", "New key"};

struct CValue {
    std::string_view m_strWritten;
    std::string_view m_strRead;  // blanks and one pair of outer quotes gone
};
const CValue kValues[] = {{"", ""},
                          {"ban", "ban"},
                          {" \tspaced \v", "spaced"},
                          {"\"quoted\"", "quoted"},
                          {"'single'", "single"},
                          {"\"", "\""},
                          {"a=b;c[d]", "a=b;c[d]"},
                          {"\x8D\xAE\xA2\xEB\xA9", "\x8D\xAE\xA2\xEB\xA9"},
                          {"-2147483649", "-2147483649"}};

// Names compare without regard to ASCII letter case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The bytes that differ between the two texts lie in one line of the old one (its line end
// included), or there are none: everything else stands as it stood.
void CheckOneLineChanged(std::string_view before, std::string_view after) {
    const std::size_t nShorter = std::min(before.size(), after.size());
    std::size_t nPrefix = 0;
    while (nPrefix < nShorter && before[nPrefix] == after[nPrefix]) {
        ++nPrefix;
    }
    std::size_t nSuffix = 0;
    while (nSuffix < nShorter - nPrefix && before[before.size() - 1 - nSuffix] == after[after.size() - 1 - nSuffix]) {
        ++nSuffix;
    }
    std::string_view removed = before.substr(nPrefix, before.size() - nPrefix - nSuffix);
    while (!removed.empty() && IsLineEnd(removed.back())) {
        removed.remove_suffix(1);
    }
    FUZZ_CHECK(std::none_of(removed.begin(), removed.end(), IsLineEnd));
}

// Every section and key of the tables set to a value in turn.
void CheckEdits(const std::string& strBytes) {
    std::size_t nValue = strBytes.size();
    for (const std::string_view strSection : kSections) {
        for (const std::string_view strKey : kKeys) {
            const CValue& value = kValues[nValue++ % std::size(kValues)];
            CProfileText text(strBytes);
            text.Set(strSection, strKey, value.m_strWritten);
            CheckOneLineChanged(strBytes, text.Bytes());
            FUZZ_CHECK(text.Find(strSection, strKey) == std::string(value.m_strRead));
        }
    }
}

std::string ReadFile(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The start-up reads give what the text holds, or the default, cut to the read size.
void CheckStartupReads(const CPrivateProfile& ini, const CProfileText& text) {
    const CStartupSettings settings = ReadStartupSettings(ini);
    const std::pair<const CSettingsKey*, const std::string*> reads[] = {
        {&kKeyPathOut, &settings.m_strPathOut},       {&kKeyExtToKonva, &settings.m_strExtToKonva},
        {&kKeyExtFromRs, &settings.m_strExtFromRs},   {&kKeyCodVal, &settings.m_strPathCodVal},
        {&kKeyBS20, &settings.m_strPathBS20},         {&kKeyZAKS, &settings.m_strPathZAKS},
        {&kKeyBIK, &settings.m_strPathBIK}};
    for (const auto& [pKey, pRead] : reads) {
        const std::string strFull =
            text.Find(pKey->m_strSection, pKey->m_strKey).value_or(std::string(pKey->m_strDefault));
        FUZZ_CHECK(*pRead == strFull.substr(0, kStartupBufferSize - 1));
    }
}

// One edit through the file, with names that carry outer spaces, as the in-memory edit of the
// trimmed names; the keys not edited read as before.
void CheckFileWrite(CPrivateProfile& ini, const std::string& strBytes) {
    const std::size_t nPick = strBytes.size() * 31 + (strBytes.empty() ? 0 : static_cast<unsigned char>(strBytes[0]));
    const std::string_view strSection = kSections[nPick % std::size(kSections)];
    const std::string_view strKey = kKeys[nPick / 7 % std::size(kKeys)];
    const CValue& value = kValues[nPick / 11 % std::size(kValues)];
    CProfileText text(strBytes);
    const CProfileText before(strBytes);
    text.Set(strSection, strKey, value.m_strWritten);
    FUZZ_CHECK(ini.WriteString(" " + std::string(strSection) + " ", std::string(strKey) + "  ", value.m_strWritten));
    FUZZ_CHECK(ReadFile(ini.Path()) == text.Bytes());
    for (const std::string_view strOtherSection : kSections) {
        for (const std::string_view strOtherKey : kKeys) {
            if (!EqualNoCase(strOtherSection, strSection) || !EqualNoCase(strOtherKey, strKey)) {
                FUZZ_CHECK(text.Find(strOtherSection, strOtherKey) == before.Find(strOtherSection, strOtherKey));
            }
        }
    }
}

// The day counter reads back what it wrote; a number written reads back the same.
void CheckCounters(CPrivateProfile& ini, std::size_t nSize) {
    const int nToday = static_cast<int>(nSize % 31) + 1;
    const int nNumber = CElectrCounter(ini.Path()).StartDay(nToday);
    FUZZ_CHECK(ReadSetting(ini, kKeyDay) == nToday);
    FUZZ_CHECK(ReadSetting(ini, kKeyElectrNumber) == nNumber);
    const int nWritten = static_cast<int>(nSize * 2654435761u);
    FUZZ_CHECK(WriteSetting(ini, kKeyElectrNumber, nWritten));
    FUZZ_CHECK(ReadSetting(ini, kKeyElectrNumber) == nWritten);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const std::string strBytes(reinterpret_cast<const char*>(pData), nSize);
    CheckEdits(strBytes);
    CPrivateProfile ini(CScratchFolder::WriteFile(kSettingsFileName, strBytes));
    CheckStartupReads(ini, CProfileText(strBytes));
    CheckFileWrite(ini, strBytes);
    CheckCounters(ini, nSize);
    return 0;
}
