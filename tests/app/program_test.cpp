// The built program, run as a user runs it: exit codes, texts on standard
// output and standard error, the error file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

#include "AppTestSupport.h"

namespace {

using apptest::RunProgram;

// The expected texts are read from a fixed folder set at build time, so a change to a help text
// needs its golden file changed as well.
std::string Golden(const std::string& name) { return apptest::ReadFile(std::string(ZV_APP_GOLDEN_DIR) + "/" + name); }

std::string EmptyConf() { return apptest::WriteFile("empty.conf", ""); }

// Without this option the program looks for a configuration file beside its executable and ends
// with code 20 when there is none. Naming an empty file keeps the tests independent of what lies
// in the build folder.
std::string Ini() { return "--inifile=" + EmptyConf(); }

// Different spellings of one option share a golden file, so the aliases are held to the same bytes
// as the long form.
TEST(Program, HelpTextsByteForByte)
{
    struct Case {
        const char* option;
        const char* golden;
    } cases[] = {{"--help", "help.txt"},
                 {"-?", "help.txt"},
                 {"/help", "help.txt"},
                 {"--shorthelp", "shorthelp.txt"},
                 {"--barcodesettings", "barcodehelp.txt"},
                 {"-s", "barcodehelp.txt"}};
    for (const Case& c : cases) {
        const apptest::RunResult r = RunProgram({Ini(), c.option});
        EXPECT_EQ(r.code, 0) << c.option;
        EXPECT_EQ(r.out, Golden(c.golden)) << c.option;
        EXPECT_EQ(r.err, "") << c.option;
    }
    const std::string help = Golden("help.txt");
    // The last three characters are taken next, and with a shorter text the unsigned subtraction
    // would wrap round.
    ASSERT_GT(help.size(), 2u);
    EXPECT_EQ(help.substr(help.size() - 3), " \n\n");  // ends with one empty line
}

TEST(Program, Version)
{
    const apptest::RunResult r = RunProgram({Ini(), "--version"});
    EXPECT_EQ(r.code, 0);
    // The pattern has to match the whole output, so an extra line fails too. The program's build
    // date needs at least one character, while the library's may be empty.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Zorvanta Version \\d+\\.\\d+\\.\\d+, Rev\\. \\d+, Build date [^\\n]+\\n"
                                                   "Zorvanta Library Version \\d+\\.\\d+\\.\\d+, Rev\\. \\d+, "
                                                   "Build date [^\\n]*\\n"
                                                   "Compilation options: --enable-libzorvanta \\n\\n")))
        << r.out;
}

// The loader looks for the program's libraries only in absolute folders:
// an empty entry of the run path would have it try the working folder, where
// anybody's libm.so.6 could wait.
TEST(Program, LoaderNeverSearchesTheWorkingFolder)
{
    // LD_DEBUG=libs makes the glibc loader write its library search to standard error. The program
    // starts inside the temporary folder, so a relative entry in the search path would show up as
    // a relative file name in the log.
    const std::string log = apptest::TempDir() + "/loader.log";
    ASSERT_EQ(apptest::Shell("cd " + apptest::Quote(apptest::TempDir()) + " && LD_DEBUG=libs " +
                             apptest::Quote(ZV_APP_BINARY) + " --version >/dev/null 2>" + apptest::Quote(log)),
              0);
    const std::string text = apptest::ReadFile(log);
    // With no trace at all, the loop below would have nothing to look at and would pass without a
    // check.
    ASSERT_NE(text.find("trying file="), std::string::npos) << "no loader trace";
    // The search text is 12 characters long, so the character at offset 12 is the first one of the
    // path: "trying file=/lib/libm.so.6" passes, "trying file=libm.so.6" fails.
    for (size_t at = text.find("trying file="); at != std::string::npos; at = text.find("trying file=", at + 1))
        EXPECT_EQ(text[at + 12], '/') << text.substr(at, text.find('\n', at) - at);
}

// Missing data is reported on standard error, yet the program still ends with code 0 and prints
// the short help.
TEST(Program, NoDataPrintsTheShortHelp)
{
    const apptest::RunResult r = RunProgram({Ini()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, Golden("shorthelp.txt"));
    EXPECT_EQ(r.err, "BarCode data is missing!\n\n");
}

// Code 20 stands for a configuration file that cannot be opened, code 10 for a wrong option or
// value, in the file or on the command line. The missing file decides the code even when help is
// asked for or another option is wrong, and asking for help does not hide a bad value.
TEST(Program, ExitCodes)
{
    const std::string missing = apptest::TempDir() + "/no-such.conf";
    // In a configuration file an option stands without its dashes, one to a line. The first line
    // here is a valid flag, so the error has to come from the second.
    const std::string unknown = apptest::WriteFile("unknown.conf", "filter\nnosuchoption=1\n");
    const std::string noValue = apptest::WriteFile("novalue.conf", "output=\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;  // a text standard error holds, or null
    } cases[] = {
        {{"--inifile=" + missing}, 20, "Couldn't open ini-file."},
        {{"--inifile=" + missing, "--help"}, 20, nullptr},  // help still printed
        {{"--inifile=" + missing, "--bogus"}, 20, "Unrecognized option bogus"},
        {{"--inifile=" + unknown}, 10, "Error in ini-file."},
        {{"--inifile=" + noValue}, 10, "Error in ini-file."},
        {{Ini(), "--bogus"}, 10, "Wrong command line arguments."},
        {{Ini(), "--output"}, 10, "Option 'output' requires an argument."},
        {{Ini(), "word"}, 10, "Unrecognized option word"},
        {{Ini(), "--memory=0"}, 10, "Size of memory must be a value greater 0."},
        {{Ini(), "--globalxoffset=nan"}, 10, "Invalid global x offset: nan"},
        {{Ini(), "--help", "--memory=0"}, 10, nullptr},
        {{Ini(), "--help", "--filter"}, 0, nullptr},
        {{Ini(), "--version", "--trace=off"}, 0, nullptr},
        {{Ini(), "--filter", "", "--bogus"}, 10, "Unrecognized option bogus"},
        {{Ini(), "--version", "", "", "--bogus"}, 0, nullptr},  // two empty arguments end the options
    };
    for (const Case& c : cases) {
        const apptest::RunResult r = RunProgram(c.args);
        std::string joined;
        // Brackets keep empty arguments visible in a failure message, as in
        // "[--filter][][--bogus]".
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(r.code, c.code) << joined << "\n" << r.err;
        if (c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << joined << "\n" << r.err;
        }
    }
    // The table checks only the exit code of this call. Here the help text itself must be complete
    // although the configuration file is missing.
    const apptest::RunResult help = RunProgram({"--inifile=" + missing, "--help"});
    EXPECT_EQ(help.out, Golden("help.txt"));
}

// Standard output that takes no byte: both modes end with the file error.
TEST(Program, FullStandardOutputIsAFileError)
{
    const std::string job = apptest::WriteFile("full.ps", "%!PS\n72 72 moveto (text) show\nshowpage\n");
    // Each entry is pasted into the shell line unquoted, because the second one carries its own
    // input redirection. On Linux, writes to /dev/full fail as if the disk were full.
    for (const std::string& args : {std::string("--data=ABC"), std::string("--filter <") + apptest::Quote(job)}) {
        const std::string cmd =
            apptest::Quote(ZV_APP_BINARY) + " " + apptest::Quote(Ini()) + " " + args + " >/dev/full 2>/dev/null";
        const int status = std::system(cmd.c_str());
        // A program killed by a signal has no exit code of its own, so this is checked before the
        // code is read.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 90) << args;
    }
}

TEST(Program, HelpFromTheConfigurationFile)
{
    const std::string conf = apptest::WriteFile("help.conf", "shorthelp\n");
    const apptest::RunResult r = RunProgram({"--inifile=" + conf});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, Golden("shorthelp.txt"));
}

TEST(Program, ErrorsReachTheErrorFileWhenStandardErrorIsOff)
{
    // from the command line
    const std::string errors = apptest::TempDir() + "/program_errors.txt";
    // The program appends to its error file, so text left by an earlier run could satisfy the
    // searches below.
    std::remove(errors.c_str());
    apptest::RunResult r = RunProgram({Ini(), "--nostderr", "--errorfile=" + errors, "--bogus"});
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.err, "");
    std::string logged = apptest::ReadFile(errors);
    EXPECT_NE(logged.find("zorvanta: Error: Unrecognized option bogus\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Wrong command line arguments.\nTry 'zorvanta --help'"), std::string::npos) << logged;

    // from the configuration file, for an error on the command line
    const std::string errors2 = apptest::TempDir() + "/program_errors2.txt";
    std::remove(errors2.c_str());
    const std::string conf = apptest::WriteFile("errfile.conf", "errorfile=" + errors2 + "\nnostderr\n");
    // The error is on the command line, but where it is reported comes from the configuration
    // file, so those settings must already be in force when the error is written.
    r = RunProgram({"--inifile=" + conf, "--stream=tiff"});
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.err, "");
    logged = apptest::ReadFile(errors2);
    EXPECT_NE(logged.find("Error: Stream type must be 'PS' or 'PCL'.\n"), std::string::npos) << logged;

    // and the file is appended to, not replaced
    r = RunProgram({"--inifile=" + conf, "--ostrel=maybe"});
    EXPECT_EQ(r.code, 10);
    logged = apptest::ReadFile(errors2);
    // The message of the run before must still be there beside the new one, which is why the file
    // is not removed in between.
    EXPECT_NE(logged.find("Stream type"), std::string::npos);
    EXPECT_NE(logged.find("Ostrel state must be set to 'on' or 'off'."), std::string::npos);
}

TEST(Program, VerboseHeaderAndSettingsDump)
{
    const std::string conf = EmptyConf();
    // No data is given, so the run ends with the short help and code 0. The trace goes to standard
    // error, where the header, the settings and the complaint about the data are looked for.
    const apptest::RunResult r = RunProgram({"--inifile=" + conf, "--trace=verbose"});
    EXPECT_EQ(r.code, 0);
    for (const char* text : {"zorvanta: Begin logging. \n", "zorvanta: Version: Zorvanta ",
                             "zorvanta: Application path:/", "zorvanta: Program arguments (g_settings):\n"
                                                             "Application settings: \nMemorySize = 65536\n",
                             "\nFilter Line-by-Line Flag = 0\nBarcode Settings: \n",
                             "  CC Type = 0\n\nBarCode data is missing!\n\n"})
        EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
    EXPECT_NE(r.err.find("\nIniFile = " + conf + "\n"), std::string::npos);
}

TEST(Program, ConfigurationBesideTheExecutable)
{
    // Without --inifile the program looks for zorvanta.conf in the
    // directory of its executable, found through /proc/self/exe.
    const std::string dir = apptest::TempDir() + "/bin";
    // The program is copied because its own folder decides where it looks. The test can then add a
    // configuration file there without touching the build folder.
    const std::string copy = apptest::CopyProgramTo(dir);
    ASSERT_FALSE(copy.empty());
    const std::string out = dir + "/out.txt";
    std::string cmd = apptest::Quote(copy) + " >" + apptest::Quote(out) + " 2>&1";
    int status = std::system(cmd.c_str());
    // This run has to come before the configuration file is written. It shows that the file is
    // looked for in the copy's folder and that its absence ends the program with code 20.
    EXPECT_EQ(WEXITSTATUS(status), 20);
    EXPECT_NE(apptest::ReadFile(out).find("IniFile: " + dir + "/zorvanta.conf\n"), std::string::npos)
        << apptest::ReadFile(out);
    // The name is relative to the temporary folder, so this lands in the folder of the copy. The
    // same command then finds it and prints the short help.
    apptest::WriteFile("bin/zorvanta.conf", "shorthelp\n");
    status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(apptest::ReadFile(out), Golden("shorthelp.txt"));
}

// A shell line run with bash; standard error comes back in err.
apptest::RunResult Bash(const std::string& line)
{
    const std::string err = apptest::TempDir() + "/bash.err";
    const std::string out = apptest::TempDir() + "/bash.out";
    // The line is quoted as a single argument, so the outer shell leaves it alone and only bash
    // interprets its pipes and variables. The outer redirections catch what the whole line prints.
    const int status = std::system(("bash -c " + apptest::Quote(line) + " >" + apptest::Quote(out) + " 2>" +
                                    apptest::Quote(err))
                                       .c_str());
    // The code is -1 when the shell did not end normally, which no expected exit code equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, apptest::ReadFile(out), apptest::ReadFile(err)};
}

// What the person at the shell names on the command line is read whatever
// kind of file it is (a pipe as /dev/stdin, a FIFO), a folder excepted.
TEST(Program, DataFromPipesAndFifos)
{
    // The verbose trace lists the settings on standard error, and the tests read the data back
    // from there. The barcode itself is thrown away.
    const std::string bin = apptest::Quote(ZV_APP_BINARY) + " " + Ini() + " --trace=verbose --output=/dev/null ";
    apptest::RunResult r = Bash("printf PIPED-123 | " + bin + "--datafile=/dev/stdin");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("\n  Data = PIPED-123\n"), std::string::npos) << r.err;

    const std::string fifo = apptest::TempDir() + "/data.fifo";
    // In the line below, the writer runs in the background and the program in the foreground. The
    // program's exit code is saved before "wait", which would otherwise replace it, and is then
    // handed on as the code of the whole line.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // the writer may come after the program opened the FIFO; it gives up
    // when no reader comes
    r = Bash("(sleep 0.2; timeout 10 sh -c " + apptest::Quote("printf FIFO-9 >" + apptest::Quote(fifo)) + ") & " +
             bin + "--datafile=" + apptest::Quote(fifo) + "; status=$?; wait; exit $status");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("\n  Data = FIFO-9\n"), std::string::npos) << r.err;

    // a settings file through a pipe as well
    r = Bash("printf 'data=SETTINGS\\n' | " + bin + "--bcfile=/dev/stdin");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("\n  Data = SETTINGS\n"), std::string::npos) << r.err;

    r = RunProgram({Ini(), "--datafile=" + apptest::TempDir()});
    EXPECT_EQ(r.code, 10);
    EXPECT_NE(r.err.find("A folder is not a file: " + apptest::TempDir() + "\n"), std::string::npos) << r.err;
}

// A configuration line longer than 4095 bytes is read as several lines.
TEST(Program, LongConfigurationLineArrivesInPieces)
{
    // The line has 10000 bytes before its end. The first piece is "data=" with 4090 x's, the
    // second is 4095 x's, and the third holds the remaining 1810. The second piece has no option
    // name in front, so it is reported as an unknown option of exactly that length.
    const std::string conf = apptest::WriteFile("long.conf", "data=" + std::string(9995, 'x') + "\n");
    const apptest::RunResult r = RunProgram({"--inifile=" + conf});
    EXPECT_EQ(r.code, 10);
    EXPECT_NE(r.err.find("Unrecognized option " + std::string(4095, 'x') + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error in ini-file."), std::string::npos) << r.err;
}

}  // namespace
