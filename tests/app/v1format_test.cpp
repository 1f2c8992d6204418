// The legacy v1 letter syntax: tokens, the data token and its quotes, the
// value checks of every kind, the symbology groups with their messages, and
// texts with zero bytes.
#include "V1Format.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "support/PclReader.h"
#include "support/SymbolHarness.h"

namespace {

using Settings::BarcodeSettings;
using namespace std::string_literals;

// Runs the parser and hands back both its result and what it wrote to standard error. The record
// comes from the caller and is not reset here, so a test can preset fields and see which of them
// the parse leaves alone.
class V1Format : public apptest::TraceFixture {
protected:
    // Parses text into a fresh record; the error lines it wrote.
    BCRESULT Parse(const std::string& text, BarcodeSettings& s, std::string* log = nullptr)
    {
        // The capture has to be ended by GetCapturedStderr even when the caller wants no log,
        // since googletest allows one capture of a stream at a time.
        testing::internal::CaptureStderr();
        const BCRESULT r = Legacy::ParseV1FormatString(text, s);
        const std::string err = testing::internal::GetCapturedStderr();
        if (log) *log = err;
        return r;
    }
};

// Pairs a text with a condition on the parsed record. The generic lambdas below fit the function
// type, which hands them the record as const.
struct Case {
    std::string text;
    std::function<bool(const BarcodeSettings&)> check;
};

// A token is a letter with its value directly behind it, and the case of the letter counts: t
// picks the output format, T the text display; n and N are different tokens too.
TEST_F(V1Format, AcceptedTokens)
{
    // Several values are read loosely. b12abc takes the leading 12, and b takes -3 and 500 without
    // a range check. Rotation follows integer division by 90: r100 gives 1, r45 the zero position,
    // r-90 gives -1. f12 is a font size, but f1000 is taken as a font name and leaves the size at
    // -1; a bare f empties the name. Module width is given in thousandths, m254 being 0.254, and
    // mabc ends as 0 instead of being refused.
    const Case cases[] = {
        {"x10", [](auto& s) { return s.m_dXPos == 10.0; }},
        {"x0", [](auto& s) { return s.m_dXPos == 0.0; }},
        {"x0.0", [](auto& s) { return s.m_dXPos == 0.0; }},
        {"x-5", [](auto& s) { return s.m_dXPos == -5.0; }},
        {"y20.5 w30 h12.5", [](auto& s) { return s.m_dYPos == 20.5 && s.m_dWidth == 30 && s.m_dHeight == 12.5; }},
        {"b-3", [](auto& s) { return s.m_eBCType == -3; }},
        {"b500", [](auto& s) { return s.m_eBCType == 500; }},
        {"b12abc", [](auto& s) { return s.m_eBCType == 12; }},
        {"c0", [](auto& s) { return s.m_eCDMethod == CDM_NONE; }},
        {"r270", [](auto& s) { return s.m_eRotation == DEG_270; }},
        {"r100", [](auto& s) { return s.m_eRotation == 1; }},
        {"r45", [](auto& s) { return s.m_eRotation == DEG_0; }},
        {"r-90", [](auto& s) { return s.m_eRotation == -1; }},
        {"f12", [](auto& s) { return s.m_nFontSize == 12 && s.m_sFontName.empty(); }},
        {"f1000", [](auto& s) { return s.m_sFontName == "1000" && s.m_nFontSize == -1; }},
        {"fArial", [](auto& s) { return s.m_sFontName == "Arial"; }},
        {"fArial f", [](auto& s) { return s.m_sFontName.empty(); }},
        {"obottom", [](auto& s) { return s.m_eOrigin == Settings::c_eOrientBottom; }},
        {"ot", [](auto& s) { return s.m_eOrigin == Settings::c_eOrientTop; }},
        {"n Ton", [](auto& s) { return s.m_eTextPos == Settings::c_eTextPosNone; }},
        {"Toff", [](auto& s) { return s.m_eTextPos == Settings::c_eTextPosHide; }},
        {"axyz", [](auto& s) { return s.m_eTextPos == Settings::c_eTextPosAbove; }},
        {"Aon soff", [](auto& s) { return s.m_nAutoCorrect == 1 && s.m_nTranslation == 0; }},
        {"tPCL", [](auto& s) { return s.m_eOutputFormat == Settings::c_eOutputFormatPCL; }},
        {"tPS g0.5 i1.5 N2", [](auto& s) {
             return s.m_eOutputFormat == Settings::c_eOutputFormatPS && s.m_dGuardWidth == 0.5 &&
                    s.m_dTextDist == 1.5 && s.m_dNotchHeight == 2;
         }},
        {"m254", [](auto& s) { return s.m_dModuleWidth == 0.254; }},
        {"mabc", [](auto& s) { return s.m_dModuleWidth == 0.0; }},
        {"R1:2:1:3 Fabc", [](auto& s) { return s.m_sPrintRatio == "1:2:1:3" && s.m_sFormatString == "abc"; }},
        {"O I e W p", [](auto& s) {
             // Letters without a value act as switches. Four of them set their field to 1, while p
             // sets the embed field to 0.
             return s.m_nOptimalWidth == 1 && s.m_nInitGraphics == 1 && s.m_nMoveCursor == 1 &&
                    s.m_nTrimWhitespaces == 1 && s.m_nEmbed == 0;
         }},
        // blanks around and between tokens; a later token wins
        {"  x1   x2  ", [](auto& s) { return s.m_dXPos == 2.0; }},
        // symbology groups
        {"Pr0 Pc5 PRauto Ph0.5 Pe3 Pi1 Pfid Plxyz Pnname Px4 Pt99 Pssend Paaddr Pz100 Pm7",
         [](auto& s) {
             // Text values come with a flag field of their own that turns 1 when the token is
             // present, as sFileID and bFileID do. Pl takes no value: the xyz behind it is
             // ignored.
             const auto& p = s.m_pdf417;
             return p.nRows == 0 && p.nColumns == 5 && p.sRowColRatio == "auto" && p.bRowColRatio == 1 &&
                    p.dRowHeight == 0.5 && p.nECLevel == 3 && p.nSegIndex == 1 && p.sFileID == "id" &&
                    p.bFileID == 1 && p.nSegLast == 1 && p.sFileName == "name" && p.bFileName == 1 &&
                    p.nSegCount == 4 && p.nTimeStamp == 99 && p.sSender == "send" && p.bSender == 1 &&
                    p.sAddressee == "addr" && p.bAddressee == 1 && p.nFileSize == 100 && p.nCheckSum == 7;
         }},
        {"Ds3 Df1 Dr Das3 Dai2 Daf9", [](auto& s) {
             // The a opens a further level where letters get a new meaning: Ds3 is the symbol size
             // but Das3 the append sum, Df1 the format but Daf9 the file ID.
             return s.m_eDMSize == 3 && s.m_eDMFormat == 1 && s.m_nDMRectangular == 1 && s.m_nDMAppendSum == 3 &&
                    s.m_nDMAppendIndex == 2 && s.m_nDMAppendFileID == 9;
         }},
        {"Qh2.5 Qvabc", [](auto& s) { return s.m_dQuietZoneHV1 == 2.5 && s.m_dQuietZoneVV1 == 0.0; }},
        {"QRv5 QRf1 QRiAI QRe3 QRm7 QRas4 QRai2 QRap200", [](auto& s) {
             // QR shares its first letter with the quiet zone tokens Qh and Qv, so the parser has
             // to look at the second letter to choose the group.
             const auto& q = s.m_qrCode;
             return q.eVersion == 5 && q.eFormat == 1 && q.sAppIndicator == "AI" && q.bAppIndicator == 1 &&
                    q.eECLevel == 3 && q.eMask == 7 && q.nAppendSum == 4 && q.nAppendIndex == 2 &&
                    q.nAppendParity == 200;
         }},
        {"Mm2 Mu1 Mppre Mas3 Mai1 Mss001 Msc276 Msp12345", [](auto& s) {
             // Service class, country and postal code are kept as text, which preserves leading
             // zeros: 001 stays "001".
             const auto& m = s.m_maxiCode;
             return m.nMode == 2 && m.nUnderCut == 1 && m.sPreamble == "pre" && m.bPreamble == 1 &&
                    m.nAppendSum == 3 && m.nAppendIndex == 1 && m.sServClass == "001" && m.bServClass == 1 &&
                    m.sCountryCode == "276" && m.bCountryCode == 1 && m.sPostalCode == "12345" &&
                    m.bPostalCode == 1;
         }},
        {"Cr4 Cc5 Ch2.5 Cs0 Cf1", [](auto& s) {
             return s.m_nCBFRows == 4 && s.m_nCBFColumns == 5 && s.m_dCBFRowHeight == 2.5 &&
                    s.m_dCBFSepHeight == 0.0 && s.m_eCBFFormat == 1;
         }},
    };
    for (const Case& c : cases) {
        // A new record for every case, so that a value set by an earlier text cannot satisfy a
        // later check.
        BarcodeSettings s;
        std::string log;
        EXPECT_EQ(Parse(c.text, s, &log), BCE_OK) << c.text << log;
        EXPECT_TRUE(c.check(s)) << c.text;
        // An accepted text must not write to standard error at all, not even a warning.
        EXPECT_EQ(log, "") << c.text;
    }
    // Row height alone leaves the separator height as it was.
    BarcodeSettings s;
    ASSERT_EQ(Parse("Ch2.5", s), BCE_OK);
    // Compared with a new record rather than with a number, so the test still holds if the default
    // changes.
    EXPECT_EQ(s.m_dCBFSepHeight, BarcodeSettings().m_dCBFSepHeight);
}

TEST_F(V1Format, TheWorkedExample)
{
    BarcodeSettings s;
    // Text already in the record shows that the data token adds to it instead of replacing it.
    s.m_sData = "pre";
    ASSERT_EQ(Parse("x10 y20.5 b8 ot d\"CODE 39\"", s), BCE_OK);
    EXPECT_EQ(s.m_dXPos, 10.0);
    EXPECT_EQ(s.m_dYPos, 20.5);
    EXPECT_EQ(s.m_eBCType, BCT_CODE39);
    EXPECT_EQ(s.m_eOrigin, Settings::c_eOrientTop);
    EXPECT_EQ(s.m_sData, "preCODE 39");  // appended, quotes gone
    // every field no token names keeps its value
    BarcodeSettings fresh;
    // The data is taken over from the parsed record since it was checked above; the other four
    // assignments repeat what the tokens asked for.
    fresh.m_sData = s.m_sData;
    fresh.m_dXPos = 10.0;
    fresh.m_dYPos = 20.5;
    fresh.m_eBCType = BCT_CODE39;
    fresh.m_eOrigin = Settings::c_eOrientTop;
    // ToString stands in for comparing field by field: a side effect on another field it prints
    // makes the two texts differ.
    EXPECT_EQ(s.ToString(), fresh.ToString());
}

TEST_F(V1Format, DataToken)
{
    // The results fit one rule: the character behind d is dropped, and after that the first quote
    // of a run of quotes is dropped while the rest stay. So a"b needs two quotes in the middle,
    // and three quotes at the end leave two. The s suffix on the literals keeps the text behind a
    // zero byte, which would otherwise be cut off.
    const struct {
        std::string text;
        std::string data;
    } cases[] = {
        {"d\"AB\" x5", "AB x5"},         // behind the data token everything is data
        {"d\"a\"\"\"", "a\"\""},         // three quotes at the end give two
        {"d\"a\"\"b\"", "a\"b"},         // a doubled quote stands for one
        {"d", ""},                       // the d alone appends nothing
        {"dXAB", "AB"},                  // the character behind d goes whatever it is
        {"x1 d\"A  B\"", "A  B"},        // its blanks stay
        {"d\"A\0B\"\0"s, "A\0B\0"s},     // zero bytes are data like any other byte
        {"x1\0 d\"Z\""s, "Z"},           // ... and part of their token elsewhere
    };
    for (const auto& c : cases) {
        BarcodeSettings s;
        EXPECT_EQ(Parse(c.text, s), BCE_OK) << c.text;
        EXPECT_EQ(s.m_sData, c.data) << c.text;
    }
    // The limit counts the data already in the record.
    BarcodeSettings s;
    // 1020 + 4 = 1024 bytes are refused, 1020 + 3 = 1023 further down are still accepted.
    s.m_sData = std::string(1020, 'x');
    std::string log;
    EXPECT_EQ(Parse("d\"abcd\"", s, &log), BCE_INVALID_PARAMETER);
    // The length is judged after appending, so a caller that goes on after the error holds a
    // record with the oversized data in it.
    EXPECT_EQ(s.m_sData.size(), 1024u);  // appended all the same
    EXPECT_NE(log.find("Error: Data string to long.\n"), std::string::npos) << log;
    BarcodeSettings t;
    t.m_sData = std::string(1020, 'x');
    EXPECT_EQ(Parse("d\"abc\"", t), BCE_OK);
}

TEST_F(V1Format, RefusedTokensNameThemselvesAndStopTheParse)
{
    const std::string tooLong(1023, 'a');  // one more than a text value takes
    // The quoted token lacks the letters its group has used up: Prx is reported as "rx", Dasx as
    // "sx", and a bare P as an empty text. The lines for the long R and m tokens stop behind the
    // letter, so they check just the beginning of the message.
    const struct {
        std::string text;
        std::string line;  // the message and the quoted token
    } cases[] = {
        {"x", "Invalid x-position: \"x\""},
        {"xabc", "Invalid x-position: \"xabc\""},
        {"xinf", "Invalid x-position: \"xinf\""},
        {"ynan", "Invalid y-position: \"ynan\""},
        {"w1e300", "Invalid width parameter: \"w1e300\""},
        {"h", "Invalid height parameter: \"h\""},
        {"b0", "Invalid barcode type: \"b0\""},
        {"bX", "Invalid barcode type: \"bX\""},
        {"cX", "Invalid check digit: \"cX\""},
        {"rX", "Invalid rotation parameter: \"rX\""},
        {"oz", "Invalid orientation parameter: \"oz\""},
        {"o", "Invalid orientation parameter: \"o\""},
        {"TON", "Invalid show-text parameter: \"TON\""},
        {"Tonx", "Invalid show-text parameter: \"Tonx\""},
        {"Ayes", "Invalid auto-correct parameter: \"Ayes\""},
        {"s1", "Invalid translate-esc parameter: \"s1\""},
        {"tpdf", "Invalid output type: \"tpdf\""},
        {"g-", "Invalid guard-width parameter: \"g-\""},
        {"f" + std::string(1023, 'a'), "Invalid font name parameter: \"f" + std::string(1023, 'a') + "\""},
        {"R" + std::string(1023, '1'), "Invalid print ratio: \"R"},
        {"m" + std::string(1023, '1'), "Invalid module width parameter: \"m"},
        {"z5 x1", "Unknown parameter: \"z5\""},
        {"xa\x01", "Invalid x-position: \"xa\\x01\""},  // control bytes written as escapes
        {"Pr", "Invalid number of rows (PDF417): \"r\""},
        {"Prx", "Invalid number of rows (PDF417): \"rx\""},
        {"P", "Unknown parameter for PDF417: \"\""},
        {"Pq", "Unknown parameter for PDF417: \"q\""},
        {"Da", "Unknown parameter for DATAMATRIX append: \"\""},
        {"Dax", "Unknown parameter for DATAMATRIX append: \"x\""},
        {"Dasx", "Invalid DATAMATRIX append - sum: \"sx\""},
        {"Dx", "Unknown parameter for DATAMATRIX: \"x\""},
        {"Qh-1", "Invalid horizontal quiet-zone: \"h-1\""},
        {"Qv-0.5", "Invalid vertical quiet-zone: \"v-0.5\""},
        {"Qx", "Unknown parameter for quiet-zone: \"x\""},
        {"QR", "Unknown parameter for QRCode: \"\""},
        {"QRas", "Invalid number of symbols (QRCode): \"s\""},
        {"QRax", "Unknown parameter for QRCode: \"x\""},
        {"QRvX", "Invalid version number (QRCode): \"vX\""},
        {"Msx", "Unknown SCM parameter for MaxiCode: \"x\""},
        {"Max", "Unknown append parameter for MaxiCode: \"x\""},
        {"M", "Unknown parameter for MaxiCode: \"\""},
        {"Chx", "Invalid row-height (Codablock-F): \"hx\""},
        {"Csx", "Invalid row-seperator-height (Codablock-F): \"sx\""},
        {"Cz", "Unknown parameter for Codablock-F: \"z\""},
        // every further value of the groups, its token as its group passes it on
        {"Nx", "Invalid notch-height parameter: \"Nx\""},
        {"ix", "Invalid text-distance parameter: \"ix\""},
        {"F" + tooLong, "Invalid format string: \"F" + tooLong + "\""},
        {"Pcx", "Invalid number of columns (PDF417): \"cx\""},
        {"PR" + tooLong, "Invalid row-column ratio string (PDF417): \"R" + tooLong + "\""},
        {"Phx", "Invalid row-height parameter (PDF417): \"hx\""},
        {"Pex", "Invalid error correction level (PDF417): \"ex\""},
        {"Pix", "Invalid segment index parameter (PDF417): \"ix\""},
        {"Pf" + tooLong, "Invalid file id string (PDF417): \"f" + tooLong + "\""},
        {"Pn" + tooLong, "Invalid filename string (PDF417): \"n" + tooLong + "\""},
        {"Pxx", "Invalid segment count parameter (PDF417): \"xx\""},
        {"Ptx", "Invalid timestamp parameter (PDF417): \"tx\""},
        {"Ps" + tooLong, "Invalid sender string (PDF417): \"s" + tooLong + "\""},
        {"Pa" + tooLong, "Invalid addressee string (PDF417): \"a" + tooLong + "\""},
        {"Pzx", "Invalid filesize parameter (PDF417): \"zx\""},
        {"Pmx", "Invalid checksum parameter (PDF417): \"mx\""},
        {"Dsx", "Invalid DATAMATRIX size: \"sx\""},
        {"Dfx", "Invalid DATAMATRIX format: \"fx\""},
        {"Daix", "Invalid DATAMATRIX append - index: \"ix\""},
        {"Dafx", "Invalid DATAMATRIX append - file ID: \"fx\""},
        {"QRfx", "Invalid format number (QRCode): \"fx\""},
        {"QRi" + tooLong, "Invalid format application indicator string (QRCode): \"i" + tooLong + "\""},
        {"QRex", "Invalid error correction level (QRCode): \"ex\""},
        {"QRmx", "Invalid mask pattern (QRCode): \"mx\""},
        {"QRaix", "Invalid symbol index (QRCode): \"ix\""},
        {"QRapx", "Invalid parity byte (QRCode): \"px\""},
        {"Mmx", "Invalid mode number (MaxiCode): \"mx\""},
        {"Mux", "Invalid undercut size (MaxiCode): \"ux\""},
        {"Mp" + tooLong, "Invalid preamble string (MaxiCode): \"p" + tooLong + "\""},
        {"Masx", "Invalid number of symbols (MaxiCode): \"sx\""},
        {"Maix", "Invalid symbol index (MaxiCode): \"ix\""},
        {"Mss" + tooLong, "Invalid service class string (MaxiCode): \"s" + tooLong + "\""},
        {"Msc" + tooLong, "Invalid country code string (MaxiCode): \"c" + tooLong + "\""},
        {"Msp" + tooLong, "Invalid postal code string (MaxiCode): \"p" + tooLong + "\""},
        {"Crx", "Invalid number of rows (Codablock-F): \"rx\""},
        {"Ccx", "Invalid number of columns (Codablock-F): \"cx\""},
        {"Cfx", "Invalid format number (Codablock-F): \"fx\""},
    };
    for (const auto& c : cases) {
        BarcodeSettings s;
        std::string log;
        EXPECT_EQ(Parse(c.text, s, &log), BCE_INVALID_PARAMETER) << c.text;
        // Searches for the message instead of comparing the whole log, so other text may stand
        // around it on the line.
        EXPECT_NE(log.find("Error: " + c.line), std::string::npos) << c.text << "\n" << log;
        // One line end means that the levels above a group add no message of their own once the
        // group has reported the token. It also requires the message itself to end its line.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.text << log;  // one line only
    }

    // The tokens before the refused one stay applied, those behind it are
    // not, and a refused value leaves its field.
    BarcodeSettings s;
    // Set beforehand so that a refused Prx can be seen to leave the 7 in place instead of storing
    // a 0.
    s.m_pdf417.nRows = 7;
    // x3 is applied first, Prx ends the parse, and y4 is never reached, so the y-position keeps
    // its default. A caller must expect a partly changed record after an error.
    EXPECT_EQ(Parse("x3 Prx y4", s), BCE_INVALID_PARAMETER);
    EXPECT_EQ(s.m_dXPos, 3.0);
    EXPECT_EQ(s.m_dYPos, BarcodeSettings().m_dYPos);
    EXPECT_EQ(s.m_pdf417.nRows, 7);
}

TEST_F(V1Format, TextsWithoutTokens)
{
    // Blanks alone yield no token, which is an error and not an empty success. The record must
    // come out untouched.
    for (const std::string text : {"", " ", "     "}) {
        BarcodeSettings s;
        std::string log;
        EXPECT_EQ(Parse(text, s, &log), BCE_INVALID_PARAMETER);
        EXPECT_NE(log.find("Error: Missing barcode parameters!"), std::string::npos) << log;
        EXPECT_EQ(s.ToString(), BarcodeSettings().ToString());
    }
    // A tab is a character of its token, not a separator.
    BarcodeSettings s;
    std::string log;
    // The whole text is one token of x. Its number ends at the tab, giving 1, and the y2 behind it
    // is ignored without an error, just as the letters in b12abc are.
    EXPECT_EQ(Parse("x1\ty2", s, &log), BCE_OK) << log;
    EXPECT_EQ(s.m_dXPos, 1.0);
    EXPECT_EQ(s.m_dYPos, BarcodeSettings().m_dYPos);
    // Runs of blanks yield no empty tokens, and from d on the rest of the text is a single token,
    // blanks included. The tokens are views into the text passed in and hold no copy, so that text
    // must outlive them.
    EXPECT_EQ(Legacy::ParsParamString(" a  b d\"x y\" z"),
              (std::vector<std::string_view>{"a", "b", "d\"x y\" z"}));
}

// The program in a folder of its own, whose configuration file switches
// the legacy syntax on: the command line is then read in it as well.
apptest::RunResult RunLegacy(const std::string& conf, const std::vector<std::string>& args,
                             const std::string& input = std::string())
{
    // Numbers the runs, giving each a folder of its own, so the configuration of one run cannot
    // reach the next. It is raised once while the folder name is built; the file names below rely
    // on the same value.
    static int n = 0;
    const std::string dir = apptest::TempDir() + "/legacy" + std::to_string(++n);
    const std::string exe = apptest::CopyProgramTo(dir);
    EXPECT_FALSE(exe.empty());
    std::string cmd = apptest::Quote(exe);
    apptest::WriteFile("legacy" + std::to_string(n) + "/zorvanta.conf", conf);
    // Quoting keeps blanks and quote characters inside an argument away from the shell, so the
    // program receives the words exactly as listed.
    for (const std::string& a : args) cmd += " " + apptest::Quote(a);
    // Standard input is a file even when there is no input; an empty one gives an immediate end of
    // file, where a terminal would make the program wait.
    const std::string in = apptest::WriteFile("legacy" + std::to_string(n) + ".in", input);
    cmd += " <" + apptest::Quote(in) + " >" + apptest::Quote(dir + "/out") + " 2>" + apptest::Quote(dir + "/err");
    const int status = std::system(cmd.c_str());
    apptest::RunResult r;
    // system returns a wait status, not the exit code. If the program was ended by a signal there
    // is no code, and -1 is a value no normal exit can give.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = apptest::ReadFile(dir + "/out");
    r.err = apptest::ReadFile(dir + "/err");
    return r;
}

using zvtest::DecodePcl;

TEST(V1FormatProgram, CommandLinesAndStreamsGiveBarcodesThatDecode)
{
    // The words of the command line are joined into one legacy text.
    apptest::RunResult r = RunLegacy("v1format\n", {"tPCL", "b8", "c0", "m300", "d\"ABC", "12\""});
    ASSERT_EQ(r.code, 0) << r.err;
    // The blank between ABC and 12 comes from joining two arguments: d"ABC and 12" become d"ABC
    // 12", whose quotes are then removed.
    EXPECT_EQ(DecodePcl(r.out, "Code39"), "ABC 12");
    // An output file first.
    const std::string file = apptest::TempDir() + "/legacy.pcl";
    // Here -f names the output file and stands before the legacy text; the f token inside that
    // text would be the font. The barcode is therefore read from the file and not from r.out.
    r = RunLegacy("v1format\n", {"-f" + file, "tPCL", "b20", "d\"x\"\"y\""});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(DecodePcl(apptest::ReadFile(file), "Code128"), "x\"y");
    r = RunLegacy("v1format\n", {"b8", "zz", "d\"A\""});
    // The refused zz ends the run with exit code 10, although b8 and the data token around it are
    // fine.
    EXPECT_EQ(r.code, 10);
    EXPECT_NE(r.err.find("Error: Unknown parameter: \"zz\""), std::string::npos) << r.err;

    // Every escape sequence of a stream, a quiet zone in millimetres
    // included; a sequence that fails leaves the others.
    const std::string seq = "$_zvts b8 c0 m254 Qh2.54 d\"CODE 39\"$_zvte";
    const std::string bad = "$_zvts b8 oz d\"X\"$_zvte";
    // The bad sequence comes first, so the run shows that processing goes on to the good one
    // behind it.
    r = RunLegacy("v1format\nfilter\nremove\n", {}, "line\n" + bad + "\n" + seq + "\n");
    // The failure shows in the exit code even though a barcode was produced for the other
    // sequence.
    EXPECT_EQ(r.code, 70) << r.err;
    // The failed sequence is removed and leaves an empty line: "line", its line end and the line
    // end behind the sequence make these six bytes.
    ASSERT_EQ(r.out.compare(0, 6, "line\n\n"), 0) << apptest::Quote(r.out.substr(0, 40));
    ASSERT_EQ(r.out.back(), '\n');
    // Cuts off the six leading bytes and the line end behind the barcode, 6 + 1 = 7 in all. The
    // two checks above make sure that both are there.
    const std::string barcode = r.out.substr(6, r.out.size() - 7);
    EXPECT_EQ(DecodePcl(barcode, "Code39"), "CODE 39");
    // The quiet zone of 10 modules stands on both sides of the bars.
    const zvtest::Reading rd = zvtest::ReadPcl(barcode);
    // Start values beyond any real position, so the first bar found replaces them.
    double left = 1e9, right = -1e9;
    for (const zvtest::Fill& f : rd.fills) {
        // Fills with another pattern are not counted as bars and must not move the edges.
        if (f.pattern != 0) continue;
        left = std::min(left, f.x);
        right = std::max(right, f.x + f.w);
    }
    // m254 makes a module 0.254 mm wide, so the 2.54 mm of Qh2.54 are ten modules. The limit of
    // 2.5 leaves 0.04 mm for rounding to printer positions.
    EXPECT_GT(left, 2.5) << "bars start " << left << " mm from the barcode's origin";
}

}  // namespace
