#include "CWorkspaceGenerator.h"

#include "CBicImport.h"
#include "CSpoolFile.h"
#include "reference/CAccountKey.h"
#include "records/CRecordLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The kinds of fault a failing record carries, one each, in turn.
enum class EFault { LineLength, PayeeKey, PayerKey, PayerBalance, PayeeBalance, PayerCurrency,
                    PayeeCurrency, MissingFields, ClosedAccount, MovedAccount, UnknownBic, WrongCorrAccount, Count };
constexpr std::size_t kFaultKinds = static_cast<std::size_t>(EFault::Count);
// The records of each kind of fault in a workspace of real banks when no share is given.
constexpr std::size_t kFaultsOfEachKind = 3;

// Code page 866 texts for the name and purpose fields.
constexpr std::array<std::string_view, 5> kNames{
    "\x8E\x8E\x8E\x20\x90\xAE\xAC\xA0\xE8\xAA\xA0",                          // ООО Ромашка
    "\x87\x80\x8E\x20\x82\xA0\xE1\xA8\xAB\xF1\xAA",                          // ЗАО Василёк
    "\x88\x8F\x20\xF0\xAB\xAA\xA8\xAD",                                      // ИП Ёлкин
    "\x80\x8E\x20\x91\xA5\xA2\xA5\xE0\xAD\xEB\xA9\x20\xA7\xA0\xA2\xAE\xA4",  // АО Северный завод
    "\x8E\x8E\x8E\x20\x92\xA5\xE5\xE1\xAD\xA0\xA1",                          // ООО Техснаб
};
constexpr std::array<std::string_view, 2> kPurposes{
    "\x8E\xAF\xAB\xA0\xE2\xA0\x20\xAF\xAE\x20\xE1\xE7\xA5\xE2\xE3\x20\xFC\x20",  // Оплата по счету №
    "\x82\xAE\xA7\xA2\xE0\xA0\xE2\x20\xA7\xA0\xA9\xAC\xA0\x20\xAF\xAE\x20\xA4\xAE\xA3\xAE\xA2\xAE\xE0\xE3\x20\xFC\x20",
};
// "УФК (Межрайонная ИФНС России № "
constexpr std::string_view kTaxOffice =
    "\x93\x94\x8A\x20(\x8C\xA5\xA6\xE0\xA0\xA9\xAE\xAD\xAD\xA0\xEF\x20\x88\x94\x8D\x91\x20\x90\xAE\xE1\xE1\xA8\xA8\x20\xFC\x20";
constexpr std::array<std::string_view, 3> kTaxPurposes{
    // Налог на доходы физических лиц за июнь
    "\x8D\xA0\xAB\xAE\xA3\x20\xAD\xA0\x20\xA4\xAE\xE5\xAE\xA4\xEB\x20\xE4\xA8\xA7\xA8\xE7\xA5\xE1\xAA\xA8\xE5\x20\xAB\xA8\xE6"
    "\x20\xA7\xA0\x20\xA8\xEE\xAD\xEC",
    // Налог на добавленную стоимость за 2 квартал
    "\x8D\xA0\xAB\xAE\xA3\x20\xAD\xA0\x20\xA4\xAE\xA1\xA0\xA2\xAB\xA5\xAD\xAD\xE3\xEE\x20\xE1\xE2\xAE\xA8\xAC\xAE\xE1\xE2\xEC"
    "\x20\xA7\xA0\x20" "2" "\x20\xAA\xA2\xA0\xE0\xE2\xA0\xAB",
    // Страховые взносы на обязательное пенсионное страхование
    "\x91\xE2\xE0\xA0\xE5\xAE\xA2\xEB\xA5\x20\xA2\xA7\xAD\xAE\xE1\xEB\x20\xAD\xA0\x20\xAE\xA1\xEF\xA7\xA0\xE2\xA5\xAB\xEC\xAD"
    "\xAE\xA5\x20\xAF\xA5\xAD\xE1\xA8\xAE\xAD\xAD\xAE\xA5\x20\xE1\xE2\xE0\xA0\xE5\xAE\xA2\xA0\xAD\xA8\xA5",
};

// The kinds of treasury account that tax and budget payments are made to; their currency is 643.
constexpr std::array<std::string_view, 7> kTreasuryKinds{"03100", "03212", "03214", "03221", "03224", "03232", "03234"};
// Balance accounts of a bank's clients (organisations, entrepreneurs, individuals), and more of the
// chart of accounts that a bank's BS20.NSI lists beside them.
constexpr std::array<std::string_view, 6> kClientBalances{"40701", "40702", "40703", "40802", "40807", "40817"};
constexpr std::array<std::string_view, 16> kOtherBalances{"20202", "30102", "30109", "30110", "30111", "30114",
                                                          "40101", "40105", "40116", "40502", "40602", "42301",
                                                          "45201", "47422", "60311", "60322"};
// Currency codes that every generated CODVAL.NSI lists first: the rouble as accounts name it
// (810) and as the Treasury does (643), then a few more.
constexpr std::array<std::string_view, 5> kCurrencies{"810", "643", "840", "978", "156"};

// A small generator of our own, so that a seed gives the same workspace everywhere.
class CRandom {
public:
    explicit CRandom(std::uint32_t nSeed) : m_nState(nSeed * 2654435761u + 1u) {}
    std::uint32_t Next(std::size_t nBound) {
        m_nState = m_nState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((m_nState >> 33) % nBound);
    }
    std::string Digits(std::size_t nCount) {
        std::string text;
        for (std::size_t i = 0; i < nCount; ++i) {
            text += static_cast<char>('0' + Next(10));
        }
        return text;
    }
    template <typename TItems>
    const auto& Pick(const TItems& items) {
        return items[Next(items.size())];
    }

private:
    std::uint64_t m_nState;
};

std::string Padded(std::uint32_t n, int nWidth) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%0*u", nWidth, n);
    return sz;
}

// Sets the ninth character so that the account's key agrees with the BIC.
std::string WithKey(std::string account, std::string_view bic) {
    account[8] = ControlKeyDigit(account, bic).value_or(account[8]);
    return account;
}

std::string WrongKey(std::string account) {
    account[8] = account[8] == '9' ? '0' : static_cast<char>(account[8] + 1);
    return account;
}

struct CBank {
    std::string m_strBic;
    std::string m_strCorrAccount;
};

// The banks the payments go to, as the BIC directory names them.
struct CBanks {
    std::vector<CBank> m_vBanks;       // credit institutions, with a correspondent account
    std::vector<CBank> m_vTreasuries;  // treasury bodies, with the single treasury account (40102...)
    std::string m_strUnknownBic;       // a BIC that no line of the directory has
    std::string m_strDay;              // DDMMYYYY: the records' entry date
    std::string m_strClosureDate;      // DDMMYYYY: the date of the closed accounts' lines
};

// The first BIC counting down from 049999999 that the directory does not hold.
std::string UnknownBic(const std::set<std::string>& bics) {
    for (std::uint32_t n = 49999999;; --n) {
        std::string bic = Padded(n, 9);
        if (bics.count(bic) == 0) {
            return bic;
        }
    }
}

// BIC20.NSI of made-up banks: the BIC, the correspondent account, the status 0 and a name.
std::string MadeUpBicFile(const CBanks& banks) {
    std::string text;
    for (const CBank& bank : banks.m_vBanks) {
        text += bank.m_strBic + " " + bank.m_strCorrAccount + " 0 " + std::string(kNames[text.size() % 5]) + "\r\n";
    }
    return text;
}

CBanks MadeUpBanks(const CWorkspaceOptions& options) {
    CRandom random(options.m_nSeed);
    CBanks banks;
    std::set<std::string> bics;
    for (std::size_t i = 0; i < options.m_nBicLines; ++i) {
        const std::string bic = "04" + Padded(static_cast<std::uint32_t>(1000000 + i * 37) % 10000000, 7);
        banks.m_vBanks.push_back({bic, WithKey("30101810" + random.Digits(12), bic)});
        bics.insert(bic);
    }
    banks.m_strUnknownBic = UnknownBic(bics);
    banks.m_strDay = "14122026";
    banks.m_strClosureDate = "01122026";
    return banks;
}

// "2022-06-30" as a record writes it: "30062022".
std::string RecordDate(const std::string& strIsoDate) {
    return strIsoDate.substr(8, 2) + strIsoDate.substr(5, 2) + strIsoDate.substr(0, 4);
}

bool ReadFile(const fs::path& path, std::string& bytes, std::string& strError) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) {
        strError = "cannot read " + path.string();
        return false;
    }
    return true;
}

// The banks of BIC20.NSI lines as the import writes them: characters 1-9 the BIC, 11-30 the
// account, 32 the status. A line with the status 2, or without an account, takes no payment.
void AddBanks(std::string_view lines, CBanks& banks) {
    std::set<std::string> bics;
    for (std::size_t nStart = 0; nStart < lines.size();) {
        const std::size_t nEnd = std::min(lines.find("\r\n", nStart), lines.size());
        const std::string_view line = lines.substr(nStart, nEnd - nStart);
        nStart = nEnd + 2;
        bics.insert(std::string(line.substr(0, 9)));
        if (line.size() < 32 || line[31] != '0' || line[10] == ' ') {
            continue;
        }
        const std::string_view account = line.substr(10, 20);
        const bool bTreasury = account.substr(0, 5) == "40102";
        (bTreasury ? banks.m_vTreasuries : banks.m_vBanks).push_back({std::string(line.substr(0, 9)), std::string(account)});
    }
    banks.m_strUnknownBic = UnknownBic(bics);
}

bool WriteSpool(CSpoolFile& spool, const fs::path& path, std::string& strError) {
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    const bool bCopied = pFile != nullptr && spool.CopyTo(::fileno(pFile));
    if (pFile == nullptr || std::fclose(pFile) != 0 || !bCopied) {
        strError = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The folder of the directory files, made when missing.
fs::path NsiFolder(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir / "nsi", error);
    return dir / "nsi";
}

// Imports the ED807 file into the workspace's BIC directory, as arrange-bic-import does, and takes
// the banks from the lines written; none when the file cannot be imported (then nothing is
// written) or names no bank.
std::optional<CBanks> ImportBanks(const std::string& strEd807, const fs::path& dir, std::string& strError) {
    CSpoolFile lines;
    const CBicImportResult result = ImportBicDirectory(strEd807, EEd807Kind::Full, CBicImportTarget{lines, nullptr, {}});
    if (!result.m_bOk) {
        strError = strEd807 + (result.m_nErrorLine > 0 ? ", line " + std::to_string(result.m_nErrorLine) : "") + ": " +
                   result.m_strError;
        return std::nullopt;
    }
    const fs::path bicPath = NsiFolder(dir) / "BIC20.NSI";
    std::string bytes;
    if (!WriteSpool(lines, bicPath, strError) || !ReadFile(bicPath, bytes, strError)) {
        return std::nullopt;
    }
    CBanks banks;
    AddBanks(bytes, banks);
    if (banks.m_vBanks.empty()) {
        strError = strEd807 + ": no bank with a correspondent account";
        return std::nullopt;
    }
    banks.m_strDay = RecordDate(result.m_strBusinessDay);
    banks.m_strClosureDate = banks.m_strDay;
    return banks;
}

// What one record says, before it is laid out.
struct CPayment {
    CBank m_payer;
    std::string m_strPayerAccount;
    CBank m_payee;
    std::string m_strPayeeAccount;
    std::string m_strPayeeName;
    std::string m_strPurpose;
};

class CGenerator {
public:
    CGenerator(const CWorkspaceOptions& options, CBanks banks)
        : m_options(options), m_random(options.m_nSeed), m_banks(std::move(banks)) {
        m_vCurrencies.assign(kCurrencies.begin(), kCurrencies.end());
        if (IsReal()) {
            m_vBalances.assign(kClientBalances.begin(), kClientBalances.end());
            m_ownBank = m_random.Pick(m_banks.m_vBanks);
            return;
        }
        // Made-up codes and balance accounts make the directories as long as asked.
        for (std::size_t i = m_vCurrencies.size(); i < options.m_nCurrencyLines; ++i) {
            m_vCurrencies.push_back(Padded(static_cast<std::uint32_t>((i * 7) % 1000), 3));
        }
        for (std::size_t i = 0; i < options.m_nBalanceLines; ++i) {
            m_vBalances.push_back(Padded(static_cast<std::uint32_t>(40000 + i * 13), 5));
        }
    }

    std::string CurrencyFile() const { return Lines(m_vCurrencies, ""); }
    std::string BalanceFile() const {
        const std::string_view tail = " \x8F\xE0\xAE\xE7\xA8\xA5";  // " Прочие"
        return Lines(kTreasuryKinds, tail) + Lines(m_vBalances, tail) + (IsReal() ? Lines(kOtherBalances, tail) : "");
    }
    std::string ClosedFile() {
        std::string text = m_closedForFaults;
        for (std::size_t i = m_nClosedForFaults; i < m_options.m_nClosedLines; ++i) {
            const CBank& bank = m_banks.m_vBanks[i % m_banks.m_vBanks.size()];
            // Accounts of balance 99999 never stand in a generated record.
            text += bank.m_strBic + " 99999810" + m_random.Digits(12) + " " + m_banks.m_strClosureDate + "\r\n";
        }
        return text;
    }

    std::string PaymentFile() {
        std::string text;
        const std::size_t nRecords = m_options.m_nRecords;
        const std::size_t nFailing = m_options.m_dFailingShare
                                         ? static_cast<std::size_t>(*m_options.m_dFailingShare * double(nRecords) + 0.5)
                                         : IsReal() ? std::min(nRecords, kFaultsOfEachKind * kFaultKinds) : 0;
        const std::size_t nStep = nFailing == 0 ? 0 : nRecords / nFailing;
        std::size_t nFault = 0;
        for (std::size_t i = 0; i < nRecords; ++i) {
            const bool bFails = nStep != 0 && i % nStep == nStep / 2 && nFault < nFailing;
            text += Record(i, bFails ? static_cast<EFault>(nFault++ % kFaultKinds) : EFault::Count);
        }
        return text;
    }

private:
    bool IsReal() const { return !m_options.m_strEd807.empty(); }

    template <typename TEntries>
    static std::string Lines(const TEntries& entries, std::string_view tail) {
        std::string text;
        for (const auto& entry : entries) {
            text += std::string(entry) + std::string(tail) + "\r\n";
        }
        return text;
    }

    std::string Account(const std::string& bic, std::string_view balance, std::string_view currency) {
        return WithKey(std::string(balance) + std::string(currency) + "0" + m_random.Digits(11), bic);
    }

    // Kind, currency 643, the territory (a region's code from the body's BIC and six digits, or
    // 00000001 for a federal one) and four digits of the body's own; there is no control key.
    std::string TreasuryAccount(const CBank& body) {
        const std::string territory = m_random.Next(4) == 0 ? "00000001" : body.m_strBic.substr(2, 2) + m_random.Digits(6);
        return std::string(m_random.Pick(kTreasuryKinds)) + "643" + territory + m_random.Digits(4);
    }

    CBank Payer() { return IsReal() ? m_ownBank : m_random.Pick(m_banks.m_vBanks); }

    CPayment TaxPayment(std::size_t nIndex) {
        CPayment payment;
        payment.m_payer = Payer();
        payment.m_strPayerAccount = Account(payment.m_payer.m_strBic, "40702", "810");
        payment.m_payee = m_random.Pick(m_banks.m_vTreasuries);
        payment.m_strPayeeAccount = TreasuryAccount(payment.m_payee);
        payment.m_strPayeeName = std::string(kTaxOffice) + std::to_string(1 + nIndex % 30) + ")";
        payment.m_strPurpose = kTaxPurposes[nIndex % kTaxPurposes.size()];
        return payment;
    }

    // A payment between clients of two banks, with the fault asked for (Count: none).
    CPayment BankPayment(std::size_t nIndex, EFault fault) {
        CPayment payment;
        payment.m_payer = Payer();
        payment.m_payee = m_random.Pick(m_banks.m_vBanks);
        std::string_view payerBalance = m_random.Pick(m_vBalances);
        std::string_view payeeBalance = m_random.Pick(m_vBalances);
        std::string_view payerCurrency = "810";
        std::string_view payeeCurrency = "810";
        switch (fault) {
            case EFault::PayerBalance: payerBalance = "99998"; break;
            case EFault::PayeeBalance: payeeBalance = "99998"; break;
            case EFault::PayerCurrency: payerCurrency = "99A"; break;
            case EFault::PayeeCurrency: payeeCurrency = "99A"; break;
            case EFault::UnknownBic: payment.m_payee.m_strBic = m_banks.m_strUnknownBic; break;
            case EFault::WrongCorrAccount: payment.m_payee.m_strCorrAccount = "30101810000000000999"; break;
            default: break;
        }
        payment.m_strPayerAccount = Account(payment.m_payer.m_strBic, payerBalance, payerCurrency);
        payment.m_strPayeeAccount = Account(payment.m_payee.m_strBic, payeeBalance, payeeCurrency);
        if (fault == EFault::PayerKey) payment.m_strPayerAccount = WrongKey(payment.m_strPayerAccount);
        if (fault == EFault::PayeeKey) payment.m_strPayeeAccount = WrongKey(payment.m_strPayeeAccount);
        if (fault == EFault::ClosedAccount || fault == EFault::MovedAccount) {
            m_closedForFaults += payment.m_payee.m_strBic + " " + payment.m_strPayeeAccount + " " + ClosureNote(fault) + "\r\n";
            ++m_nClosedForFaults;
        }
        payment.m_strPayeeName = kNames[(nIndex + 2) % kNames.size()];
        if (fault != EFault::MissingFields) {
            payment.m_strPurpose = std::string(kPurposes[nIndex % kPurposes.size()]) + std::to_string(nIndex + 1);
        }
        return payment;
    }

    // The closure date, or the account's new requisites at another bank.
    std::string ClosureNote(EFault fault) {
        if (fault == EFault::ClosedAccount) {
            return m_banks.m_strClosureDate;
        }
        const CBank& bank = m_random.Pick(m_banks.m_vBanks);
        return bank.m_strBic + " " + Account(bank.m_strBic, m_random.Pick(m_vBalances), "810");
    }

    void Put(std::string& record, EField field, std::string_view text) {
        const CFieldSpan span = FieldSpan(field);
        record.replace(span.m_nFirst - 1, std::min(text.size(), span.m_nLength), text.substr(0, span.m_nLength));
    }

    std::string Record(std::size_t nIndex, EFault fault) {
        const bool bTax = fault == EFault::Count && !m_banks.m_vTreasuries.empty() &&
                          m_random.Next(1000) < static_cast<std::uint32_t>(m_options.m_dTaxShare * 1000);
        const CPayment payment = bTax ? TaxPayment(nIndex) : BankPayment(nIndex, fault);
        const bool bFull = m_options.m_bFullFormatOnly || bTax || fault == EFault::MissingFields || nIndex % 3 != 1;
        std::string record(bFull ? kFullRecordLength - 2 : kShortRecordLength - 2, ' ');
        record[0] = '1';
        Put(record, EField::ElectrNumber, "000000");
        Put(record, EField::EntryDate, m_banks.m_strDay);
        Put(record, EField::PayerBic, payment.m_payer.m_strBic);
        Put(record, EField::PayerAccount, payment.m_strPayerAccount);
        Put(record, EField::DocNumber, Padded(static_cast<std::uint32_t>(nIndex % 1000), 3));
        Put(record, EField::DocKind, "01");
        Put(record, EField::PayeeBic, payment.m_payee.m_strBic);
        Put(record, EField::PayeeAccount, payment.m_strPayeeAccount);
        Put(record, EField::PayeeCorrAccount, payment.m_payee.m_strCorrAccount);
        Put(record, EField::Amount, Padded(m_random.Next(100000000), 18));
        Put(record, EField::Priority, "5");
        if (bFull) {
            Put(record, EField::PayerName, kNames[nIndex % kNames.size()]);
            Put(record, EField::PayeeName, payment.m_strPayeeName);
            Put(record, EField::Purpose, payment.m_strPurpose);
        }
        if (fault == EFault::LineLength) {
            record.pop_back();
        }
        return record + "\r\n";
    }

    CWorkspaceOptions m_options;
    CRandom m_random;
    CBanks m_banks;
    CBank m_ownBank;  // the payer's bank in a workspace of real banks
    std::vector<std::string> m_vCurrencies;
    std::vector<std::string> m_vBalances;
    std::string m_closedForFaults;
    std::size_t m_nClosedForFaults = 0;
};

bool WriteFile(const fs::path& path, std::string_view bytes, std::string& strError) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        strError = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteWorkspace(const fs::path& dir, const CWorkspaceOptions& options, std::string& strError) {
    const bool bReal = !options.m_strEd807.empty();
    std::optional<CBanks> banks = bReal ? ImportBanks(options.m_strEd807, dir, strError) : MadeUpBanks(options);
    if (!banks || (!bReal && !WriteFile(NsiFolder(dir) / "BIC20.NSI", MadeUpBicFile(*banks), strError))) {
        return false;
    }
    CGenerator generator(options, std::move(*banks));
    // The payment file first: the closed accounts of its failing records go into ZAKS20.NSI.
    const std::string payments = generator.PaymentFile();
    const std::string ini =
        "[Dolmant]\r\nPathOut=\r\nExtToKonva=ban\r\nExtFromRs=out\r\nSendUser=\r\n"
        "[NSI]\r\nCodVal=nsi/CODVAL.NSI\r\nBS20=nsi/BS20.NSI\r\nZAKS=nsi/ZAKS20.NSI\r\nBIK=nsi/BIC20.NSI\r\n";
    return WriteFile(dir / options.m_strPaymentFile, payments, strError) &&
           WriteFile(dir / "nsi" / "CODVAL.NSI", generator.CurrencyFile(), strError) &&
           WriteFile(dir / "nsi" / "BS20.NSI", generator.BalanceFile(), strError) &&
           WriteFile(dir / "nsi" / "ZAKS20.NSI", generator.ClosedFile(), strError) &&
           WriteFile(dir / "Dolmant.ini", ini, strError);
}
