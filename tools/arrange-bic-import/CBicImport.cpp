#include "CBicImport.h"

#include <libxml/xmlreader.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kEdNamespace = "urn:cbr-ru:ed:v2.0";
// No network and no external entities: the file alone is read. Line numbers beyond 65535 are
// kept: the published file is longer than that.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
constexpr std::size_t kBicLength = 9;
constexpr std::size_t kAccountLength = 20;

struct CReaderFree {
    void operator()(xmlTextReaderPtr pReader) const { xmlFreeTextReader(pReader); }
};
using CReaderPtr = std::unique_ptr<xmlTextReader, CReaderFree>;

std::string_view View(const xmlChar* pszText) {
    return pszText == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(pszText));
}

bool IsDigits(std::string_view str) {
    return str.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Quoted(std::string_view str) {
    return "\"" + std::string(str) + "\"";
}

// Walks the file's nodes once, in document order, and gathers each entry until its end tag; the
// entry's lines are written only then, because its status may follow its accounts.
class CEd807Import {
public:
    explicit CEd807Import(xmlTextReaderPtr pReader) : m_pReader(pReader) {
        // The error type is const in newer libxml2 versions; the generic lambda takes either.
        xmlTextReaderSetStructuredErrorHandler(m_pReader, [](void* pArg, auto pError) {
            static_cast<CEd807Import*>(pArg)->OnParserError(pError->level, pError->message, pError->line);
        }, this);
    }
    CBicImportResult Run();

private:
    void OnParserError(int nLevel, const char* szMessage, int nLine);
    bool OnElement();
    bool StartEntry(int nDepth);
    bool AddAccount();
    void FinishEntry();
    void AppendLine(std::string_view strAccount);
    std::string Attribute(const char* szName) const;
    int CurrentLine() const;
    bool Fail(std::string strError);
    CBicImportResult Failed();

    xmlTextReaderPtr m_pReader;
    CBicImportResult m_result;
    bool m_bParserError = false;
    std::string m_strRootName;
    int m_nRootLine = 0;
    // The entry being read.
    bool m_bInEntry = false;
    int m_nEntryDepth = 0;
    std::string m_strBic;
    char m_cStatus = '0';
    std::vector<std::string> m_vAccounts;
};

CBicImportResult CEd807Import::Run() {
    int nRead;
    while ((nRead = xmlTextReaderRead(m_pReader)) == 1 && !m_bParserError) {
        const int nType = xmlTextReaderNodeType(m_pReader);
        if (nType == XML_READER_TYPE_ELEMENT && !OnElement())
            return Failed();
        if (nType == XML_READER_TYPE_END_ELEMENT && m_bInEntry && xmlTextReaderDepth(m_pReader) == m_nEntryDepth)
            FinishEntry();
    }
    if (nRead < 0 || m_bParserError) {
        if (!m_bParserError)
            Fail("файл не является правильным XML");
        return Failed();
    }
    if (m_result.m_nEntries == 0) {
        m_result.m_strError = "в корневом элементе " + m_strRootName +
                              " нет ни одного элемента BICDirectoryEntry пространства имён " + std::string(kEdNamespace);
        m_result.m_nErrorLine = m_nRootLine;
        return Failed();
    }
    m_result.m_bOk = true;
    return m_result;
}

// Errors of the parser (not well-formed, bad encoding, namespace errors) end the import; the
// first one is the message, with the line the parser was reading. Warnings are let pass.
void CEd807Import::OnParserError(int nLevel, const char* szMessage, int nLine) {
    if (nLevel < XML_ERR_ERROR || m_bParserError)
        return;
    m_bParserError = true;
    std::string strMessage = szMessage == nullptr ? "" : szMessage;
    while (!strMessage.empty() && (strMessage.back() == '\n' || strMessage.back() == ' '))
        strMessage.pop_back();
    m_result.m_strError = "неправильный XML: " + strMessage;
    m_result.m_nErrorLine = nLine;
}

// Only elements of the ED namespace count, with any prefix or none; ParticipantInfo and Accounts
// only as children of an entry.
bool CEd807Import::OnElement() {
    if (m_strRootName.empty()) {
        m_strRootName = View(xmlTextReaderConstName(m_pReader));
        m_nRootLine = CurrentLine();
    }
    if (View(xmlTextReaderConstNamespaceUri(m_pReader)) != kEdNamespace)
        return true;
    const std::string_view name = View(xmlTextReaderConstLocalName(m_pReader));
    const int nDepth = xmlTextReaderDepth(m_pReader);
    if (name == "BICDirectoryEntry")
        return StartEntry(nDepth);
    if (!m_bInEntry || nDepth != m_nEntryDepth + 1)
        return true;
    if (name == "ParticipantInfo" && Attribute("ParticipantStatus") == "PSDL")
        m_cStatus = '2';
    if (name == "Accounts")
        return AddAccount();
    return true;
}

bool CEd807Import::StartEntry(int nDepth) {
    if (m_bInEntry)
        return Fail("элемент BICDirectoryEntry внутри записи БИК " + m_strBic);
    m_strBic = Attribute("BIC");
    if (m_strBic.size() != kBicLength || !IsDigits(m_strBic))
        return Fail("БИК элемента BICDirectoryEntry не из 9 цифр: " + Quoted(m_strBic));
    ++m_result.m_nEntries;
    m_bInEntry = true;
    m_nEntryDepth = nDepth;
    m_cStatus = '0';
    m_vAccounts.clear();
    if (xmlTextReaderIsEmptyElement(m_pReader) == 1)
        FinishEntry();
    return true;
}

// A correspondent account that is not deleted gives a line; every other account is counted.
bool CEd807Import::AddAccount() {
    if (Attribute("RegulationAccountType") != "CRSA" || Attribute("AccountStatus") == "ACDL") {
        ++m_result.m_nAccountsLeftOut;
        return true;
    }
    std::string strAccount = Attribute("Account");
    if (strAccount.empty() || strAccount.size() > kAccountLength || !IsDigits(strAccount))
        return Fail("счёт Account при БИК " + m_strBic + " не из 1-20 цифр: " + Quoted(strAccount));
    m_vAccounts.push_back(std::move(strAccount));
    return true;
}

void CEd807Import::FinishEntry() {
    if (m_vAccounts.empty())
        AppendLine("");
    for (const std::string& strAccount : m_vAccounts)
        AppendLine(strAccount);
    m_bInEntry = false;
}

void CEd807Import::AppendLine(std::string_view strAccount) {
    std::string& strLines = m_result.m_strLines;
    strLines += m_strBic;
    strLines += ' ';
    strLines += strAccount;
    strLines.append(kAccountLength - strAccount.size(), ' ');
    strLines += ' ';
    strLines += m_cStatus;
    strLines += "\r\n";
    ++m_result.m_nLines;
}

std::string CEd807Import::Attribute(const char* szName) const {
    xmlChar* pValue = xmlTextReaderGetAttribute(m_pReader, reinterpret_cast<const xmlChar*>(szName));
    std::string strValue(View(pValue));
    xmlFree(pValue);
    return strValue;
}

// The line of the node read last; the parser itself may have read further ahead. Past the last
// node, the line the parser stopped on.
int CEd807Import::CurrentLine() const {
    const xmlNodePtr pNode = xmlTextReaderCurrentNode(m_pReader);
    return pNode != nullptr ? static_cast<int>(xmlGetLineNo(pNode)) : xmlTextReaderGetParserLineNumber(m_pReader);
}

bool CEd807Import::Fail(std::string strError) {
    m_result.m_strError = std::move(strError);
    m_result.m_nErrorLine = CurrentLine();
    return false;
}

CBicImportResult CEd807Import::Failed() {
    CBicImportResult result;
    result.m_strError = m_result.m_strError;
    result.m_nErrorLine = m_result.m_nErrorLine;
    return result;
}

CBicImportResult OpenFailure(std::string strError) {
    CBicImportResult result;
    result.m_strError = std::move(strError);
    return result;
}

// The parser would call an empty file's end "extra content".
CBicImportResult EmptyFailure() {
    CBicImportResult result = OpenFailure("файл пуст");
    result.m_nErrorLine = 1;
    return result;
}

}  // namespace

CBicImportResult ImportBicDirectory(const std::string& strPath) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return OpenFailure(std::string("не могу открыть файл: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
        ::close(fd);
        return EmptyFailure();
    }
    // The reader leaves the descriptor open.
    CReaderPtr pReader(xmlReaderForFd(fd, strPath.c_str(), nullptr, kParseOptions));
    CBicImportResult result = pReader ? CEd807Import(pReader.get()).Run() : OpenFailure("не удалось начать чтение XML");
    pReader.reset();
    ::close(fd);
    return result;
}

CBicImportResult ImportBicDirectoryFromBytes(std::string_view bytes) {
    if (bytes.empty())
        return EmptyFailure();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return OpenFailure("текст слишком велик для чтения из памяти");
    CReaderPtr pReader(xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kParseOptions));
    if (!pReader)
        return OpenFailure("не удалось начать чтение XML");
    return CEd807Import(pReader.get()).Run();
}
