/*
 * Tells the option styles apart for the tokenizers: a short option's letter is read at once, a
 * long or DOS name is left to the caller.
 */
#include "ArgumentParser.h"

namespace Parser {

std::optional<BCRESULT> ArgumentParser::StartOption(const std::string& text, std::string::size_type& pos, bool& cluster,
                                                    std::string& name)
{
    const std::string::size_type start = pos;
    // The length test keeps text[start + 1] in range; a lone "-" counts as a plain word.
    const char first = text.size() - start >= 2 ? text[start] : '\0';
    if (first != '-' && first != '/') {
        name = text.substr(start);
        return BCE_INVALID_PARAMETER;
    }
    const char second = text[start + 1];
    if (first == '-' && second != '-') {
        name.assign(1, second);
        pos += 2;
        cluster = true;
        return BCE_OK;
    }
    pos += first == '-' ? 2 : 1;
    if (first == '-' && pos >= text.size()) {
        name = "--";
        return BCE_INVALID_PARAMETER;
    }
    return std::nullopt;
}

}  // namespace Parser
