#include "CommandLineParser.h"

namespace Parser {

CommandLineParser::CommandLineParser(int argc, char** argv)
    : m_argv(argv), m_argc(argc), m_nIndex(1), m_nPos(0), m_bCluster(false)
{
    if (argc >= 2 && argv && argv[1]) m_sCurrent = argv[1];
    RemoveCrLf(m_sCurrent);
}

void CommandLineParser::RemoveCrLf(std::string& s)
{
    const std::string::size_type at = s.find_first_of("\r\n");
    if (at != std::string::npos) s.erase(at);
}

bool CommandLineParser::IsArgEnd() const { return m_nPos == std::string::npos || m_nPos >= m_sCurrent.size(); }

bool CommandLineParser::IsArgListEnd() const
{
    if (m_nIndex < m_argc - 1) return false;
    if (m_nIndex == m_argc - 1) return IsArgEnd();
    return true;
}

void CommandLineParser::MoveToNextArg()
{
    m_nPos = 0;
    ++m_nIndex;
    if (m_nIndex < m_argc) {
        m_sCurrent = m_argv[m_nIndex] ? m_argv[m_nIndex] : "";
        RemoveCrLf(m_sCurrent);
    }
    m_bCluster = false;
}

BCRESULT CommandLineParser::GetNextParameter(std::string& name)
{
    name.clear();
    // A used-up argument and one empty argument after it are stepped over;
    // the second of two empty arguments in a row is a nameless non-option,
    // which ends the options, so that "" "" marks where they end.
    int empties = 0;
    while (IsArgEnd() && !IsArgListEnd()) {
        if (m_sCurrent.empty() && ++empties == 2) return BCE_INVALID_PARAMETER;
        MoveToNextArg();
    }
    if (IsArgListEnd()) return c_nResultNoData;

    if (m_bCluster) {
        name.assign(1, m_sCurrent[m_nPos]);
        ++m_nPos;
        return BCE_OK;
    }
    if (const std::optional<BCRESULT> done = StartOption(m_sCurrent, m_nPos, m_bCluster, name)) return *done;
    const std::string::size_type eq = m_sCurrent.find('=', m_nPos);
    if (eq == std::string::npos) {
        name = m_sCurrent.substr(m_nPos);
        m_nPos = std::string::npos;
    } else {
        name = m_sCurrent.substr(m_nPos, eq - m_nPos);
        m_nPos = eq;
    }
    return BCE_OK;
}

BCRESULT CommandLineParser::GetNextValue(std::string& value)
{
    value.clear();
    const bool afterShortOption = m_bCluster;
    m_bCluster = false;
    if (IsArgEnd() && !IsArgListEnd()) MoveToNextArg();
    if (IsArgListEnd()) return c_nResultNoData;

    // Behind a short option the '=' belongs to the value, so a rest of =5 is delivered as =5;
    // behind a longer name it is skipped.
    if (!afterShortOption && m_nPos < m_sCurrent.size() && m_sCurrent[m_nPos] == '=') {
        ++m_nPos;
        if (IsArgEnd()) {
            if (IsArgListEnd()) return c_nResultNoData;
            MoveToNextArg();
        }
    }
    value = (m_nPos < m_sCurrent.size()) ? m_sCurrent.substr(m_nPos) : std::string();
    MoveToNextArg();
    return BCE_OK;
}

}  // namespace Parser
