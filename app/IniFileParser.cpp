/*
 * Reads name=value settings from a file line by line and hands each pair out in two steps.
 * GetNextParameter takes the next line with content, returns the part before '=' and parks the
 * rest in m_sPending, where GetNextValue collects it. A caller must therefore fetch a value before
 * asking for the next name.
 */
#include "IniFileParser.h"

#include "OptionFiles.h"

#include "Trace.h"
#include "Util.h"

namespace Parser {

IniFileParser::IniFileParser() : m_pFile(nullptr) {}

IniFileParser::~IniFileParser() { CloseFile(); }

BCRESULT IniFileParser::OpenFile(std::string path)
{
    CloseFile();
    m_pFile = Settings::OpenOptionFile(path);
    if (!m_pFile) return BCE_ACCESS_DENIED;
    m_sPath = path;
    return BCE_OK;
}

void IniFileParser::CloseFile()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

std::string IniFileParser::RemoveWhiteSpaceAndComments(const std::string& buffer)
{
    // Text from a NUL byte on is dropped. '#' starts a comment only as the first non-blank
    // character, so "a=1 # x" keeps "# x" in its value.
    std::string::size_type end = buffer.find('\0');
    if (end == std::string::npos) end = buffer.size();
    if (end > 0 && buffer[end - 1] == '\n') --end;
    std::string::size_type begin = 0;
    while (begin < end && (buffer[begin] == ' ' || buffer[begin] == '\t' || buffer[begin] == '\r')) ++begin;
    if (begin == end || buffer[begin] == '#') return std::string();
    while (end > begin && (buffer[end - 1] == ' ' || buffer[end - 1] == '\t' || buffer[end - 1] == '\r')) --end;
    return buffer.substr(begin, end - begin);
}

IniFileParser::e_LineResult IniFileParser::GetLine(std::string& line)
{
    line.clear();
    if (!m_pFile) return c_eEnd;
    for (;;) {
        std::string raw;
        bool tooLong = false;
        bool any = false;
        int c;
        while ((c = std::getc(m_pFile)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (raw.size() < c_nMaxLineLength)
                raw += static_cast<char>(c);
            else
                tooLong = true;  // read on to the line end, keep nothing more
        }
        if (!any) return c_eEnd;  // end of file or read error
        // The line has been consumed to its end, so the next call starts on the following one.
        if (tooLong) return c_eTooLong;
        line = RemoveWhiteSpaceAndComments(raw);
        if (!line.empty()) return c_eLine;
        if (c == EOF) return c_eEnd;
    }
}

BCRESULT IniFileParser::GetNextParameter(std::string& name)
{
    name.clear();
    // A value that was not fetched comes back as the name with an error; the swap empties it, so
    // the next call reads on.
    if (!m_sPending.empty()) {
        name.swap(m_sPending);
        return BCE_INVALID_PARAMETER;
    }
    std::string line;
    switch (GetLine(line)) {
    case c_eEnd: return c_nResultNoData;
    case c_eTooLong:
        Trace::g_trace().WriteLnExt("Line longer than " + std::to_string(c_nMaxLineLength) +
                                        " bytes in file: " + Utilities::Printable(m_sPath),
                                    Trace::c_eTraceLevelError);
        return BCE_INVALID_PARAMETER;
    case c_eLine: break;
    }
    const std::string::size_type eq = line.find('=');
    if (eq == std::string::npos) {
        name = line;
    } else {
        // Only the first '=' splits, and blanks around it stay: "a = b=c" gives "a " and " b=c".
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
