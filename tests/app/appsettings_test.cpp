/*
 * Checks how command-line words and configuration lines become program settings, and what is
 * printed on the way. Word lists go through a parser into an AppSettings object, and the tests
 * then compare the result code, the captured output streams and the fields. ParseArguments is
 * reached through the helper ParseArgs, while ReadCommandLine and ReadIniFile are called directly
 * because they add hints of their own to the error lines. The logging options also act on the
 * global trace, which outlives a single settings object, so rows and tests that touch it have to
 * mind what they leave behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "CommandLineParser.h"
#include "IniFileParser.h"
#include "StringParser.h"
#include "Trace.h"
#include "Util.h"

namespace {

using Settings::AppSettings;

// What one parse gave back. The two streams are kept apart because help belongs on standard output
// and errors on standard error, and the tests check that neither strays into the other.
struct Parsed {
    BCRESULT rc;
    std::string out, err;
};

// Parses the words into the caller's settings object, so fields set before a failing word can
// still be inspected afterwards. The same object may be passed again to add more options to it.
Parsed ParseArgs(AppSettings& s, const std::vector<std::string>& args)
{
    apptest::Argv argv(args);
    Parser::CommandLineParser parser(argv.argc(), argv.argv());
    // The parser already exists here, so the captures hold what ParseArguments prints and nothing
    // from setting up. Google Test allows one open capture per stream, so a caller must not have
    // its own capture running.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Parsed p;
    p.rc = s.ParseArguments(parser);
    p.err = testing::internal::GetCapturedStderr();
    p.out = testing::internal::GetCapturedStdout();
    return p;
}

class AppSettingsTest : public apptest::TraceFixture {};

// The expected configuration path is the application path and the file name joined directly, so
// any separator between them has to come from GetApplicationPath().
TEST_F(AppSettingsTest, Defaults)
{
    AppSettings s;
    EXPECT_EQ(s.m_nMemorySize, 65536u);
    EXPECT_EQ(s.m_sOutputFile, "");
    EXPECT_EQ(s.m_sIniFile, Utilities::GetApplicationPath() + "zorvanta.conf");
    EXPECT_EQ(s.m_dGlobalXOffset, 0.0);
    EXPECT_EQ(s.m_dGlobalYOffset, 0.0);
    EXPECT_FALSE(s.m_bFilter);
    EXPECT_EQ(s.m_eStreamType, Settings::c_eStreamTypeAuto);
    EXPECT_EQ(s.m_sEscBegin, "$_zvts");
    EXPECT_EQ(s.m_sEscEnd, "$_zvte");
    EXPECT_EQ(s.m_eInsertMode, Settings::c_eInsertModeNone);
    EXPECT_EQ(s.m_sInsertPattern, "");
    // The switches share one expectation: a failure here says that some flag is on by default, not
    // which one.
    EXPECT_FALSE(s.m_bPCLReset || s.m_bSAP || s.m_bOstrel || s.m_bV1Format || s.m_bIgnoreBarcodeError ||
                 s.m_bIgnoreNoData || s.m_bLineByLine);
    EXPECT_EQ(s.m_sErrorFile, "");
}

// Runs a table of word lists, each against fresh settings. Some rows pin less obvious rules:
// "100kB" is read as 100, since the text after the digits is ignored; 4294967296 is one more than
// the 32-bit field holds and leaves the default 65536 in place; "--filter=1" switches the filter
// on and then fails on the leftover "=1". The row with a control byte expects it printed as the
// four characters \x01, and one newline in the whole output although the word contains one itself.
TEST_F(AppSettingsTest, EveryProgramOption)
{
    using Check = std::function<bool(const AppSettings&)>;
    // A null check means that the result and the message say enough. A check on a failing row
    // tells what the words before the failure left behind: with "--stream=ps", "--memory=0",
    // "--filter" the stream type stays set, and the filter is never reached because parsing stops
    // at the memory size.
    struct Case {
        std::vector<std::string> args;
        BCRESULT rc;
        const char* message;  // the one error line, or null for none
        Check check;
    } cases[] = {
        {{"--memory=100kB"}, BCE_OK, nullptr, [](auto& s) { return s.m_nMemorySize == 100u; }},
        {{"--memory=4294967295"}, BCE_OK, nullptr, [](auto& s) { return s.m_nMemorySize == 4294967295u; }},
        {{"--memory=0"}, BCE_INVALID_PARAMETER, "Size of memory must be a value greater 0.", nullptr},
        {{"--memory=-5"}, BCE_INVALID_PARAMETER, "Size of memory must be a value greater 0.", nullptr},
        {{"--memory=abc"}, BCE_INVALID_PARAMETER, "Size of memory must be a value greater 0.", nullptr},
        // values that do not fit the 32-bit field, also beyond what atol holds
        {{"--memory=4294967296"}, BCE_INVALID_PARAMETER, "Size of memory must not be greater than 4294967295.",
         [](auto& s) { return s.m_nMemorySize == 65536u; }},
        {{"--memory=99999999999999999999999"}, BCE_INVALID_PARAMETER,
         "Size of memory must not be greater than 4294967295.", nullptr},
        {{"--memory"}, c_nResultNoData, "Option 'memory' requires an argument.", nullptr},
        {{"-o", "out.ps"}, BCE_OK, nullptr, [](auto& s) { return s.m_sOutputFile == "out.ps"; }},
        {{"--output=out.ps"}, BCE_OK, nullptr, [](auto& s) { return s.m_sOutputFile == "out.ps"; }},
        {{"/output", "out.ps"}, BCE_OK, nullptr, [](auto& s) { return s.m_sOutputFile == "out.ps"; }},
        {{"--output"}, c_nResultNoData, "Option 'output' requires an argument.",
         [](auto& s) { return s.m_sOutputFile.empty(); }},
        {{"--inifile=x.conf"}, BCE_OK, nullptr, [](auto& s) { return s.m_sIniFile == "x.conf"; }},
        {{"--globalxoffset=-12.5"}, BCE_OK, nullptr, [](auto& s) { return s.m_dGlobalXOffset == -12.5; }},
        {{"--globalxoffset=0"}, BCE_OK, nullptr, [](auto& s) { return s.m_dGlobalXOffset == 0.0; }},
        {{"--globalxoffset=abc"}, BCE_INVALID_PARAMETER, "Invalid global x offset: abc", nullptr},
        {{"--globalyoffset=7"}, BCE_OK, nullptr, [](auto& s) { return s.m_dGlobalYOffset == 7.0; }},
        {{"--globalyoffset=0.0000001"}, BCE_INVALID_PARAMETER, "Invalid global y offset: 0.0000001", nullptr},
        // non-finite and absurd numbers are refused, not carried into positions
        {{"--globalxoffset=nan"}, BCE_INVALID_PARAMETER, "Invalid global x offset: nan", nullptr},
        {{"--globalxoffset=inf"}, BCE_INVALID_PARAMETER, "Invalid global x offset: inf", nullptr},
        {{"--globalyoffset=-infinity"}, BCE_INVALID_PARAMETER, "Invalid global y offset: -infinity", nullptr},
        {{"--globalyoffset=1e300"}, BCE_INVALID_PARAMETER, "Invalid global y offset: 1e300", nullptr},
        {{"--filter"}, BCE_OK, nullptr, [](auto& s) { return s.m_bFilter; }},
        {{"--stream=pcl"}, BCE_OK, nullptr, [](auto& s) { return s.m_eStreamType == Settings::c_eStreamTypePCL; }},
        {{"--stream=Ps"}, BCE_OK, nullptr, [](auto& s) { return s.m_eStreamType == Settings::c_eStreamTypePS; }},
        {{"--stream=pdf"}, BCE_INVALID_PARAMETER, "Stream type must be 'PS' or 'PCL'.", nullptr},
        {{"--escapebegin=<<", "--escapeend=>>"}, BCE_OK, nullptr,
         [](auto& s) { return s.m_sEscBegin == "<<" && s.m_sEscEnd == ">>"; }},
        {{"--insert=beforeline"}, BCE_OK, nullptr, [](auto& s) { return s.m_eInsertMode == 1; }},
        {{"--insert=AFTERLINE"}, BCE_OK, nullptr, [](auto& s) { return s.m_eInsertMode == 2; }},
        {{"--insert=BeforeString"}, BCE_OK, nullptr, [](auto& s) { return s.m_eInsertMode == 3; }},
        {{"--insert=AfterString"}, BCE_OK, nullptr, [](auto& s) { return s.m_eInsertMode == 4; }},
        {{"--insert=middle"}, BCE_INVALID_PARAMETER,
         "Insert mode must be 'beforeline', 'afterline', 'beforestring' or 'afterstring'.", nullptr},
        {{"--insertpattern=%%Page"}, BCE_OK, nullptr, [](auto& s) { return s.m_sInsertPattern == "%%Page"; }},
        {{"--pclreset"}, BCE_OK, nullptr, [](auto& s) { return s.m_bPCLReset; }},
        {{"--SAP"}, BCE_OK, nullptr, [](auto& s) { return s.m_bSAP; }},
        {{"-S"}, BCE_OK, nullptr, [](auto& s) { return s.m_bSAP; }},
        {{"--ostrel=on"}, BCE_OK, nullptr, [](auto& s) { return s.m_bOstrel; }},
        {{"--ostrel=on", "--ostrel=OFF"}, BCE_OK, nullptr, [](auto& s) { return !s.m_bOstrel; }},
        {{"--ostrel=yes"}, BCE_INVALID_PARAMETER, "Ostrel state must be set to 'on' or 'off'.", nullptr},
        {{"--v1format"}, BCE_OK, nullptr, [](auto& s) { return s.m_bV1Format; }},
        {{"--onerror=ignore"}, BCE_OK, nullptr, [](auto& s) { return s.m_bIgnoreBarcodeError; }},
        {{"--onerror=ignore", "--onerror=Message"}, BCE_OK, nullptr,
         [](auto& s) { return !s.m_bIgnoreBarcodeError; }},
        {{"--onerror=skip"}, BCE_INVALID_PARAMETER, "On-Error-Action must be 'ignore' or 'message'.", nullptr},
        {{"--onnodata=IGNORE"}, BCE_OK, nullptr, [](auto& s) { return s.m_bIgnoreNoData; }},
        {{"--onnodata=x"}, BCE_INVALID_PARAMETER, "On-No-Data-Action must be 'ignore' or 'message'.", nullptr},
        {{"--linebyline"}, BCE_OK, nullptr, [](auto& s) { return s.m_bLineByLine; }},
        {{"--trace=warp"}, BCE_INVALID_PARAMETER,
         "Trace level must be 'off', 'verbose', 'info', 'warning' or 'error'.", nullptr},
        {{"--Filter"}, BCE_INVALID_PARAMETER, "Unrecognized option Filter", nullptr},
        {{"word"}, BCE_INVALID_PARAMETER, "Unrecognized option word", nullptr},
        {{"--filter=1"}, BCE_INVALID_PARAMETER, "Unrecognized option =1", [](auto& s) { return s.m_bFilter; }},
        {{"--bad\x01na\nme"}, BCE_INVALID_PARAMETER, "Unrecognized option bad\\x01na", nullptr},
        {{"--stream=ps", "--memory=0", "--filter"}, BCE_INVALID_PARAMETER,
         "Size of memory must be a value greater 0.",
         [](auto& s) { return s.m_eStreamType == Settings::c_eStreamTypePS && !s.m_bFilter; }},
    };
    for (const Case& c : cases) {
        // The trace is global, so it is reset before a row runs; otherwise the expected error
        // output could depend on the rows before it.
        apptest::ResetTrace();
        AppSettings s;
        const Parsed p = ParseArgs(s, c.args);
        // Names the row in failure messages, with brackets to show where one word ends: "-o" and
        // "out.ps" become [-o][out.ps].
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(p.rc, c.rc) << joined;
        if (c.message) {
            // The newline is part of the search, so the message has to end the line; a longer text
            // with the same beginning does not pass.
            EXPECT_NE(p.err.find(std::string("zorvanta: Error: ") + c.message + "\n"), std::string::npos)
                << joined << ": " << p.err;
            // With the message found above, a single newline in the whole output proves that no
            // second error line follows.
            EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << joined << ": " << p.err;
        } else {
            EXPECT_EQ(p.err, "") << joined;
        }
        // An empty std::function is false here, and calling it would throw, so rows without a
        // check are skipped.
        if (c.check) {
            EXPECT_TRUE(c.check(s)) << joined;
        }
        // Applies to failing rows as well: errors must not reach standard output, which may be
        // carrying the program's result.
        EXPECT_EQ(p.out, "") << joined;
    }
}

// The logging options take effect while the words are still being parsed, not after the last one.
// That is why an error later on the same command line already goes where the earlier options sent
// it.
TEST_F(AppSettingsTest, LoggingOptionsConfigureTheLoggerAtOnce)
{
    Trace::Trace& t = Trace::g_trace();
    // The values are written in mixed case on purpose: the level names are matched without regard
    // to it.
    struct Case {
        const char* value;
        Trace::e_TraceLevel level;
    } levels[] = {{"off", Trace::c_eTraceLevelOff},
                  {"Verbose", Trace::c_eTraceLevelVerbose},
                  {"INFO", Trace::c_eTraceLevelInfo},
                  {"warning", Trace::c_eTraceLevelWarning},
                  {"error", Trace::c_eTraceLevelError}};
    for (const Case& c : levels) {
        AppSettings s;
        EXPECT_EQ(ParseArgs(s, {std::string("--trace=") + c.value}).rc, BCE_OK);
        EXPECT_EQ(t.GetTraceLevel(), c.level) << c.value;
    }

    AppSettings s;
    const std::string errors = apptest::TempDir() + "/appsettings_errors.txt";
    // A file left by an earlier run could already contain the expected line and make the search at
    // the end pass for the wrong reason.
    std::remove(errors.c_str());
    // The order matters: the unknown option comes last, so its error is raised when standard error
    // is already off and the error file already named.
    const Parsed p = ParseArgs(s, {"--syslog", "--nostderr", "--errorfile=" + errors, "--bogus"});
    EXPECT_EQ(p.rc, BCE_INVALID_PARAMETER);
    EXPECT_TRUE(t.UsesSyslog());
    EXPECT_FALSE(t.UsesStderr());
    EXPECT_TRUE(t.UsesErrorFile());
    EXPECT_EQ(t.GetErrorFileName(), errors);
    EXPECT_EQ(s.m_sErrorFile, errors);
    // the error after the options already went to the file, not to stderr
    EXPECT_EQ(p.err, "");
    // The file is read without closing the trace first, so the line has to be written out by then.
    EXPECT_NE(apptest::ReadFile(errors).find("Error: Unrecognized option bogus\n"), std::string::npos);
    // Undoes the one sink that reaches beyond the process, as the global trace lives on after this
    // test.
    t.UseSyslog(false);
}

// A help request prints at once and does not stop the parser. The result reports that help was
// shown unless a later word fails: "--help" with "--memory=0" prints the help text and still
// returns the error.
TEST_F(AppSettingsTest, HelpRequestsPrintAndParsingGoesOn)
{
    // The output given here is the beginning that is expected, not the whole. For the version it
    // is the first 17 characters, which is "Zorvanta Version " with its final space.
    struct Case {
        std::vector<std::string> args;
        BCRESULT rc;
        std::string out;
    } cases[] = {
        {{"--help"}, c_nResultHelpShown, AppSettings::HelpText()},
        {{"-?"}, c_nResultHelpShown, AppSettings::HelpText()},
        {{"--shorthelp"}, c_nResultHelpShown, AppSettings::ShortHelpText()},
        {{"--version"}, c_nResultHelpShown, AppSettings::VersionText().substr(0, 17)},
        {{"-s"}, c_nResultHelpShown, Settings::BarcodeSettings::HelpText()},
        {{"--barcodesettings"}, c_nResultHelpShown, Settings::BarcodeSettings::HelpText()},
        {{"--help", "--filter"}, c_nResultHelpShown, AppSettings::HelpText()},
        {{"--help", "--memory=0"}, BCE_INVALID_PARAMETER, AppSettings::HelpText()},
        {{"--shorthelp", "--help"}, c_nResultHelpShown, AppSettings::ShortHelpText() + AppSettings::HelpText()},
    };
    for (const Case& c : cases) {
        AppSettings s;
        const Parsed p = ParseArgs(s, c.args);
        EXPECT_EQ(p.rc, c.rc) << c.args[0];
        // The captured text is cut to the expected length before comparing. Output that is too
        // short stays short and fails; text after the expected part is not looked at.
        EXPECT_EQ(p.out.substr(0, c.out.size()), c.out) << c.args[0];
    }
    // The table checks the printed text, so this separate run shows that an option behind the help
    // request is still stored.
    AppSettings s;
    ParseArgs(s, {"--help", "--filter"});
    EXPECT_TRUE(s.m_bFilter);
}

TEST_F(AppSettingsTest, VersionNamesProgramAndLibrary)
{
    const std::string v = AppSettings::VersionText();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(v.rfind("Zorvanta Version ", 0), 0u);
    EXPECT_NE(v.find(", Rev. "), std::string::npos);
    int major = 0, minor = 0, patch = 0, build = 0;
    const char* date = nullptr;
    // The expected numbers are asked from the library itself, so the test follows a new library
    // version without being edited.
    BCGetLibraryVersionA(&major, &minor, &patch, &build, nullptr, &date);
    const std::string lib = "\nZorvanta Library Version " + std::to_string(major) + "." + std::to_string(minor) +
                            "." + std::to_string(patch) + ", Rev. " + std::to_string(build) + ", Build date " +
                            date + "\n";
    EXPECT_NE(v.find(lib), std::string::npos) << v;
    // 45 is the length of the expected ending, with its leading newline and the two at the end.
    // Whoever changes that text has to change the number with it.
    EXPECT_EQ(v.substr(v.size() - 45), "\nCompilation options: --enable-libzorvanta \n\n");
}

// ReadCommandLine adds the "Wrong command line arguments" hint when it returns
// BCE_INVALID_PARAMETER. A missing argument has its own result, c_nResultNoData, and its message
// stands without the hint.
TEST_F(AppSettingsTest, CommandLineAddsItsHintForRefusedWordsOnly)
{
    {
        AppSettings s;
        apptest::Argv argv({"bare"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.ReadCommandLine(argv.argc(), argv.argv()), BCE_INVALID_PARAMETER);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Error: Unrecognized option bare\n"), std::string::npos);
        EXPECT_NE(err.find("Error: Wrong command line arguments.\n"
                           "Try 'zorvanta --help' or 'zorvanta --barcodesettings' for more information.\n"),
                  std::string::npos)
            << err;
    }
    {
        AppSettings s;
        apptest::Argv argv({"--output"});
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.ReadCommandLine(argv.argc(), argv.argv()), c_nResultNoData);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Option 'output' requires an argument."), std::string::npos);
        EXPECT_EQ(err.find("Try"), std::string::npos);
    }
}

// With the old format switched on, "-f" with a name attached sets the output file: "-fout.ps"
// gives "out.ps". Without a name it is ordinary legacy text, so the file name stays empty.
TEST_F(AppSettingsTest, LegacyCommandLineTakesOutputFileAndJoinsTheRest)
{
    AppSettings s;
    s.m_bV1Format = true;
    apptest::Argv empty({"-fout.ps"});
    EXPECT_EQ(s.ReadCommandLine(empty.argc(), empty.argv()), BCE_OK);  // no legacy text left
    EXPECT_EQ(s.m_sOutputFile, "out.ps");

    AppSettings t;
    t.m_bV1Format = true;
    apptest::Argv exact({"-f"});
    testing::internal::CaptureStderr();
    EXPECT_NE(t.ReadCommandLine(exact.argc(), exact.argv()), BCE_OK);  // "-f" is legacy text
    // The text itself is not needed, but the capture has to be ended: it keeps the error out of
    // the test's output and frees the stream for the next capture.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.m_sOutputFile, "");
}

// ReadIniFile first looks through the command line for the file's name and then parses the file.
// The blocks cover a found file, a missing one, help inside the file, refused content and an
// option without its value.
TEST_F(AppSettingsTest, ConfigurationFile)
{
    const std::string dir = apptest::TempDir();
    {
        // found through --inifile in any form; the last one wins
        const std::string conf = apptest::WriteFile("a.conf", "# settings\nfilter\r\nmemory=1000\nstream=pcl\n");
        // The name may be attached, a word of its own, or a word beginning with "=". Neither a
        // bare word nor "--" ends the search. In the row with "--stream ps" the file's PCL has to
        // win, because the search does not apply the other options.
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"--inifile=" + conf},
                                                   {"--inifile", conf},
                                                   {"/inifile=" + conf},
                                                   {"-o", "x", "--inifile", "=" + conf, "-d", "data"},
                                                   {"--inifile=nothing", "--stream", "ps", "--inifile=" + conf},
                                                   {"-ox", "word", "--", "--inifile=" + conf}}) {
            AppSettings s;
            apptest::Argv argv(args);
            testing::internal::CaptureStderr();
            EXPECT_EQ(s.ReadIniFile(argv.argc(), argv.argv()), BCE_OK) << args[0];
            // Words the search does not know, such as "-d" or "word", are passed over silently;
            // refusing them is left to the real parse of the command line.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(s.m_sIniFile, conf);
            EXPECT_TRUE(s.m_bFilter);
            EXPECT_EQ(s.m_nMemorySize, 1000u);
            EXPECT_EQ(s.m_eStreamType, Settings::c_eStreamTypePCL);
            EXPECT_EQ(s.m_sOutputFile, "");  // the pre-scan changes nothing else
        }
    }
    {
        AppSettings s;
        const std::string missing = dir + "/missing.conf";
        apptest::Argv argv({"--inifile=" + missing});
        testing::internal::CaptureStderr();
        // A file that was named but cannot be opened is an error, and its path is printed first so
        // that the user sees which file was tried.
        EXPECT_EQ(s.ReadIniFile(argv.argc(), argv.argv()), BCE_ACCESS_DENIED);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("IniFile: " + missing + "\n", 0), 0u) << err;
        EXPECT_NE(err.find("zorvanta: Error: Couldn't open ini-file.\n\n"), std::string::npos) << err;
    }
    {
        AppSettings s;
        const std::string conf = apptest::WriteFile("help.conf", "help\nfilter\n");
        apptest::Argv argv({"--inifile=" + conf});
        testing::internal::CaptureStdout();
        // Help in a file behaves as on the command line: it is printed, the result says so, and
        // the "filter" line after it is still applied.
        EXPECT_EQ(s.ReadIniFile(argv.argc(), argv.argv()), c_nResultHelpShown);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), AppSettings::HelpText());
        EXPECT_TRUE(s.m_bFilter);
    }
    // An unknown name, a value given to a plain switch and a very long line all end in the same
    // result and the same closing hint.
    for (const std::string& content : {std::string("filter\nunknown=1\n"), std::string("filter=yes\n"),
                                       "data=" + std::string(10000, 'x')}) {  // the rest of the line is a name
        AppSettings s;
        const std::string conf = apptest::WriteFile("bad.conf", content);
        apptest::Argv argv({"--inifile=" + conf});
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.ReadIniFile(argv.argc(), argv.argv()), BCE_INVALID_PARAMETER);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Error: Wrong ini-file.\nTry 'zorvanta --help' for more information.\n\n"),
                  std::string::npos)
            << err;
    }
    {
        AppSettings s;
        // Nothing after the equals sign counts as a missing argument, not as an empty file name.
        // The result is therefore c_nResultNoData, and the general "Wrong ini-file." hint stays
        // away.
        const std::string conf = apptest::WriteFile("noval.conf", "output=\n");
        apptest::Argv argv({"--inifile=" + conf});
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.ReadIniFile(argv.argc(), argv.argv()), c_nResultNoData);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Option 'output' requires an argument."), std::string::npos);
        EXPECT_EQ(err.find("Wrong ini-file."), std::string::npos);
    }
}

TEST_F(AppSettingsTest, SettingsDump)
{
    AppSettings s;
    // The dump is compared as a whole, so a new setting or a changed order has to be entered here
    // too. Switches and enumerations appear as numbers, and the barcode settings follow directly.
    const std::string expected = "Application settings: "
                                 "\nMemorySize = 65536"
                                 "\nOutputFile = "
                                 "\nGlobal x offset = 0"
                                 "\nGlobal y offset = 0"
                                 "\nFilter Flag = 0"
                                 "\nStream Type = 0"
                                 "\nBegin of Escape Sequence = $_zvts"
                                 "\nEnd of Escape Sequence = $_zvte"
                                 "\nInsert Mode = 0"
                                 "\nInsert Pattern = "
                                 "\nPCL Reset = 0"
                                 "\nSAP Flag = 0"
                                 "\nOstrel Flag = 0"
                                 "\nv1format Flag = 0"
                                 "\nIgnore Barcode Error Flag = 0"
                                 "\nIgnore No Data Flag = 0"
                                 "\nErrorFile = "
                                 "\nIniFile = " +
                                 s.m_sIniFile + "\nFilter Line-by-Line Flag = 0";
    EXPECT_EQ(s.ToString(), expected + s.m_barcodeSettings.ToString());

    // The last literal is split because "b" is a hexadecimal digit: written together, it would
    // become part of the escape instead of a letter after it.
    ParseArgs(s, {"--memory=7", "--globalxoffset=2.5", "--stream=pcl", "--insert=afterline", "-S", "--linebyline",
                  "--escapebegin=a\x1b" "b"});
    const std::string dump = s.ToString();
    // The newlines at both ends make these matches of whole lines, so "MemorySize = 7" would not
    // be satisfied by 70. The escape byte has to be printed as \x1b, not raw.
    for (const char* line : {"\nMemorySize = 7\n", "\nGlobal x offset = 2.5\n", "\nStream Type = 2\n",
                             "\nInsert Mode = 2\n", "\nSAP Flag = 1\n", "\nFilter Line-by-Line Flag = 1\n",
                             "\nBegin of Escape Sequence = a\\x1bb\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}

}  // namespace
