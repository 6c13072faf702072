/*
 * Turns a finding of a record check into the operator's message. The check selects a format text,
 * a caption and an icon. The line number, and any value the finding carries, fill the format's
 * placeholders in order. Record and directory bytes are decoded from code page 866 only as they
 * enter the text. Every message has only an Ok button.
 */
#include "records/CCheckFinding.h"

#include "reference/CTextTrim.h"
#include "records/CCodePage866.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace {

// A closure note longer than a date holds the BIC in its first 9 bytes and the account from byte
// 10 on.
constexpr std::size_t kNoteBicLength = 9;
constexpr std::size_t kNoteAccountStart = 10;
constexpr std::size_t kLongestClosureDate = 8;

// Captions: a general error, a wrong account, and a wrongly filled document.
const char* const kCaptionError = "Ошибка";
const char* const kCaptionAccount = "Неверный счет";
const char* const kCaptionDocument = "Неверно заполнен документ";

const char* const kWrongLength = "Неверная длина строки !\n       Строка № %d";
const char* const kPayeeKey = "Неверный ключ в счете получателя ! Строка № %d";
const char* const kPayerKey = "Неверный ключ в счете плательщика ! Строка № %d";
const char* const kPayerBalance =
    "Балансовый счет \"%s\" в счете плательщика отсутствует в списке балансовых счетов! Строка № %d";
const char* const kPayeeBalance =
    "Балансовый счет \"%s\" в счете получателя отсутствует в списке балансовых счетов! Строка № %d";
const char* const kPayerCurrency =
    "Код валюты \"%s\" в счете плательщика отсутствует в списке кодов валют! Строка № %d";
const char* const kPayeeCurrency =
    "Код валюты \"%s\" в счете получателя отсутствует в списке кодов валют! Строка № %d";
// The three %s stand side by side, so one joined list of names fills them through the first, and
// the others get empty strings.
const char* const kOneFieldMissing =
    "В полноформатном документе поле %s%s%s должно быть заполнено! Строка № %d";
const char* const kFieldsMissing =
    "В полноформатном документе поля %s%s%s должны быть заполнены! Строка № %d";
const char* const kNewRequisites =
    "Реквизиты получателя в Банке России были изменены!\r\nНовые реквизиты: БИК %s, Р/С %s\r\nСтрока № %d";
const char* const kAccountClosed = "Счет получателя в Банке России был закрыт!\r\nДата закрытия %s\r\nСтрока № %d";
const char* const kWrongCorrAccount = "К/с банка получателя неверен!\r\nСтрока № %d";
const char* const kBicMissing = "БИК банка получателя отсутствует в справочнике БИК!\r\nСтрока № %d";

// The format with each %s and %d replaced by the next argument, in order; the texts hold no
// other per cent sign.
std::string FormatText(std::string_view format, std::initializer_list<std::string> args) {
    std::string text;
    auto itArg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A %s or %d with no argument left is copied as written, and arguments beyond the
        // placeholders are ignored: "№ %d" with {"7"} gives "№ 7".
        const bool bField = format[i] == '%' && i + 1 < format.size() && itArg != args.end()
                            && (format[i + 1] == 's' || format[i + 1] == 'd');
        if (bField) {
            text += *itArg++;
            // Skips the conversion letter that was just replaced.
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// Warning is the icon unless a caller passes another.
CMessage Message(std::string text, const char* pszCaption, EMessageIcon icon = EMessageIcon::Warning) {
    return CMessage{std::move(text), pszCaption, icon, EMessageButtons::Ok};
}

// The names of the empty fields in the order purpose, payer name, payee name, separated by comma
// and space; the three %s of the format stand side by side, so the joined names fill them as the
// three names would.
std::string MissingNames(unsigned nMissing) {
    // The order of this list sets the order of the names in the text.
    const std::initializer_list<std::pair<unsigned, const char*>> names{
        {kMissingPurpose, "\"Назначение\""},
        {kMissingPayerName, "\"Наименование плательщика\""},
        {kMissingPayeeName, "\"Наименование получателя\""},
    };
    std::string text;
    for (const auto& [nBit, pszName] : names) {
        if ((nMissing & nBit) != 0) {
            text += (text.empty() ? "" : ", ");
            text += pszName;
        }
    }
    return text;
}

CMessage RequiredFieldsMessage(unsigned nMissing, const std::string& strLine) {
    // Exactly one bit picks the singular format. nMissing 5 (purpose and payee name) takes the
    // plural one, with the two names joined by a comma.
    const bool bOne = nMissing == kMissingPurpose || nMissing == kMissingPayerName || nMissing == kMissingPayeeName;
    return Message(FormatText(bOne ? kOneFieldMissing : kFieldsMissing, {MissingNames(nMissing), "", "", strLine}),
                   kCaptionDocument);
}

// A note longer than a closure date names the new BIC and account.
CMessage ClosedAccountMessage(std::string_view note, const std::string& strLine) {
    // A note of up to 8 bytes is read as the closure date.
    if (note.size() > kLongestClosureDate) {
        // The note is decoded to UTF-8 only here, and the account part is what TextPart gives from
        // byte 10.
        return Message(FormatText(kNewRequisites, {Cp866ToUtf8(note.substr(0, kNoteBicLength)),
                                                   Cp866ToUtf8(TextPart(note, kNoteAccountStart)), strLine}),
                       kCaptionDocument);
    }
    return Message(FormatText(kAccountClosed, {Cp866ToUtf8(note), strLine}), kCaptionDocument);
}

// Messages on account values share the wrong-account caption, with the value decoded from code
// page 866.
CMessage AccountMessage(const char* pszFormat, const std::string& strValue, const std::string& strLine) {
    return Message(FormatText(pszFormat, {Cp866ToUtf8(strValue), strLine}), kCaptionAccount);
}

}  // namespace

CMessage FindingMessage(const CCheckFinding& finding, int nLine) {
    const std::string strLine = std::to_string(nLine);
    switch (finding.m_nCheck) {
        // Only the line-length finding gets the Error icon and the general caption.
        case ECheck::LineLength: return Message(FormatText(kWrongLength, {strLine}), kCaptionError, EMessageIcon::Error);
        case ECheck::PayeeKey: return Message(FormatText(kPayeeKey, {strLine}), kCaptionAccount);
        case ECheck::PayerKey: return Message(FormatText(kPayerKey, {strLine}), kCaptionAccount);
        case ECheck::PayerBalance: return AccountMessage(kPayerBalance, finding.m_strValue, strLine);
        case ECheck::PayeeBalance: return AccountMessage(kPayeeBalance, finding.m_strValue, strLine);
        case ECheck::PayerCurrency: return AccountMessage(kPayerCurrency, finding.m_strValue, strLine);
        case ECheck::PayeeCurrency: return AccountMessage(kPayeeCurrency, finding.m_strValue, strLine);
        case ECheck::RequiredFields: return RequiredFieldsMessage(finding.m_nMissingFields, strLine);
        case ECheck::ClosedAccount: return ClosedAccountMessage(finding.m_strValue, strLine);
        case ECheck::WrongCorrAccount: return Message(FormatText(kWrongCorrAccount, {strLine}), kCaptionDocument);
        // BicMissing, and any value outside the enumerators, reach the message after the switch.
        case ECheck::BicMissing: break;
    }
    return Message(FormatText(kBicMissing, {strLine}), kCaptionDocument);
}
