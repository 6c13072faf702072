#include "records/CRecordChecks.h"

#include "directories/CAccountKey.h"
#include "directories/CTextTrim.h"
#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kBalanceLength = 5;
constexpr std::size_t kCurrencyEnd = 8;  // the currency code is characters 6-8 of an account
constexpr std::size_t kNoteBicLength = 9;
constexpr std::size_t kNoteAccountStart = 10;
constexpr std::size_t kLongestClosureDate = 8;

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
        const bool bField = format[i] == '%' && i + 1 < format.size() && itArg != args.end()
                            && (format[i + 1] == 's' || format[i + 1] == 'd');
        if (bField) {
            text += *itArg++;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

CMessage Message(std::string text, const char* pszCaption, EMessageIcon icon = EMessageIcon::Warning) {
    return CMessage{std::move(text), pszCaption, icon, EMessageButtons::Ok};
}

// Record bytes shown inside a message.
std::string Shown(std::string_view bytes) {
    return Cp866ToUtf8(bytes);
}

std::string_view TrimmedField(std::string_view record, EField field) {
    return TrimText(FieldText(record, field));
}

// The document kind as atoi reads it: white space, an optional sign, then the digits up to the
// first other character; no digits give 0.
int DocumentKind(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && IsTrimSpace(field[i])) {
        ++i;
    }
    const bool bNegative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        ++i;
    }
    int nValue = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        nValue = nValue * 10 + (field[i] - '0');
    }
    return bNegative ? -nValue : nValue;
}

}  // namespace

CRecordChecks::CRecordChecks(const CDirectories& directories, bool bNoCurrencyCheck, bool bNoBalanceCheck,
                             ELookup lookup)
    : m_directories(directories),
      m_bNoCurrencyCheck(bNoCurrencyCheck),
      m_bNoBalanceCheck(bNoBalanceCheck),
      m_lookup(lookup) {}

std::vector<CMessage> CRecordChecks::Check(std::string_view record, int nLine) const {
    const std::string_view payeeAccount = TrimmedField(record, EField::PayeeAccount);
    const std::string_view payeeBic = TrimmedField(record, EField::PayeeBic);
    const std::string_view payerAccount = TrimmedField(record, EField::PayerAccount);
    const std::string_view payerBic = TrimmedField(record, EField::PayerBic);

    std::vector<CMessage> messages;
    CheckLength(record, nLine, messages);
    CheckKey(payeeAccount, payeeBic, kPayeeKey, nLine, messages);
    CheckKey(payerAccount, payerBic, kPayerKey, nLine, messages);
    CheckBalanceAccount(payerAccount, kPayerBalance, nLine, messages);
    CheckBalanceAccount(payeeAccount, kPayeeBalance, nLine, messages);
    CheckCurrencyCode(payerAccount, kPayerCurrency, nLine, messages);
    CheckCurrencyCode(payeeAccount, kPayeeCurrency, nLine, messages);
    CheckRequiredFields(record, nLine, messages);
    CheckClosedAccount(payeeBic, payeeAccount, nLine, messages);
    CheckBic(payeeBic, TrimmedField(record, EField::PayeeCorrAccount), nLine, messages);
    return messages;
}

void CRecordChecks::Prefetch(std::string_view record) const {
    if (!record.empty() && m_lookup == ELookup::Indexed) {
        m_directories.PrefetchClosedAccount(TrimmedField(record, EField::PayeeBic),
                                            TrimmedField(record, EField::PayeeAccount));
    }
}

void CRecordChecks::CheckLength(std::string_view record, int nLine, std::vector<CMessage>& messages) const {
    if (record.size() != kShortRecordLength && record.size() != kFullRecordLength) {
        messages.push_back(Message(FormatText(kWrongLength, {std::to_string(nLine)}), kCaptionError,
                                   EMessageIcon::Error));
    }
}

void CRecordChecks::CheckKey(std::string_view account, std::string_view bic, const char* pszFormat, int nLine,
                             std::vector<CMessage>& messages) const {
    if (!account.empty() && !bic.empty() && !CheckAccountKey(account, bic)) {
        messages.push_back(Message(FormatText(pszFormat, {std::to_string(nLine)}), kCaptionAccount));
    }
}

void CRecordChecks::CheckBalanceAccount(std::string_view account, const char* pszFormat, int nLine,
                                        std::vector<CMessage>& messages) const {
    if (m_bNoBalanceCheck || account.size() < kBalanceLength) {
        return;
    }
    const std::string_view balance = account.substr(0, kBalanceLength);
    if (!m_directories.HasBalanceAccount(balance, m_lookup)) {
        messages.push_back(Message(FormatText(pszFormat, {Shown(balance), std::to_string(nLine)}), kCaptionAccount));
    }
}

void CRecordChecks::CheckCurrencyCode(std::string_view account, const char* pszFormat, int nLine,
                                      std::vector<CMessage>& messages) const {
    if (m_bNoCurrencyCheck || account.size() < kCurrencyEnd) {
        return;
    }
    const std::string_view code = account.substr(kBalanceLength, kCurrencyEnd - kBalanceLength);
    if (!m_directories.HasCurrencyCode(code, m_lookup)) {
        messages.push_back(Message(FormatText(pszFormat, {Shown(code), std::to_string(nLine)}), kCaptionAccount));
    }
}

// A full-format record needs its purpose and both names, unless it is a document of kind 2.
void CRecordChecks::CheckRequiredFields(std::string_view record, int nLine, std::vector<CMessage>& messages) const {
    if (!IsFullFormat(record)) {
        return;
    }
    const std::initializer_list<std::pair<EField, const char*>> fields{
        {EField::Purpose, "\"Назначение\""},
        {EField::PayerName, "\"Наименование плательщика\""},
        {EField::PayeeName, "\"Наименование получателя\""},
    };
    std::string missing;  // the names of the empty fields, separated by comma and space
    int nMissing = 0;
    for (const auto& [field, pszName] : fields) {
        if (IsBlankText(FieldText(record, field))) {
            missing += (nMissing++ > 0 ? ", " : "");
            missing += pszName;
        }
    }
    if (nMissing == 0 || DocumentKind(FieldText(record, EField::DocKind)) == 2) {
        return;
    }
    // The three %s stand side by side, so the joined names fill them as the three names would.
    const char* pszFormat = nMissing == 1 ? kOneFieldMissing : kFieldsMissing;
    messages.push_back(Message(FormatText(pszFormat, {missing, "", "", std::to_string(nLine)}), kCaptionDocument));
}

void CRecordChecks::CheckClosedAccount(std::string_view bic, std::string_view account, int nLine,
                                       std::vector<CMessage>& messages) const {
    if (m_directories.EntryCount(EDirectory::ClosedAccounts) == 0) {
        return;
    }
    const std::string note = m_directories.FindClosedAccount(bic, account, m_lookup);
    if (note.size() > kLongestClosureDate) {
        const std::string_view newAccount = TextPart(note, kNoteAccountStart);
        messages.push_back(Message(FormatText(kNewRequisites, {Shown(note.substr(0, kNoteBicLength)),
                                                               Shown(newAccount), std::to_string(nLine)}),
                                   kCaptionDocument));
    } else if (!note.empty()) {
        messages.push_back(Message(FormatText(kAccountClosed, {Shown(note), std::to_string(nLine)}), kCaptionDocument));
    }
}

void CRecordChecks::CheckBic(std::string_view bic, std::string_view corrAccount, int nLine,
                             std::vector<CMessage>& messages) const {
    if (m_directories.EntryCount(EDirectory::BicDirectory) == 0) {
        return;
    }
    const int nCode = m_directories.FindBic(bic, corrAccount, m_lookup);
    if (nCode == 3) {
        messages.push_back(Message(FormatText(kWrongCorrAccount, {std::to_string(nLine)}), kCaptionDocument));
    } else if (nCode == 2) {
        messages.push_back(Message(FormatText(kBicMissing, {std::to_string(nLine)}), kCaptionDocument));
    }
}
