#pragma once

#include "session/CArrangeSession.h"

#include <string>
#include <vector>

class CDocumentSet;

// Texts about one row of the list for the operator.

// Why row nRow is marked: the check messages of its record from the last load, in the order the
// load showed them, one after another with an empty line between them. A wrong account key is
// followed by the line "Правильный ключ: N", N being the control digit that makes that account
// agree with its BIC (left out when the account or the BIC is not of its full length). A row whose
// payer or payee account is a treasury account ends, after an empty line, with "Казначейский
// счет: контрольного ключа нет". Empty for a row with no messages. messages are the load's, in
// record order.
std::string RowExplanation(const CDocumentSet& documents,
                           const std::vector<CArrangeSession::CLineMessage>& messages, int nRow);

// The answer for a row that passed every check: "Строка № N прошла все проверки.", and the line
// about a treasury account as in RowExplanation.
std::string RowPassedText(const CDocumentSet& documents, int nRow);

// The number dialog's caption for row nRow: "Перемещение документа № 003 (строка 7)", with the
// document number as the record holds it (characters 75-77, nothing stripped) and the row's line
// number in the loaded file.
std::string MoveCaption(const CDocumentSet& documents, int nRow);
