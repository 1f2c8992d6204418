// The program's own options in one table, as the barcode options are: for
// each option its names, its default, how it reads its value, its lines in
// the help and its line in the dump. The parser, the pre-scan of the command line, the
// help text and ToString all read it, so that an option is written down
// once.
#ifndef ZORVANTA_APP_PROGRAMOPTIONS_H
#define ZORVANTA_APP_PROGRAMOPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include "ArgumentParser.h"
#include "Settings.h"

namespace Settings {

class AppSettings;
struct ProgramOption;

// What a reader of a program option works on.
struct ProgramContext {
    AppSettings& settings;
    Parser::ArgumentParser& parser;
    const std::string& name;
    bool readingIniFile;
    // An informative option wrote its text: the parse goes on, and ends
    // with c_nResultHelpShown.
    bool helpShown = false;
    std::string value;
};

struct ProgramOption {
    // "name" for an option without a value, "name=VALUE" as the help shows
    // it; the pre-scan of the command line steps over the value of every
    // option written with one.
    const char* option;
    const char* shortName;  // one letter, or null
    // The help's description, one text per line as the help breaks it;
    // empty: the help leaves the option out.
    std::vector<const char*> help;
    // The dump's label and the option's place in the dump (the dump does
    // not list its lines in the help's order); no label: the dump leaves
    // it out.
    const char* dumpLabel = nullptr;
    int dumpPlace = 0;
    BCRESULT (*read)(ProgramContext& context, const ProgramOption& option) = nullptr;
    std::string (*show)(const AppSettings& settings) = nullptr;
    // Puts the option's default in the settings; null for an option that
    // keeps no field.
    void (*reset)(AppSettings& settings) = nullptr;
    // The refusal of a value.
    const char* message = nullptr;
    const Choice* choices = nullptr;
    size_t choiceCount = 0;
    // Only the configuration file may set it, never the command line (nor a
    // print job).
    bool iniFileOnly = false;
    // The short help lists it among the important program options.
    bool summary = false;
};

struct ProgramSection {
    const char* heading;  // null: the section follows the previous one untitled
    bool blankAfter;      // the help leaves an empty line after the section
    std::vector<ProgramOption> options;
};

// Every program option, in the help's order.
const std::vector<ProgramSection>& ProgramOptionTable();

// Puts every option's default in the settings.
void ResetProgramOptions(AppSettings& settings);

// The option the name (long or short) stands for, or null; an option only
// the configuration file sets is found only while it is read.
const ProgramOption* FindProgramOption(const std::string& name, bool readingIniFile);

// The option takes a value: the pre-scan of the command line must step over
// it.
bool ProgramOptionTakesValue(const std::string& name);

// The help's lines of the program options.
std::string ProgramOptionsHelp();

// The short help's lines of the important program options.
std::string ProgramOptionsSummary();

// The dump's lines of the program options, each after a line break.
std::string ProgramOptionsDump(const AppSettings& settings);

}  // namespace Settings

#endif
