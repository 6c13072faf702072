#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One option a program takes: its long name ("--json"), a short letter or '\0', and whether the
// next argument (or the text after "=") is its value.
struct COption {
    std::string m_strLong;
    char m_cShort = '\0';
    bool m_bTakesValue = false;
};

// The arguments of a command-line tool as every tool of this package reads them: options before,
// after and between the operands, a long option's value after "=" or as the next argument, a
// short option alone ("-h", not grouped), "--" ending the options, "-" an operand, and
// "-h"/"--help" and "--version" for every program. Help and version go to standard output; a wrong argument gives "<program>: <reason>"
// and the usage on standard error.
class CCommandLine {
public:
    enum class EResult { Run, Help, Version, Error };

    // strUsage is the whole text that --help prints, ending with a line feed; a program takes
    // from nMinOperands to nMaxOperands operands.
    CCommandLine(std::string strProgram, std::string strUsage, std::vector<COption> vOptions,
                 std::size_t nMinOperands, std::size_t nMaxOperands);

    // Reads the arguments after the program's name; Error leaves the reason in Error().
    EResult Parse(const std::vector<std::string>& vArgs);

    // Parses argv; for help, version or a wrong argument prints what it must and gives the exit
    // status (0, 0, 2); nothing when the program is to run.
    std::optional<int> ParseArguments(int argc, char** argv);

    // Prints "<program>: strReason" and the usage on standard error; returns 2, the status of wrong
    // arguments.
    int Fail(const std::string& strReason) const;

    bool Has(std::string_view strLong) const;
    // The value of the option given last under that name; none when it was not given.
    const std::string* Value(std::string_view strLong) const;
    const std::vector<std::string>& Operands() const { return m_vOperands; }
    const std::string& Error() const { return m_strError; }
    // "<program> <version>", as --version prints it.
    std::string VersionText() const;

private:
    const COption* FindLong(std::string_view strName) const;
    const COption* FindShort(char cShort) const;
    // Takes the option at vArgs[i] (and its value, moving i past it); false with m_strError set.
    bool TakeOption(const std::vector<std::string>& vArgs, std::size_t& i);
    bool SetError(std::string strError);

    std::string m_strProgram;
    std::string m_strUsage;
    std::vector<COption> m_vOptions;
    std::size_t m_nMinOperands;
    std::size_t m_nMaxOperands;
    std::vector<std::pair<std::string, std::string>> m_vGiven;  // long name and value, in order
    std::vector<std::string> m_vOperands;
    std::string m_strError;
    bool m_bHelp = false;
    bool m_bVersion = false;
};
