// The abstract base of the program's two settings records and the program's
// own enumerations.
#ifndef ZORVANTA_APP_SETTINGS_H
#define ZORVANTA_APP_SETTINGS_H

#include <functional>
#include <string>
#include <string_view>

#include "ArgumentParser.h"

namespace Settings {

// The paragraph on option styles that both help texts carry.
inline constexpr const char* c_sOptionStyles =
    "Options may be specified as \n"
    "* POSIX style options (short options, e.g. \"-o FILE\"),\n"
    "* GNU style options (long options, e.g. \"--output=FILE\") or\n"
    "* DOS style options (e.g. \"/o=FILE\" or \"/output=FILE\").\n"
    "Short options are case sensitive.\n"
    "If a long option shows an argument as mandatory, then it is mandatory\n"
    "for the equivalent short option also. Similarly for optional arguments.\n"
    "\n";

// A keyword value and what it stores.
struct Choice {
    const char* text;
    int value;
};

// The choice whose text is the word, whole, or null.
const Choice* FindChoice(std::string_view word, const Choice* choices, size_t count);
template <size_t n>
const Choice* FindChoice(std::string_view word, const Choice (&choices)[n])
{
    return FindChoice(word, choices, n);
}

// The head of an option's lines in a help: "  -d, --data=DATA", or
// "      --filter" for an option without a short name.
std::string HelpHead(const char* shortName, const char* option);

enum e_StreamType { c_eStreamTypeAuto = 0, c_eStreamTypePS = 1, c_eStreamTypePCL = 2 };

enum e_InsertMode {
    c_eInsertModeNone = 0,
    c_eInsertModeBeforeLine = 1,
    c_eInsertModeAfterLine = 2,
    c_eInsertModeBeforeString = 3,
    c_eInsertModeAfterString = 4
};

enum e_OutputFormat {
    c_eOutputFormatNone = 0,
    c_eOutputFormatPS = 1,
    c_eOutputFormatPCL = 2,
    c_eOutputFormatImage = 3,
    c_eOutputFormatPDF = 4,
    c_eOutputFormatPDFFrag = 5
};

enum e_Orient { c_eOrientNone = 0, c_eOrientBottom = 1, c_eOrientTop = 2 };

enum e_TextPos { c_eTextPosNone = 0, c_eTextPosAbove = 1, c_eTextPosBelow = 2, c_eTextPosHide = 3 };

enum e_EscStringOp { c_eEscStringOpNone = 0, c_eEscStringOpRemove = 1, c_eEscStringOpBlank = 2 };

class Settings {
public:
    virtual ~Settings() = default;
    virtual std::string ToString() const = 0;
    virtual void PrintHelp() const = 0;
    virtual void PrintMissingValue(const std::string& name) const;
    virtual void PrintWrongParam(const std::string& name) const;
    virtual BCRESULT ParseArguments(Parser::ArgumentParser& parser) = 0;

protected:
    // Hands every option name of the input to handle, until the input ends
    // (BCE_OK), handle fails or the tokenizer does (their result).
    BCRESULT ForEachOption(Parser::ArgumentParser& parser,
                           const std::function<BCRESULT(const std::string& name)>& handle) const;

    Settings() = default;
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;
};

// Writes a fixed text to standard output, whole.
void WriteStdout(const std::string& text);

}  // namespace Settings

#endif
