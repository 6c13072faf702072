// The whole arrange-bic-import process, start to exit, beside xmllint --stream --noout on the same
// file, run in turn and compared by medians: on a generated ED807 of 400,000 entries and on the
// Bank of Russia's real directory of 2022-06-30. The importer's peak memory on both shows that it
// does not grow with the file.
//
//   bic_import_bench [ARRANGE_BIC_IMPORT]
#include "CProcessRuns.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEntries = 400000;
constexpr int kLargeRuns = 5;
constexpr int kRealRuns = 21;

std::string Digits(std::size_t nValue, int nWidth) {
    char szDigits[32];
    std::snprintf(szDigits, sizeof szDigits, "%0*zu", nWidth, nValue);
    return szDigits;
}

// An entry shaped like the published ones (code page 1251): a bank with a correspondent account,
// every 20th a treasury body with a single treasury account and an account of its own, every 5th
// under a participant restriction, every 30th with an account restriction.
std::string Entry(std::size_t i) {
    const std::string strBic = "04" + Digits(i, 7);
    const bool bTreasury = i % 20 == 0;
    std::string strEntry = "<BICDirectoryEntry BIC=\"" + strBic + "\"><ParticipantInfo NameP=\"" +
                           (bTreasury ? "\xD3\xD4\xCA \xEF\xEE \xEE\xE1\xEB\xE0\xF1\xF2\xE8 " : "\xC0\xCE \xC1\xC0\xCD\xCA ") +
                           Digits(i, 6) + "\" RegN=\"" + std::to_string(i % 4000) +
                           "\" CntrCd=\"RU\" Rgn=\"45\" Ind=\"109240\" Tnp=\"\xE3\" Nnp=\"\xCC\xEE\xF1\xEA\xE2\xE0\" "
                           "Adr=\"\xF3\xEB \xC2\xFB\xF1\xEE\xF6\xEA\xEE\xE3\xEE, 4\" DateIn=\"2016-05-17\" PtType=\"" +
                           (bTreasury ? "52" : "20") + "\" Srvcs=\"3\" XchType=\"1\" UID=\"" + Digits(i, 10) +
                           "\" ParticipantStatus=\"PSAC\">";
    if (i % 5 == 0)
        strEntry += "<RstrList Rstr=\"URRS\" RstrDate=\"2016-05-17\"/>";
    strEntry += "</ParticipantInfo>";
    const std::string strAccount = bTreasury ? "40102810" + Digits(i, 12) : "30101810" + Digits(i, 12);
    strEntry += "<Accounts Account=\"" + strAccount + "\" RegulationAccountType=\"" + (bTreasury ? "UTRA" : "CRSA") +
                "\" CK=\"82\" AccountCBRBIC=\"044525000\" DateIn=\"2015-09-14\" AccountStatus=\"ACAC\">";
    if (i % 30 == 0)
        strEntry += "<AccRstrList AccRstr=\"LMRS\" AccRstrDate=\"2022-02-14\"/>";
    strEntry += "</Accounts>";
    if (bTreasury)
        strEntry += "<Accounts Account=\"40816810" + Digits(i, 12) +
                    "\" RegulationAccountType=\"TRSA\" CK=\"06\" AccountCBRBIC=\"044525000\" DateIn=\"2016-09-20\" "
                    "AccountStatus=\"ACAC\"></Accounts>";
    return strEntry + "</BICDirectoryEntry>";
}

// Made once in the build folder; written under another name first, so that a cut-off run leaves
// nothing that looks finished.
fs::path LargeDirectory() {
    const fs::path file = fs::path(ARRANGE_BENCH_DIR) / "ed807-400000.xml";
    if (fs::exists(file))
        return file;
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" "
               "EDDate=\"2026-12-13\" EDAuthor=\"4583001999\" CreationReason=\"FCBD\" "
               "CreationDateTime=\"2026-12-13T18:01:15Z\" InfoTypeCode=\"FIRR\" BusinessDay=\"2026-12-14\" "
               "DirectoryVersion=\"1\">";
        for (std::size_t i = 0; i < kEntries; ++i)
            out << Entry(i);
        out << "</ED807>";
    }
    fs::rename(part, file);
    return file;
}

void Measure(const std::string& strImport, const char* szWhat, const fs::path& file, int nRuns) {
    const fs::path dir = file.parent_path();
    const std::string strName = file.filename().string();
    const CComparison c = Compare(dir, {strImport, strName}, {"xmllint", "--stream", "--noout", strName}, nRuns);
    std::printf("whole process, %s (%.1f MiB): arrange-bic-import %.1f ms, xmllint --stream --noout %.1f ms, "
                "ratio %.2f; CPU %.1f ms against %.1f ms; peak memory of the import %.1f MiB\n",
                szWhat, static_cast<double>(fs::file_size(file)) / 1048576.0, c.m_dA * 1e3, c.m_dB * 1e3, c.m_dRatio,
                c.m_dCpuA * 1e3, c.m_dCpuB * 1e3, static_cast<double>(c.m_nPeakKbA) / 1024.0);
}

}  // namespace

// An importer given as the argument is measured instead of the one built here: an earlier build,
// for a figure before and after a change.
int main(int argc, char** argv) {
    const std::string strImport = argc > 1 ? argv[1] : ARRANGE_BIC_IMPORT_PATH;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Measure(strImport, "real directory of 2022-06-30, 1,725 entries",
            fs::path(ARRANGE_BIC_FIXTURES) / "20220630_ED807_full.xml", kRealRuns);
    Measure(strImport, "generated directory of 400,000 entries", LargeDirectory(), kLargeRuns);
    return 0;
}
