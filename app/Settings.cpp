/*
 * Gives the settings records their shared groundwork: the loop that draws option names from the
 * tokenizer and hands each to a callback, the error lines for bad options, keyword lookup and help
 * output. The loop ends at the first failure, and it alone reports a name the tokenizer refuses.
 */
#include "Settings.h"

#include <cstdio>

#include "Trace.h"
#include "Util.h"

namespace Settings {

std::string HelpHead(const char* shortName, const char* option)
{
    std::string head = "  ";
    // Four blanks take the place of "-d, ", so that long names start in the same column.
    head += shortName ? std::string("-") + shortName + ", " : std::string("    ");
    head += "--";
    head += option;
    return head;
}

void Settings::PrintMissingValue(const std::string& name) const
{
    Trace::g_trace().WriteLnExt("Option '" + Utilities::Printable(name) + "' requires an argument.",
                                Trace::c_eTraceLevelError);
}

void Settings::PrintWrongParam(const std::string& name) const
{
    Trace::g_trace().WriteLnExt("Unrecognized option " + Utilities::Printable(name), Trace::c_eTraceLevelError);
}

BCRESULT Settings::ForEachOption(Parser::ArgumentParser& parser,
                                 const std::function<BCRESULT(const std::string& name)>& handle) const
{
    for (;;) {
        // Made anew on each turn: a name left over would make the end of the input look like an
        // unrecognized option.
        std::string name;
        const BCRESULT rc = parser.GetNextParameter(name);
        if (rc != BCE_OK) {
            if (!name.empty()) {
                PrintWrongParam(name);
                return BCE_INVALID_PARAMETER;
            }
            // No further name: the end of the input, or two empty
            // arguments in a row that end the options there.
            return BCE_OK;
        }
        const BCRESULT result = handle(name);
        if (result != BCE_OK) return result;
    }
}

const Choice* FindChoice(std::string_view word, const Choice* choices, size_t count)
{
    // Among equal texts the first wins.
    for (size_t i = 0; i < count; ++i)
        if (word == choices[i].text) return &choices[i];
    return nullptr;
}

void WriteStdout(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace Settings
