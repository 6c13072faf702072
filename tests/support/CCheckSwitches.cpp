/*
 * Reports whether a check context has the currency or balance check turned off. It loads a
 * one-record probe file through the context and looks for that check's finding.
 */
#include "support/CCheckSwitches.h"

#include "records/CRecordLayout.h"
#include "session/CCheckContext.h"
#include "support/CTempFolder.h"

#include <algorithm>
#include <string>

namespace {

bool ProbeFinds(const CCheckContext& context, ECheck check) {
    // The record is all spaces except the payer account. With the CRLF appended, the line takes
    // kShortRecordLength bytes.
    std::string record(kShortRecordLength - 2, ' ');
    // The -1 turns the field's first position into a string offset. The 20 characters begin with
    // balance 99999 and currency 999.
    record.replace(FieldSpan(EField::PayerAccount).m_nFirst - 1, 20, "99999999000000000000");
    const CTempFolder folder;
    const std::string strPath = folder.File("probe.out");
    CTempFolder::Write(strPath, record + "\r\n");
    const std::vector<CLineFinding> findings = context.Load(strPath, ERecordKeeping::Keep).m_file.m_vFindings;
    return std::any_of(findings.begin(), findings.end(),
                       [check](const CLineFinding& finding) { return finding.m_finding.m_nCheck == check; });
}

}  // namespace

bool NoCurrencyCheck(const CCheckContext& context) {
    return !ProbeFinds(context, ECheck::PayerCurrency);
}

bool NoBalanceCheck(const CCheckContext& context) {
    return !ProbeFinds(context, ECheck::PayerBalance);
}
