// The print-stream filter of the built program: type detection, PJL
// switches, comments and strings, escape sequences in plain text and in
// PostScript strings, every insert mode, the insert pattern, and what the
// filter does with sequences that fail or never end. Each expected barcode
// is what single-barcode mode writes for the same options, embedded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "Barcode.h"
#include "Filter.h"
#include "OptionFiles.h"
#include "Util.h"

namespace {

using apptest::RunProgram;
using apptest::RunResult;

// The counter gives each call a file name of its own, filter1.conf, filter2.conf and so on, so a
// test can hold one configuration while Barcode writes another for its reference run.
std::string Conf(const std::string& content = std::string())
{
    static int n = 0;
    return apptest::WriteFile("filter" + std::to_string(++n) + ".conf", content);
}

// The default argument is evaluated at each call, so a run without a conf gets a fresh empty file.
// args is taken by value because the two options are put in front of it; the caller's vector stays
// as it was.
RunResult FilterRun(const std::string& input, std::vector<std::string> args, const std::string& conf = Conf())
{
    args.insert(args.begin(), {"--inifile=" + conf, "--filter"});
    return RunProgram(args, input);
}

// The embedded barcode that a sequence with these options gives in a
// stream of the format's type.
std::string Barcode(std::vector<std::string> args, const std::string& format = "PS")
{
    // The reference bytes are compared with the filter's output byte for byte, so the tests rely
    // on the program writing the same barcode for the same options in each run.
    args.insert(args.begin(), {"--inifile=" + Conf(), "--embed=on", "--format=" + format});
    const RunResult r = RunProgram(args);
    // A failure is recorded but does not stop the test: the output is returned anyway, and the
    // comparison in the caller will then most likely fail too. Look at the first message.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    return r.out;
}

// A sequence that was handled is overwritten with as many blanks unless --remove is given, so
// expected outputs are built from the length of what stood there.
std::string Blanks(size_t n) { return std::string(n, ' '); }

// 22 bytes long, which is the number of blanks it leaves behind. Its barcode is what
// Barcode({"--data=1"}) returns.
const std::string c_sSeq = "$_zvts --data=1 $_zvte";

// Exit code 0 matters as much as the bytes. Some inputs hold a whole start token inside a
// PostScript comment; if it opened a sequence there, the missing end token would fail the run with
// 70.
TEST(Filter, StreamsWithoutSequencesPassByteForByte)
{
    const std::string longLine = "%!PS " + std::string(5000, 'x') + " $_zvts\n";
    // Strings with NUL bytes are built with an explicit length, since the constructor would
    // otherwise stop at the first NUL. "\x1b" "E" is split because E is a hex digit and would be
    // read as part of the escape.
    const std::string inputs[] = {
        "%!PS-Adobe-3.0\n%%Title: (a $_zvts b)\n<< /a 1 >> (a(b)c) (\\)) <41> <~87~> show\n",
        std::string("%!PS\0\x01\n(\0) \xff\r\n", 13),
        "\x1b%-12345X@PJL JOB\r\n@PJL SET COPIES=2\r\n\x1b" "E\x1b*b3W\x01\x02\x03\x1b%-12345X",
        std::string("binary\0 $_zv $_zvt( <\n\x1b*b2W\xff\x00", 28),
        longLine,
        "@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS\n(x) show\n",
    };
    for (const std::string& in : inputs) {
        const RunResult r = FilterRun(in, {});
        EXPECT_EQ(r.code, 0) << Utilities::Printable(in) << r.err;
        EXPECT_EQ(r.out, in) << Utilities::Printable(in);
    }
    // Empty input is a failure and not a trivial pass: no output, exit code 70 and a message.
    const RunResult empty = FilterRun("", {});
    EXPECT_EQ(empty.code, 70);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("Error: Filtering failed"), std::string::npos) << empty.err;
}

TEST(Filter, TypeDecidesWhereSequencesAreLookedFor)
{
    // In PostScript a '(' starts a string, which is re-encoded where it held
    // a sequence; in PCL the same bytes are plain text, blanked in place.
    const std::string ps = Barcode({"--data=1"});
    const std::string pcl = Barcode({"--data=1"}, "PCL");
    // One body serves both types, so the place of the barcode shows how the filter read the
    // stream: in front of the parenthesis for PostScript, behind it for PCL.
    const std::string body = "(" + c_sSeq + ")\n";
    // In the last two rows the marker is four bytes long: after 4091 bytes it ends at byte 4095
    // and is still found, after 4092 it ends one byte too late and the stream counts as PCL. A
    // first line that begins with the exit sequence and @PJL is not PostScript just because %!PS
    // stands further on in it.
    struct Case {
        std::string first;
        std::vector<std::string> args;
        bool isPS;
    } cases[] = {
        {"%!PS\n", {}, true},
        {"\x1b%-12345X@PJL JOB %!PS\n", {}, false},
        {"no marker\n", {}, false},
        {"no marker\n", {"--stream=ps"}, true},
        {"%!PS\n", {"--stream=pcl"}, false},
        {"\x1b%-12345X@PJL ENTER LANGUAGE=postscript\n", {}, true},
        {"\x1b%-12345X@pjl enter language =PostScript\r\n", {}, true},
        // Only the first 4095 bytes of the first line are searched.
        {std::string(4091, 'x') + "%!PS\n", {}, true},
        {std::string(4092, 'x') + "%!PS\n", {}, false},
    };
    for (const Case& c : cases) {
        const RunResult r = FilterRun(c.first + body, c.args);
        // PostScript code cannot run inside a string, so the barcode has to go before the '('. PCL
        // has no strings, and the barcode stands directly where the sequence began.
        const std::string expected =
            c.isPS ? c.first + ps + "(" + Blanks(c_sSeq.size()) + ")\n"
                   : c.first + "(" + pcl + Blanks(c_sSeq.size()) + ")\n";
        EXPECT_EQ(r.out, expected) << Utilities::Printable(c.first);
        EXPECT_EQ(r.code, 0) << r.err;
    }
    // Switched to PostScript and back: PCLXL counts as PCL by its first letters.
    const std::string job = "\x1b%-12345X@PJL\n@PJL ENTER LANGUAGE=POSTSCRIPT\n";
    // The same body follows on both sides of this line, so one run shows the change of reading in
    // the middle of a stream.
    const std::string back = "@PJL ENTER LANGUAGE = PCLXL\n";
    EXPECT_EQ(FilterRun(job + body + back + body, {}).out,
              job + ps + "(" + Blanks(c_sSeq.size()) + ")\n" + back + "(" + pcl + Blanks(c_sSeq.size()) + ")\n");
    // A PS stream set by option has no PJL handling: the line stays PostScript.
    const std::string pjl = "@PJL ENTER LANGUAGE=PCL\n" + c_sSeq + "\n";
    // 24 is the length of the PJL line with its line feed, so substr gives that line alone. The
    // two runs differ in their first line only, and with it in the kind of barcode.
    EXPECT_EQ(FilterRun("%!PS\n" + pjl, {}).out, "%!PS\n" + pjl.substr(0, 24) + ps + Blanks(c_sSeq.size()) + "\n");
    EXPECT_EQ(FilterRun("x\n" + pjl, {}).out, "x\n" + pjl.substr(0, 24) + pcl + Blanks(c_sSeq.size()) + "\n");
}

TEST(Filter, PlainTextSequenceInEveryInsertMode)
{
    const std::string pcl = Barcode({"--data=1"}, "PCL");
    const std::string seq = "$_zvts --data=1\t\n $_zvte";
    // Tab and line feed are not blanked, so the line structure stays. The counts follow the
    // sequence: 6 for the start token, 9 for the blank and --data=1, then tab and line feed, then
    // 7 for the blank and the end token.
    const std::string blank = "      " + Blanks(9) + "\t\n" + Blanks(7);
    const std::string in = "a\nxy" + seq + "z\nlast\n";
    // The sequence spans two lines. "beforeline" goes to the start of the line where it begins, in
    // front of xy, and "afterline" behind the line where it ends, after z. With --remove nothing
    // is left between the two string positions, so both string modes give the same bytes.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{}, "a\nxy" + pcl + blank + "z\nlast\n"},
        {{"--insert=beforestring"}, "a\nxy" + pcl + blank + "z\nlast\n"},
        {{"--insert=afterstring"}, "a\nxy" + blank + pcl + "z\nlast\n"},
        {{"--insert=beforeline"}, "a\n" + pcl + "xy" + blank + "z\nlast\n"},
        {{"--insert=afterline"}, "a\nxy" + blank + "z\n" + pcl + "last\n"},
        {{"--remove"}, "a\nxy" + pcl + "z\nlast\n"},
        {{"--remove", "--insert=afterstring"}, "a\nxy" + pcl + "z\nlast\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = FilterRun(in, c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        // back() on an empty vector is undefined, and the first case has no options.
        EXPECT_EQ(r.out, c.out) << (c.args.empty() ? "" : c.args.back());
    }
    // Tokens of their own choosing; the first byte after the token belongs
    // to the text; a partial token is copied.
    const RunResult own = FilterRun("X<<bc--data=1>>Y $_zv\n", {"--escapebegin=<<bc", "--escapeend=>>", "--remove"});
    EXPECT_EQ(own.out, "X" + pcl + "Y $_zv\n");
}

TEST(Filter, SequencesInPostScriptStrings)
{
    const std::string b = Barcode({"--data=1"});
    // The reference for a sequence spread over several strings, whose parts must add up to these
    // two options.
    const std::string b2 = Barcode({"--data=12", "--height=20"});
    // The sequence is invisible in the encoded text. The string has to be decoded, searched,
    // blanked and written again in its own encoding, which the expected hex and base-85 forms
    // check.
    const std::string hexIn = Utilities::AsciiToHex("x " + c_sSeq + " y");
    const std::string hexOut = Utilities::AsciiToHex("x " + Blanks(c_sSeq.size()) + " y");
    const std::string a85In = Utilities::AsciiToBase85("x " + c_sSeq);
    const std::string a85Out = Utilities::AsciiToBase85("x " + Blanks(c_sSeq.size()));
    const std::string lit = "(x " + c_sSeq + " y)";
    const std::string litOut = "(x " + Blanks(c_sSeq.size()) + " y)";
    // Blanks are counted in decoded bytes. \044 is one byte, so that string comes back with 22
    // blanks although 25 characters were written. In the split sequence "$_zvts --data=12" leaves
    // 16, "--height" leaves 8 and "20 $_zvte" leaves 9, while "a " and " b" around it stay.
    // "beforestring" means the first string of the sequence and "afterstring" the last.
    struct Case {
        std::string in;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"%!PS\n1 " + lit + " show\n", {}, "%!PS\n1 " + b + litOut + " show\n"},
        {"%!PS\n1 " + lit + " show\n", {"--insert=afterstring"}, "%!PS\n1 " + litOut + b + " show\n"},
        {"%!PS\n1 " + lit + " show\n", {"--insert=beforeline"}, "%!PS\n" + b + "1 " + litOut + " show\n"},
        {"%!PS\n1 " + lit + " show\n2\n", {"--insert=afterline"}, "%!PS\n1 " + litOut + " show\n" + b + "2\n"},
        {"%!PS\n1 " + lit + " show\n", {"--remove"}, "%!PS\n1 " + b + "(x  y) show\n"},
        {"%!PS\n" + hexIn + "\n", {}, "%!PS\n" + b + hexOut + "\n"},
        {"%!PS\n" + a85In + "\n", {}, "%!PS\n" + b + a85Out + "\n"},
        // Escaped bytes are decoded before the token is looked for.
        {"%!PS\n(\\044_zvts --data=1 $_zvte)\n", {}, "%!PS\n" + b + "(" + Blanks(c_sSeq.size()) + ")\n"},
        // Over three strings, with a comment and an operator between them:
        // the texts join with one blank each, every string is treated.
        {"%!PS\n(a $_zvts --data=12) show\n% note\n(--height) (20 $_zvte b) show\n", {},
         "%!PS\n" + b2 + "(a " + Blanks(16) + ") show\n% note\n(" + Blanks(8) + ") (" + Blanks(9) + " b) show\n"},
        {"%!PS\n(a $_zvts --data=12) (--height=20 $_zvte) show\n", {"--insert=afterstring"},
         "%!PS\n(a " + Blanks(16) + ") (" + Blanks(18) + ")" + b2 + " show\n"},
        // A second sequence in the same string is found when it is read again.
        {"%!PS\n(" + c_sSeq + "|" + c_sSeq + ")\n", {}, "%!PS\n" + b + b + "(" + Blanks(c_sSeq.size()) + "|" +
                                                           Blanks(c_sSeq.size()) + ")\n"},
    };
    // Where one string holds two sequences, both barcodes stand before it in the order of the
    // sequences, though the second is found in a later pass over the string.
    for (const Case& c : cases) {
        const RunResult r = FilterRun(c.in, c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << Utilities::Printable(c.in) << (c.args.empty() ? "" : " " + c.args.back());
    }
}

TEST(Filter, LineByLineStringsKeepTheirLineEnd)
{
    const std::string b = Barcode({"--data=1"});
    // With --linebyline the line end closes the string. The string has no parenthesis of its own,
    // and none may be added when it is written back; (b) on the next line must be read as a new
    // string. In the run without the option the raw line feed inside the string comes back as the
    // escape \n.
    const RunResult r = FilterRun("%!PS\n(a " + c_sSeq + "\n(b) show\n", {"--linebyline"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "%!PS\n" + b + "(a " + Blanks(c_sSeq.size()) + "\n(b) show\n");
    // Without line-by-line the string runs on to its parenthesis.
    EXPECT_EQ(FilterRun("%!PS\n(a\n" + c_sSeq + ")\n", {}).out, "%!PS\n" + b + "(a\\n" + Blanks(c_sSeq.size()) + ")\n");
}

TEST(Filter, ArgumentsWrittenAsPostScriptStrings)
{
    const std::string in = "%!PS\n";
    // "same" holds plain options that must give the identical barcode. Octal 101 and hex 41 are
    // both A, neighbouring strings join into one argument without a blank, and an operator such as
    // cvn after them is dropped.
    struct Case {
        std::string text;
        std::vector<std::string> same;
    } cases[] = {
        {"--data (A\\101)", {"--data=AA"}},
        {"--data <41 42><43>", {"--data=ABC"}},
        {"--data " + Utilities::AsciiToBase85("Hi") + "<21>", {"--data=Hi!"}},
        {"--data (Hello) (World) cvn --height=(20)", {"--data=HelloWorld", "--height=20"}},
        {"--data (say \"hi\")", {"--data=say \"hi\""}},
    };
    for (const Case& c : cases) {
        // The sequence stands in plain PostScript text and not in a string, so with --remove just
        // the barcode and the line feed are left of its line.
        const RunResult r = FilterRun(in + "$_zvts " + c.text + " $_zvte\n", {"--remove"});
        EXPECT_EQ(r.out, in + Barcode(c.same) + "\n") << c.text << "\n" << r.err;
    }
}

TEST(Filter, DecodeArgumentsAndQuotes)
{
    // The filter object needs two descriptors, but DecodeArguments works on the string it is
    // given, so /dev/null serves for both ends.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    {
        // The inner block ends the object's life before the descriptors it was given are closed.
        Filter::Filter f(in, out);
        // An octal escape takes three digits at most: \0101 is the backspace \010 followed by the
        // digit 1. An unknown escape such as \x loses its backslash, and a backslash before a line
        // feed removes both. An unclosed '(' string keeps its text but gets no closing quote,
        // while an unclosed '<' string vanishes. Quotes inside a string are doubled.
        const struct {
            const char* in;
            const char* out;
        } cases[] = {
            {"--data (Hello World) --type 71", "--data \"Hello World\" --type 71"},
            {"-d (a(b)c\\)\\n\\t\\\\\\101\\0101\\x)", "-d \"a(b)c)\n\t\\A\b1x\""},
            {"-d (a\\\nb)(c) pop /d(e)", "-d \"abc\" /d\"e\""},
            {"-d (x\"y\")", "-d \"x\"\"y\"\"\""},
            {"-d <41>", "-d \"A\""},
            {"-d <> x", "-d \"\""},
            {"-d (open", "-d \"open"},
            {"-d <4142", "-d "},
            {"-d <~<+U,m~> -e", "-d \"Test\" -e"},
        };
        // DecodeArguments rewrites its argument in place, so each case works on a copy.
        for (const auto& c : cases) {
            std::string t = c.in;
            f.DecodeArguments(t);
            EXPECT_EQ(t, c.out) << c.in;
        }
        // The whole text is put in quotes and a quote inside it is doubled, the same form the
        // decoded strings above have.
        EXPECT_EQ(Filter::Filter::EncodeQuotes("a\"b"), "\"a\"\"b\"");
    }
    ::close(in);
    ::close(out);
}

TEST(Filter, InsertPattern)
{
    const std::string b1 = Barcode({"--data=1"}, "PCL");
    const std::string b2 = Barcode({"--data=2"}, "PCL");
    const std::string b3 = Barcode({"--data=3"}, "PCL");
    // Two barcodes are waiting when the first PAT comes; both go there, in the order of their
    // sequences. The third has to wait for the next PAT. By the last PAT nothing is waiting, and
    // it passes as plain text.
    const std::string in =
        "$_zvts --data=1 $_zvte$_zvts --data=2 $_zvte\nPA PAT x\n$_zvts --data=3 $_zvte\nPAT y\nPAT\n";
    struct Case {
        const char* mode;
        std::string out;
    } cases[] = {
        {"beforestring", "\nPA " + b1 + b2 + "PAT x\n\n" + b3 + "PAT y\nPAT\n"},
        {"afterstring", "\nPA PAT" + b1 + b2 + " x\n\nPAT" + b3 + " y\nPAT\n"},
        {"beforeline", "\n" + b1 + b2 + "PA PAT x\n\n" + b3 + "PAT y\nPAT\n"},
        {"afterline", "\nPA PAT x\n" + b1 + b2 + "\nPAT y\n" + b3 + "PAT\n"},
    };
    for (const Case& c : cases) {
        // --remove keeps the blanks out of the expected text; what is left of each sequence's line
        // is its line feed.
        const RunResult r = FilterRun(in, {"--insertpattern=PAT", std::string("--insert=") + c.mode, "--remove"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.mode;
    }
}

TEST(Filter, BarcodesWithoutTheirInsertionPointFailTheRun)
{
    // No line feed after the sequence; a pattern that never comes. Nothing
    // follows the job's end, and the run reports the missing barcode.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--insert=afterline"}, std::vector<std::string>{"--insertpattern=NEVER"}}) {
        std::vector<std::string> all = args;
        // The report that barcodes were not inserted is looked for in the error output, which is
        // why the trace level is raised to warnings.
        all.push_back("--trace=warning");
        const RunResult r = FilterRun("x\n" + c_sSeq, all);
        EXPECT_EQ(r.code, 70) << args.front();
        EXPECT_EQ(r.out, "x\n" + Blanks(c_sSeq.size())) << args.front();
        EXPECT_NE(r.err.find("were not inserted"), std::string::npos) << r.err;
    }
    // --pclreset frames the job with the universal exit and the reset ESC E in front, and the same
    // two in reverse order at the end. The waiting barcode must not be put before or behind the
    // closing pair.
    const RunResult framed = FilterRun("x\n" + c_sSeq, {"--insert=afterline", "--pclreset"});
    EXPECT_EQ(framed.code, 70);
    EXPECT_EQ(framed.out, "\x1b%-12345X\x1b" "Ex\n" + Blanks(c_sSeq.size()) + "\x1b" "E\x1b%-12345X");
    // A PostScript job whose pattern never comes: nothing stands behind its
    // last showpage.
    const std::string job = "%!PS\n72 72 moveto (" + c_sSeq + ") show\nshowpage\n";
    // Code behind the last showpage would land on a page that is not printed or on one of its own,
    // so the barcode is left out and the exit code tells of it.
    const RunResult ps = FilterRun(job, {"--insertpattern=NEVER"});
    EXPECT_EQ(ps.code, 70);
    EXPECT_EQ(ps.out, "%!PS\n72 72 moveto (" + Blanks(c_sSeq.size()) + ") show\nshowpage\n");
}

TEST(Filter, FailedSequences)
{
    // Four sequences that fail at different stages: reading the options, encoding the data, not at
    // all, and finding the value of --data. Each stands on its own line, so the line feeds show
    // which one left something behind.
    const std::string in = "%!PS\n$_zvts --data=1 --nosuchoption $_zvte\n$_zvts --data=ABC --barcode=2 $_zvte\n" +
                           c_sSeq + "\n$_zvts --data $_zvte\n";
    const std::string b = Barcode({"--data=1"});
    // One bad sequence does not stop the rest, but the run as a whole still ends with 70.
    const RunResult r = FilterRun(in, {"--remove"});
    EXPECT_EQ(r.code, 70);
    // The unknown option leaves no trace; the refused data shows its error
    // lines on the page; the third sequence still gives its barcode; the
    // missing data shows its message.
    ASSERT_EQ(r.out.compare(0, 6, "%!PS\n\n"), 0) << r.out.substr(0, 200);
    // The end of the first error line on the page. It also serves as the place from which the good
    // barcode is looked for, which proves the order of the two.
    const size_t show = r.out.find(") show\n");
    ASSERT_NE(show, std::string::npos);
    // Offset 6 is the first line of 5 bytes plus the line feed that the first sequence left.
    // Barcode before :: is looked up among types and namespaces alone, so the helper function of
    // the same name does not get in the way.
    EXPECT_EQ(r.out.compare(6, Barcode::c_sPSCurrentPointGuard.size() + 2, Barcode::c_sPSCurrentPointGuard + " ("), 0);
    EXPECT_NE(r.out.find(b + "\n", show), std::string::npos);
    EXPECT_NE(r.err.find("Unrecognized option nosuchoption"), std::string::npos) << r.err;

    // Ignoring errors changes what lands on the page, not the result of the run: the three failed
    // sequences leave empty lines, and the code stays 70. --onnodata=ignore also silences the
    // message about the missing value.
    const RunResult ignored = FilterRun(in, {"--remove", "--onerror=ignore", "--onnodata=ignore"});
    EXPECT_EQ(ignored.code, 70);
    EXPECT_EQ(ignored.out, "%!PS\n\n\n" + b + "\n\n");
    EXPECT_EQ(ignored.err.find("'data' requires"), std::string::npos) << ignored.err;
    EXPECT_NE(r.err.find("'data' requires"), std::string::npos) << r.err;
}

TEST(Filter, UnterminatedSequencesLeaveTheJobAsItWas)
{
    const std::string b = Barcode({"--data=1"});
    // Plenty of data behind the open sequence, so the end of input is not simply the next thing
    // the filter reads.
    const std::string tail(300000, 'x');
    // Each input opens a sequence that no end token closes: in a string, in plain text, and in a
    // string followed by 1100000 open parentheses. The strings read while searching for the end
    // must be written back exactly as they stood, in their original encoding.
    const std::string inputs[] = {
        "%!PS\n(a $_zvts --data=1) show\n(b) (c) show\n<414243> % (d)\n" + tail,
        "%!PS\nplain $_zvts --data=1\n" + tail,
        "%!PS\n(a $_zvts --data=1)\n" + std::string(1100000, '(') + ")" + tail,
    };
    for (const std::string& in : inputs) {
        const RunResult r = FilterRun(in, {"--insert=afterstring"});
        EXPECT_EQ(r.code, 70);
        // Compared with == inside EXPECT_TRUE so that a failure prints two sizes and not several
        // hundred thousand bytes.
        EXPECT_TRUE(r.out == in) << r.out.size() << " bytes for " << in.size();
        EXPECT_NE(r.err.find("Error: Filtering failed"), std::string::npos) << r.err;
    }
    // A sequence held past the bound is given up; the filter goes on and
    // later sequences still work.
    std::string strings;
    while (strings.size() <= Filter::Filter::c_nMaxSequence) strings += "(x) ";
    // The start token in the first string has to be dropped before the complete sequence at the
    // end is reached. If it were still open, it would take that sequence's end token for its own
    // and the barcode b would not appear.
    const std::string in = "%!PS\n(a $_zvts) " + strings + "\n" + c_sSeq + "\n";
    const RunResult r = FilterRun(in, {"--remove"});
    EXPECT_EQ(r.code, 70);
    EXPECT_EQ(r.out, "%!PS\n(a $_zvts) " + strings + "\n" + b + "\n");
}

TEST(Filter, OverlongStringsAreCopiedAsData)
{
    // A '(' or '<' in encoded data that never closes is not held to the end
    // of the job: past the longest string it is copied on, and the filter
    // reads on behind it.
    const std::string b = Barcode({"--data=1"});
    for (const std::string& open : {std::string("("), std::string("<"), std::string("<~")}) {
        // 5000 bytes past the longest string the filter holds, with no closing delimiter anywhere
        // in the line.
        const std::string data = open + std::string(Filter::Filter::c_nMaxString + 5000, 'x') + "\n";
        const RunResult r = FilterRun("%!PS\n" + data + c_sSeq + "\n", {"--remove"});
        // Giving up on an overlong string is no failure, unlike giving up on a sequence: the code
        // is 0, and the sequence on the next line gets its barcode.
        EXPECT_EQ(r.code, 0) << open << r.err;
        EXPECT_TRUE(r.out == "%!PS\n" + data + b + "\n") << open;
    }
}

// Bytes of every value, as compressed data looks, with parentheses that
// never balance and the bytes that start comments and strings.
std::string Binary(size_t n, uint32_t seed)
{
    std::string b(n, '\0');
    for (char& c : b) {
        // Unsigned arithmetic wraps around by definition, so a seed gives the same bytes in each
        // run. The top byte is taken because the low bits of such a generator repeat after a short
        // period.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    // Seven bytes replace seven, so the result still has n bytes; the byte counts written into the
    // test data depend on that.
    b.replace(n / 3, 7, "((((%<$");
    return b;
}

// Run-length encoded data: literal runs of those bytes, then the end byte.
std::string RunLength(const std::string& bytes)
{
    std::string rl;
    // A literal run holds 1 to 128 bytes behind a length byte of its size minus one: 100 bytes are
    // announced by 99. Pieces of 100 stay inside that range.
    for (size_t i = 0; i < bytes.size(); i += 100) {
        const std::string run = bytes.substr(i, 100);
        rl += static_cast<char>(run.size() - 1);
        rl += run;
    }
    // The length byte 128 ends the data. The same value can occur inside a run, so the end is
    // found by following the lengths and not by searching for the byte.
    return rl + '\x80';
}

TEST(Filter, DataInPostScriptPassesAsItStands)
{
    const std::string b = Barcode({"--data=1"});
    // This text stands behind each data section. Its barcode shows that the filter came out of the
    // data at the right byte and reads PostScript again.
    const std::string after = "(after " + c_sSeq + ") show\n";
    const std::string afterOut = b + "(after " + Blanks(c_sSeq.size()) + ") show\n";
    const std::string inData = "$_zvts --data=2 $_zvte";
    struct Case {
        const char* name;
        std::string data;
        std::string withSequence;  // the same section with a sequence in its data, or empty
    };
    std::vector<Case> cases;
    const std::string bin = Binary(3000, 7);
    // A complete sequence between binary bytes, 1000 + 22 + 1000 = 2022 in all. Section headers
    // that need a count take it from size().
    const std::string seqBin = Binary(1000, 8) + inData + Binary(1000, 9);
    // The first two characters, the opening <~, are cut off: data read through the ASCII85Decode
    // filter starts without them and ends with ~>.
    const std::string a85 = Utilities::AsciiToBase85(Binary(3000, 3)).substr(2);
    // Without a '(' in the encoded text the case would pass even if the data were scanned for
    // strings.
    ASSERT_NE(a85.find('('), std::string::npos);
    const std::string image = "gsave 10 10 8 [10 0 0 10 0 0] ";
    cases.push_back({"ascii85", image + "currentfile /ASCII85Decode filter /FlateDecode filter image\n" + a85 +
                                    "\ngrestore\n", ""});
    // 512 zeros and cleartomark are the usual end of an encrypted font section, and here they mark
    // where PostScript begins again.
    std::string zeros;
    for (int i = 0; i < 8; ++i) zeros += std::string(64, '0') + "\n";
    cases.push_back({"eexec", "currentfile eexec\n" + bin + "\n" + zeros + "cleartomark\n", ""});
    cases.push_back({"runlength", image + "currentfile /RunLengthDecode filter image\n" + RunLength(bin) + "\ngrestore\n",
                     image + "currentfile /RunLengthDecode filter image\n" + RunLength(seqBin) + "\ngrestore\n"});
    // SubFileDecode with a count of 0 and a string ends the data at that string. The next section
    // uses the other form, where the string is empty and the count of bytes decides.
    cases.push_back({"subfile string", image + "currentfile 0 (%%EndBinary) /SubFileDecode filter image\n" + bin +
                                           "%%EndBinary\ngrestore\n",
                     image + "currentfile 0 (%%EndBinary) /SubFileDecode filter image\n" + seqBin +
                         "%%EndBinary\ngrestore\n"});
    cases.push_back({"subfile count", "currentfile 3000 () /SubFileDecode filter cvx exec\n" + bin + "grestore\n",
                     image + "currentfile " + std::to_string(seqBin.size()) + " () /SubFileDecode filter image\n" +
                         seqBin + "grestore\n"});
    cases.push_back({"binary flate", image + "currentfile /FlateDecode filter image\n" + bin + "\n%%EndData\n", ""});
    cases.push_back({"BeginData bytes", "%%BeginData: 3000 Binary Bytes\n" + bin + "\n%%EndData\n",
                     "%%BeginData: " + std::to_string(seqBin.size()) + " Binary Bytes\n" + seqBin + "\n%%EndData\n"});
    // The count is in lines here, so two line feeds end the data, whatever parentheses and comment
    // signs the lines hold.
    cases.push_back({"BeginData lines", "%%BeginData: 2 ASCII Lines\n(unclosed % x <\n<< ( ((\n%%EndData\n",
                     "%%BeginData: 2 ASCII Lines\n(unclosed % x <\n" + inData + " ((\n%%EndData\n"});
    cases.push_back({"BeginBinary", "%%BeginBinary: 3000\n" + bin + "%%EndBinary\n",
                     "%%BeginBinary: " + std::to_string(seqBin.size()) + "\n" + seqBin + "%%EndBinary\n"});
    // The section is left at its %%EndResource line; the unbalanced brackets in it must not be
    // taken for strings.
    cases.push_back({"font resource", "%%BeginResource: font Test\n/Test (((( <" + bin + "\n%%EndResource\n",
                     "%%BeginResource: font Test\n/Test (((( (" + inData + ") <\n%%EndResource\n"});
    cases.push_back({"pdf stream", "5 0 obj\n<</Length 3000>>stream\n" + bin + "\nendstream\nendobj\n",
                     "5 0 obj\n<</Length 40>>stream\n(x " + inData + ") Tj\nendstream\nendobj\n"});
    for (const Case& c : cases) {
        const RunResult r = FilterRun("%!PS\n" + c.data + after, {});
        EXPECT_EQ(r.code, 0) << c.name << r.err;
        EXPECT_TRUE(r.out == "%!PS\n" + c.data + afterOut) << c.name << ": " << r.out.size() << " bytes";
        if (c.withSequence.empty()) continue;
        // A sequence in the data makes no barcode there: the section stays
        // whole, the run reports it, and the text behind is still served.
        const RunResult d = FilterRun("%!PS\n" + c.withSequence + after, {"--trace=warning"});
        // The bytes are all as they should be, but a sequence was not served, and that alone makes
        // the code 70.
        EXPECT_EQ(d.code, 70) << c.name;
        EXPECT_TRUE(d.out == "%!PS\n" + c.withSequence + afterOut) << c.name << ": " << d.out.size() << " bytes";
        EXPECT_NE(d.err.find("in data left as it stands, no barcode made: \"" + inData + "\""), std::string::npos)
            << c.name << d.err;
    }
    // Code in a procedure runs later: its currentfile starts no data here.
    const std::string proc = "/rd { currentfile 0 (%%EOF) /SubFileDecode filter } bind def\n";
    EXPECT_EQ(FilterRun("%!PS\n" + proc + after, {}).out, "%!PS\n" + proc + afterOut);
}

// The command itself must write the file that is read afterwards. EXPECT is used because the
// ASSERT macros return without a value and cannot stand in a function that returns a string.
std::string Generate(const std::string& cmd, const std::string& file)
{
    EXPECT_EQ(apptest::Shell(cmd + " 2>/dev/null"), 0) << cmd;
    return apptest::ReadFile(file);
}

TEST(Filter, RealJobsKeepEveryByteOutsideTheSequence)
{
    for (const char* tool : {"enscript", "a2ps", "groff", "gs", "pdftops"})
        if (!apptest::HaveTool(tool)) GTEST_SKIP() << tool << " not installed";
    const std::string dir = apptest::TempDir();
    const std::string seq = "$_zvts --data=ORDER42 $_zvte";
    // The parentheses, backslash, percent sign and angle brackets force the converters to escape
    // text around the sequence.
    const std::string text = apptest::WriteFile(
        "order.txt", "Order form (page 1) with \\ and % and <angles>\nOrder " + seq + " here\nlast line\n");
    // The image is computed by a loop, 128 * 128 samples of 8 bits for the 16384-byte string, so
    // the tools have varied image data to encode.
    const std::string image = apptest::WriteFile(
        "image.ps", "%!PS\n/Helvetica findfont 12 scalefont setfont\n72 720 moveto (Image \\(1\\) " + seq +
                        ") show\ngsave 72 300 translate 300 300 scale\n/s 16384 string def\n"
                        "0 1 16383 { /i exch def s i i i mul 13 mul i 7 mul add 256 mod put } for\n"
                        "128 128 8 [128 0 0 -128 0 128] {s} image\ngrestore showpage\n");
    const std::string enscript = Generate("enscript -q -p " + dir + "/en.ps " + apptest::Quote(text), dir + "/en.ps");
    const std::string a2ps = Generate("a2ps -q -o " + dir + "/a2.ps " + apptest::Quote(text), dir + "/a2.ps");
    const std::string groff =
        Generate("printf 'Order form\\n.br\\nOrder " + seq + " here\\n' | groff -Tps >" + dir + "/gr.ps", dir + "/gr.ps");
    // PDF readers written out as PostScript: fonts (eexec), images and
    // content streams of ASCII85 data full of '(' and '%'.
    apptest::Ghostscript("pdfwrite", dir + "/en.ps", dir + "/en.pdf");
    apptest::Ghostscript("pdfwrite", image, dir + "/image.pdf");
    const std::string pdftops = Generate("pdftops " + dir + "/en.pdf " + dir + "/pt.ps", dir + "/pt.ps");
    const std::string pdftopsImage = Generate("pdftops -level3 " + dir + "/image.pdf " + dir + "/pti.ps", dir + "/pti.ps");
    apptest::Ghostscript("ps2write", dir + "/en.ps", dir + "/pw.ps");
    apptest::Ghostscript("ps2write", image, dir + "/pwi.ps");
    const std::string ps2write = apptest::ReadFile(dir + "/pw.ps");
    const std::string ps2writeImage = apptest::ReadFile(dir + "/pwi.ps");
    // These two checks make sure the converted jobs really contain an encrypted font and base-85
    // data; without them the comparisons below would prove less than they seem to.
    ASSERT_NE(pdftops.find("eexec"), std::string::npos);
    ASSERT_NE(ps2write.find("~>"), std::string::npos);

    // Text on the page: one barcode in front of the string, the sequence
    // blanked in place, every other byte as it was; the page renders.
    const struct {
        const char* name;
        std::string job;
        const char* data;
    } served[] = {
        {"enscript", enscript, "ORDER42"}, {"a2ps", a2ps, "ORDER42"},          {"groff", groff, "ORDER42"},
        {"pdftops", pdftops, "ORDER42"},   {"pdftops image", pdftopsImage, "ORDER42"},
    };
    const std::string b = Barcode({"--data=ORDER42"});
    for (const auto& s : served) {
        // The sequence must survive the converter in one piece and occur once, since the expected
        // output is made by blanking this single place.
        const size_t at = s.job.find(seq);
        ASSERT_NE(at, std::string::npos) << s.name;
        ASSERT_EQ(s.job.find(seq, at + 1), std::string::npos) << s.name;
        std::string expected = s.job;
        expected.replace(at, seq.size(), Blanks(seq.size()));
        const RunResult r = FilterRun(s.job, {});
        EXPECT_EQ(r.code, 0) << s.name << r.err;
        std::string out = r.out;
        // The barcode is cut out at the place where the filter put it. What is left must equal the
        // blanked job, so the test need not know where each tool starts its string.
        const size_t bar = out.find(b);
        ASSERT_NE(bar, std::string::npos) << s.name;
        out.erase(bar, b.size());
        EXPECT_TRUE(out == expected) << s.name;
        const std::string file = apptest::WriteFile(std::string(s.name) + ".out.ps", r.out);
        // The nullpage device runs the whole program without drawing. The log is searched too,
        // because a job can report an error there.
        EXPECT_EQ(apptest::Ghostscript("nullpage", file, dir + "/null.out"), 0) << s.name;
        EXPECT_EQ(apptest::ReadFile(dir + "/null.out.log").find("Error"), std::string::npos)
            << s.name << apptest::ReadFile(dir + "/null.out.log");
    }
    // ps2write puts the page into a content stream read as data: the job
    // passes whole and the run reports the sequence it could not serve.
    for (const std::string& job : {ps2write, ps2writeImage}) {
        // The sequence has to be readable in the job, or passing it through unchanged would be no
        // finding.
        ASSERT_NE(job.find(seq), std::string::npos);
        const RunResult r = FilterRun(job, {"--trace=warning"});
        EXPECT_EQ(r.code, 70);
        EXPECT_TRUE(r.out == job) << r.out.size() << " bytes for " << job.size();
        EXPECT_NE(r.err.find("no barcode made: \"" + seq + "\""), std::string::npos) << r.err;
    }
}

TEST(Filter, UniversalExitReturnsToPjl)
{
    const std::string uel = "\x1b%-12345X";
    const std::string pcl = Barcode({"--data=1"}, "PCL");
    // PJL switches to PostScript, and a complete string is shown before the variable part, so the
    // exit meets a job that is well under way.
    const std::string head = uel + "@PJL JOB\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n%!PS\n(a) show\n";
    const std::string pclPart = "@PJL ENTER LANGUAGE=PCL\r\n\x1b" "E(" + c_sSeq + ")\x1b" "E";
    const std::string pclOut = "@PJL ENTER LANGUAGE=PCL\r\n\x1b" "E(" + pcl + Blanks(c_sSeq.size()) + ")\x1b" "E";
    const std::string tail = uel + "@PJL EOJ\r\n" + uel;
    // Wherever the PostScript job stands when the exit comes: the exit ends
    // it, and PJL and the PCL behind are read as such.
    for (const std::string& end :
         {std::string("showpage\n"), std::string("showpage % the end"), std::string("showpage (never closed"),
          std::string("<41 42"), std::string("currentfile /ASCII85Decode filter\n9jqo^(BlbD-")}) {
        // The endings leave the job between statements, in a comment, in an open '(' string, in an
        // open hex string and in base-85 data. In each of them the exit has to be noticed, or the
        // PCL sequence behind it would be treated as PostScript.
        const RunResult r = FilterRun(head + end + uel + pclPart + tail, {});
        EXPECT_EQ(r.code, 0) << Utilities::Printable(end) << r.err;
        EXPECT_EQ(r.out, head + end + uel + pclOut + tail) << Utilities::Printable(end);
    }
    // PostScript straight behind the exit stays PostScript.
    const std::string ps = Barcode({"--data=1"});
    // The exit alone does not make the stream PCL: what follows it decides. Here the sequence gets
    // the PostScript barcode in front of its string.
    const RunResult r = FilterRun(head + uel + "%!PS\n(" + c_sSeq + ")\n", {});
    EXPECT_EQ(r.out, head + uel + "%!PS\n" + ps + "(" + Blanks(c_sSeq.size()) + ")\n");
}

TEST(Filter, PclPayloadsAreData)
{
    const std::string pcl = Barcode({"--data=1"}, "PCL");
    // The payload holds a complete sequence and bytes that look like another counted command.
    // Reading any of it as text would make a barcode or lose the count. The literal is split after
    // \x1c because the a and 1 behind it are hex digits.
    const std::string payload = "a$_zvts --data=2 $_zvte\x1c" "a1\x1b*b3W(" + Binary(40, 5);
    const std::string n = std::to_string(payload.size());
    // The commands whose value counts data bytes, alone and chained with
    // other parameters of their group, in either letter case.
    const std::string commands[] = {
        "\x1b*b" + n + "W" + payload,
        "\x1b*b0m" + n + "W" + payload,
        "\x1b*b2m" + n + "w" + payload + "0Y",
        "\x1b*b" + n + "V" + payload,
        "\x1b(s" + n + "W" + payload,
        "\x1b)s" + n + "W" + payload,
        "\x1b(f" + n + "W" + payload,
        "\x1b&p" + n + "X" + payload,
        "\x1b*c" + n + "W" + payload,
        "\x1b*c1g" + n + "W" + payload,
        "\x1b*v" + n + "W" + payload,
        "\x1b*l" + n + "W" + payload,
        "\x1b*m" + n + "W" + payload,
        "\x1b*o" + n + "W" + payload,
        "\x1b*g" + n + "W" + payload,
        "\x1b&n" + n + "W" + payload,
    };
    for (const std::string& command : commands) {
        for (const bool ostrel : {false, true}) {
            // The sequence comes one byte after the payload. A count that is off would either
            // swallow its start or look into the data, so its barcode confirms the exact end.
            const std::string in = "\x1b" "E" + command + "x" + c_sSeq + "\x1b" "E";
            const RunResult r = FilterRun(in, ostrel ? std::vector<std::string>{"--ostrel=on"} : std::vector<std::string>{});
            EXPECT_EQ(r.code, 0) << Utilities::Printable(command) << r.err;
            EXPECT_EQ(r.out, "\x1b" "E" + command + "x" + pcl + Blanks(c_sSeq.size()) + "\x1b" "E")
                << Utilities::Printable(command) << (ostrel ? " ostrel" : "");
        }
    }
    // A raster job as a printer driver writes it, a sequence planted in one
    // of its rows: the job passes byte for byte.
    if (!apptest::HaveTool("gs")) GTEST_SKIP() << "ghostscript not installed";
    const std::string dir = apptest::TempDir();
    const std::string page = apptest::WriteFile(
        "raster.ps", "%!PS\n/Helvetica findfont 30 scalefont setfont 72 700 moveto (Raster rows) show\n"
                     "72 300 moveto 300 300 rlineto 0 -200 rlineto closepath fill showpage\n");
    ASSERT_EQ(apptest::Ghostscript("ljet4", page, dir + "/raster.pcl", "-r300"), 0);
    std::string job = apptest::ReadFile(dir + "/raster.pcl");
    size_t row = std::string::npos;
    // Looks for the first raster row, ESC*b, digits and W, that carries at least 30 bytes. The 22
    // bytes of the sequence then fit inside one row, whose data starts behind the W.
    for (size_t at = job.find("\x1b*b"); at != std::string::npos; at = job.find("\x1b*b", at + 1)) {
        size_t i = at + 3;
        while (i < job.size() && std::isdigit(static_cast<unsigned char>(job[i]))) ++i;
        // atoi stops at the W by itself, so it reads just the digits that the loop above stepped
        // over.
        if (i < job.size() && job[i] == 'W' && std::atoi(job.c_str() + at + 3) >= 30) {
            row = i + 1;
            break;
        }
    }
    ASSERT_NE(row, std::string::npos);
    // As many bytes go in as come out, so the row's count and everything behind it stay valid.
    job.replace(row, c_sSeq.size(), c_sSeq);
    const RunResult r = FilterRun(job, {});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out == job) << r.out.size() << " bytes for " << job.size();
}

// The filter started with the pipe in as its input and out as its output
// (standard error to /dev/null when quiet); the parent keeps in[1] and a
// non-blocking out[0].
pid_t StartFilter(const std::vector<std::string>& args, int in[2], int out[2], bool quiet)
{
    // Called before the fork: in the child the counter would advance in the child's copy alone,
    // and the parent would hand out the same file name again.
    const std::string conf = Conf();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (quiet) dup2(::open("/dev/null", O_WRONLY), 2);
        // The child must not keep the writing end of its own input. As long as any process holds
        // it open, the filter would never see the end of its input.
        close(in[1]);
        close(out[0]);
        std::vector<std::string> all = {ZV_APP_BINARY, "--inifile=" + conf, "--filter"};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers refer to the text of the strings in all, so they are collected after the
        // last insertion; a growing vector could move the strings.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    close(in[0]);
    // The parent gives up its copy of the writing end, or reading the output would not return 0
    // after the filter has exited.
    close(out[1]);
    // With no output ready, read now returns -1 at once instead of waiting, so the loops can go on
    // feeding the input.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    return pid;
}

// The program under a pipe on both ends: output must arrive before the
// input ends, so nothing is held back that nothing will be inserted at.
size_t BytesOutBeforeTheEnd(const std::string& head, const std::vector<std::string>& args)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return 0;
    const pid_t pid = StartFilter(args, in, out, false);
    // More is offered than the 300000 bytes the callers ask for, so the goal can be reached while
    // the input is still open.
    const std::string body = head + std::string(400000, 'a');
    size_t sent = 0, got = 0;
    char buf[65536];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends when enough has come out or after ten seconds. A filter that holds its output back runs
    // into the time limit and returns a small count.
    while (std::chrono::steady_clock::now() < until && got < 300000) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], static_cast<short>(sent < body.size() ? POLLOUT : 0), 0}};
        // The short timeout lets the loop look at the clock even when neither pipe has anything to
        // do.
        poll(fds, 2, 100);
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0) got += static_cast<size_t>(n);
        }
        if (sent < body.size() && (fds[1].revents & POLLOUT)) {
            // A pipe reported as writable takes 4096 bytes without blocking. A larger write could
            // block here while the filter waits for its own output to be read.
            const ssize_t n = write(in[1], body.data() + sent, std::min<size_t>(4096, body.size() - sent));
            if (n > 0) sent += static_cast<size_t>(n);
        }
    }
    close(in[1]);
    // The rest is read and not counted, so the filter is not stuck on a full pipe and can exit.
    // The -1 of an empty pipe is not 0 and keeps the loop going until the real end.
    while (read(out[0], buf, sizeof buf) != 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got;
}

// The program reading its input from a pipe in packets of 1 to 17 bytes,
// so that every construct is cut at every place by the ends of its reads.
RunResult RunTrickled(const std::string& input, const std::vector<std::string>& args, uint32_t seed)
{
    RunResult r{-1, "", ""};
    int in[2], out[2];
    // O_DIRECT puts the pipe into packet mode: one read returns one written packet at most, even
    // when several are waiting. In a normal pipe the small pieces could merge again, and the reads
    // would not be cut where the test wants them.
    if (pipe2(in, O_DIRECT) != 0 || pipe(out) != 0) return r;
    const pid_t pid = StartFilter(args, in, out, true);
    size_t sent = 0;
    char buf[65536];
    bool open = true;
    while (open) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], static_cast<short>(sent < input.size() ? POLLOUT : 0), 0}};
        // Once all input is sent its descriptor is closed, so only the output is polled from then
        // on.
        poll(fds, sent < input.size() ? 2 : 1, 1000);
        // A filter that has exited may leave POLLHUP without POLLIN. Reading on it returns 0,
        // which ends the loop.
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0) r.out.append(buf, static_cast<size_t>(n));
            if (n == 0) open = false;
        }
        if (sent < input.size() && (fds[1].revents & POLLOUT)) {
            seed = seed * 1103515245u + 12345u;
            // The remainder is 0 to 16, so a piece has 1 to 17 bytes, cut to what is left at the
            // end.
            const size_t piece = std::min<size_t>(1 + (seed >> 16) % 17, input.size() - sent);
            const ssize_t n = write(in[1], input.data() + sent, piece);
            if (n > 0) sent += static_cast<size_t>(n);
            // Closing straight after the last byte is what tells the filter that its input has
            // ended.
            if (sent == input.size()) close(in[1]);
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A job of the constructs the scanner tells apart, mixed at random.
std::string MixedJob(uint32_t seed)
{
    // Each piece leaves the scanner in plain PostScript again, so they can follow one another in
    // any order. The data section counts 12 bytes, exactly "(a $_zv ((%<", and holds half a token.
    // Other pieces have an escaped token, a sequence over two strings, and a currentfile inside a
    // procedure that starts no data.
    static const char* const pieces[] = {
        "5 489 M\n", "(plain text) s\n", "(esc \\(paren\\) and \\\\ back) s\n", "(oct \\101\\060 x) s\n",
        "(nest (a (b)) c) s\n", "(a $_zvts --data=12 $_zvte b) s\n", "(\\$_zvts --data=34 $_zvte) s\n",
        "$_zvts --data=56 $_zvte\n", "(split $_zvts --data) (78 $_zvte) s\n", "% comment (unclosed\n",
        "%%Page: (2) 2\n", "<41 42> <~87cURD]i,\"Ebo80~> show\n", "<< /A 1 >> pop\n", "{ 1 2 add } bind def\n",
        "/p { currentfile 0 (%%EOF) /SubFileDecode filter } def\n", "currentfile /ASCII85Decode filter pop\n9jq(o^BlbD-~>\n",
        "%%BeginData: 12 Binary Bytes\n(a $_zv ((%<\n%%EndData\n", "(long line with many words and no stop bytes at all for a while) s\n",
        "(tab\there) s\n", "currentpoint pop\n", ">> x\n", "(a\\\nb) s\n",
    };
    std::string job = "%!PS-Adobe-3.0\n";
    while (job.size() < 300000) {
        seed = seed * 1103515245u + 12345u;
        // The higher bits of the seed choose the piece, so the job is the same for the same seed
        // and a failure can be repeated.
        job += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
    }
    return job;
}

TEST(Filter, ReadsOfAnySizeGiveTheSameOutput)
{
    // Should the filter exit early, a write to it fails with an error that the loops tolerate; the
    // signal would otherwise end the whole test program.
    signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> modes[] = {
        {}, {"--insert=afterstring"}, {"--insert=beforeline"}, {"--insert=afterline", "--remove"}, {"--linebyline"},
    };
    uint32_t seed = 1;
    for (const std::vector<std::string>& args : modes) {
        // Each mode gets another job, with the seeds 2 to 6, and the same seed also sets the sizes
        // of the pieces it is sent in.
        const std::string job = MixedJob(++seed);
        const RunResult whole = FilterRun(job, args);
        const RunResult trickled = RunTrickled(job, args, seed);
        EXPECT_EQ(whole.code, trickled.code) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(whole.out == trickled.out)
            << (args.empty() ? "" : args[0]) << ": " << whole.out.size() << " and " << trickled.out.size() << " bytes";
        // At least one barcode was made, so the equal outputs are not merely two untouched copies.
        EXPECT_NE(whole.out.find("% BEGIN OF BARCODE"), std::string::npos);
    }
}

TEST(Filter, NothingIsHeldBackWhereNothingWillBeInserted)
{
    signal(SIGPIPE, SIG_IGN);
    // None of the three inputs has a line feed in its long tail. They stand behind a finished
    // string, behind a failed sequence that leaves nothing to insert, and behind a barcode that
    // waits for a pattern; in the last one the bytes that cannot be part of the pattern must still
    // go out.
    EXPECT_GE(BytesOutBeforeTheEnd("%!PS\n(x) ", {}), 300000u);
    EXPECT_GE(BytesOutBeforeTheEnd("x\n$_zvts --data=ABC --barcode=2 $_zvte", {"--onerror=ignore"}), 300000u);
    EXPECT_GE(BytesOutBeforeTheEnd("x\n" + c_sSeq, {"--insertpattern=P"}), 300000u);
}

TEST(Filter, WriteErrorsFailTheRun)
{
    const std::string in = apptest::WriteFile("full.in", "%!PS\n" + std::string(200000, 'x') + "\n");
    const std::string err = apptest::TempDir() + "/full.err";
    // Each write to /dev/full fails as on a full disk, which a normal output file could not be
    // made to do so easily.
    const std::string cmd = apptest::Quote(ZV_APP_BINARY) + " --inifile=" + apptest::Quote(Conf()) + " --filter <" +
                            apptest::Quote(in) + " >/dev/full 2>" + apptest::Quote(err);
    // system returns a wait status and not an exit code, so it is unpacked before it is compared.
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 90);
    EXPECT_NE(apptest::ReadFile(err).find("Error: Couldn't write to stdout."), std::string::npos);
}

TEST(Filter, FilesNamedInsideStreamsStayInTheirFolder)
{
    const std::string dir = apptest::TempDir() + "/streamfiles";
    // The result is not looked at, since the folder may be left from an earlier run. The link and
    // the fifo are removed first for the same reason: creating them over an existing name would
    // fail.
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/sub").c_str(), 0755);
    const std::string outside = apptest::WriteFile("outside.txt", "OUT");
    apptest::WriteFile("streamfiles/inside.txt", "IN42");
    apptest::WriteFile("streamfiles/set.bc", "data=BC7\n");
    apptest::WriteFile("streamfiles/evil.bc", "datafile=" + outside + "\n");
    apptest::WriteFile("streamfiles/loop.bc", "bcfile=loop.bc\n");
    // One byte more than a file read for a stream may have.
    apptest::WriteFile("streamfiles/big.txt", std::string(Settings::c_nMaxStreamFileSize + 1, '7'));
    unlink((dir + "/link.txt").c_str());
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/link.txt").c_str()), 0);
    unlink((dir + "/fifo").c_str());
    // Opening a fifo for reading waits for a writer, so a filter that opened it like a plain file
    // would hang the test.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);

    auto seq = [](const std::string& option) { return "$_zvts " + option + " $_zvte"; };
    // With --remove a refused option leaves just the line feed of the sequence's line, which gives
    // the output "x\n\n" in the checks below.
    auto run = [&](const std::string& option, const std::string& conf) {
        return FilterRun("x\n" + seq(option) + "\n", {"--remove"}, conf);
    };
    // Without a folder in the configuration file nothing is read.
    for (const std::string& option : {"--datafile=" + outside, "--bcfile=" + dir + "/set.bc"}) {
        const RunResult r = run(option, Conf());
        EXPECT_EQ(r.code, 70) << option;
        EXPECT_EQ(r.out, "x\n\n") << option;
        EXPECT_NE(r.err.find("Error: Files are not read on behalf of a print stream"), std::string::npos) << r.err;
    }
    // The folder comes from the configuration file. Relative names are looked up in it, and a full
    // path is accepted as long as it leads into it.
    const std::string conf = Conf("streamfiles=" + dir + "\n");
    const struct {
        std::string option;
        const char* data;  // null: refused
    } cases[] = {
        {"--datafile=inside.txt", "IN42"},
        {"--datafile=" + dir + "/inside.txt", "IN42"},
        {"--datafile=sub/../inside.txt", "IN42"},
        {"--bcfile=set.bc", "BC7"},
        {"--datafile=" + outside, nullptr},
        {"--datafile=../outside.txt", nullptr},
        {"--datafile=link.txt", nullptr},
        {"--datafile=fifo", nullptr},
        {"--datafile=sub", nullptr},
        {"--datafile=big.txt", nullptr},
        {"--datafile=/dev/zero", nullptr},
        {"--bcfile=evil.bc", nullptr},
        {"--bcfile=loop.bc", nullptr},
    };
    // What counts is where a name ends up: sub/../inside.txt comes back into the folder and is
    // read, while link.txt lies in the folder but leads out of it and is refused. Option files are
    // held to the same rule for the files they name, and one that names itself must end in an
    // error.
    for (const auto& c : cases) {
        const RunResult r = run(c.option, conf);
        if (c.data) {
            EXPECT_EQ(r.code, 0) << c.option << r.err;
            EXPECT_EQ(r.out, "x\n" + Barcode({std::string("--data=") + c.data}, "PCL") + "\n") << c.option;
        } else {
            EXPECT_EQ(r.code, 70) << c.option;
            EXPECT_EQ(r.out, "x\n\n") << c.option;
            EXPECT_NE(r.err.find("Error: "), std::string::npos) << c.option;
        }
    }
    // The command line is the runner's own: its files are read as given,
    // and it cannot name the folder.
    const RunResult own = FilterRun("x\n" + seq("") + "\n", {"--remove", "--datafile=" + outside});
    EXPECT_EQ(own.out, "x\n" + Barcode({"--data=OUT"}, "PCL") + "\n");
    // Naming the folder on the command line is an error of usage, with code 10, before any
    // filtering.
    EXPECT_EQ(FilterRun("x\n", {"--streamfiles=" + dir}).code, 10);
}

TEST(Filter, ImageAndPdfOutputIsRefusedInsideStreams)
{
    for (const char* format : {"IMAGE", "PDF", "PDFFRAG"}) {
        // The format may come from the sequence or from the command line; both ways must end in
        // the same refusal, with nothing of the barcode in the job.
        for (const bool inSequence : {true, false}) {
            const std::string option = std::string("--format=") + format;
            const RunResult r = inSequence ? FilterRun("%!PS\n$_zvts --data=1 " + option + " $_zvte\n", {"--remove"})
                                           : FilterRun("%!PS\n" + c_sSeq + "\n", {"--remove", option});
            EXPECT_EQ(r.code, 70) << format;
            EXPECT_EQ(r.out, "%!PS\n\n") << format;
            EXPECT_NE(r.err.find("Error: Only PostScript or PCL output can be embedded"), std::string::npos) << r.err;
        }
    }
}

TEST(Filter, EmptyEscapeTokensAreRefused)
{
    // An empty token would match at every position of the stream, so it is refused at the start
    // with code 10, whether it comes from the command line or from the configuration file.
    EXPECT_EQ(FilterRun("x\n", {"--escapebegin="}).code, 10);
    const RunResult r = FilterRun("x\n", {"--escapeend="});
    EXPECT_EQ(r.code, 10);
    EXPECT_NE(r.err.find("Error: "), std::string::npos) << r.err;
    EXPECT_EQ(FilterRun("x\n", {}, Conf("escapebegin=\n")).code, 10);
}

TEST(Filter, RunningOutOfMemoryIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    // Insert mode 1 holds a line back; a line longer than the memory the
    // process may have ends in an out-of-memory report, not a crash.
    const std::string cmd = "(printf 'x\\n'; head -c 300000000 /dev/zero) | sh -c 'ulimit -v 250000; exec " +
                            std::string(ZV_APP_BINARY) + " --inifile=" + Conf() +
                            " --filter --stream=pcl --insert=beforeline >/dev/null 2>" + apptest::TempDir() +
                            "/oom.err'";
    // ulimit counts in units of 1024 bytes, so 250000 allows 256000000 bytes of address space,
    // less than the 300000000 zero bytes sent. None of them is a line feed, so the held line
    // cannot end before memory does. The limit is set in a shell of its own and does not touch the
    // test program.
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 80);
    EXPECT_NE(apptest::ReadFile(apptest::TempDir() + "/oom.err").find("Error: Out of memory error."),
              std::string::npos);
}

}  // namespace
