/*
 * Splits a tool's arguments into operands and given options, then decides whether the program
 * runs, prints help or version, or fails. Parse walks the arguments once and hands each
 * option-like one to TakeOption, which finds it by long name or short letter, takes its value and
 * appends it to m_vGiven. Has and Value search that list afterwards. Parse is meant to run once,
 * since operands and given options are never cleared between calls.
 */
#include "CCommandLine.h"

#include <utility>

CCommandLine::CCommandLine(std::string strProgram, std::string strUsage, std::vector<COption> vOptions,
                           std::size_t nMinOperands, std::size_t nMaxOperands)
    : m_strProgram(std::move(strProgram)),
      m_strUsage(std::move(strUsage)),
      m_vOptions(std::move(vOptions)),
      m_nMinOperands(nMinOperands),
      m_nMaxOperands(nMaxOperands) {
    // Appended after the program's own options, so every tool answers -h, --help and --version
    // without listing them.
    m_vOptions.push_back({"--help", 'h', false});
    m_vOptions.push_back({"--version", '\0', false});
}

CCommandLine::EResult CCommandLine::Parse(const std::vector<std::string>& vArgs) {
    bool bOptionsEnded = false;
    for (std::size_t i = 0; i < vArgs.size(); ++i) {
        const std::string& strArg = vArgs[i];
        // "-" and "" are shorter than two characters, so they are operands, as is every argument
        // after "--".
        if (bOptionsEnded || strArg.size() < 2 || strArg[0] != '-') {
            m_vOperands.push_back(strArg);
        } else if (strArg == "--") {
            // The "--" itself is not kept as an operand.
            bOptionsEnded = true;
        } else if (!TakeOption(vArgs, i)) {
            return EResult::Error;
        }
    }
    // Help and version answer whatever else the arguments hold.
    if (m_bHelp)
        return EResult::Help;
    if (m_bVersion)
        return EResult::Version;
    // Counts are checked only after every option is taken, so options may stand between operands.
    if (m_vOperands.size() < m_nMinOperands) {
        SetError("too few arguments");
        return EResult::Error;
    }
    if (m_vOperands.size() > m_nMaxOperands) {
        // With nMaxOperands 1 and operands "a" and "b", this names "b", the first one past the
        // limit.
        SetError("unexpected argument " + m_vOperands[m_nMaxOperands]);
        return EResult::Error;
    }
    return EResult::Run;
}

bool CCommandLine::TakeOption(const std::vector<std::string>& vArgs, std::size_t& i) {
    const std::string& strArg = vArgs[i];
    const bool bLong = strArg.rfind("--", 0) == 0;
    const std::size_t nEquals = bLong ? strArg.find('=') : std::string::npos;
    const std::string strName = strArg.substr(0, nEquals);
    // A short option must be exactly two characters, so a grouped "-hv" is reported as unknown.
    const COption* pOption = bLong ? FindLong(strName) : (strArg.size() == 2 ? FindShort(strArg[1]) : nullptr);
    if (pOption == nullptr)
        return SetError("unknown option " + strName);
    std::string strValue;
    if (pOption->m_bTakesValue) {
        if (nEquals != std::string::npos)
            strValue = strArg.substr(nEquals + 1);
        else if (i + 1 < vArgs.size())
            strValue = vArgs[++i];
        else
            return SetError("option " + strArg + " needs a value");
    } else if (nEquals != std::string::npos) {
        return SetError("option " + strName + " takes no value");
    }
    m_bHelp = m_bHelp || pOption->m_strLong == "--help";
    m_bVersion = m_bVersion || pOption->m_strLong == "--version";
    // An option without a value stores an empty string, so Has still reports it as given.
    m_vGiven.emplace_back(pOption->m_strLong, std::move(strValue));
    return true;
}

std::optional<int> CCommandLine::ParseArguments(int argc, char** argv) {
    // argv[0] is skipped when present. With argc 3, Parse gets argv[1] and argv[2].
    switch (Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc))) {
    case EResult::Help:
        std::fputs(m_strUsage.c_str(), stdout);
        return 0;
    case EResult::Version:
        std::printf("%s\n", VersionText().c_str());
        return 0;
    case EResult::Error:
        return Fail(m_strError);
    case EResult::Run:
        break;
    }
    return std::nullopt;
}

int CCommandLine::Fail(const std::string& strReason) const {
    std::fprintf(stderr, "%s: %s\n", m_strProgram.c_str(), strReason.c_str());
    std::fputs(m_strUsage.c_str(), stderr);
    return 2;
}

bool CCommandLine::Has(std::string_view strLong) const {
    return Value(strLong) != nullptr;
}

const std::string* CCommandLine::Value(std::string_view strLong) const {
    // Searching from the end makes the last occurrence win: "--out=a --out=b" gives "b".
    for (auto it = m_vGiven.rbegin(); it != m_vGiven.rend(); ++it) {
        if (it->first == strLong)
            return &it->second;
    }
    return nullptr;
}

std::string CCommandLine::VersionText() const {
    return m_strProgram + " " + ARRANGE_VERSION;
}

const COption* CCommandLine::FindLong(std::string_view strName) const {
    for (const COption& option : m_vOptions) {
        if (option.m_strLong == strName)
            return &option;
    }
    return nullptr;
}

const COption* CCommandLine::FindShort(char cShort) const {
    for (const COption& option : m_vOptions) {
        // Options whose letter is '\0' can only be reached by their long name.
        if (option.m_cShort != '\0' && option.m_cShort == cShort)
            return &option;
    }
    return nullptr;
}

// Returns false so a caller can write return SetError(...) in one step.
bool CCommandLine::SetError(std::string strError) {
    m_strError = std::move(strError);
    return false;
}
