/*
 * Pins down text helpers: numbers to text and back, plausibility checks on numbers, string and
 * path handling, and the PostScript literal, hex and base-85 string codecs. Many expected values
 * are plain literals; in other places an outside reference decides, a C++ stream for number
 * formatting and Ghostscript for the codecs. The Ghostscript tests write a program and its data to
 * temporary files, run gs through the shell and read its output back; they skip themselves where
 * gs is missing. Random data comes from generators with fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "AppTestSupport.h"
#include "BarcodeSettings.h"
#include "Util.h"

namespace {

using namespace Utilities;

// Takes the bytes as numbers, so that zero bytes and values above 127 can be listed without a
// literal ending early or an escape running into the next character.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(Utilities, ValuesToText)
{
    EXPECT_EQ(ToString(-1.0), "-1");
    EXPECT_EQ(ToString(0.5), "0.5");
    EXPECT_EQ(ToString(0.254), "0.254");
    EXPECT_EQ(ToString(72.0), "72");
    // Six significant digits, as a stream has by default: 100000 still fits them, 1000000 needs a
    // seventh and turns to an exponent.
    EXPECT_EQ(ToString(1e-07), "1e-07");
    EXPECT_EQ(ToString(100000.0), "100000");
    EXPECT_EQ(ToString(1000000.0), "1e+06");
    EXPECT_EQ(ToString(true), "1");
    EXPECT_EQ(ToString(false), "0");
    EXPECT_EQ(ToString('A'), "A");
    EXPECT_EQ(ToString(-7), "-7");
    EXPECT_EQ(ToString(65536ul), "65536");
    EXPECT_EQ(ToString(SIZEMODE_DEFAULT), "-1");
    EXPECT_EQ(ToString(Settings::c_eEscStringOpBlank), "2");
    const char* text = "abc";
    EXPECT_EQ(ToString(text), "abc");
}

// Written without a stream, the text is still the stream's.
TEST(Utilities, ValuesToTextAsAStreamWritesThem)
{
    auto streamed = [](const auto& v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 500; ++i) {
        // The factor runs from 2^-36 to 2^36, so values reach from far below 1e-4 up to about
        // 6.9e11 and meet both the plain and the exponent notation.
        const double v = std::ldexp(mantissa(random), 3 * exponent(random));
        EXPECT_EQ(ToString(v), streamed(v));
        EXPECT_EQ(ToString(static_cast<float>(v)), streamed(static_cast<float>(v)));
    }
    // Edges of the format: -0.0 keeps its sign, 123456.5 has one digit more than is printed, and
    // 999999.5 lies where rounding to six digits moves it into exponent notation.
    for (double v : {0.0, -0.0, 123456.5, 999999.5, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(ToString(v), streamed(v));
    EXPECT_EQ(ToString(std::numeric_limits<long long>::min()), streamed(std::numeric_limits<long long>::min()));
    EXPECT_EQ(ToString(std::numeric_limits<unsigned long>::max()), streamed(std::numeric_limits<unsigned long>::max()));
    EXPECT_EQ(ToString(std::string("x y")), "x y");
}

TEST(Utilities, NumberConversions)
{
    // ToInt reads leading digits and nothing else, so a sign or a blank in front already gives 0.
    // AtoI below does step over blanks and takes a sign.
    EXPECT_EQ(ToInt("12ab"), 12);
    EXPECT_EQ(ToInt("-5"), 0);
    EXPECT_EQ(ToInt(""), 0);
    EXPECT_EQ(ToInt(" 5"), 0);
    EXPECT_EQ(ToInt("99999999999999999999"), std::numeric_limits<int>::max());  // saturates

    EXPECT_EQ(AtoI("  -42x"), -42);
    EXPECT_EQ(AtoI("abc"), 0);
    EXPECT_EQ(AtoI("99999999999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(AtoI("-99999999999999999999"), std::numeric_limits<int>::min());
    // 2^32, whose low 32 bits are all zero: cutting the number to an int instead of clamping it
    // would give 0 here.
    EXPECT_EQ(AtoI("4294967296"), std::numeric_limits<int>::max());
    EXPECT_EQ(AtoLL("100kB"), 100);
    EXPECT_EQ(AtoLL("999999999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_DOUBLE_EQ(AtoF(" 2.5mm"), 2.5);
    EXPECT_DOUBLE_EQ(AtoF("x"), 0.0);

    EXPECT_EQ(ToHexString(10), "a");
    EXPECT_EQ(ToHexString(255), "ff");
    EXPECT_EQ(ToHexString(0), "0");
    // Eight digits are expected although the value goes in as a long, so no sign extension may
    // show up as leading f digits.
    EXPECT_EQ(ToHexString(static_cast<long>(BCE_INVALID_PARAMETER)), "80070057");
    EXPECT_EQ(ToOctString(8), "10");
    EXPECT_EQ(ToOctString(255), "377");
}

TEST(Utilities, UpperCaseTouchesAsciiLettersOnly)
{
    std::string s = "abz-AZ\xe4q";
    EXPECT_EQ(ToUpper(s), "ABZ-AZ\xe4Q");
    // The conversion works in place: the argument itself has changed, not just the returned text.
    // Byte e4 stays, whatever letter a code page would see in it.
    EXPECT_EQ(s, "ABZ-AZ\xe4Q");
}

TEST(Utilities, ZeroAndValidityTests)
{
    // As text, null means empty or made up of zeros and dots. A sign, an exponent or a blank
    // already makes it something else, even where the number read from it would be 0.
    for (const char* t : {"", "0", "0.0", "00", "."}) EXPECT_TRUE(IsNull(std::string(t))) << t;
    for (const char* t : {"-0", "0e0", "abc", " 0"}) EXPECT_FALSE(IsNull(std::string(t))) << t;
    // As a number, null is a distance of at most 1e-6 from zero, the limit included. NaN fails
    // that comparison and so is not null.
    EXPECT_TRUE(IsNull(1e-6));
    EXPECT_TRUE(IsNull(-1e-6));
    EXPECT_FALSE(IsNull(1.1e-6));
    EXPECT_FALSE(IsNull(std::nan("")));

    // The text tells a real zero from a failed conversion, since both arrive as 0.0: "0.0" passes,
    // "abc" does not. 0.0000005 is also refused, because it counts as zero while its text holds a
    // 5. With a number clearly off zero, such as -3.0, the text no longer matters.
    EXPECT_TRUE(IsValid(0.0, "0.0"));
    EXPECT_TRUE(IsValid(0.0, ""));
    EXPECT_FALSE(IsValid(0.0, "abc"));
    EXPECT_FALSE(IsValid(0.0000005, "0.0000005"));
    EXPECT_TRUE(IsValid(-3.0, "x"));
    EXPECT_TRUE(IsValid(-1e6, "-1e6"));
    // Numbers no range check catches and that overflow the integers the
    // library takes later on.
    for (const char* t : {"nan", "inf", "-inf", "infinity", "1e300", "-1e300", "1e7"}) {
        const double d = AtoF(t);
        EXPECT_FALSE(IsValid(d, t)) << t;
        EXPECT_FALSE(IsReasonable(d)) << t;
    }
}

TEST(Utilities, ReplaceAndPrefix)
{
    std::string s = "aba";
    // Inserted text is not searched again. Otherwise replacing "a" by "aa" would find its own
    // output and never come to an end.
    ReplaceStrings(s, "a", "aa");
    EXPECT_EQ(s, "aabaa");
    s = "xyz";
    ReplaceStrings(s, "q", "r");
    EXPECT_EQ(s, "xyz");
    // With an empty replacement the search has to go on at the same position, or the second of two
    // adjacent matches would be stepped over.
    s = "\x1c\x1c";
    ReplaceStrings(s, "\x1c", "");
    EXPECT_EQ(s, "");

    EXPECT_TRUE(CheckStringBegin("abc", "ab"));
    EXPECT_TRUE(CheckStringBegin("abc", ""));
    EXPECT_TRUE(CheckStringBegin("", ""));
    EXPECT_FALSE(CheckStringBegin("ab", "abc"));
    EXPECT_FALSE(CheckStringBegin("Abc", "ab"));
}

TEST(Utilities, ApplicationPath)
{
    EXPECT_EQ(PathOfName("/opt/x/bin/prog"), "/opt/x/bin/");
    // Without a separator there is no folder to cut off and the name comes back whole.
    EXPECT_EQ(PathOfName("prog"), "prog");
    EXPECT_EQ(PathOfName("c:\\bin\\prog"), "c:\\bin\\");
    const std::string name = GetApplicationName();
    EXPECT_EQ(name.front(), '/');
    // Ties the test to the name of its own executable; renaming the test program means changing
    // this text as well.
    EXPECT_NE(name.find("app_util_test"), std::string::npos) << name;
    EXPECT_EQ(GetApplicationPath(), name.substr(0, name.rfind('/') + 1));
}

TEST(Utilities, ControlBytesAreEscapedForLogs)
{
    EXPECT_EQ(Printable("a\nb"), "a\\x0ab");
    // Zero, ESC and DEL become escapes of two hex digits, while byte 200 passes through unchanged.
    // The x behind \x7f is the letter from the input.
    EXPECT_EQ(Printable(Bytes({0, 27, 127, 'x', 200})), "\\x00\\x1b\\x7fx\xc8");
    EXPECT_EQ(Printable("plain text"), "plain text");
}

TEST(Codecs, LiteralStrings)
{
    const std::string bytes = "a\\b(c)\n";
    EXPECT_EQ(AsciiToPSLiteral(bytes), "(a\\\\b\\(c\\)\\n)");
    EXPECT_EQ(PSLiteralToAscii(AsciiToPSLiteral(bytes)), bytes);
    // Octal escapes are written with three digits even for small values (1 gives \001), so a digit
    // that follows in the data cannot be read as part of the escape.
    EXPECT_EQ(AsciiToPSLiteral(Bytes({200, 1, 255, 0, 127, '\r', '\t', '\b', '\f'})),
              "(\\310\\001\\377\\000\\177\\r\\t\\b\\f)");
    EXPECT_EQ(PSLiteralToAscii("(a\\qb)"), "aqb");
    EXPECT_EQ(PSLiteralToAscii("(\\101\\60x)"), "A0x");
    EXPECT_EQ(PSLiteralToAscii("(ab\\\ncd)"), "abcd");
    EXPECT_EQ(PSLiteralToAscii("(\\0053)"), Bytes({5, '3'}));  // three digits at most
    // Octal 777 is 511, and 511 - 256 = 255.
    EXPECT_EQ(PSLiteralToAscii("(\\777)"), Bytes({255}));      // modulo 256
    EXPECT_EQ(PSLiteralToAscii("(ab\\)"), "ab");               // final ')' is the delimiter
    EXPECT_EQ(PSLiteralToAscii("(ab\\"), "ab");
    EXPECT_EQ(PSLiteralToAscii("no parens"), "no parens");
    EXPECT_EQ(PSLiteralToAscii("("), "");
    EXPECT_EQ(PSLiteralToAscii("()"), "");
}

TEST(Codecs, HexStrings)
{
    EXPECT_EQ(HexToAscii("<48 65 6C6c6F>"), "Hello");
    // A missing last digit counts as 0, so a lone 4 is read as 40.
    EXPECT_EQ(HexToAscii("<4>"), Bytes({0x40}));
    EXPECT_EQ(HexToAscii("41\n4"), Bytes({0x41, 0x40}));
    EXPECT_EQ(HexToAscii("<>"), "");
    EXPECT_EQ(AsciiToHex(Bytes({1, 171})), "<01ab>");
    EXPECT_EQ(AsciiToHex(""), "<>");
}

TEST(Codecs, Base85Strings)
{
    // n bytes of a short last group give n + 1 characters: "Man" gives four, one zero byte gives
    // "!!". The short form z stands for a full group of four zero bytes, so five zeros become z
    // and then "!!".
    struct Case {
        std::string bytes, encoded;
    } cases[] = {
        {"", "<~~>"},
        {Bytes({0, 0, 0, 0}), "<~z~>"},
        {Bytes({0}), "<~!!~>"},
        {"Man", "<~9jqo~>"},
        {"Man ", "<~9jqo^~>"},
        {Bytes({0, 0, 0, 0, 0}), "<~z!!~>"},
        {Bytes({255, 255, 255, 255}), "<~s8W-!~>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiToBase85(c.bytes), c.encoded);
        EXPECT_EQ(Base85ToAscii(c.encoded), c.bytes) << c.encoded;
    }
    EXPECT_EQ(Base85ToAscii("<~9 j\nq o\r\n^~>"), "Man ");
    EXPECT_EQ(Base85ToAscii("9jqo^"), "Man ");          // without delimiters
    EXPECT_EQ(Base85ToAscii("<~9jzqo^~>"), "Man ");     // a 'z' inside a group is skipped
    EXPECT_EQ(Base85ToAscii("<~9jqo^~ignored>"), "Man ");
    // The result fits filling the group up with the highest digit, 84: '9' is digit 24, and 24 *
    // 85^4 + 84 * 621436 = 1305015624 has the top byte 77, 'M'. Filling up with zeros would give
    // 74, 'J'.
    EXPECT_EQ(Base85ToAscii("<~9~>"), "M");  // a group of one character gives one byte
    EXPECT_EQ(Base85ToAscii("<~9j~>"), "M");

    // line ends after the 80th character of the output, never inside "~>"
    const std::string long_text(200, 'x');
    const std::string enc = AsciiToBase85(long_text);
    ASSERT_GT(enc.size(), 80u);
    EXPECT_EQ(enc[80], '\n');
    EXPECT_EQ(enc.find('\n'), 80u);
    // The line end counts towards the 80, so lines after the first hold 79 characters: positions
    // 81 to 159, then the break at 160.
    EXPECT_EQ(enc[160], '\n');
    EXPECT_EQ(enc.substr(enc.size() - 2), "~>");
    EXPECT_EQ(Base85ToAscii(enc), long_text);
    // exactly 78 characters of groups fill the first line: the line end
    // comes before the end marker, not between '~' and '>'
    const std::string exact(62, 'y');  // 15 groups (75) + 2 bytes (3) = 78
    const std::string e2 = AsciiToBase85(exact);
    EXPECT_EQ(e2.size(), 2u + 78u + 1u + 2u);
    EXPECT_EQ(e2.substr(80), "\n~>");
}

// Linear time, judged by growth rather than by a clock limit, so that a
// loaded machine or a sanitizer build cannot fail it: four times the data
// may take at most eight times as long (quadratic work would take sixteen).
TEST(Codecs, MegabyteStringsInLinearTime)
{
    auto roundTrips = [](size_t size) {
        std::string data(size, '\0');
        std::mt19937 rng(7);
        for (char& c : data) c = static_cast<char>(rng());
        double best = 1e300;
        // The best of three runs counts, which keeps a short disturbance by other processes out of
        // the result.
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(Base85ToAscii(AsciiToBase85(data)), data);
            EXPECT_EQ(HexToAscii(AsciiToHex(data)), data);
            EXPECT_EQ(PSLiteralToAscii(AsciiToPSLiteral(data)), data);
            // Printable has no inverse to check against; an escape is longer than the byte it
            // replaces, so the text cannot shrink.
            EXPECT_GE(Printable(data).size(), data.size());
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    const double small = roundTrips(1u << 20);
    const double large = roundTrips(4u << 20);
    // The fixed 0.05 s keeps timer noise from deciding when the small run is very short.
    EXPECT_LT(large, 8.0 * small + 0.05) << small << " s for 1 MiB, " << large << " s for 4 MiB";
}

// --- Ghostscript as the outside reference -----------------------------------

bool HaveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// Runs a PostScript program and returns what it writes to standard output.
std::string RunPostScript(const std::string& program)
{
    // The file names are the same on every call, so the output must be read back before the next
    // run overwrites it.
    const std::string ps = apptest::WriteFile("codec.ps", program);
    const std::string out = apptest::TempDir() + "/codec.out";
    const std::string cmd = "gs -q -dNOSAFER -dNODISPLAY -dBATCH -dNOPAUSE " + apptest::Quote(ps) + " >" +
                            apptest::Quote(out) + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return apptest::ReadFile(out);
}

std::string Sample()
{
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    s += "()\\\\(((\n\r\t";
    // 266 bytes stand before this, two into a group of four. Two zeros complete that group and the
    // next four make a whole zero group, which the encoder writes as z.
    s += std::string(8, '\0');  // a zero group
    std::mt19937 rng(3);
    for (int i = 0; i < 3000; ++i) s += static_cast<char>(rng());
    // Brings the length to 3277 = 4 * 819 + 1, so the last group holds a single byte.
    s += "abc";  // a short last group
    return s;
}

const char* const c_sWriteFile =
    "/out (%stdout) (w) file def\n"
    "/in (IN) (r) file def\n";

std::string EncodeWithGs(const std::string& bytes, const std::string& filter)
{
    const std::string in = apptest::WriteFile("codec.bin", bytes);
    std::string prog = c_sWriteFile;
    // Must come before the filter part is appended: the first "IN" found is the placeholder for
    // the file name.
    prog.replace(prog.find("IN"), 2, in);
    // Closing the filter makes it write its last short group and the end marker; the flush then
    // pushes what is still buffered to standard output.
    prog += "/enc out /" + filter + " filter def\n"
            "{ in read { enc exch write } { exit } ifelse } loop\n"
            "enc closefile out flushfile\n";
    return RunPostScript(prog);
}

TEST(CodecsAgainstGhostscript, OurStringsReadBackByGhostscript)
{
    if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
    const std::string bytes = Sample();
    for (const std::string& form : {AsciiToPSLiteral(bytes), AsciiToHex(bytes), AsciiToBase85(bytes)}) {
        // All three forms are string tokens of the PostScript language, so the encoded text goes
        // into the program as it is and the scanner of gs does the decoding.
        const std::string prog = "/out (%stdout) (w) file def\nout " + form + " writestring out flushfile\n";
        EXPECT_EQ(RunPostScript(prog), bytes) << form.substr(0, 20);
    }
}

TEST(CodecsAgainstGhostscript, GhostscriptStringsDecoded)
{
    if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
    const std::string bytes = Sample();

    // ASCII85Encode writes the groups and "~>", with line breaks of its own
    const std::string a85 = EncodeWithGs(bytes, "ASCII85Encode");
    ASSERT_FALSE(a85.empty());
    EXPECT_EQ(Base85ToAscii(a85), bytes);
    EXPECT_EQ(Base85ToAscii("<~" + a85), bytes);
    // and our encoding has the same groups
    std::string ours = AsciiToBase85(bytes), theirs = "<~" + a85;
    auto strip = [](std::string s) {
        std::string r;
        for (char c : s)
            if (c != '\n' && c != '\r') r += c;
        return r;
    };
    EXPECT_EQ(strip(ours), strip(theirs));

    const std::string hex = EncodeWithGs(bytes, "ASCIIHexEncode");
    EXPECT_EQ(HexToAscii(hex), bytes);
    std::string lower;
    for (char c : strip(hex)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The filter writes the closing '>' but no '<', and its letter case may differ from ours,
    // hence the added bracket and the lowered digits.
    EXPECT_EQ("<" + lower, AsciiToHex(bytes));

    // == writes a string in literal syntax, with octal escapes; it cuts
    // long strings short, so the bytes go in pieces of 64, one per line
    const std::string in = apptest::WriteFile("codec.bin", bytes);
    std::string prog = "/in (" + in + ") (r) file def\n"
                       "/s in " + std::to_string(bytes.size()) + " string readstring pop def\n";
    // The last piece is shorter: 3277 bytes make 51 pieces of 64 and one of 13, which is the count
    // of 52 checked below.
    for (size_t at = 0; at < bytes.size(); at += 64)
        prog += "s " + std::to_string(at) + " " + std::to_string(std::min<size_t>(64, bytes.size() - at)) +
                " getinterval ==\n";
    const std::string lines = RunPostScript(prog);
    std::string decoded;
    size_t count = 0;
    // Splitting at line ends works because a newline inside the data is written as an escape and
    // cannot end a line.
    for (size_t from = 0, nl; (nl = lines.find('\n', from)) != std::string::npos; from = nl + 1, ++count) {
        const std::string literal = lines.substr(from, nl - from);
        ASSERT_EQ(literal.front(), '(');
        ASSERT_EQ(literal.find("..."), std::string::npos);
        decoded += PSLiteralToAscii(literal);
    }
    EXPECT_EQ(count, (bytes.size() + 63) / 64);
    EXPECT_EQ(decoded, bytes);
}

}  // namespace
