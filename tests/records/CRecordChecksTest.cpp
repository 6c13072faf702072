/*
 * Checks a fixed-width payment record against its length, the control key of both accounts, the
 * balance and currency lists, the required name and purpose fields, the closed-accounts list and
 * the BIC directory, comparing the exact messages produced. Record builds each input from a good
 * document by overwriting chosen fields at their FieldSpan positions. Each CCheckCase loads four
 * directories from bytes, so a case names only what it changes. Messages are compared as rendered
 * text in order, and every case also asserts that LookupDisagreement finds nothing. A seeded
 * random test then feeds records of arbitrary length and bytes through the same checks.
 */
#include "records/CRecordChecks.h"
#include "support/CCheckMessages.h"
#include "support/CDirectoryList.h"
#include "support/CDirectoryScan.h"

#include "records/CRecordLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using CFieldValues = std::vector<std::pair<EField, std::string>>;

// A record of nLength bytes, CR LF included, blank but for the fields of a good document: both
// accounts agree with their BICs, and the directories below know every value. overrides replace
// those fields; a value is padded with spaces to its field and cut where the record ends.
std::string Record(const CFieldValues& overrides = {}, std::size_t nLength = kFullRecordLength) {
    // Defaults come first. The BIC directory default below lists this payee BIC with this corr
    // account, and the closed list names a different account, so Record() alone draws no message.
    CFieldValues fields{
        {EField::PayerBic, "044525225"},       {EField::PayerAccount, "40702810200000012345"},
        {EField::DocKind, "01"},               {EField::PayeeBic, "045678001"},
        {EField::PayeeAccount, "40102810800000000001"}, {EField::PayeeCorrAccount, "30101810000000000001"},
        {EField::Amount, "000000000000123456"}, {EField::PayerName, "OOO ROMASHKA"},
        {EField::PayeeName, "UFK PO G. MOSKVE"}, {EField::Purpose, "NALOG"},
    };
    // Overrides go after the defaults and are written later, so they win; for example, {Purpose,
    // ""} pads the purpose field with spaces, blanking it.
    fields.insert(fields.end(), overrides.begin(), overrides.end());
    // The body is nLength - 2 spaces so that CR LF brings the record to nLength; for nLength below
    // 2 the body is empty and the result is just the two bytes CR LF.
    std::string record(nLength < 2 ? 0 : nLength - 2, ' ');
    for (const auto& [field, value] : fields) {
        // m_nFirst counts from 1, hence the - 1 when indexing the body.
        const CFieldSpan span = FieldSpan(field);
        std::string padded = value;
        // resize pads a short value with spaces and cuts a long one to the field width, so each
        // value fills exactly its span and clears what the default left there.
        padded.resize(span.m_nLength, ' ');
        // Bytes past the body's end are dropped. This is how ShortRecord loses the fields lying
        // beyond kShortRecordLength, and how a field can be cut partway.
        for (std::size_t i = 0; i < padded.size() && span.m_nFirst - 1 + i < record.size(); ++i) {
            record[span.m_nFirst - 1 + i] = padded[i];
        }
    }
    return record + "\r\n";
}

// The same good document at the short length; which fields survive depends on where FieldSpan
// places them.
std::string ShortRecord(const CFieldValues& overrides = {}) {
    return Record(overrides, kShortRecordLength);
}

// The message expected when the length is neither the short nor the full one; the line number goes
// on a second line of the text.
CMessage LengthError(int nLine) {
    return {"Неверная длина строки !\n       Строка № " + std::to_string(nLine), "Ошибка", EMessageIcon::Error,
            EMessageButtons::Ok};
}

// Every account message shares this caption, a warning icon and an OK button; only the text
// differs per check.
CMessage AccountWarning(const std::string& strText) {
    return {strText, "Неверный счет", EMessageIcon::Warning, EMessageButtons::Ok};
}

// Caption shared by the required-field, closed-account and BIC-directory messages.
CMessage DocumentWarning(const std::string& strText) {
    return {strText, "Неверно заполнен документ", EMessageIcon::Warning, EMessageButtons::Ok};
}

// Lists are given as raw bytes with CR LF line ends; a balance line may carry text after its code,
// as the first one here does.
const char* const kCurrencyCodes = "810\r\n840\r\n";
const char* const kBalanceAccounts = "40702 Счета организаций\r\n40102\r\n";
// A line gives a BIC, an account and a note; this one pairs the payer BIC with an account the good
// record does not use, so no closure is reported by default.
const char* const kClosedAccounts = "044525225 40702810000000000099 01.01.20\r\n";
// BIC, corr account and status; this line matches the good record's payee BIC and corr account, so
// the BIC check passes.
const char* const kBicDirectory = "045678001 30101810000000000001 0\r\n";

// One table row: the record, the line number handed to the checks, the messages expected in order
// (none by default) and the four lists, each defaulting to what a good document passes.
struct CCheckCase {
    std::string m_strName;
    std::string m_strRecord;
    int m_nLine = 1;
    std::vector<CMessage> m_expected = {};
    std::string m_strCurrencyCodes = kCurrencyCodes;
    std::string m_strBalanceAccounts = kBalanceAccounts;
    std::string m_strClosedAccounts = kClosedAccounts;
    std::string m_strBicDirectory = kBicDirectory;
    // Handed to CRecordChecks to switch off the currency and balance checks; the cases that set
    // them also empty the matching list, so a check that still ran would report.
    bool m_bNoCurrencyCheck = false;
    bool m_bNoBalanceCheck = false;
};

// Flattens messages to text, with icon and buttons as numbers, so a failing EXPECT_EQ prints both
// sides as readable lines in order.
std::string Rendered(const std::vector<CMessage>& messages) {
    std::string text;
    for (const CMessage& msg : messages) {
        text += "[" + msg.m_strCaption + "|" + std::to_string(static_cast<int>(msg.m_nIcon)) + "|"
                + std::to_string(static_cast<int>(msg.m_nButtons)) + "] " + msg.m_strText + "\n";
    }
    return text;
}

class RecordChecks : public testing::TestWithParam<CCheckCase> {};

TEST_P(RecordChecks, ReportEveryFailedCheckInOrder) {
    const CCheckCase& c = GetParam();
    CDirectories directories;
    // Every list is loaded even when its string is empty; the NoClosedListNoCheck and
    // NoBicListNoCheck cases show that an empty list switches its check off.
    LoadFromBytes(directories, EDirectory::CurrencyCodes, c.m_strCurrencyCodes);
    LoadFromBytes(directories, EDirectory::BalanceAccounts, c.m_strBalanceAccounts);
    LoadFromBytes(directories, EDirectory::ClosedAccounts, c.m_strClosedAccounts);
    LoadFromBytes(directories, EDirectory::BicDirectory, c.m_strBicDirectory);
    const CRecordChecks checks(directories, c.m_bNoCurrencyCheck, c.m_bNoBalanceCheck);
    EXPECT_EQ(Rendered(CheckMessages(checks, c.m_strRecord, c.m_nLine)), Rendered(c.m_expected));
    // Besides the messages, every table record must show no disagreement between the checks'
    // lookups and a scan of the lists.
    EXPECT_EQ(LookupDisagreement(directories, c.m_strRecord), "");
}

// Test names come from m_strName, so each must be unique within the suite and use only letters,
// digits and underscores.
std::string CaseName(const testing::TestParamInfo<CCheckCase>& caseInfo) {
    return caseInfo.param.m_strName;
}

// Each text ends with "Строка № " so a case appends its own line number.
const std::string kPayerBalanceMissing =
    "Балансовый счет \"40702\" в счете плательщика отсутствует в списке балансовых счетов! Строка № ";
const std::string kPayeeBalanceMissing =
    "Балансовый счет \"40102\" в счете получателя отсутствует в списке балансовых счетов! Строка № ";
const std::string kPayerCurrencyMissing =
    "Код валюты \"810\" в счете плательщика отсутствует в списке кодов валют! Строка № ";
const std::string kPayeeCurrencyMissing =
    "Код валюты \"810\" в счете получателя отсутствует в списке кодов валют! Строка № ";

INSTANTIATE_TEST_SUITE_P(LengthAndKeys, RecordChecks, testing::Values(
        CCheckCase{.m_strName = "GoodFullRecord", .m_strRecord = Record()},
        CCheckCase{.m_strName = "GoodShortRecord", .m_strRecord = ShortRecord()},
        CCheckCase{.m_strName = "OneByteShort", .m_strRecord = Record({}, 905), .m_nLine = 7,
                   .m_expected = {LengthError(7)}},
        CCheckCase{.m_strName = "ShortPlusOneSkipsRequiredFields",
                   .m_strRecord = Record({{EField::Purpose, ""}}, kShortRecordLength + 1), .m_nLine = 2,
                   .m_expected = {LengthError(2)}},
        CCheckCase{.m_strName = "BlankLineFailsLengthAndBic", .m_strRecord = "\r\n", .m_nLine = 4,
                   .m_expected = {LengthError(4), DocumentWarning(
                       "БИК банка получателя отсутствует в справочнике БИК!\r\nСтрока № 4")}},
        CCheckCase{.m_strName = "BlankLineWithoutBicDirectory", .m_strRecord = "\r\n", .m_nLine = 4,
                   .m_expected = {LengthError(4)}, .m_strBicDirectory = ""},
        CCheckCase{.m_strName = "PayeeKey", .m_strRecord = Record({{EField::PayeeAccount, "40102810700000000001"}}),
                   .m_nLine = 70000,
                   .m_expected = {AccountWarning("Неверный ключ в счете получателя ! Строка № 70000")}},
        CCheckCase{.m_strName = "PayerKey", .m_strRecord = Record({{EField::PayerAccount, "40702810300000012345"}}),
                   .m_nLine = 3, .m_expected = {AccountWarning("Неверный ключ в счете плательщика ! Строка № 3")}},
        CCheckCase{.m_strName = "ShortPayeeAccountFailsTheKey",
                   .m_strRecord = Record({{EField::PayeeAccount, "\t4010281080000000001"}}), .m_nLine = 3,
                   .m_expected = {AccountWarning("Неверный ключ в счете получателя ! Строка № 3")}},
        CCheckCase{.m_strName = "BlankPayeeAccountSkipsTheKey", .m_strRecord = Record({{EField::PayeeAccount, ""}})},
        CCheckCase{.m_strName = "BlankPayerBicSkipsTheKey",
                   .m_strRecord = Record({{EField::PayerBic, ""}, {EField::PayerAccount, "40702810300000012345"}})}),
    CaseName);

// The balance code is the account's first five characters and the currency code the next three, so
// 40702810... gives 40702 and 810. A balance line matches on its leading code, even when it ends
// with a bare LF, but "4070" and a blank line match nothing. A currency line matches only when it
// is the code alone, so "810 " and 810 followed by a name both fail. A switched-off check passes
// with its list empty.
INSTANTIATE_TEST_SUITE_P(BalanceAndCurrency, RecordChecks, testing::Values(
        CCheckCase{.m_strName = "PayerBalanceMissing", .m_strRecord = Record(), .m_nLine = 5,
                   .m_expected = {AccountWarning(kPayerBalanceMissing + "5")}, .m_strBalanceAccounts = "40102\n"},
        CCheckCase{.m_strName = "EmptyBalanceListFailsBoth", .m_strRecord = Record(), .m_nLine = 5,
                   .m_expected = {AccountWarning(kPayerBalanceMissing + "5"), AccountWarning(kPayeeBalanceMissing + "5")},
                   .m_strBalanceAccounts = "4070\n\n"},
        CCheckCase{.m_strName = "BalanceCheckOff", .m_strRecord = Record(), .m_strBalanceAccounts = "",
                   .m_bNoBalanceCheck = true},
        CCheckCase{.m_strName = "CurrencyMissing", .m_strRecord = Record(), .m_nLine = 6,
                   .m_expected = {AccountWarning(kPayerCurrencyMissing + "6"), AccountWarning(kPayeeCurrencyMissing + "6")},
                   .m_strCurrencyCodes = "840\r\n810 \r\n810 Российский рубль\r\n"},
        CCheckCase{.m_strName = "CurrencyCheckOff", .m_strRecord = Record(), .m_strCurrencyCodes = "",
                   .m_bNoCurrencyCheck = true},
        // Seven characters take part in the balance check but not in the currency check.
        CCheckCase{.m_strName = "SevenCharacterAccount",
                   .m_strRecord = Record({{EField::PayerAccount, "4070281"}}), .m_nLine = 8,
                   .m_expected = {AccountWarning("Неверный ключ в счете плательщика ! Строка № 8"),
                                  AccountWarning(kPayerBalanceMissing + "8"),
                                  AccountWarning(kPayeeCurrencyMissing + "8")},
                   .m_strCurrencyCodes = "", .m_strBalanceAccounts = "40102"},
        CCheckCase{.m_strName = "FourCharacterAccountSkipsBalance",
                   .m_strRecord = Record({{EField::PayerAccount, "4070"}}), .m_nLine = 8,
                   .m_expected = {AccountWarning("Неверный ключ в счете плательщика ! Строка № 8")},
                   .m_strBalanceAccounts = "40102"},
        // Record bytes in a message are shown decoded from code page 866.
        CCheckCase{.m_strName = "CyrillicBalanceAndCurrency",
                   .m_strRecord = Record({{EField::PayerAccount, "\x80\x81\x82\x83\x84\x85\x86\x87" "00000000000"}}),
                   .m_nLine = 9,
                   .m_expected = {AccountWarning("Неверный ключ в счете плательщика ! Строка № 9"),
                                  AccountWarning("Балансовый счет \"АБВГД\" в счете плательщика отсутствует в списке "
                                                 "балансовых счетов! Строка № 9"),
                                  AccountWarning("Код валюты \"ЕЖЗ\" в счете плательщика отсутствует в списке кодов "
                                                 "валют! Строка № 9")}}),
    CaseName);

// Quoted field names as they appear inside the required-field messages.
const std::string kPurpose = "\"Назначение\"";
const std::string kPayerName = "\"Наименование плательщика\"";
const std::string kPayeeName = "\"Наименование получателя\"";

// Plural wording for two or more blank fields; a single blank field takes the singular wording,
// built inline in its case.
std::string FieldsMissing(const std::string& strNames, int nLine) {
    return "В полноформатном документе поля " + strNames + " должны быть заполнены! Строка № " + std::to_string(nLine);
}

// Blanks the purpose and both names and sets the document kind. The purpose is spaces around a
// tab, so whitespace of either kind counts as blank.
CFieldValues AllNamesBlank(const std::string& strKind) {
    return {{EField::Purpose, " \t "}, {EField::PayerName, ""}, {EField::PayeeName, ""}, {EField::DocKind, strKind}};
}

// Blank fields are named in a fixed order: purpose, payer name, payee name. A kind that reads as
// the number 2, written as "02", " 2", "2 " or "+2", is exempt, while "20" is not. A short record
// is never checked for these fields.
INSTANTIATE_TEST_SUITE_P(RequiredFields, RecordChecks, testing::Values(
        CCheckCase{.m_strName = "PayeeNameMissing", .m_strRecord = Record({{EField::PayeeName, ""}}), .m_nLine = 12,
                   .m_expected = {DocumentWarning("В полноформатном документе поле " + kPayeeName
                                                  + " должно быть заполнено! Строка № 12")}},
        CCheckCase{.m_strName = "PurposeMissing", .m_strRecord = Record({{EField::Purpose, ""}}), .m_nLine = 1,
                   .m_expected = {DocumentWarning("В полноформатном документе поле " + kPurpose
                                                  + " должно быть заполнено! Строка № 1")}},
        CCheckCase{.m_strName = "PurposeAndPayeeNameMissing",
                   .m_strRecord = Record({{EField::Purpose, ""}, {EField::PayeeName, ""}}), .m_nLine = 13,
                   .m_expected = {DocumentWarning(FieldsMissing(kPurpose + ", " + kPayeeName, 13))}},
        CCheckCase{.m_strName = "PayerAndPayeeNamesMissing",
                   .m_strRecord = Record({{EField::PayerName, ""}, {EField::PayeeName, ""}}), .m_nLine = 13,
                   .m_expected = {DocumentWarning(FieldsMissing(kPayerName + ", " + kPayeeName, 13))}},
        CCheckCase{.m_strName = "AllMissing", .m_strRecord = Record(AllNamesBlank("01")), .m_nLine = 14,
                   .m_expected = {DocumentWarning(FieldsMissing(kPurpose + ", " + kPayerName + ", " + kPayeeName, 14))}},
        CCheckCase{.m_strName = "KindTwentyIsNotExempt", .m_strRecord = Record(AllNamesBlank("20")), .m_nLine = 14,
                   .m_expected = {DocumentWarning(FieldsMissing(kPurpose + ", " + kPayerName + ", " + kPayeeName, 14))}},
        CCheckCase{.m_strName = "KindTwoWithLeadingZeroIsExempt", .m_strRecord = Record(AllNamesBlank("02"))},
        CCheckCase{.m_strName = "KindTwoAfterSpaceIsExempt", .m_strRecord = Record(AllNamesBlank(" 2"))},
        CCheckCase{.m_strName = "KindTwoBeforeSpaceIsExempt", .m_strRecord = Record(AllNamesBlank("2 "))},
        CCheckCase{.m_strName = "KindPlusTwoIsExempt", .m_strRecord = Record(AllNamesBlank("+2"))},
        CCheckCase{.m_strName = "ShortRecordHasNoRequiredFields", .m_strRecord = ShortRecord()}),
    CaseName);

// The good record's payee BIC and account, with a trailing space; each case appends the note.
const std::string kBaseClosed = "045678001 40102810800000000001 ";

// Only the first closed-list line matching the payee BIC and account counts, so a line with no
// note passes even ahead of one with a date. A note such as 01.01.20 is reported as the closure
// date. One starting with a BIC is reported as new requisites, trimmed of spaces, with an empty
// account when only nine or ten characters follow. In the BIC directory, status 2 reads as a
// missing BIC and status 3 as a wrong corr account, while 7 passes. A blank corr account there
// matches an all-zero one.
INSTANTIATE_TEST_SUITE_P(ClosedAccountAndBic, RecordChecks, testing::Values(
        CCheckCase{.m_strName = "AccountClosed", .m_strRecord = Record(), .m_nLine = 15,
                   .m_expected = {DocumentWarning(
                       "Счет получателя в Банке России был закрыт!\r\nДата закрытия 01.01.20\r\nСтрока № 15")},
                   .m_strClosedAccounts = kBaseClosed + "01.01.20\r\n" + kBaseClosed + "044525999 40702810900000000002"},
        CCheckCase{.m_strName = "NewRequisites", .m_strRecord = Record(), .m_nLine = 16,
                   .m_expected = {DocumentWarning("Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: "
                                                  "БИК 044525999, Р/С 40702810900000000002\r\nСтрока № 16")},
                   .m_strClosedAccounts = kBaseClosed + "  044525999 40702810900000000002  \r\n"},
        CCheckCase{.m_strName = "NineCharacterNoteHasNoNewAccount", .m_strRecord = Record(), .m_nLine = 17,
                   .m_expected = {DocumentWarning("Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: "
                                                  "БИК 044525999, Р/С \r\nСтрока № 17")},
                   .m_strClosedAccounts = kBaseClosed + "044525999"},
        CCheckCase{.m_strName = "TenCharacterNoteHasNoNewAccount", .m_strRecord = Record(), .m_nLine = 17,
                   .m_expected = {DocumentWarning("Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: "
                                                  "БИК 044525999, Р/С \r\nСтрока № 17")},
                   .m_strClosedAccounts = kBaseClosed + "044525999X"},
        CCheckCase{.m_strName = "CyrillicClosureNote", .m_strRecord = Record(), .m_nLine = 18,
                   .m_expected = {DocumentWarning(
                       "Счет получателя в Банке России был закрыт!\r\nДата закрытия ЗАКР\r\nСтрока № 18")},
                   .m_strClosedAccounts = kBaseClosed + "\x87\x80\x8A\x90"},
        CCheckCase{.m_strName = "FirstMatchWithoutNotePasses", .m_strRecord = Record(),
                   .m_strClosedAccounts = kBaseClosed + "\n" + kBaseClosed + "01.01.20"},
        CCheckCase{.m_strName = "NoClosedListNoCheck", .m_strRecord = Record(), .m_strClosedAccounts = ""},
        CCheckCase{.m_strName = "WrongCorrAccount", .m_strRecord = Record(), .m_nLine = 19,
                   .m_expected = {DocumentWarning("К/с банка получателя неверен!\r\nСтрока № 19")},
                   .m_strBicDirectory = "045678001 30101810000000000002 0"},
        CCheckCase{.m_strName = "BicMissing", .m_strRecord = Record(), .m_nLine = 20,
                   .m_expected = {DocumentWarning("БИК банка получателя отсутствует в справочнике БИК!\r\nСтрока № 20")},
                   .m_strBicDirectory = "045678002 30101810000000000001 0"},
        CCheckCase{.m_strName = "StatusTwoReadsAsBicMissing", .m_strRecord = Record(), .m_nLine = 21,
                   .m_expected = {DocumentWarning("БИК банка получателя отсутствует в справочнике БИК!\r\nСтрока № 21")},
                   .m_strBicDirectory = "045678001 30101810000000000001 2"},
        CCheckCase{.m_strName = "StatusThreeReadsAsWrongCorrAccount", .m_strRecord = Record(), .m_nLine = 22,
                   .m_expected = {DocumentWarning("К/с банка получателя неверен!\r\nСтрока № 22")},
                   .m_strBicDirectory = "045678001 30101810000000000001 3"},
        CCheckCase{.m_strName = "OtherStatusPasses", .m_strRecord = Record(),
                   .m_strBicDirectory = "045678001 30101810000000000001 7"},
        CCheckCase{.m_strName = "ZeroCorrAccountMatchesBlankField",
                   .m_strRecord = Record({{EField::PayeeCorrAccount, "00000000000000000000"}}),
                   .m_strBicDirectory = "045678001                      1"},
        CCheckCase{.m_strName = "NoBicListNoCheck", .m_strRecord = Record({{EField::PayeeBic, "045678009"}}),
                   .m_strBicDirectory = ""}),
    CaseName);

// Every check that fails is reported, in the order of the checks, with the same line number.
INSTANTIATE_TEST_SUITE_P(EveryCheck, RecordChecks, testing::Values(
        CCheckCase{.m_strName = "AllButRequiredFields",
                   .m_strRecord = Record({{EField::PayerAccount, "40702810300000012345"},
                                          {EField::PayeeAccount, "40102810700000000001"}, {EField::Purpose, ""}},
                                         kFullRecordLength - 1),
                   .m_nLine = 65536,
                   .m_expected = {LengthError(65536),
                                  AccountWarning("Неверный ключ в счете получателя ! Строка № 65536"),
                                  AccountWarning("Неверный ключ в счете плательщика ! Строка № 65536"),
                                  AccountWarning(kPayerBalanceMissing + "65536"),
                                  AccountWarning(kPayeeBalanceMissing + "65536"),
                                  AccountWarning(kPayerCurrencyMissing + "65536"),
                                  AccountWarning(kPayeeCurrencyMissing + "65536"),
                                  DocumentWarning("Счет получателя в Банке России был закрыт!\r\nДата закрытия 1.1.20\r\n"
                                                  "Строка № 65536"),
                                  DocumentWarning("БИК банка получателя отсутствует в справочнике БИК!\r\nСтрока № 65536")},
                   .m_strCurrencyCodes = "", .m_strBalanceAccounts = "",
                   .m_strClosedAccounts = "045678001 40102810700000000001 1.1.20",
                   .m_strBicDirectory = "045678002 30101810000000000001 0"},
        CCheckCase{.m_strName = "AllButLength",
                   .m_strRecord = Record({{EField::PayerAccount, "40702810300000012345"},
                                          {EField::PayeeAccount, "40102810700000000001"}, {EField::Purpose, ""}}),
                   .m_nLine = 2,
                   .m_expected = {AccountWarning("Неверный ключ в счете получателя ! Строка № 2"),
                                  AccountWarning("Неверный ключ в счете плательщика ! Строка № 2"),
                                  AccountWarning(kPayerBalanceMissing + "2"),
                                  AccountWarning(kPayeeBalanceMissing + "2"),
                                  AccountWarning(kPayerCurrencyMissing + "2"),
                                  AccountWarning(kPayeeCurrencyMissing + "2"),
                                  DocumentWarning("В полноформатном документе поле " + kPurpose
                                                  + " должно быть заполнено! Строка № 2"),
                                  DocumentWarning("Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: "
                                                  "БИК 044525999, Р/С 1\r\nСтрока № 2"),
                                  DocumentWarning("К/с банка получателя неверен!\r\nСтрока № 2")},
                   .m_strCurrencyCodes = "", .m_strBalanceAccounts = "",
                   .m_strClosedAccounts = "045678001 40102810700000000001 044525999 1",
                   .m_strBicDirectory = "045678001 30101810000000000002 0"}),
    CaseName);

}  // namespace

namespace {

// Records of any length and bytes: the checks read only what is there, report the length first
// exactly when it is wrong, and every lookup they make answers as the scan of its list does.
TEST(RecordChecksOnArbitraryBytes, LengthFirstAndLookupsAgree) {
    // A fixed seed keeps the 2000 records the same on every run, so a failure repeats.
    std::mt19937 random(2024);
    CDirectories directories;
    LoadFromBytes(directories, EDirectory::CurrencyCodes, kCurrencyCodes);
    LoadFromBytes(directories, EDirectory::BalanceAccounts, kBalanceAccounts);
    // An extra blank line and a line holding a BIC with no account give the closed-list index odd
    // entries that a record prefix can hit.
    LoadFromBytes(directories, EDirectory::ClosedAccounts, std::string(kClosedAccounts) + " \r\n045678001 ");
    // Likewise, a second line for the payee BIC with a one-character corr account and status 3,
    // and a line of one space.
    LoadFromBytes(directories, EDirectory::BicDirectory, std::string(kBicDirectory) + "045678001 3 3\r\n \r\n");
    // Both flags are false, so every list is consulted.
    const CRecordChecks indexed(directories, false, false);
    const std::string good = Record();
    for (int i = 0; i < 2000; ++i) {
        const std::size_t nLength = std::uniform_int_distribution<std::size_t>(0, 1000)(random);
        // For length 906, and on every third pass, the record starts with a prefix of the good
        // one, so the lookups meet listed BICs and accounts; the rest are random bytes, NUL and CR
        // among them.
        std::string record = (nLength == 906 || i % 3 == 0) ? good.substr(0, std::min(nLength, good.size())) : "";
        while (record.size() < nLength) {
            record += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        }
        const std::vector<CMessage> messages = CheckMessages(indexed, record, i);
        // The length error must come first exactly when the length is neither accepted one,
        // lengths 0 and 1 included, and must be absent otherwise.
        const bool bWrongLength = nLength != kShortRecordLength && nLength != kFullRecordLength;
        ASSERT_EQ(!messages.empty() && messages.front() == LengthError(i), bWrongLength) << "length " << nLength;
        // ASSERT stops at the first failing record and prints its length.
        ASSERT_EQ(LookupDisagreement(directories, record), "") << "length " << nLength;
    }
}

}  // namespace
