/*
 * Turns the command line and the configuration file into the program's settings, and writes those
 * settings, the help and the version as text. ReadIniFile looks through the command line for the
 * file's name and then runs the file through ParseArguments; ReadCommandLine runs the command line
 * through the same function, so its values replace those of the file. That order matters, because
 * the file can set the flag that makes ReadCommandLine use the old syntax. Option names that
 * ParseArguments does not know go on to the embedded barcode settings. m_bReadingIniFile tells the
 * shared parser which of the two sources it is working on.
 */
#include "AppSettings.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "CommandLineParser.h"
#include "IniFileParser.h"
#include "Trace.h"
#include "Util.h"
#include "V1Format.h"

#ifndef ZV_APP_VERSION
// Used when the build passes no version. VersionText joins it to a std::string, so a definition
// from outside has to be text.
#define ZV_APP_VERSION "0.0.0"
#endif
#ifndef ZV_APP_REVISION
// Has to be a number, as VersionText hands it to std::to_string.
#define ZV_APP_REVISION 0
#endif

namespace Settings {

namespace {

// The constructor appends this straight to the application path and adds no separator, so the path
// has to bring its own.
const char* const c_sConfigFileName = "zorvanta.conf";

// Goes through the one global trace, the same object whose outputs and level ParseArguments
// changes while it reads options.
void Error(const std::string& text) { Trace::g_trace().WriteLnExt(text, Trace::c_eTraceLevelError); }

// Program options that take a value: the pre-scan of the command line must
// step over their values.
bool ProgramOptionTakesValue(const std::string& name)
{
    // Keep this in step with the branches of ParseArguments that fetch a value. A word starting
    // with '/' counts as an option, so if "output" were missing here, "--output /tmp/a.ps" would
    // make the pre-scan take the path for an option name instead of a value.
    static const char* const names[] = {"memory",        "output", "o",           "inifile",   "globalxoffset",
                                        "globalyoffset", "stream", "escapebegin", "escapeend", "insert",
                                        "insertpattern", "ostrel", "errorfile",   "trace",     "onerror",
                                        "onnodata",      "streamfiles"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The keys are capitals because choose upper-cases the value before the lookup; a new key needs
// capitals too. There is no key for automatic detection, so once a type is set, a later option can
// only change it to the other one.
constexpr Choice c_streamTypes[] = {{"PS", c_eStreamTypePS}, {"PCL", c_eStreamTypePCL}};
// No key leads back to c_eInsertModeNone: a mode set in the configuration file can be replaced on
// the command line but not removed.
constexpr Choice c_insertModes[] = {{"BEFORELINE", c_eInsertModeBeforeLine},
                                    {"AFTERLINE", c_eInsertModeAfterLine},
                                    {"BEFORESTRING", c_eInsertModeBeforeString},
                                    {"AFTERSTRING", c_eInsertModeAfterString}};
// The 1 and 0 turn into true and false in choose's cast, since the field they are meant for is a
// bool.
constexpr Choice c_onOff[] = {{"ON", 1}, {"OFF", 0}};
constexpr Choice c_traceLevels[] = {{"OFF", Trace::c_eTraceLevelOff},
                                    {"VERBOSE", Trace::c_eTraceLevelVerbose},
                                    {"INFO", Trace::c_eTraceLevelInfo},
                                    {"WARNING", Trace::c_eTraceLevelWarning},
                                    {"ERROR", Trace::c_eTraceLevelError}};
// The values answer whether to ignore: IGNORE makes m_bIgnoreBarcodeError or m_bIgnoreNoData true,
// and MESSAGE makes it false, which is also the constructor's value.
constexpr Choice c_actions[] = {{"IGNORE", 1}, {"MESSAGE", 0}};

}  // namespace

// All defaults are in place before any parsing, so an option changes just the field it names.
// Strings missing from the list start empty. The two escape tokens are repeated by hand in
// HelpText, so a change here has to be made there too.
AppSettings::AppSettings()
    : m_nMemorySize(65536),
      m_sIniFile(Utilities::GetApplicationPath() + c_sConfigFileName),
      m_dGlobalXOffset(0.0),
      m_dGlobalYOffset(0.0),
      m_bFilter(false),
      m_eStreamType(c_eStreamTypeAuto),
      m_sEscBegin("$_zvts"),
      m_sEscEnd("$_zvte"),
      m_eInsertMode(c_eInsertModeNone),
      m_bPCLReset(false),
      m_bSAP(false),
      m_bOstrel(false),
      m_bV1Format(false),
      m_bIgnoreBarcodeError(false),
      m_bIgnoreNoData(false),
      m_bLineByLine(false),
      m_bBarcodeRequested(false),
      m_bReadingIniFile(false)
{
}

// Both sources come through here, with one call of the lambda for an option name. The lambda pulls
// the value from the parser itself, and only in branches that need one. The result is that of
// ForEachOption unless it is BCE_OK; then it is pending.
BCRESULT AppSettings::ParseArguments(Parser::ArgumentParser& parser)
{
    Trace::Trace& trace = Trace::g_trace();
    // Help and version options note their code here instead of returning it, so parsing goes on
    // and a later error outranks it: "--help --memory=0" prints the help and still ends with
    // BCE_INVALID_PARAMETER.
    BCRESULT pending = BCE_OK;
    const BCRESULT rc = ForEachOption(parser, [&](const std::string& name) -> BCRESULT {
        std::string value;
        // Names the option whose value is missing and yields false, which the callers turn into
        // c_nResultNoData. The string it fills is declared inside the lambda, so nothing is
        // carried over from the option before.
        auto fetch = [&]() -> bool {
            if (parser.GetNextValue(value) == BCE_OK) return true;
            PrintMissingValue(name);
            return false;
        };
        // A keyword: upper-cased and compared whole; a refused one leaves
        // the field as it was.
        auto choose = [&](auto& field, const auto& choices, const char* message) -> BCRESULT {
            if (!fetch()) return c_nResultNoData;
            // Makes keywords independent of case: "ps", "Ps" and "PS" all select c_eStreamTypePS.
            Utilities::ToUpper(value);
            const Choice* choice = FindChoice(value, choices);
            if (!choice) {
                Error(message);
                return BCE_INVALID_PARAMETER;
            }
            // field is an auto reference, so decltype gives a reference type that must be stripped
            // before the cast. This lets one line serve both the enum fields and the bool ones.
            field = static_cast<std::remove_reference_t<decltype(field)>>(choice->value);
            return BCE_OK;
        };

        if (name == "memory") {
            if (!fetch()) return c_nResultNoData;
            // Read as a wide signed number so that bad sizes show before the narrowing: -1 stops
            // at the first test and 4294967296 at the second, where a direct cast would have made
            // it 0. The largest size accepted is 4294967295.
            const long long number = Utilities::AtoLL(value);
            if (number <= 0) {
                Error("Size of memory must be a value greater 0.");
                return BCE_INVALID_PARAMETER;
            }
            if (static_cast<unsigned long long>(number) > UINT32_MAX) {
                Error("Size of memory must not be greater than " + std::to_string(UINT32_MAX) + ".");
                return BCE_INVALID_PARAMETER;
            }
            m_nMemorySize = static_cast<uint32_t>(number);
        } else if (name == "output" || name == "o") {
            // The field takes the value even if the fetch failed, so an output name read earlier
            // is overwritten before c_nResultNoData goes back.
            const bool ok = fetch();
            m_sOutputFile = value;
            if (!ok) return c_nResultNoData;
            // Only the command line counts as a request. An output name in the configuration file
            // holds for every run and does not say that this one wants a barcode.
            if (!m_bReadingIniFile) m_bBarcodeRequested = true;
        } else if (name == "inifile") {
            // When ReadIniFile has run, the pre-scan has already used this name to open the file;
            // here the field is set again and a missing value is reported. Inside the
            // configuration file the option changes the field but opens no second file.
            const bool ok = fetch();
            m_sIniFile = value;
            if (!ok) return c_nResultNoData;
        } else if (name == "globalxoffset" || name == "globalyoffset") {
            if (!fetch()) return c_nResultNoData;
            // The offset is stored before it is checked, so a refused number stays in the field.
            // Callers have to go by the result code.
            const double number = Utilities::AtoF(value);
            const bool isX = name == "globalxoffset";
            (isX ? m_dGlobalXOffset : m_dGlobalYOffset) = number;
            if (!Utilities::IsValid(number, value)) {
                Error(std::string(isX ? "Invalid global x offset: " : "Invalid global y offset: ") +
                      Utilities::Printable(value));
                return BCE_INVALID_PARAMETER;
            }
        } else if (name == "filter") {
            m_bFilter = true;
        } else if (name == "stream") {
            return choose(m_eStreamType, c_streamTypes, "Stream type must be 'PS' or 'PCL'.");
        } else if (name == "escapebegin" || name == "escapeend") {
            const bool ok = fetch();
            (name == "escapebegin" ? m_sEscBegin : m_sEscEnd) = value;
            if (!ok) return c_nResultNoData;
            // An empty token would be found everywhere, or end a sequence
            // at once.
            if (value.empty()) {
                Error(name == "escapebegin" ? "Begin of escape sequence must not be empty."
                                            : "End of escape sequence must not be empty.");
                return BCE_INVALID_PARAMETER;
            }
        } else if (name == "insert") {
            return choose(m_eInsertMode, c_insertModes,
                          "Insert mode must be 'beforeline', 'afterline', 'beforestring' or 'afterstring'.");
        } else if (name == "insertpattern") {
            const bool ok = fetch();
            m_sInsertPattern = value;
            if (!ok) return c_nResultNoData;
        } else if (name == "pclreset") {
            m_bPCLReset = true;
        } else if (name == "SAP" || name == "S") {
            // Names are compared with their case: "S" sets this flag, while "s" prints the barcode
            // settings.
            m_bSAP = true;
        } else if (name == "ostrel") {
            // Since ostrel takes a state, the command line can turn off what the configuration
            // file turned on. Plain flags such as filter, pclreset, SAP and linebyline can only be
            // switched on here.
            return choose(m_bOstrel, c_onOff, "Ostrel state must be set to 'on' or 'off'.");
        } else if (name == "v1format") {
            m_bV1Format = true;
        } else if (name == "errorfile") {
            const bool ok = fetch();
            m_sErrorFile = value;
            if (!ok) return c_nResultNoData;
            // Takes effect at once, while parsing is still going on: messages about later options
            // go by the new file, those about earlier ones did not. The syslog and nostderr
            // branches work the same way.
            trace.SetErrorFileName(value);
            trace.UseErrorFile(true);
        } else if (name == "syslog") {
            trace.UseSyslog(true);
        } else if (name == "nostderr") {
            trace.UseStderr(false);
        } else if (name == "trace") {
            // The level lives in the trace object, so choose fills a local first. A refused word
            // returns before SetTraceLevel and leaves the current level in force.
            Trace::e_TraceLevel level = Trace::c_eTraceLevelOff;
            const BCRESULT result =
                choose(level, c_traceLevels, "Trace level must be 'off', 'verbose', 'info', 'warning' or 'error'.");
            if (result != BCE_OK) return result;
            trace.SetTraceLevel(level);
        } else if (name == "onerror") {
            return choose(m_bIgnoreBarcodeError, c_actions, "On-Error-Action must be 'ignore' or 'message'.");
        } else if (name == "onnodata") {
            return choose(m_bIgnoreNoData, c_actions, "On-No-Data-Action must be 'ignore' or 'message'.");
        } else if (name == "linebyline") {
            m_bLineByLine = true;
        } else if (name == "streamfiles" && m_bReadingIniFile) {
            // Who runs the filter chooses it, never a print job.
            if (!fetch()) return c_nResultNoData;
            // On the command line the condition of this branch fails, and the name falls through
            // to the barcode settings like one the program does not know.
            m_sStreamFileFolder = value;
        } else if (name == "s" || name == "barcodesettings") {
            m_barcodeSettings.PrintHelp();
            pending = c_nResultHelpShown;
        } else if (name == "help" || name == "?") {
            PrintHelp();
            pending = c_nResultHelpShown;
        } else if (name == "shorthelp") {
            PrintShortHelp();
            pending = c_nResultHelpShown;
        } else if (name == "version") {
            PrintVersion();
            pending = c_nResultHelpShown;
        } else {
            // The barcode settings pull a value from the same parser if the option has one. The
            // request flag below is set only after they accepted the option, and again only for
            // the command line.
            const BCRESULT result = m_barcodeSettings.ParseSingleArgument(name, parser);
            if (result != BCE_OK) return result;
            if (!m_bReadingIniFile) m_bBarcodeRequested = true;
        }
        return BCE_OK;
    });
    return rc == BCE_OK ? pending : rc;
}

// The command line names the configuration file but is parsed after it, so this pass fetches the
// name ahead of time. It prints nothing and returns nothing; if inifile is given more than once,
// the last one wins.
void AppSettings::PreScanIniFile(int argc, char** argv)
{
    // Only the value of every inifile counts here; the full parse of the
    // command line that follows reports whatever is wrong. Values of the
    // program options are stepped over by name; any other word that is not
    // an option (a barcode option's value) is stepped over as a value.
    Parser::CommandLineParser parser(argc, argv);
    for (;;) {
        std::string name;
        const BCRESULT rc = parser.GetNextParameter(name);
        // An error without a name leaves nothing to step over, so going on could loop forever on
        // the same place.
        if (rc == c_nResultNoData || (rc != BCE_OK && name.empty())) return;
        std::string value;
        if (rc != BCE_OK) {
            if (name == "--") continue;  // the tokenizer is already past it
            // StartOption does not move past a word that is no option; reading that word as a
            // value does. Without this step the next round could meet it again.
            if (parser.GetNextValue(value) != BCE_OK) return;
            continue;
        }
        if (name == "inifile") {
            if (parser.GetNextValue(value) == BCE_OK) m_sIniFile = value;
        } else if (ProgramOptionTakesValue(name)) {
            if (parser.GetNextValue(value) != BCE_OK) return;
        }
    }
}

// Fails with BCE_ACCESS_DENIED when the file cannot be opened, and that includes the default file.
// Otherwise the result is that of ParseArguments. The arguments serve the pre-scan only.
BCRESULT AppSettings::ReadIniFile(int argc, char** argv)
{
    PreScanIniFile(argc, argv);

    Trace::Trace& trace = Trace::g_trace();
    Parser::IniFileParser parser;
    if (parser.OpenFile(m_sIniFile) != BCE_OK) {
        trace.Write("IniFile: ", Trace::c_eTraceLevelError);
        trace.WriteLn(Utilities::Printable(m_sIniFile), Trace::c_eTraceLevelError);
        trace.WriteLnExt("Couldn't open ini-file.\n", Trace::c_eTraceLevelError);
        return BCE_ACCESS_DENIED;
    }
    // Raised only around this call. It opens the streamfiles branch and keeps output and barcode
    // options of the file from counting as a request, so it must be down again before the command
    // line is parsed.
    m_bReadingIniFile = true;
    const BCRESULT result = ParseArguments(parser);
    m_bReadingIniFile = false;
    // Only a wrong option or value gets this hint. A missing value has been named by
    // PrintMissingValue, and a help result is no error.
    if (result == BCE_INVALID_PARAMETER) {
        trace.WriteLnExt("Wrong ini-file.", Trace::c_eTraceLevelError);
        trace.WriteLn("Try 'zorvanta --help' for more information.\n", Trace::c_eTraceLevelError);
    }
    parser.CloseFile();
    return result;
}

// Call this after ReadIniFile, which may set m_bV1Format. The syntax is chosen before parsing
// starts, so a v1format option on the command line does not change how that same command line is
// read.
BCRESULT AppSettings::ReadCommandLine(int argc, char** argv)
{
    BCRESULT result;
    if (!m_bV1Format) {
        Parser::CommandLineParser parser(argc, argv);
        result = ParseArguments(parser);
    } else {
        int first = 1;
        // In the old syntax this is the only program option looked at, and only as the first word.
        // "-fout.ps" gives "out.ps"; a bare "-f" is too short and stays part of the text.
        if (argc > 1 && argv[1] && std::strlen(argv[1]) > 2 && argv[1][0] == '-' && argv[1][1] == 'f') {
            m_sOutputFile = argv[1] + 2;
            first = 2;
        }
        std::string text;
        for (int i = first; i < argc; ++i) {
            // The words are joined with single blanks into one string for the old parser: "-b20"
            // and "-dAB" become "-b20 -dAB". A null entry adds nothing but its blank.
            if (i > first) text += ' ';
            if (argv[i]) text += argv[i];
        }
        // No words at all is not an error; the settings made so far simply stand.
        result = text.empty() ? BCE_OK : Legacy::ParseV1FormatString(text, m_barcodeSettings);
    }
    if (result == BCE_INVALID_PARAMETER) {
        Trace::Trace& trace = Trace::g_trace();
        trace.WriteLnExt("Wrong command line arguments.", Trace::c_eTraceLevelError);
        trace.WriteLn("Try 'zorvanta --help' or 'zorvanta --barcodesettings' for more information.",
                      Trace::c_eTraceLevelError);
    }
    return result;
}

// Writes one "label = value" line for a setting and then the text of the barcode settings. A new
// field shows up only if it gets its own item line here.
std::string AppSettings::ToString() const
{
    std::string out = "Application settings: ";
    auto item = [&out](const char* label, const std::string& value) {
        out += '\n';
        out += label;
        out += " = ";
        out += value;
    };
    using Utilities::Printable;
    using Utilities::ToString;
    item("MemorySize", ToString(static_cast<unsigned long>(m_nMemorySize)));
    // Strings taken from options may hold any bytes, so they pass through Printable, as they do in
    // the error messages.
    item("OutputFile", Printable(m_sOutputFile));
    item("Global x offset", ToString(m_dGlobalXOffset));
    item("Global y offset", ToString(m_dGlobalYOffset));
    item("Filter Flag", ToString(m_bFilter));
    item("Stream Type", ToString(m_eStreamType));
    item("Begin of Escape Sequence", Printable(m_sEscBegin));
    item("End of Escape Sequence", Printable(m_sEscEnd));
    item("Insert Mode", ToString(m_eInsertMode));
    item("Insert Pattern", Printable(m_sInsertPattern));
    item("PCL Reset", ToString(m_bPCLReset));
    item("SAP Flag", ToString(m_bSAP));
    item("Ostrel Flag", ToString(m_bOstrel));
    item("v1format Flag", ToString(m_bV1Format));
    item("Ignore Barcode Error Flag", ToString(m_bIgnoreBarcodeError));
    item("Ignore No Data Flag", ToString(m_bIgnoreNoData));
    item("ErrorFile", Printable(m_sErrorFile));
    item("IniFile", Printable(m_sIniFile));
    item("Filter Line-by-Line Flag", ToString(m_bLineByLine));
    out += m_barcodeSettings.ToString();
    return out;
}

void AppSettings::PrintHelp() const { WriteStdout(HelpText()); }

void AppSettings::PrintShortHelp() const { WriteStdout(ShortHelpText()); }

void AppSettings::PrintVersion() const { WriteStdout(VersionText()); }

// Built anew on each call, unlike the help texts, because the library is asked for its version at
// run time.
std::string AppSettings::VersionText()
{
    // __DATE__ and __TIME__ are those of the compilation of this source file; a build that leaves
    // it alone keeps the old date.
    std::string out = std::string("Zorvanta Version ") + ZV_APP_VERSION + ", Rev. " +
                      std::to_string(ZV_APP_REVISION) + ", Build date " + __DATE__ + " " + __TIME__ + "\n";
    int major = 0, minor = 0, patch = 0, build = 0;
    const char* date = nullptr;
    // The numbers start at 0 and the date at null. The date is checked before use because adding a
    // null pointer to a std::string is undefined.
    BCGetLibraryVersionA(&major, &minor, &patch, &build, nullptr, &date);
    out += "Zorvanta Library Version " + std::to_string(major) + "." + std::to_string(minor) + "." +
           std::to_string(patch) + ", Rev. " + std::to_string(build) + ", Build date " + (date ? date : "") + "\n";
    out += "Compilation options: --enable-libzorvanta \n\n";
    return out;
}

const std::string& AppSettings::HelpText()
{
    // Built once, on the first call, and handed out by reference from then on. The std::string
    // around c_sOptionStyles is what makes the two plus signs legal between runs of literals.
    static const std::string text =
    "zorvanta creates barcodes in PostScript(R), PCL(R) or various image \n"
    "formats. \n"
    "It can also filter PostScript or PCL files to replace certain escape \n"
    "sequences with barcodes. \n"
    "\n"
    "Usage: zorvanta [OPTIONS] [BARCODE_SETTINGS]\n"
    "\n"
    + std::string(c_sOptionStyles) +
    "General options:\n"
    "  -o, --output=FILE         Write output to FILE.\n"
    "      --inifile=FILE        Set pathname of ini-file to FILE.\n"
    "      --globalxoffset=X     Offset for x position is set to X (in mm).\n"
    "      --globalyoffset=Y     Offset for y position is set to Y (in mm).\n"
    "\n"
    "Filter options:\n"
    "      --filter              Filter data from stdin.\n"
    "      --stream=TYPE         Type of input stream ('PS' or 'PCL')\n"
    "                            The type is detected automatically if this option\n"
    "                            is missing.\n"
    "      --escapebegin=STRING  STRING identifies the begin of a barcode\n"
    "                            escape sequence (default: \"$_zvts\").\n"
    "      --escapeend=STRING    STRING identifies the end of a barcode\n"
    "                            escape sequence (default: \"$_zvte\").\n"
    "      --insert=MODE         Set insert mode for barcode data to MODE\n"
    "                            (\"beforeline\", \"afterline\", \"beforestring\"\n"
    "                            or \"afterstring\").\n"
    "      --insertpattern=TEXT  TEXT is a pattern that describes in which line\n"
    "                            of the input stream the barcode will be placed.\n"
    "      --linebyline          Filter data line by line.\n"
    "      --pclreset            Create reset command for PCL files\n"
    "  -S, --SAP                 This flag should be set in SAP(R) environments.\n"
    "      --ostrel=STATE        Turn Ostrel sequence handling on or off; \n"
    "                            STATE = \"on\" or \"off\" (default).\n"
    "\n"
    "Compatibility options:\n"
    "      --v1format            All barcode escape sequences will be interpreted \n"
    "                            as Zorvanta v1.x barcode escape sequences. \n"
    "                            If this flag is set in the ini-file, command\n"
    "                            line parameters will be interpreted as \n"
    "                            Zorvanta v1.x parameters.\n"
    "\n"
    "Error message and debug options:\n"
    "      --errorfile=FILE      Save error messages in FILE.\n"
    "      --syslog              Log messages using syslog.\n"
    "      --nostderr            Do not write messages to stderr.\n"
    "      --trace=LEVEL         Set trace level to LEVEL (\"error\" (default), \n"
    "                            \"warning\", \"info\" or \"verbose\").\n"
    "\n"
    "      --onerror=ACTION      Ignore barcode errors (except missing data) \n"
    "                            or write error message.\n"
    "                            ACTION = \"ignore\" or \"message\" (default).\n"
    "      --onnodata=ACTION     Ignore missing barcode data or write error \n"
    "                            message.\n"
    "                            ACTION = \"ignore\" or \"message\" (default).\n"
    "Informative output:\n"
    "  -s, --barcodesettings     Display options for barcode settings.\n"
    "  -?, --help                Display this help and exit.\n"
    "      --shorthelp           Display a short help text.\n"
    "      --version             Output version information and exit.\n"
    "\n"
    "\n"
    "Examples:\n"
    "  # Create PostScript file with Code128 barcode with content \"abc1234\":\n"
    "  zorvanta --output=barcode.eps --barcode=20 --data=\"abc1234\"\n"
    "  or \n"
    "  zorvanta -obarcode.eps -b20 -d\"abc1234\"\n"
    "  \n"
    "  # Create PostScript PDF417 barcode and print output to standard\n"
    "  # output:\n"
    "  zorvanta --barcode=55 --data=\"abc1234\"\n"
    "  \n"
    "  # Filter file input.ps and write result to output.ps:\n"
    "  zorvanta --filter <input.ps >output.ps\n"
    "  \n"
    "  # Show detailed help text:\n"
    "  zorvanta --help\n"
    "  \n"
    "  # Show available barcode settings:\n"
    "  zorvanta --barcodesettings \n"
    "\n";
    return text;
}

const std::string& AppSettings::ShortHelpText()
{
    // Kept by hand beside HelpText, and it also lists barcode settings; a renamed option has to be
    // changed here as well.
    static const std::string text =
    "Usage: zorvanta [OPTIONS] [BARCODE_SETTINGS]\n"
    "Summary of important program options:\n"
    "  -o, --output=FILE         Write output to FILE.\n"
    "      --filter              Filter data from stdin.\n"
    "Summary of important barcode settings:\n"
    "  -d, --data=DATA           Barcode content.\n"
    "  -f, --format=TYPE         Output format (\"PS\" , \"PCL\", \"IMAGE\").\n"
    "  -b, --barcode=NUMBER      Number of barcode type (default is 20 (=Code128)).\n"
    "  -m, --modulewidth=WIDTH   Module width (in mm).\n"
    "  -x, --xpos=POSITION       Absolute x position of barcode origin (in mm).\n"
    "  -y, --ypos=POSITION       Absolute y position of barcode origin (in mm).\n"
    "  -w, --width=WIDTH         Width of barcode (in mm).\n"
    "  -h, --height=HEIGHT       Height of barcode (in mm).\n"
    "Examples:\n"
    "  # Create PostScript file with Code128 barcode with content \"abc1234\":\n"
    "  zorvanta --output=barcode.eps --barcode=20 --data=\"abc1234\"\n"
    "  # Filter file input.ps and write result to output.ps:\n"
    "  zorvanta --filter <input.ps >output.ps\n"
    "  # Show detailed help text:\n"
    "  zorvanta --help\n"
    "  # Show available barcode settings:\n"
    "  zorvanta --barcodesettings\n";
    return text;
}

}  // namespace Settings
