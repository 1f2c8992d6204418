/*
 * Splits one text into option names and values, with m_nPos as the shared read position. Callers
 * ask for a name and then, if the option takes one, for its value. StartOption gets the position
 * and m_bCluster by reference; while that flag is set, names are single characters of the same
 * word.
 */
#include "StringParser.h"

namespace Parser {

namespace {

// TAB, LF, FF, CR and blank; a vertical tab is text.
bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

StringParser::StringParser(std::string text) : m_sText(std::move(text)), m_nPos(0), m_bCluster(false) {}

bool StringParser::IsWhitespace() const { return !IsStringEnd() && IsBlank(m_sText[m_nPos]); }

void StringParser::SkipWhitespace()
{
    while (IsWhitespace()) ++m_nPos;
}

// Stops at '=' as well, leaving it for GetNextValue to step over.
std::string StringParser::ReadRun()
{
    const std::string::size_type begin = m_nPos;
    while (!IsStringEnd() && m_sText[m_nPos] != '=' && !IsBlank(m_sText[m_nPos])) ++m_nPos;
    return m_sText.substr(begin, m_nPos - begin);
}

BCRESULT StringParser::GetNextParameter(std::string& name)
{
    name.clear();
    if (m_bCluster) {
        // White space or the end of the text closes the cluster, and normal reading resumes.
        if (IsStringEnd() || IsWhitespace()) {
            m_bCluster = false;
        } else {
            name.assign(1, m_sText[m_nPos]);
            ++m_nPos;
            return BCE_OK;
        }
    }
    SkipWhitespace();
    if (IsStringEnd()) return c_nResultNoData;
    if (const std::optional<BCRESULT> done = StartOption(m_sText, m_nPos, m_bCluster, name)) return *done;
    name = ReadRun();
    return BCE_OK;
}

BCRESULT StringParser::GetNextValue(std::string& value)
{
    value.clear();
    SkipWhitespace();
    if (IsStringEnd()) return c_nResultNoData;
    // Inside a cluster '=' belongs to the value: "=5" gives "=5" there and "5" elsewhere. Blanks
    // around the sign are skipped, so "= 5" also gives "5".
    if (!m_bCluster && m_sText[m_nPos] == '=') ++m_nPos;
    // The value takes the rest of the word, so no more single-character names may follow from it.
    m_bCluster = false;
    SkipWhitespace();
    if (IsStringEnd()) return c_nResultNoData;

    if (m_sText[m_nPos] == '"') {
        ++m_nPos;
        for (;;) {
            if (IsStringEnd()) return BCE_INVALID_PARAMETER;
            const char c = m_sText[m_nPos++];
            if (c != '"') {
                value += c;
                continue;
            }
            if (IsStringEnd()) return BCE_OK;
            // A doubled quote stands for one: "a""b" in quotes yields a"b. An unclosed quote fails
            // above.
            const char next = m_sText[m_nPos++];
            if (next == '"') {
                value += '"';
                continue;
            }
            return BCE_OK;  // the byte after the closing quote goes with it
        }
    }
    const std::string::size_type begin = m_nPos;
    while (!IsStringEnd() && !IsBlank(m_sText[m_nPos])) ++m_nPos;
    value = m_sText.substr(begin, m_nPos - begin);
    return BCE_OK;
}

}  // namespace Parser
