// arrange-bic-import: makes the BIC directory the checks read ("BIC20.NSI") from the Bank of
// Russia's ED807 file (unzipped), or applies an ED807 change file to such a directory.
//
//   arrange-bic-import [--restrictions LIST.tsv] ED807.xml > BIC20.NSI
//   arrange-bic-import [--restrictions LIST.tsv] --update BIC20.NSI CHANGES.xml > BIC20.new
//
// Standard error gets one summary line, and a warning when the directory's business day is more
// than a week old. Exit status: 0 when the directory was written, 2 when a file cannot be read,
// is not of the expected kind or holds something unusable; then standard output stays empty.
#include "CBicImport.h"
#include "CBicUpdate.h"
#include "CCommandLine.h"
#include "CSpoolFile.h"
#include "IsoDate.h"
#include "platform/CAtomicFile.h"
#include "platform/CLocalTime.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr const char* kProgram = "arrange-bic-import";
constexpr int kStaleDays = 7;

constexpr const char* kUsage =
    "usage: arrange-bic-import [--restrictions LIST.tsv] ED807.xml > BIC20.NSI\n"
    "       arrange-bic-import [--restrictions LIST.tsv] --update BIC20.NSI CHANGES.xml > BIC20.new\n"
    "Writes the BIC directory of the Bank of Russia's ED807 file (unzipped) to standard output;\n"
    "with --update, the directory BIC20.NSI with the ED807 change file applied.\n"
    "  --update FILE        apply a change file to the directory FILE\n"
    "  --restrictions FILE  also write the list of restrictions to FILE\n"
    "  -h, --help           print this and exit\n"
    "  --version            print the version and exit\n"
    "Exit status: 0 the directory was written, 2 a file cannot be used or the arguments are wrong.\n";

struct CArguments {
    std::string m_strChanges;       // the ED807 file
    std::string m_strCurrent;       // --update: the directory the changes apply to
    std::string m_strRestrictions;  // --restrictions: where the list goes
};

CArguments ArgumentsOf(const CCommandLine& commandLine) {
    const auto value = [&](std::string_view strName) {
        const std::string* pValue = commandLine.Value(strName);
        return pValue == nullptr ? std::string() : *pValue;
    };
    return {commandLine.Operands().front(), value("--update"), value("--restrictions")};
}

int Failure(const std::string& strFile, int nLine, const std::string& strError) {
    std::cerr << kProgram << ": " << strFile;
    if (nLine > 0)
        std::cerr << ", строка " << nLine;
    std::cerr << ": " << strError << "\n";
    return 2;
}

std::string RestrictionCounts(const CBicImportResult& result) {
    if (result.m_restrictions.empty() && result.m_nOtherRestrictions == 0)
        return "нет";
    std::string strCounts;
    for (const auto& [strCode, nCount] : result.m_restrictions)
        strCounts += (strCounts.empty() ? "" : ", ") + strCode + " " + std::to_string(nCount);
    if (result.m_nOtherRestrictions > 0)
        strCounts += ", прочих " + std::to_string(result.m_nOtherRestrictions);
    return strCounts;
}

std::chrono::sys_days Today() {
    const CLocalTime now = LocalTimeAt(SecondsNow());
    return std::chrono::year_month_day{std::chrono::year(now.m_nYear), std::chrono::month(static_cast<unsigned>(now.m_nMonth)),
                                       std::chrono::day(static_cast<unsigned>(now.m_nDay))};
}

// The file's day was checked by the import.
void WarnWhenStale(const std::string& strFile, const std::string& strBusinessDay) {
    const std::chrono::sys_days day = *ParseIsoDate(strBusinessDay);
    if (Today() - day > std::chrono::days(kStaleDays))
        std::cerr << kProgram << ": " << strFile << ": справочник на " << strBusinessDay << ", это больше " << kStaleDays
                  << " дней назад\n";
}

// The list of restrictions goes to its file before the directory goes out, so that a failure
// there still leaves standard output empty. It is written as every file of this package: whole
// or not at all, taking its name only when complete; a link under that name is replaced, not
// followed, and a name taken by anything but a file (a FIFO, a device) is refused.
bool WriteRestrictions(const std::string& strPath, CSpoolFile& restrictions) {
    CAtomicFile file(strPath);
    return !file.Open() && restrictions.CopyTo([&file](std::string_view piece) { return file.Append(piece); }) &&
           !file.Flush() && !file.Commit();
}

int Run(const CArguments& arguments) {
    const bool bUpdate = !arguments.m_strCurrent.empty();
    CSpoolFile lines;
    CSpoolFile changeLines;
    CSpoolFile restrictions;
    CBicChanges changes;
    const CBicImportTarget target{bUpdate ? changeLines : lines,
                                  arguments.m_strRestrictions.empty() ? nullptr : &restrictions,
                                  [&](const CEd807EntryLines& entry) { if (bUpdate) changes.Add(entry); }};
    const CBicImportResult result =
        ImportBicDirectory(arguments.m_strChanges, bUpdate ? EEd807Kind::Changes : EEd807Kind::Full, target);
    if (!result.m_bOk)
        return Failure(arguments.m_strChanges, result.m_nErrorLine, result.m_strError);
    std::string strSummary = "Записей BICDirectoryEntry: " + std::to_string(result.m_nEntries) +
                             ", строк: " + std::to_string(result.m_nLines) +
                             ", счетов пропущено: " + std::to_string(result.m_nAccountsLeftOut) +
                             ", из них закрыто: " + std::to_string(result.m_nAccountsClosed);
    if (bUpdate) {
        const CBicUpdateResult update = CBicUpdate(changes, changeLines, lines).Apply(arguments.m_strCurrent);
        if (!update.m_bOk)
            return Failure(arguments.m_strCurrent, update.m_nErrorLine, update.m_strError);
        strSummary += "; справочник: строк было " + std::to_string(update.m_nLinesBefore) + ", стало " +
                      std::to_string(update.m_nLinesAfter) + ", БИК заменено " + std::to_string(update.m_nReplaced) +
                      ", добавлено " + std::to_string(update.m_nAdded) + ", удалено " + std::to_string(update.m_nDeleted);
    }
    if (!arguments.m_strRestrictions.empty() && !WriteRestrictions(arguments.m_strRestrictions, restrictions))
        return Failure(arguments.m_strRestrictions, 0, "не удалось записать список ограничений");
    CFile out = CFile::StandardOutput();
    if (!lines.CopyTo([&out](std::string_view piece) { return out.Write(piece); }))
        return Failure(arguments.m_strChanges, 0, "не удалось записать справочник в стандартный вывод");
    std::cerr << kProgram << ": " << strSummary << "; BusinessDay " << result.m_strBusinessDay << ", InfoTypeCode "
              << result.m_strInfoTypeCode << "; ограничений: " << RestrictionCounts(result) << "\n";
    WarnWhenStale(arguments.m_strChanges, result.m_strBusinessDay);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CCommandLine commandLine(kProgram, kUsage,
                             {{"--update", '\0', true}, {"--restrictions", '\0', true}}, 1, 1);
    if (const std::optional<int> nStatus = commandLine.ParseArguments(argc, argv)) {
        return *nStatus;
    }
    return Run(ArgumentsOf(commandLine));
}
