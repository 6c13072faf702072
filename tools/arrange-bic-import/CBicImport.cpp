#include "CBicImport.h"

#include "IsoDate.h"
#include "OpenInput.h"
#include "QuotedValue.h"
#include "reference/CBicLine.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kEdNamespace = "urn:cbr-ru:ed:v2.0";
// No network and no external entities: the file alone is read. Line numbers beyond 65535 are
// kept: the published file is longer than that.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
constexpr std::size_t kReadPiece = 256 * 1024;
// Restriction codes are counted one by one up to this many different ones, the rest together.
constexpr std::size_t kMostRestrictionCodes = 32;

std::string_view View(const xmlChar* pszText) {
    return pszText == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(pszText));
}

bool IsDigits(std::string_view str) {
    return str.find_first_not_of("0123456789") == std::string_view::npos;
}

// Attribute values of the libxml2 SAX2 interface: five pointers each, the value not ended by a NUL.
class CAttributes {
public:
    CAttributes(int nCount, const xmlChar** ppValues) : m_nCount(nCount), m_ppValues(ppValues) {}
    // The attribute without a prefix named strName; empty when there is none.
    std::string_view operator[](std::string_view strName) const { return Find(strName).value_or(""); }
    std::optional<std::string_view> Find(std::string_view strName) const {
        for (int i = 0; i < m_nCount; ++i) {
            const xmlChar** pp = m_ppValues + 5 * i;
            if (pp[1] == nullptr && View(pp[0]) == strName)
                return std::string_view(reinterpret_cast<const char*>(pp[3]), static_cast<std::size_t>(pp[4] - pp[3]));
        }
        return std::nullopt;
    }

private:
    int m_nCount;
    const xmlChar** m_ppValues;
};

// A field of the restrictions list: tabs and line ends would break its lines.
std::string ListField(std::string_view str) {
    std::string strField(str);
    std::replace_if(strField.begin(), strField.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return strField;
}

std::optional<EChangeType> ChangeType(std::optional<std::string_view> strType) {
    if (!strType)
        return std::nullopt;
    if (*strType == "ADDD")
        return EChangeType::Added;
    if (*strType == "CHGD")
        return EChangeType::Changed;
    if (*strType == "DLTD")
        return EChangeType::Deleted;
    if (*strType == "NCNG")
        return EChangeType::Unchanged;
    return std::nullopt;
}

struct CParserFree {
    void operator()(xmlParserCtxtPtr pContext) const { xmlFreeParserCtxt(pContext); }
};
using CParserPtr = std::unique_ptr<xmlParserCtxt, CParserFree>;

// Reads the file's elements as the SAX2 parser meets them, in document order, and writes each
// account's line when the account ends (its restrictions may close it); a status that turns to
// '2' after lines of the entry were written is put into them there. Memory does not grow with the
// file.
class CEd807Import {
public:
    CEd807Import(EEd807Kind eKind, const CBicImportTarget& target) : m_eKind(eKind), m_target(target) {}
    // Parses the pieces that read gives (an empty one at the end) and returns the result.
    CBicImportResult Run(const std::function<std::optional<std::string_view>()>& read);

private:
    static xmlSAXHandler Handler();
    static CEd807Import& Of(void* pUserData) { return *static_cast<CEd807Import*>(pUserData); }
    // The error type is const in newer libxml2 versions; the template takes either.
    template <typename TError>
    static void OnError(void* pUserData, TError pError) {
        Of(pUserData).OnParserError(pError->level, pError->message, pError->line);
    }
    void Refuse(std::string strError);
    void OnStartElement(std::string_view name, std::string_view uri, const CAttributes& attributes);
    void OnEndElement(std::string_view uri);
    void OnParserError(int nLevel, const char* szMessage, int nLine);
    bool ReadHeader(const CAttributes& attributes);
    bool StartEntry(const CAttributes& attributes);
    bool StartAccount(const CAttributes& attributes);
    bool AddRestriction(std::string_view strWhere, std::string_view strCode, std::string_view strDate,
                        std::string_view strSuccessor);
    void SetStatus(char cStatus);
    void WriteLine(std::string_view strAccount);
    void FinishEntry();
    int CurrentLine() const;
    bool Fail(std::string strError);
    CBicImportResult Failed() const;

    enum class EChild { None, Participant, Account };

    EEd807Kind m_eKind;
    const CBicImportTarget& m_target;
    xmlParserCtxtPtr m_pContext = nullptr;
    CBicImportResult m_result;
    bool m_bFailed = false;
    bool m_bHeader = false;
    std::string m_strRootName;
    int m_nRootLine = 0;
    int m_nDepth = 0;
    // The entry being read.
    bool m_bInEntry = false;
    int m_nEntryDepth = 0;
    std::string m_strBic;
    EChangeType m_eChange = EChangeType::None;
    char m_cStatus = '0';
    std::string m_strName;
    std::uint64_t m_nEntryStart = 0;
    std::size_t m_nEntryLines = 0;
    EChild m_eChild = EChild::None;
    // The account being read.
    std::string m_strAccount;
    bool m_bAccountGivesLine = false;
    bool m_bAccountClosed = false;
};

// A document type declaration is where entities are declared, and expanding them is where a
// small file costs minutes and gigabytes; ED807 has none, so the parser stops at its start, before
// any declaration in it is read.
xmlSAXHandler CEd807Import::Handler() {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void* pUserData, const xmlChar* pszName, const xmlChar*, const xmlChar* pszUri, int,
                            const xmlChar**, int nAttributes, int, const xmlChar** ppAttributes) {
        Of(pUserData).OnStartElement(View(pszName), View(pszUri), CAttributes(nAttributes, ppAttributes));
    };
    sax.endElementNs = [](void* pUserData, const xmlChar*, const xmlChar*, const xmlChar* pszUri) {
        Of(pUserData).OnEndElement(View(pszUri));
    };
    sax.internalSubset = [](void* pUserData, const xmlChar*, const xmlChar*, const xmlChar*) {
        Of(pUserData).Refuse("в файле есть объявление DOCTYPE; ED807 его не содержит, такой файл не читается");
    };
    sax.serror = &OnError;
    return sax;
}

CBicImportResult CEd807Import::Run(const std::function<std::optional<std::string_view>()>& read) {
    xmlSAXHandler sax = Handler();
    std::optional<std::string_view> piece = read();
    // The parser would call an empty file's end "extra content".
    if (piece && piece->empty()) {
        Fail("файл пуст");
        m_result.m_nErrorLine = 1;
    }
    CParserPtr pContext(xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr));
    if (!pContext)
        Fail("не удалось начать чтение XML");
    if (m_bFailed)
        return Failed();
    m_pContext = pContext.get();
    xmlCtxtUseOptions(m_pContext, kParseOptions);
    // Errors the parser's context does not see (bytes that are not of the file's encoding) go
    // to the same handler instead of libxml2's own output.
    xmlSetStructuredErrorFunc(this, &OnError);
    for (; piece && !m_bFailed; piece = read()) {
        const bool bEnd = piece->empty();
        xmlParseChunk(m_pContext, piece->data(), static_cast<int>(piece->size()), bEnd ? 1 : 0);
        if (bEnd)
            break;
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!piece && !m_bFailed)
        Fail("не удалось прочитать файл");
    // A parse the parser gave up without an error of its own must not pass for a whole file.
    if (!m_bFailed && m_pContext->wellFormed == 0)
        Fail("неправильный XML");
    if (m_bFailed)
        return Failed();
    if (m_result.m_nEntries == 0) {
        m_result.m_strError = "в корневом элементе " + m_strRootName +
                              " нет ни одного элемента BICDirectoryEntry пространства имён " + std::string(kEdNamespace);
        m_result.m_nErrorLine = m_nRootLine;
        return Failed();
    }
    for (const CSpoolFile* pSpool : {&m_target.m_lines, m_target.m_pRestrictions}) {
        if (pSpool != nullptr && !pSpool->Ok()) {
            Fail(pSpool->Error());
            return Failed();
        }
    }
    m_result.m_bOk = true;
    return m_result;
}

// Errors of the parser (not well-formed, bad encoding, namespace errors) end the import; the
// first one is the message, with the line the parser was reading. Warnings are let pass. The
// parser is not stopped from here: it may be inside its input's conversion, and it gives up by
// itself after an error; nothing more is fed to it.
void CEd807Import::OnParserError(int nLevel, const char* szMessage, int nLine) {
    if (nLevel < XML_ERR_ERROR || m_bFailed)
        return;
    std::string strMessage = szMessage == nullptr ? "" : szMessage;
    while (!strMessage.empty() && (strMessage.back() == '\n' || strMessage.back() == ' '))
        strMessage.pop_back();
    m_bFailed = true;
    m_result.m_strError = "неправильный XML: " + strMessage;
    m_result.m_nErrorLine = nLine;  // 0 for bytes that failed their conversion before the parser saw them
}

void CEd807Import::Refuse(std::string strError) {
    if (!m_bFailed)
        Fail(std::move(strError));
}

// Only elements of the ED namespace count, with any prefix or none; ParticipantInfo and Accounts
// only as children of an entry, the restrictions only as children of those.
void CEd807Import::OnStartElement(std::string_view name, std::string_view uri, const CAttributes& attributes) {
    const int nDepth = m_nDepth++;
    if (m_strRootName.empty()) {
        m_strRootName = name;
        m_nRootLine = CurrentLine();
    }
    if (m_bFailed || uri != kEdNamespace)
        return;
    if (name == "ED807") {
        ReadHeader(attributes);
    } else if (name == "BICDirectoryEntry") {
        StartEntry(attributes);
    } else if (m_bInEntry && nDepth == m_nEntryDepth + 1 && name == "ParticipantInfo") {
        m_eChild = EChild::Participant;
        m_strName = attributes["NameP"];
        if (attributes["ParticipantStatus"] == "PSDL")
            SetStatus('2');
    } else if (m_bInEntry && nDepth == m_nEntryDepth + 1 && name == "Accounts") {
        StartAccount(attributes);
    } else if (m_bInEntry && nDepth == m_nEntryDepth + 2 && m_eChild == EChild::Participant && name == "RstrList") {
        AddRestriction("участник", attributes["Rstr"], attributes["RstrDate"], "");
    } else if (m_bInEntry && nDepth == m_nEntryDepth + 2 && m_eChild == EChild::Account && name == "AccRstrList") {
        AddRestriction(m_strAccount, attributes["AccRstr"], attributes["AccRstrDate"], attributes["SuccessorBIC"]);
    }
}

void CEd807Import::OnEndElement(std::string_view uri) {
    const int nDepth = --m_nDepth;
    if (m_bFailed || !m_bInEntry || uri != kEdNamespace)
        return;
    if (nDepth == m_nEntryDepth)
        return FinishEntry();
    if (nDepth != m_nEntryDepth + 1)
        return;
    if (m_eChild == EChild::Account && m_bAccountGivesLine && !m_bAccountClosed)
        WriteLine(m_strAccount);
    else if (m_eChild == EChild::Account)
        ++m_result.m_nAccountsLeftOut;
    m_eChild = EChild::None;
}

// The directory's kind and day; a file of the other kind is refused before any entry is read.
bool CEd807Import::ReadHeader(const CAttributes& attributes) {
    if (m_bHeader)
        return Fail("второй элемент ED807 в файле");
    m_bHeader = true;
    m_result.m_strInfoTypeCode = attributes["InfoTypeCode"];
    const std::string_view strWanted = m_eKind == EEd807Kind::Full ? "FIRR" : "SIRR";
    if (m_result.m_strInfoTypeCode != strWanted) {
        std::string strError = "InfoTypeCode " + QuotedValue(m_result.m_strInfoTypeCode) + " вместо \"" +
                               std::string(strWanted) + "\"";
        if (m_eKind == EEd807Kind::Full && m_result.m_strInfoTypeCode == "SIRR")
            strError += " (полный справочник): a change file: use --update";
        if (m_eKind == EEd807Kind::Changes && m_result.m_strInfoTypeCode == "FIRR")
            strError += " (изменения справочника): a full directory: import it without --update";
        return Fail(std::move(strError));
    }
    m_result.m_strBusinessDay = attributes["BusinessDay"];
    if (!ParseIsoDate(m_result.m_strBusinessDay))
        return Fail("BusinessDay не дата ГГГГ-ММ-ДД: " + QuotedValue(m_result.m_strBusinessDay));
    return true;
}

bool CEd807Import::StartEntry(const CAttributes& attributes) {
    if (m_bInEntry)
        return Fail("элемент BICDirectoryEntry внутри записи БИК " + m_strBic);
    if (!m_bHeader)
        return Fail("элемент BICDirectoryEntry вне элемента ED807 пространства имён " + std::string(kEdNamespace));
    m_strBic = attributes["BIC"];
    if (m_strBic.size() != kBicLength || !IsDigits(m_strBic))
        return Fail("БИК элемента BICDirectoryEntry не из 9 цифр: " + QuotedValue(m_strBic));
    m_eChange = EChangeType::None;
    if (m_eKind == EEd807Kind::Changes) {
        const std::optional<std::string_view> strType = attributes.Find("ChangeType");
        const std::optional<EChangeType> eChange = ChangeType(strType);
        if (!eChange)
            return Fail(strType ? "ChangeType при БИК " + m_strBic + " не ADDD, CHGD, DLTD или NCNG: " + QuotedValue(*strType)
                                : "нет ChangeType при БИК " + m_strBic);
        m_eChange = *eChange;
    }
    ++m_result.m_nEntries;
    m_bInEntry = true;
    m_nEntryDepth = m_nDepth - 1;
    m_cStatus = '0';
    m_strName.clear();
    m_nEntryStart = m_target.m_lines.Size();
    m_nEntryLines = 0;
    m_eChild = EChild::None;
    return true;
}

// A correspondent account or a single treasury account that is not deleted gives a line when it
// ends, unless it was closed meanwhile; every other account is counted.
bool CEd807Import::StartAccount(const CAttributes& attributes) {
    m_eChild = EChild::Account;
    m_strAccount = attributes["Account"];
    const std::string_view strType = attributes["RegulationAccountType"];
    m_bAccountGivesLine = (strType == "CRSA" || strType == "UTRA") && attributes["AccountStatus"] != "ACDL";
    m_bAccountClosed = false;
    if (m_bAccountGivesLine && (m_strAccount.empty() || m_strAccount.size() > kAccountLength || !IsDigits(m_strAccount)))
        return Fail("счёт Account при БИК " + m_strBic + " не из 1-20 цифр: " + QuotedValue(m_strAccount));
    return true;
}

// Every restriction is counted and listed; a revoked licence makes the participant's lines fail
// the checks, and a closure dated on or before the business day leaves the account out.
bool CEd807Import::AddRestriction(std::string_view strWhere, std::string_view strCode, std::string_view strDate,
                                  std::string_view strSuccessor) {
    std::string strKey = CutValue(strCode);
    const auto it = m_result.m_restrictions.find(strKey);
    if (it != m_result.m_restrictions.end())
        ++it->second;
    else if (m_result.m_restrictions.size() < kMostRestrictionCodes)
        m_result.m_restrictions.emplace(std::move(strKey), 1);
    else
        ++m_result.m_nOtherRestrictions;
    if (m_target.m_pRestrictions != nullptr) {
        m_target.m_pRestrictions->Append(m_strBic + "\t" + ListField(m_strName) + "\t" + ListField(strWhere) + "\t" +
                                         ListField(strCode) + "\t" + ListField(strDate) + "\t" + ListField(strSuccessor) +
                                         "\n");
    }
    if (m_eChild == EChild::Participant && strCode == "LWRS")
        SetStatus('2');
    if (m_eChild == EChild::Account && m_bAccountGivesLine && strCode == "CLRS") {
        if (!ParseIsoDate(strDate))
            return Fail("AccRstrDate закрытия счёта " + m_strAccount + " при БИК " + m_strBic +
                        " не дата ГГГГ-ММ-ДД: " + QuotedValue(strDate));
        // Dates of the same form compare as their texts.
        if (strDate <= m_result.m_strBusinessDay && !m_bAccountClosed) {
            m_bAccountClosed = true;
            ++m_result.m_nAccountsClosed;
        }
    }
    return true;
}

void CEd807Import::SetStatus(char cStatus) {
    if (m_cStatus == cStatus)
        return;
    m_cStatus = cStatus;
    for (std::size_t i = 0; i < m_nEntryLines; ++i)
        m_target.m_lines.Patch(m_nEntryStart + i * kBicLineLength + kBicStatusAt, cStatus);
}

void CEd807Import::WriteLine(std::string_view strAccount) {
    m_target.m_lines.Append(BicLine(m_strBic, strAccount, m_cStatus));
    ++m_nEntryLines;
    ++m_result.m_nLines;
}

void CEd807Import::FinishEntry() {
    if (m_nEntryLines == 0)
        WriteLine("");
    m_bInEntry = false;
    if (m_target.m_onEntry)
        m_target.m_onEntry({m_strBic, m_eChange, m_nEntryStart, m_target.m_lines.Size() - m_nEntryStart});
}

// The line the parser has reached: the end of the start tag just read.
int CEd807Import::CurrentLine() const {
    return m_pContext != nullptr ? xmlSAX2GetLineNumber(m_pContext) : 0;
}

// Ends the parse: nothing after the first failure is read.
bool CEd807Import::Fail(std::string strError) {
    m_bFailed = true;
    m_result.m_strError = std::move(strError);
    m_result.m_nErrorLine = CurrentLine();
    if (m_pContext != nullptr)
        xmlStopParser(m_pContext);
    return false;
}

CBicImportResult CEd807Import::Failed() const {
    CBicImportResult result;
    result.m_strError = m_result.m_strError;
    result.m_nErrorLine = m_result.m_nErrorLine;
    return result;
}

}  // namespace

CBicImportResult ImportBicDirectory(const std::string& strPath, EEd807Kind eKind, const CBicImportTarget& target) {
    std::string strError;
    std::optional<CFile> file = OpenInput(strPath, strError);
    if (!file) {
        CBicImportResult result;
        result.m_strError = std::move(strError);
        return result;
    }
    std::vector<char> buffer(kReadPiece);
    return CEd807Import(eKind, target).Run([&]() -> std::optional<std::string_view> {
        const CSystemResult<std::size_t> nRead = file->Read(buffer.data(), buffer.size());
        if (!nRead)
            return std::nullopt;
        return std::string_view(buffer.data(), *nRead);
    });
}

CBicImportResult ImportBicDirectoryFromBytes(std::string_view bytes, EEd807Kind eKind, const CBicImportTarget& target) {
    return CEd807Import(eKind, target).Run([&]() -> std::optional<std::string_view> {
        const std::string_view piece = bytes.substr(0, std::min(bytes.size(), kReadPiece));
        bytes.remove_prefix(piece.size());
        return piece;
    });
}
