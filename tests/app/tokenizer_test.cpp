#include <gtest/gtest.h>

#include <set>

#include "AppTestSupport.h"
#include "CommandLineParser.h"
#include "IniFileParser.h"
#include "StringParser.h"

namespace {

// Pulls names and values the way the option parsers do: a value only for a
// name in `valued`, until a name fetch fails. Names are written as they
// are, <> for an empty one; "=v" a value, "!v" a failed value fetch with
// what it left, "?n" a refused name, "." the end.
std::string Drive(Parser::ArgumentParser& p, const std::set<std::string>& valued)
{
    std::string out;
    auto sep = [&out] {
        if (!out.empty()) out += ' ';
    };
    for (int guard = 0; guard < 100; ++guard) {
        std::string name;
        const BCRESULT rc = p.GetNextParameter(name);
        sep();
        if (rc == c_nResultNoData) {
            EXPECT_TRUE(name.empty());
            return out + ".";
        }
        if (rc != BCE_OK) {
            EXPECT_EQ(rc, BCE_INVALID_PARAMETER);
            return out + "?" + (name.empty() ? "<>" : name);
        }
        out += name.empty() ? "<>" : name;
        if (valued.count(name)) {
            std::string value = "junk";
            const BCRESULT vr = p.GetNextValue(value);
            out += ' ';
            if (vr == BCE_OK) {
                out += "=" + value;
            } else {
                EXPECT_TRUE(vr == c_nResultNoData || vr == BCE_INVALID_PARAMETER);
                out += "!" + value;
            }
        }
    }
    ADD_FAILURE() << "no end";
    return out;
}

const std::set<std::string> c_valued = {"o", "output", "c", "d", "data", "b", "font", "x"};

TEST(CommandLineParser, Forms)
{
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{}, "."},
        {{"-aqc", "val"}, "a q c =val ."},           // cluster; c takes the next argument
        {{"-aq", "-c", "v"}, "a q c =v ."},
        {{"-aqcv"}, "a q c =v ."},
        {{"--"}, "?--"},                              // no end-of-options marker
        {{"--filter=1"}, "filter ?=1"},               // value left unread
        {{"--=x"}, "<> ?=x"},
        {{"/=x"}, "<> ?=x"},
        {{"word"}, "?word"},
        {{"-"}, "?-"},
        {{"/"}, "?/"},
        {{"--filter", "word", "--more"}, "filter ?word"},
        {{"--output=a\nb"}, "output =a ."},           // cut at the first line end
        {{"--out\rput=a"}, "out ."},
        {{"-o"}, "o ! ."},
        {{"-oFILE"}, "o =FILE ."},
        {{"-o", "FILE"}, "o =FILE ."},
        {{"-o=FILE"}, "o ==FILE ."},                  // '=' belongs to a short option's value
        {{"--output=FILE"}, "output =FILE ."},
        {{"--output", "FILE"}, "output =FILE ."},
        {{"--output=", "FILE"}, "output =FILE ."},
        {{"--output", "=FILE"}, "output =FILE ."},
        {{"--output="}, "output ! ."},
        {{"--output"}, "output ! ."},
        {{"/o=FILE"}, "o =FILE ."},
        {{"/o", "FILE"}, "o =FILE ."},
        {{"/output=FILE", "-x", "y"}, "output =FILE x =y ."},
        {{"--output", "-x"}, "output =-x ."},         // a value is taken whatever it begins with
        {{"-o", "a b"}, "o =a b ."},
        {{"--output", "", "--filter"}, "output = filter ."},  // an empty value
        {{"-o", ""}, "o ! ."},
        {{"--data=a=b"}, "data =a=b ."},
        {{"--filter", "", "-ofile"}, "filter o =file ."},     // empty argument stepped over
        {{"-o", "x", "", "--filter"}, "o =x filter ."},
        {{"", "--filter"}, "filter ."},
        {{"--filter", "", "", "-ofile"}, "filter ?<>"},       // two of them end the options
        {{"", "", "--filter"}, "?<>"},
        {{"-aq", "", "", "-c"}, "a q ?<>"},
        {{"--filter", ""}, "filter ."},
        {{"--filter", "", ""}, "filter ."},
        {{"-o", "x", "", "", "--bad word"}, "o =x ?<>"},
        {{"-o", "", "", "--filter"}, "o = filter ."},         // an empty value is no empty argument
    };
    for (const Case& c : cases) {
        apptest::Argv argv(c.args);
        Parser::CommandLineParser p(argv.argc(), argv.argv());
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        EXPECT_EQ(Drive(p, c_valued), c.expected) << joined;
    }
}

TEST(CommandLineParser, NoArgumentsAtAll)
{
    char name[] = "zorvanta";
    char* argv[] = {name, nullptr};
    Parser::CommandLineParser p(1, argv);
    std::string s = "x";
    EXPECT_EQ(p.GetNextParameter(s), c_nResultNoData);
    EXPECT_EQ(s, "");
    EXPECT_EQ(p.GetNextValue(s), c_nResultNoData);
    Parser::CommandLineParser none(0, argv);
    EXPECT_EQ(none.GetNextParameter(s), c_nResultNoData);
}

std::string DriveFile(const std::string& content, const std::set<std::string>& valued = c_valued)
{
    const std::string path = apptest::WriteFile("tokenizer.ini", content);
    Parser::IniFileParser p;
    EXPECT_EQ(p.OpenFile(path), BCE_OK);
    return Drive(p, valued);
}

TEST(IniFileParser, Lines)
{
    struct Case {
        std::string content;
        const char* expected;
    } cases[] = {
        {"", "."},
        {"output=x\n", "output =x ."},
        {"output = x\n", "output  ? x"},              // blanks belong to name and value
        {"filter=yes\n", "filter ?yes"},              // value of an option that takes none
        {"  # comment\r\n\r\n\n\toutput=a.ps \r\ndata=x#y;z\r\n", "output =a.ps data =x#y;z ."},
        {"#only comments\n   #\n", "."},
        {"output=\n", "output ! ."},                  // a line ending in '=' has no value
        {"output\n", "output ! ."},
        {"[section]\nfilter\n", "[section] filter ."},
        {"=x\n", "<> ?x"},
        {"data=last line without end", "data =last line without end ."},
        {std::string("data=a\0b\nfilter\n", 17), "data =a filter ."},  // a line ends at NUL
        {"data= spaced value \t\n", "data = spaced value ."},
        {"filter\nfilter\n", "filter filter ."},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveFile(c.content), c.expected) << c.content;
}

TEST(IniFileParser, LongLinesArriveInPieces)
{
    // A line is read 4095 bytes at a time; each piece is a line of its own.
    const std::string v4090(4090, 'v');
    EXPECT_EQ(DriveFile("data=" + v4090 + "\nfilter\n"), "data =" + v4090 + " filter .");  // 4095: whole
    EXPECT_EQ(DriveFile("data=" + v4090 + "w\nfilter\n"), "data =" + v4090 + " w filter .");
    const std::string line10000 = "data=" + std::string(9995, 'x');
    EXPECT_EQ(DriveFile(line10000 + "\n"),
              "data =" + std::string(4090, 'x') + " " + std::string(4095, 'x') + " " + std::string(1810, 'x') + " .");
    // a piece is trimmed and may itself hold a name and a value
    EXPECT_EQ(DriveFile("data=" + v4090 + "  output=o.ps \r\n"), "data =" + v4090 + " output =o.ps .");
    EXPECT_EQ(DriveFile("data=" + v4090 + "#comment\n"), "data =" + v4090 + " .");
}

TEST(IniFileParser, MissingFile)
{
    Parser::IniFileParser p;
    EXPECT_EQ(p.OpenFile(apptest::TempDir() + "/does/not/exist.ini"), BCE_ACCESS_DENIED);
}

std::string DriveText(const std::string& text) { Parser::StringParser p(text); return Drive(p, c_valued); }

TEST(StringParser, Forms)
{
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", "."},
        {" \t\r\n\f ", "."},
        {"-O -b 20", "O b =20 ."},
        {"-Ob20", "O b =20 ."},
        {"-Ob 20 -x y", "O b =20 x =y ."},
        {"--", "?--"},
        {"--filter --", "filter ?--"},
        {"/b=20", "b =20 ."},
        {"/b = 20", "b =20 ."},
        {"--data=\"a b\"", "data =a b ."},
        {"--data = \"a b\"", "data =a b ."},
        {"-d\"a b\"", "d =a b ."},
        {"-d \"a b\"", "d =a b ."},
        {"--data=\"\" --filter", "data = filter ."},
        {"--data=\"a\"\"b\"", "data =a\"b ."},
        {"--data=\"abc", "data !abc ."},               // unclosed quote
        {"--data=\"ab\"c--filter", "data =ab filter ."},  // the byte after the quote goes with it
        {"--data=\"ab\" --filter", "data =ab filter ."},
        {"--data=a\"b\" c", "data =a\"b\" ?c"},        // quotes inside a bare value are text
        {"--data=a\vb c", "data =a\vb ?c"},            // a vertical tab is no white space
        {"word rest of text", "?word rest of text"},
        {"-", "?-"},
        {"a", "?a"},
        {"--data", "data ! ."},
        {"--data=", "data ! ."},
        {"-d", "d ! ."},
        {"--=x", "<> ?=x"},
        {"- x", "  x ! ."},                          // a blank after a lone '-' is a name
        {"--filter=1", "filter ?=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveText(c.text), c.expected) << "[" << c.text << "]";
}

}  // namespace
