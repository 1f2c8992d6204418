#include "IniFileParser.h"

#include "OptionFiles.h"

#include <cstring>

namespace Parser {

IniFileParser::IniFileParser() : m_pFile(nullptr) {}

IniFileParser::~IniFileParser() { CloseFile(); }

BCRESULT IniFileParser::OpenFile(std::string path)
{
    CloseFile();
    m_pFile = Settings::OpenOptionFile(path);
    return m_pFile ? BCE_OK : BCE_ACCESS_DENIED;
}

void IniFileParser::CloseFile()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

std::string IniFileParser::RemoveWhiteSpaceAndComments(const char* buffer)
{
    std::string::size_type end = std::strlen(buffer);
    if (end > 0 && buffer[end - 1] == '\n') --end;
    std::string::size_type begin = 0;
    while (begin < end && (buffer[begin] == ' ' || buffer[begin] == '\t' || buffer[begin] == '\r')) ++begin;
    if (begin == end || buffer[begin] == '#') return std::string();
    while (end > begin && (buffer[end - 1] == ' ' || buffer[end - 1] == '\t' || buffer[end - 1] == '\r')) --end;
    return std::string(buffer + begin, end - begin);
}

std::string IniFileParser::GetLine()
{
    if (!m_pFile) return std::string();
    // A line longer than the buffer arrives as several pieces, each read as
    // a line of its own.
    char buffer[c_nLineBufferSize];
    while (std::fgets(buffer, sizeof buffer, m_pFile)) {
        std::string line = RemoveWhiteSpaceAndComments(buffer);
        if (!line.empty()) return line;
    }
    return std::string();  // end of file or read error
}

BCRESULT IniFileParser::GetNextParameter(std::string& name)
{
    name.clear();
    if (!m_sPending.empty()) {
        name.swap(m_sPending);
        return BCE_INVALID_PARAMETER;
    }
    const std::string line = GetLine();
    if (line.empty()) return c_nResultNoData;
    const std::string::size_type eq = line.find('=');
    if (eq == std::string::npos) {
        name = line;
    } else {
        name = line.substr(0, eq);
        m_sPending = line.substr(eq + 1);
    }
    return BCE_OK;
}

BCRESULT IniFileParser::GetNextValue(std::string& value)
{
    value.clear();
    // "a=" and a plain "a" both end here, with no value.
    if (m_sPending.empty()) return c_nResultNoData;
    value.swap(m_sPending);
    return BCE_OK;
}

}  // namespace Parser
