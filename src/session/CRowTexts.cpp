#include "session/CRowTexts.h"

#include "documents/CDocumentSet.h"
#include "reference/CAccountKey.h"
#include "reference/CTextTrim.h"
#include "records/CCodePage866.h"
#include "records/CRecordLayout.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace {

using CLineMessage = CArrangeSession::CLineMessage;

// The beginnings of the two wrong-key messages, with the fields of the account they speak of.
struct CKeyMessage {
    std::string_view m_strStart;
    EField m_account;
    EField m_bic;
};

constexpr CKeyMessage kKeyMessages[] = {
    {"Неверный ключ в счете получателя !", EField::PayeeAccount, EField::PayeeBic},
    {"Неверный ключ в счете плательщика !", EField::PayerAccount, EField::PayerBic},
};

// A treasury account has no key to check or to offer; a row says so once, whichever of its
// accounts is one.
constexpr std::string_view kTreasuryNote = "Казначейский счет: контрольного ключа нет";

std::string TreasuryNote(std::string_view strRecord) {
    for (const EField account : {EField::PayeeAccount, EField::PayerAccount}) {
        if (IsTreasuryAccount(TrimText(FieldText(strRecord, account)))) {
            return "\n\n" + std::string(kTreasuryNote);
        }
    }
    return {};
}

bool AllDigits(std::string_view strField) {
    return std::all_of(strField.begin(), strField.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "Правильный ключ: N" for a wrong-key message, the way the check reads the fields; empty for
// any other message.
std::string KeyHint(std::string_view strRecord, const std::string& strText) {
    for (const CKeyMessage& key : kKeyMessages) {
        if (strText.rfind(key.m_strStart, 0) != 0) {
            continue;
        }
        const auto strAccount = TrimText(FieldText(strRecord, key.m_account));
        const auto strBic = TrimText(FieldText(strRecord, key.m_bic));
        // No key digit makes a field with a letter in it right.
        if (!AllDigits(strAccount)) {
            return "\nСчет содержит символы, которые не являются цифрами";
        }
        if (!AllDigits(strBic)) {
            return "\nБИК содержит символы, которые не являются цифрами";
        }
        const std::optional<char> cDigit = ControlKeyDigit(strAccount, strBic);
        return cDigit ? std::string("\nПравильный ключ: ") + *cDigit : std::string();
    }
    return {};
}

// A message's own line breaks (CR LF in some) as plain line feeds.
std::string Lines(const std::string& strText) {
    std::string strOut;
    for (const char c : strText) {
        if (c != '\r') {
            strOut += c;
        }
    }
    return strOut;
}

}  // namespace

std::string RowExplanation(const CDocumentSet& documents, const std::vector<CLineMessage>& messages,
                           int nRow) {
    if (nRow < 0 || nRow >= documents.RowCount()) {
        return {};
    }
    const int nLine = static_cast<int>(documents.RowNumber(nRow));
    const auto itFirst = std::lower_bound(messages.begin(), messages.end(), nLine,
                                          [](const CLineMessage& msg, int n) { return msg.m_nLine < n; });
    std::string strText;
    for (auto it = itFirst; it != messages.end() && it->m_nLine == nLine; ++it) {
        if (!strText.empty()) {
            strText += "\n\n";
        }
        strText += Lines(it->m_msg.m_strText) + KeyHint(documents.Record(nRow), it->m_msg.m_strText);
    }
    return strText.empty() ? strText : strText + TreasuryNote(documents.Record(nRow));
}

std::string RowPassedText(const CDocumentSet& documents, int nRow) {
    return "Строка № " + std::to_string(documents.RowNumber(nRow)) + " прошла все проверки." +
           TreasuryNote(documents.Record(nRow));
}

std::string MoveCaption(const CDocumentSet& documents, int nRow) {
    return "Перемещение документа № " + Cp866ToUtf8(FieldText(documents.Record(nRow), EField::DocNumber)) +
           " (строка " + std::to_string(documents.RowNumber(nRow)) + ")";
}
