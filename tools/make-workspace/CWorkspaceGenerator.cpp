#include "CWorkspaceGenerator.h"

#include "reference/CAccountKey.h"
#include "records/CRecordLayout.h"
#include "platform/CFileIo.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The kinds of fault a failing record carries, one each, in turn.
enum class EFault { LineLength, PayeeKey, PayerKey, PayerBalance, PayeeBalance, PayerCurrency,
                    PayeeCurrency, MissingFields, ClosedAccount, UnknownBic, WrongCorrAccount, Count };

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

// A small generator of our own, so that a seed gives the same workspace everywhere.
class CRandom {
public:
    explicit CRandom(std::uint32_t nSeed) : m_nState(nSeed * 2654435761u + 1u) {}
    std::uint32_t Next(std::uint32_t nBound) {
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
    for (char k = '0'; k <= '9'; ++k) {
        account[8] = k;
        if (CheckAccountKey(account, bic)) {
            break;
        }
    }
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

class CGenerator {
public:
    explicit CGenerator(const CWorkspaceOptions& options) : m_options(options), m_random(options.m_nSeed) {
        for (std::size_t i = 0; i < options.m_nCurrencyLines; ++i) {
            m_vCurrencies.push_back(i == 0 ? "810" : Padded(static_cast<std::uint32_t>((i * 7) % 1000), 3));
        }
        for (std::size_t i = 0; i < options.m_nBalanceLines; ++i) {
            m_vBalances.push_back(Padded(static_cast<std::uint32_t>(40000 + i * 13), 5));
        }
        for (std::size_t i = 0; i < options.m_nBicLines; ++i) {
            const std::string bic = "04" + Padded(static_cast<std::uint32_t>(1000000 + i * 37) % 10000000, 7);
            m_vBanks.push_back({bic, WithKey("30101810" + m_random.Digits(12), bic)});
        }
    }

    std::string CurrencyFile() const { return Lines(m_vCurrencies, ""); }
    std::string BalanceFile() const { return Lines(m_vBalances, " \x8F\xE0\xAE\xE7\xA8\xA5"); }  // " Прочие"
    std::string BicFile() const {
        std::string text;
        for (const CBank& bank : m_vBanks) {
            text += bank.m_strBic + " " + bank.m_strCorrAccount + " 0 " + std::string(kNames[text.size() % 5]) + "\r\n";
        }
        return text;
    }
    std::string ClosedFile() {
        std::string text = m_closedForFaults;
        for (std::size_t i = m_nClosedForFaults; i < m_options.m_nClosedLines; ++i) {
            const CBank& bank = m_vBanks[i % m_vBanks.size()];
            // Accounts of balance 99999 never stand in a generated record.
            text += bank.m_strBic + " 99999810" + m_random.Digits(12) + " 01012026\r\n";
        }
        return text;
    }

    std::string PaymentFile() {
        std::string text;
        const std::size_t nFailing = static_cast<std::size_t>(m_options.m_dFailingShare * double(m_options.m_nRecords) + 0.5);
        const std::size_t nStep = nFailing == 0 ? 0 : m_options.m_nRecords / nFailing;
        std::size_t nFault = 0;
        for (std::size_t i = 0; i < m_options.m_nRecords; ++i) {
            const bool bFails = nStep != 0 && i % nStep == nStep / 2 && nFault < nFailing;
            text += Record(i, bFails ? static_cast<EFault>(nFault++ % static_cast<int>(EFault::Count)) : EFault::Count);
        }
        return text;
    }

private:
    static std::string Lines(const std::vector<std::string>& entries, std::string_view tail) {
        std::string text;
        for (const std::string& entry : entries) {
            text += entry + std::string(tail) + "\r\n";
        }
        return text;
    }

    std::string Account(const std::string& bic, std::string_view balance, std::string_view currency) {
        return WithKey(std::string(balance) + std::string(currency) + "0" + m_random.Digits(11), bic);
    }

    void Put(std::string& record, EField field, std::string_view text) {
        const CFieldSpan span = FieldSpan(field);
        record.replace(span.m_nFirst - 1, std::min(text.size(), span.m_nLength), text.substr(0, span.m_nLength));
    }

    std::string Record(std::size_t nIndex, EFault fault) {
        const bool bFull = m_options.m_bFullFormatOnly || fault == EFault::MissingFields || nIndex % 3 != 1;
        std::string record(bFull ? kFullRecordLength - 2 : kShortRecordLength - 2, ' ');
        record[0] = '1';
        const CBank& payer = m_vBanks[m_random.Next(static_cast<std::uint32_t>(m_vBanks.size()))];
        CBank payee = m_vBanks[m_random.Next(static_cast<std::uint32_t>(m_vBanks.size()))];
        std::string_view payerBalance = m_vBalances[m_random.Next(static_cast<std::uint32_t>(m_vBalances.size()))];
        std::string_view payeeBalance = m_vBalances[m_random.Next(static_cast<std::uint32_t>(m_vBalances.size()))];
        std::string_view payerCurrency = "810";
        std::string_view payeeCurrency = "810";
        switch (fault) {
            case EFault::PayerBalance: payerBalance = "99998"; break;
            case EFault::PayeeBalance: payeeBalance = "99998"; break;
            case EFault::PayerCurrency: payerCurrency = "99A"; break;
            case EFault::PayeeCurrency: payeeCurrency = "99A"; break;
            case EFault::UnknownBic: payee.m_strBic = "049999999"; break;
            case EFault::WrongCorrAccount: payee.m_strCorrAccount = "30101810000000000999"; break;
            default: break;
        }
        std::string payerAccount = Account(payer.m_strBic, payerBalance, payerCurrency);
        std::string payeeAccount = Account(payee.m_strBic, payeeBalance, payeeCurrency);
        if (fault == EFault::PayerKey) payerAccount = WrongKey(payerAccount);
        if (fault == EFault::PayeeKey) payeeAccount = WrongKey(payeeAccount);
        if (fault == EFault::ClosedAccount) {
            m_closedForFaults += payee.m_strBic + " " + payeeAccount + " 01122026\r\n";
            ++m_nClosedForFaults;
        }
        Put(record, EField::ElectrNumber, "000000");
        Put(record, EField::EntryDate, "14122026");
        Put(record, EField::PayerBic, payer.m_strBic);
        Put(record, EField::PayerAccount, payerAccount);
        Put(record, EField::DocNumber, Padded(static_cast<std::uint32_t>(nIndex % 1000), 3));
        Put(record, EField::DocKind, "01");
        Put(record, EField::PayeeBic, payee.m_strBic);
        Put(record, EField::PayeeAccount, payeeAccount);
        Put(record, EField::PayeeCorrAccount, payee.m_strCorrAccount);
        Put(record, EField::Amount, Padded(m_random.Next(100000000), 18));
        Put(record, EField::Priority, "5");
        if (bFull) {
            Put(record, EField::PayerName, kNames[nIndex % kNames.size()]);
            Put(record, EField::PayeeName, kNames[(nIndex + 2) % kNames.size()]);
            if (fault != EFault::MissingFields) {
                Put(record, EField::Purpose, std::string(kPurposes[nIndex % kPurposes.size()]) + std::to_string(nIndex + 1));
            }
        }
        if (fault == EFault::LineLength) {
            record.pop_back();
        }
        return record + "\r\n";
    }

    CWorkspaceOptions m_options;
    CRandom m_random;
    std::vector<std::string> m_vCurrencies;
    std::vector<std::string> m_vBalances;
    std::vector<CBank> m_vBanks;
    std::string m_closedForFaults;
    std::size_t m_nClosedForFaults = 0;
};

bool WriteFile(const fs::path& path, std::string_view bytes, std::string& strError) {
    if (const CSystemError error = WriteDurably(path.string(), bytes)) {
        strError = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteWorkspace(const fs::path& dir, const CWorkspaceOptions& options, std::string& strError) {
    MakeFolders((dir / "nsi").string());
    CGenerator generator(options);
    // The payment file first: the closed accounts of its failing records go into ZAKS20.NSI.
    const std::string payments = generator.PaymentFile();
    const std::string ini =
        "[Dolmant]\r\nPathOut=\r\nExtToKonva=ban\r\nExtFromRs=out\r\nSendUser=\r\n"
        "[NSI]\r\nCodVal=nsi/CODVAL.NSI\r\nBS20=nsi/BS20.NSI\r\nZAKS=nsi/ZAKS20.NSI\r\nBIK=nsi/BIC20.NSI\r\n";
    return WriteFile(dir / options.m_strPaymentFile, payments, strError) &&
           WriteFile(dir / "nsi" / "CODVAL.NSI", generator.CurrencyFile(), strError) &&
           WriteFile(dir / "nsi" / "BS20.NSI", generator.BalanceFile(), strError) &&
           WriteFile(dir / "nsi" / "BIC20.NSI", generator.BicFile(), strError) &&
           WriteFile(dir / "nsi" / "ZAKS20.NSI", generator.ClosedFile(), strError) &&
           WriteFile(dir / "Dolmant.ini", ini, strError);
}
