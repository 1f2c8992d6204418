// The abstract option tokenizer: option parsers pull names and, only for an
// option that takes one, a value.
#ifndef ZORVANTA_APP_ARGUMENTPARSER_H
#define ZORVANTA_APP_ARGUMENTPARSER_H

#include <cstdint>
#include <optional>
#include <string>

#include "zorvanta.h"

// Result codes of the program beside the library's BCE_ codes.
constexpr BCRESULT c_nResultHelpShown = static_cast<BCRESULT>(0x81000200u);
constexpr BCRESULT c_nResultNoData = static_cast<BCRESULT>(0x81000201u);
constexpr BCRESULT c_nResultEscapeUnterminated = static_cast<BCRESULT>(0x8100000Du);

namespace Parser {

class ArgumentParser {
public:
    virtual BCRESULT GetNextParameter(std::string& name) = 0;
    virtual BCRESULT GetNextValue(std::string& value) = 0;
    virtual ~ArgumentParser() = default;

protected:
    // Starts the option word at text[pos]. A short option ("-x") is read
    // whole: its letter, and the cluster of further letters begun. A long
    // ("--name") or DOS ("/name") option's prefix is passed over and nothing
    // answered: its name is the caller's to read. Anything else, and "--"
    // alone, is no option: BCE_INVALID_PARAMETER with the word as the name.
    static std::optional<BCRESULT> StartOption(const std::string& text, std::string::size_type& pos, bool& cluster,
                                               std::string& name);
};

}  // namespace Parser

#endif
