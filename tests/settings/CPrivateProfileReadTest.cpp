/*
 * Checks how CPrivateProfile reads string and integer values from a hand-written settings file:
 * each case writes the whole file and then reads one value. The cases cover section and key
 * matching, blanks, quotes, comments, duplicates, headers, line ends and NUL bytes. Further cases
 * cover cutting a value or default to a buffer length, and how digits are parsed and wrapped into
 * an int. The fixture's CPrivateProfile points at a file in a fresh temporary folder, so a test
 * that never calls Given reads a missing file.
 */
#include "settings/CPrivateProfile.h"

#include "support/CTempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

// No case's file holds this text, so an expected kDefault shows the lookup found nothing rather
// than a matching value.
constexpr const char* kDefault = "dflt";

struct CReadCase {
    const char* m_szName;
    std::string m_strFile;
    std::string m_strSection;
    std::string m_strKey;
    std::string m_strExpected;
};

// gtest finds this overload by argument-dependent lookup and names a failing case by m_szName
// instead of dumping its bytes.
void PrintTo(const CReadCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class ProfileRead : public testing::Test {
protected:
    CTempFolder m_folder;
    // m_folder is declared first and so is built first, so the folder exists before m_ini takes a
    // path inside it.
    CPrivateProfile m_ini{m_folder.File("Dolmant.ini")};

    // Replaces the file's content with strBytes; cases with embedded NULs build them as
    // std::string literals with the s suffix, so the bytes after the first NUL stay in the
    // argument.
    void Given(const std::string& strBytes) { CTempFolder::Write(m_ini.Path(), strBytes); }
};

class ProfileReads : public ProfileRead, public testing::WithParamInterface<CReadCase> {};

// Every read here passes 916 as the buffer size, larger than any value in these cases, so nothing
// is cut.
TEST_P(ProfileReads, ValueAsWindowsReadsIt) {
    const CReadCase& c = GetParam();
    Given(c.m_strFile);
    EXPECT_EQ(m_ini.GetString(c.m_strSection, c.m_strKey, kDefault, 916), c.m_strExpected);
}

// Blanks in the file (spaces, tabs, vertical tabs) are trimmed around names and values, but only
// spaces are trimmed from the arguments: "  S " finds section S while "\tS" does not.
INSTANTIATE_TEST_SUITE_P(HandWrittenFiles, ProfileReads, testing::Values(
    CReadCase{"Plain", "[Dolmant]\r\nPathOut=C:\\PAY\\\r\n", "Dolmant", "PathOut", "C:\\PAY\\"},
    // What an editor that saves UTF-8 puts first is read past, unlike on Windows.
    CReadCase{"ByteOrderMarkBeforeFirstSection", "\xEF\xBB\xBF[Dolmant]\r\nDay=14\r\n", "Dolmant", "Day", "14"},
    CReadCase{"ByteOrderMarkOnlyAtTheStart", "[S]\r\n\xEF\xBB\xBFk=1\r\n", "S", "k", kDefault},
    CReadCase{"MixedCaseNames", "[DOLMANT]\r\npathout=x\r\n", "dolmant", "PATHOUT", "x"},
    CReadCase{"ValueCaseKept", "[S]\r\nk=MiXeD\r\n", "S", "k", "MiXeD"},
    CReadCase{"BlanksAroundNamesAndValue",
              " \t[ \tDolmant\v ]\r\n \t PathOut \v=  \t C:\\P A Y \t \r\n", "Dolmant", "PathOut", "C:\\P A Y"},
    CReadCase{"BlankLinesBeforeHeader", "\r\n\n\r  \r\n[S]\r\nk=1\r\n", "S", "k", "1"},
    CReadCase{"SpacesAroundSectionArgument", "[S]\r\nk=1\r\n", "  S ", "k", "1"},
    CReadCase{"TabBeforeSectionArgument", "[S]\r\nk=1\r\n", "\tS", "k", kDefault},
    CReadCase{"SpacesAroundKeyArgument", "[S]\r\nk=1\r\n", "S", " k  ", "1"},
    CReadCase{"TabAfterKeyArgument", "[S]\r\nk=1\r\n", "S", "k\t", kDefault},
    // Quotes: one matching outer pair goes, after the blanks; what is inside stays.
    CReadCase{"DoubleQuotes", "[S]\r\nk=  \" a b \"  \r\n", "S", "k", " a b "},
    CReadCase{"SingleQuotes", "[S]\r\nk='x'\r\n", "S", "k", "x"},
    CReadCase{"DoubledSingleQuotes", "[S]\r\nk=''string''\r\n", "S", "k", "'string'"},
    CReadCase{"MismatchedQuotes", "[S]\r\nk=\"x'\r\n", "S", "k", "\"x'"},
    CReadCase{"QuoteOnlyAtStart", "[S]\r\nk=\"abc\r\n", "S", "k", "\"abc"},
    CReadCase{"LoneQuote", "[S]\r\nk=\"\r\n", "S", "k", "\""},
    CReadCase{"EmptyQuotes", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
    CReadCase{"QuotesInSectionAreLiteral", "[\"S\"]\r\nk=1\r\n", "\"S\"", "k", "1"},
    CReadCase{"QuotedSectionIsNotUnquoted", "[\"S\"]\r\nk=1\r\n", "S", "k", kDefault},
    // Comments: only ';' first on a line; nothing is a comment inside a value.
    CReadCase{"CommentLine", "[S]\r\n;k=1\r\n", "S", "k", kDefault},
    CReadCase{"CommentLineByItsText", "[S]\r\n;k=1\r\n", "S", ";k", kDefault},
    CReadCase{"IndentedComment", "[S]\r\n \t;k=1\r\nk=2\r\n", "S", "k", "2"},
    CReadCase{"SemicolonStartsValue", "[S]\r\nk=;nocomment\r\n", "S", "k", ";nocomment"},
    CReadCase{"SemicolonInsideValue", "[S]\r\npepsi=diet   ;gag\r\n", "S", "pepsi", "diet   ;gag"},
    CReadCase{"HashIsPartOfKey", "[S]\r\n#k=1\r\n", "S", "#k", "1"},
    CReadCase{"HashIsNoComment", "[S]\r\n#k=1\r\n", "S", "k", kDefault},
    CReadCase{"SemicolonInsideKey", "[S]\r\nkey ;x=1\r\n", "S", "key ;x", "1"},
    CReadCase{"SemicolonInSectionName", "[;S]\r\nk=1\r\n", ";S", "k", "1"},
    // Duplicates: the first section of a name, the first key in it.
    CReadCase{"DuplicateKey", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
    CReadCase{"DuplicateSectionFirstWins", "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\n", "S", "a", "1"},
    CReadCase{"DuplicateSectionNotSearched", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=3\r\n", "S", "b", kDefault},
    // Headers.
    CReadCase{"HeaderWithoutClosingBracket", "[Dolmant   \r\nPathOut=x\r\n", "Dolmant", "PathOut", "x"},
    CReadCase{"NameEndsAtFirstBracket", "[sec]whoops]\r\nk=1\r\n", "sec", "k", "1"},
    CReadCase{"NoKeyAfterHeaderBracket", "[S]k=1\r\n", "S", "k", kDefault},
    CReadCase{"OpeningBracketInName", "[[sec]\r\nk=1\r\n", "[sec", "k", "1"},
    CReadCase{"NoOpeningBracketIsNoHeader", "[S]\r\nT]\r\nk=2\r\n", "S", "k", "2"},
    CReadCase{"KeyOfNextSectionNotFound", "[S]\r\n[T]\r\nk=1\r\n", "S", "k", kDefault},
    CReadCase{"EmptySectionName", "[]\r\nk=1\r\n", "", "k", "1"},
    CReadCase{"KeysBeforeFirstSection", "k=1\r\n[S]\r\n", "", "k", kDefault},
    CReadCase{"Utf8MarkLeavesLaterHeaders", "\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\nk=2\r\n", "T", "k", "2"},
    CReadCase{"OnlyAsciiLettersFoldCase", "[\xC0]\r\nk=1\r\n", "\xE0", "k", kDefault},
    // Entries.
    CReadCase{"EmptyKey", "[S]\r\n=v\r\n", "S", "", "v"},
    CReadCase{"EmptyValueIsNotTheDefault", "[S]\r\nk=\r\n", "S", "k", ""},
    CReadCase{"LineWithoutEquals", "[S]\r\nk\r\n", "S", "k", kDefault},
    CReadCase{"ValueUpToLineEndOnly", "[S]\r\nk=a=b\r\nj=2\r\n", "S", "k", "a=b"},
    // Line ends and NUL bytes.
    CReadCase{"LfOnly", "[S]\nj=0\nk=1\n", "S", "k", "1"},
    CReadCase{"CrOnly", "[S]\rj=0\rk=1\r", "S", "k", "1"},
    CReadCase{"MixedLineEnds", "[S]\r\nj=0\rk=1\nl=2", "S", "k", "1"},
    CReadCase{"NoFinalLineEnd", "[S]\r\nk=1", "S", "k", "1"},
    CReadCase{"NulsBeforeFirstSectionAndAtEnd", "ab\0\0c\r\n[S]\r\nk=1\r\n\0"s, "S", "k", "1"},
    CReadCase{"NulEndsValue", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab"}));

// The Read check shows that reads do not create the missing file.
TEST_F(ProfileRead, MissingFileGivesDefaults) {
    EXPECT_EQ(m_ini.GetString("Dolmant", "ExtToKonva", "ban", 916), "ban");
    EXPECT_EQ(m_ini.GetInt("Dolmant", "ElectrNumber", 1), 1);
    EXPECT_FALSE(CTempFolder::Read(m_ini.Path()));
}

// A directory at the path cannot be read as a file, so both kinds of read fall back to their
// defaults.
TEST_F(ProfileRead, FolderInPlaceOfFileGivesDefaults) {
    std::filesystem::create_directory(m_ini.Path());
    EXPECT_EQ(m_ini.GetString("Dolmant", "ExtToKonva", "ban", 916), "ban");
    EXPECT_EQ(m_ini.GetInt("Dolmant", "Day", 0), 0);
}

// Buffer sizes and the default: a read keeps at most nSize - 1 characters.
struct CSizeCase {
    const char* m_szName;
    std::optional<std::string> m_strValue;  // none: no key
    std::string m_strDefault;
    // The buffer length, terminator included: 916 keeps 915 characters, 1 keeps none, and 0 also
    // gives an empty string rather than the default.
    std::size_t m_nSize;
    std::string m_strExpected;
};

void PrintTo(const CSizeCase& c, std::ostream* os) {
    *os << c.m_szName;
}

class ProfileReadSizes : public ProfileRead, public testing::WithParamInterface<CSizeCase> {};

TEST_P(ProfileReadSizes, ValueOrDefaultCutToSize) {
    const CSizeCase& c = GetParam();
    // Cases without a value still write section S with another key j, so the default comes from a
    // missing key, not from a missing file or section.
    Given(c.m_strValue ? "[S]\r\nk=" + *c.m_strValue + "\r\n" : "[S]\r\nj=1\r\n");
    EXPECT_EQ(m_ini.GetString("S", "k", c.m_strDefault, c.m_nSize), c.m_strExpected);
}

// The default is cut like a value and loses trailing spaces but not leading ones, tabs or quotes.
// A value's quotes go before the cut, so "\"abcdef\"" at size 4 gives "abc".
INSTANTIATE_TEST_SUITE_P(Sizes, ProfileReadSizes, testing::Values(
    CSizeCase{"StartupSize", std::string(1000, 'p'), "", 916, std::string(915, 'p')},
    CSizeCase{"DialogSize", std::string(1000, 'p'), "", 300, std::string(299, 'p')},
    CSizeCase{"FitsExactly", std::string(915, 'p'), "", 916, std::string(915, 'p')},
    CSizeCase{"OneShort", "val1", "", 4, "val"},
    CSizeCase{"JustFits", "val1", "", 5, "val1"},
    CSizeCase{"SizeOne", "val1", "x", 1, ""},
    CSizeCase{"SizeZero", "val1", "x", 0, ""},
    CSizeCase{"CutAfterQuotesGo", "\"abcdef\"", "", 4, "abc"},
    CSizeCase{"DefaultCut", std::nullopt, "abcdef", 4, "abc"},
    CSizeCase{"DefaultLosesTrailingSpaces", std::nullopt, "   default   ", 916, "   default"},
    CSizeCase{"DefaultInnerSpacesKept", std::nullopt, "one two  ", 916, "one two"},
    CSizeCase{"DefaultTabsKept", std::nullopt, "\tdefault\t", 916, "\tdefault\t"},
    CSizeCase{"DefaultQuotesKept", std::nullopt, "\"d\"", 916, "\"d\""}));

// Integer reads: blanks, one sign, decimal digits up to the first non-digit, modulo 2^32.
struct CIntCase {
    std::string m_strValue;
    int m_nExpected;
};

// The brackets keep leading and trailing blanks visible in a failing case's name.
void PrintTo(const CIntCase& c, std::ostream* os) {
    *os << "[" << c.m_strValue << "]";
}

class ProfileIntReads : public ProfileRead, public testing::WithParamInterface<CIntCase> {};

TEST_P(ProfileIntReads, NumberAtStartOfValue) {
    // No case expects 7, so a result of 7 would show the key was not found; an empty value reads
    // as 0.
    Given("[Dolmant]\r\nElectrNumber=" + GetParam().m_strValue + "\r\n");
    EXPECT_EQ(m_ini.GetInt("Dolmant", "ElectrNumber", 7), GetParam().m_nExpected);
}

// Worked values: 4294967295 is 2^32 - 1 and wraps to -1. 9999999999 - 2 * 4294967296 = 1410065407.
// 2147483648 is one past INT_MAX and lands on INT_MIN. "0x1A" reads only its leading 0.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntReads, testing::Values(
    CIntCase{"42", 42},
    CIntCase{"+42", 42},
    CIntCase{"-1", -1},
    CIntCase{" \t-17 ", -17},
    CIntCase{"\f12", 12},
    CIntCase{"42A94967297", 42},
    CIntCase{"102abc", 102},
    CIntCase{"\"42\"", 42},
    CIntCase{"056789", 56789},
    // No digit reads as 0, not as the default.
    CIntCase{"B4294967297", 0},
    CIntCase{"abc", 0},
    CIntCase{"", 0},
    CIntCase{"+-5", 0},
    CIntCase{"- 5", 0},
    CIntCase{"0x1A", 0},
    // Wrapping modulo 2^32, no clamping.
    CIntCase{"4294967295", -1},
    CIntCase{"4294967296", 0},
    CIntCase{"4294967297", 1},
    CIntCase{"-4294967297", -1},
    CIntCase{"9999999999", 1410065407},
    CIntCase{"2147483648", INT_MIN}));

// The checks in turn rule out no file, a key only in a comment line, a key only in another
// section, and a missing section. The last shows the integer lookup trims spaces and folds case in
// its arguments.
TEST_F(ProfileRead, IntDefaultWhenFileSectionOrKeyIsMissing) {
    EXPECT_EQ(m_ini.GetInt("Dolmant", "Day", -1), -1);
    Given("[Dolmant]\r\nDay=5\r\n;ElectrNumber=3\r\n[NSI]\r\nElectrNumber=4\r\n");
    EXPECT_EQ(m_ini.GetInt("Dolmant", "ElectrNumber", 1), 1);
    EXPECT_EQ(m_ini.GetInt("Other", "Day", 9), 9);
    EXPECT_EQ(m_ini.GetInt(" dolmant ", " DAY ", 9), 5);
}

}  // namespace
