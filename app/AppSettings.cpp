#include "AppSettings.h"

#include <cstring>

#include "BarcodeOptions.h"
#include "CommandLineParser.h"
#include "IniFileParser.h"
#include "ProgramOptions.h"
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

AppSettings::AppSettings() { ResetProgramOptions(*this); }

BCRESULT AppSettings::ParseArguments(Parser::ArgumentParser& parser)
{
    bool helpShown = false;
    const BCRESULT rc = ForEachOption(parser, [&](const std::string& name) -> BCRESULT {
        if (const ProgramOption* o = FindProgramOption(name, m_bReadingIniFile)) {
            ProgramContext context{*this, parser, name, m_bReadingIniFile, false, {}};
            const BCRESULT result = o->read(context, *o);
            helpShown = helpShown || context.helpShown;
            return result;
        }
        const BCRESULT result = m_barcodeSettings.ParseSingleArgument(name, parser);
        if (result != BCE_OK) return result;
        if (!m_bReadingIniFile) m_bBarcodeRequested = true;
        return BCE_OK;
    });
    return rc == BCE_OK && helpShown ? c_nResultHelpShown : rc;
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

std::string AppSettings::ToString() const
{
    std::string out = "Application settings: ";
    out += ProgramOptionsDump(*this);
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
    static const std::string text =
    "zorvanta creates barcodes in PostScript(R), PCL(R) or various image \n"
    "formats. \n"
    "It can also filter PostScript or PCL files to replace certain escape \n"
    "sequences with barcodes. \n"
    "\n"
    "Usage: zorvanta [OPTIONS] [BARCODE_SETTINGS]\n"
    "\n"
    + std::string(c_sOptionStyles) + ProgramOptionsHelp() +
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
    static const std::string text =
    "Usage: zorvanta [OPTIONS] [BARCODE_SETTINGS]\n"
    "Summary of important program options:\n"
    + ProgramOptionsSummary() +
    "Summary of important barcode settings:\n"
    + BarcodeOptionsSummary() +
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
