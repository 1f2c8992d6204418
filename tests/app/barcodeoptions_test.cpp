// The barcode options: names, values, checks, messages and what a refused
// value leaves in the record.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>
#include <set>

#include "AppTestSupport.h"
#include "BarcodeOptions.h"
#include "BarcodeSettings.h"

namespace {

// Hands out prepared values; none left is a missing value.
class Values : public Parser::ArgumentParser {
public:
    // Copies the list into the queue, so the object does not depend on the lifetime of the braces
    // at the call. An empty list is the way a test says that the option is the last thing on the
    // command line.
    explicit Values(std::initializer_list<std::string> values) : m_values(values) {}
    // Option names do not come from this parser: Parse() passes the name straight to
    // ParseSingleArgument, so a request for a further parameter is answered with no data.
    BCRESULT GetNextParameter(std::string&) override { return c_nResultNoData; }
    // Answers in the order the values were given. The return code tells a missing value from an
    // empty one: {} gives c_nResultNoData, while {""} gives BCE_OK with an empty string, which
    // some options accept.
    BCRESULT GetNextValue(std::string& value) override
    {
        // Counted before the queue is looked at, so a request that finds nothing counts too. A
        // count of 0 therefore means that the option did not ask for a value at all.
        ++fetched;
        // Cleared before the early return, so that a request without data cannot leave an older
        // value in the caller's string.
        value.clear();
        if (m_values.empty()) return c_nResultNoData;
        value = m_values.front();
        m_values.pop_front();
        return BCE_OK;
    }
    int fetched = 0;

private:
    std::deque<std::string> m_values;
};

// Runs single options through ParseSingleArgument and keeps what the tests judge: the return code,
// the record, the number of values fetched and the log. GoogleTest builds a new fixture object for
// each test, so nothing in the record carries over from one test to the next; within a test it
// does, unless the test assigns a new record.
class BarcodeOptions : public apptest::TraceFixture {
protected:
    void SetUp() override
    {
        apptest::TraceFixture::SetUp();
        // Messages go to the history instead of the console, because Log() reads them back from
        // there. Without the history, the comparisons of message text would have nothing to look
        // at.
        Trace::g_trace().UseStderr(false);
        Trace::g_trace().UseHistory(true);
    }
    // Parses one option with one value (or none) on a fresh record.
    BCRESULT Parse(const std::string& name, std::initializer_list<std::string> values)
    {
        // Limits Log() to the messages of the latest call. The record s is not reset here:
        // successive calls build on each other, which the tests on data, image format and the
        // PDF417 ratio rely on. A test that needs defaults assigns a new record first.
        Trace::g_trace().ClearHistory();
        // The parser lives for this one call, and values that the option did not take are dropped
        // with it. That is why its count is copied to the fixture before returning.
        Values parser(values);
        const BCRESULT rc = s.ParseSingleArgument(name, parser);
        fetched = parser.fetched;
        return rc;
    }
    std::string Log() const { return Trace::g_trace().GetHistory(); }

    // An option and value that are refused with one error line, and what the
    // record must hold after the refusal.
    struct Refusal {
        const char* name;
        const char* value;
        const char* line;
        // Judges the record after the refusal. Options differ here: some store the converted value
        // and then refuse it, others test first and leave the old value. Rows that simply return
        // true leave the content of the record open.
        std::function<bool(const Settings::BarcodeSettings&)> after;
    };
    // Runs each case from the same starting record and checks four things: the return code, the
    // exact error line, that it is the sole line, and the state of the record. The checks are
    // EXPECT macros, so one failing row does not hide the rows after it; the name and value in the
    // failure text tell which row it was.
    void ExpectRefusals(const std::vector<Refusal>& cases, const Settings::BarcodeSettings& start)
    {
        for (const Refusal& c : cases) {
            // A refused value can stay in the record, as -5 does for the width. Copying the start
            // again keeps it from reaching the next case.
            s = start;
            EXPECT_EQ(Parse(c.name, {c.value}), BCE_INVALID_PARAMETER) << c.name << " " << c.value;
            const std::string log = Log();
            // The line feed belongs to the searched text, so the message has to end right after
            // the expected words. Looking for "Invalid barcode type: abc" alone would also match a
            // message with something added behind it.
            EXPECT_NE(log.find(std::string("zorvanta: Error: ") + c.line + "\n"), std::string::npos)
                << c.name << " " << c.value << "\n" << log;
            // One line feed means one message. A second report of the same refusal, for example
            // from a caller further up, would raise the count to 2 and fail the row.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_TRUE(c.after(s)) << c.name << " " << c.value;
        }
    }

    // The record under test, changed in place by Parse(). Tests may preset fields in it before a
    // call.
    Settings::BarcodeSettings s;
    // Number of value requests made by the latest Parse(): 0 for a flag, 1 for an option with one
    // value, also when that value was missing.
    int fetched = 0;
};

// The rows cover long and short names, keywords in mixed case and numbers at unusual values.
// Numbers are read up to the first character that does not fit, so "20x" gives 20 and "12pt" gives
// 12. How text without a number is treated depends on the option: "abc" passes as 0 for
// quietzoneh, yet is refused for dpi in the next test.
TEST_F(BarcodeOptions, AcceptedValuesAreStored)
{
    using S = Settings::BarcodeSettings;
    // One accepted setting. A new option needs just a new row here; the loop below supplies the
    // fresh record and the common checks.
    struct Case {
        const char* name;
        const char* value;
        // Compares floating-point fields with ==, which holds because the text and the literal
        // convert to the same double: "0.1" and 0.1 have the same nearest value. Storing such a
        // field as float would break rows like this one.
        std::function<bool(const S&)> stored;
    } cases[] = {
        {"format", "pdf", [](const S& r) { return r.m_eOutputFormat == Settings::c_eOutputFormatPDF; }},
        {"f", "PdfFrag", [](const S& r) { return r.m_eOutputFormat == Settings::c_eOutputFormatPDFFrag; }},
        {"barcode", "20x", [](const S& r) { return r.m_eBCType == 20; }},
        {"b", "-5", [](const S& r) { return r.m_eBCType == -5; }},
        {"barcode", "500", [](const S& r) { return r.m_eBCType == 500; }},
        {"checkdigit", "0", [](const S& r) { return r.m_eCDMethod == 0; }},
        {"c", "", [](const S& r) { return r.m_eCDMethod == 0; }},
        {"compress", "zlib", [](const S& r) { return r.m_eCompression == COMPRESS_ZLIB; }},
        {"autocorrect", "On", [](const S& r) { return r.m_nAutoCorrect == 1; }},
        {"translation", "off", [](const S& r) { return r.m_nTranslation == 0; }},
        {"bearertype", "horizontal", [](const S& r) { return r.m_eBearerType == BEARER_TOPBOTTOM; }},
        {"bearertype", "bottom", [](const S& r) { return r.m_eBearerType == BEARER_BOTTOM; }},
        {"modulewidth", "0", [](const S& r) { return r.m_dModuleWidth == 0.0; }},
        {"m", "-0.3", [](const S& r) { return r.m_dModuleWidth == -0.3; }},
        {"guardline", "0.5", [](const S& r) { return r.m_dGuardWidth == 0.5; }},
        {"reductionunit", "mils", [](const S& r) { return r.m_eReductionUnit == MU_MILS; }},
        {"quietzoneunit", "mod", [](const S& r) { return r.m_eQuietZoneUnit == MU_MODULE; }},
        {"quietzoneh", "abc", [](const S& r) { return r.m_dQuietZoneH == 0.0; }},
        {"quietzonev", "2", [](const S& r) { return r.m_dQuietZoneV == 2.0; }},
        {"dpi", "0", [](const S& r) { return r.m_dDPI == 0.0; }},
        {"dpi", "-300", [](const S& r) { return r.m_dDPI == -300.0; }},
        {"defaultset", "abc", [](const S& r) { return !r.m_bDefaultSet; }},
        {"defaultset", "1", [](const S& r) { return r.m_bDefaultSet; }},
        {"printratio", "1:2:1:3", [](const S& r) { return r.m_sPrintRatio == "1:2:1:3"; }},
        {"formatstring", "A##B&", [](const S& r) { return r.m_sFormatString == "A##B&"; }},
        {"width", "0.1", [](const S& r) { return r.m_dWidth == 0.1; }},
        {"xpos", "-10", [](const S& r) { return r.m_dXPos == -10.0; }},
        {"rot", "90", [](const S& r) { return r.m_eRotation == DEG_90; }},
        {"r", "180", [](const S& r) { return r.m_eRotation == DEG_180; }},
        {"origin", "bottom", [](const S& r) { return r.m_eOrigin == Settings::c_eOrientBottom; }},
        {"origin", "Top", [](const S& r) { return r.m_eOrigin == Settings::c_eOrientTop; }},
        {"mustfit", "on", [](const S& r) { return r.m_bMustFit; }},
        {"decoder", "zorvanta", [](const S& r) { return r.m_eDecoder == DECODER_ZORVANTA; }},
        {"sizemode", "default", [](const S& r) { return r.m_eSizeMode == SIZEMODE_DEFAULT; }},
        {"sizemode", "minimal", [](const S& r) { return r.m_eSizeMode == SIZEMODE_MINIMAL; }},
        {"t", "hide", [](const S& r) { return r.m_eTextPos == Settings::c_eTextPosHide; }},
        {"align", "center", [](const S& r) { return r.m_eAlign == ALIGN_CENTER; }},
        {"align", "right", [](const S& r) { return r.m_eAlign == ALIGN_RIGHT; }},
        {"colormode", "cmyk", [](const S& r) { return r.m_eColorMode == COLORMODE_CMYK; }},
        {"pclmode", "pcl5nohpgl", [](const S& r) { return r.m_ePCLMode == PCLMODE_PCL5_NOHPGL; }},
        {"fontsize", "0", [](const S& r) { return r.m_nFontSize == 0; }},
        {"fontsize", "12pt", [](const S& r) { return r.m_nFontSize == 12; }},
        {"font", "", [](const S& r) { return r.m_sFontName.empty(); }},
        {"textdist", "-1.5", [](const S& r) { return r.m_dTextDist == -1.5; }},
        {"embed", "ON", [](const S& r) { return r.m_nEmbed == 1; }},
        {"pos", "rel", [](const S& r) { return r.m_nRelPositioning == 1; }},
        {"pos", "abs", [](const S& r) { return r.m_nRelPositioning == 0; }},
    };
    for (const Case& c : cases) {
        // Without a new record a row could pass on what an earlier row left behind: the two
        // checkdigit rows both expect 0, and the second would be satisfied by the first.
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(c.name, {c.value}), BCE_OK) << c.name << " " << c.value << "\n" << Log();
        EXPECT_TRUE(c.stored(s)) << c.name << " " << c.value;
        // An accepted value must also be silent. A warning next to BCE_OK would fail here, even
        // though the value was stored correctly.
        EXPECT_EQ(Log(), "") << c.name << " " << c.value;
    }
}

// Shows that the verdict rests on the text as well as on the number. For modulewidth, "0" is
// accepted in the test above and "abc" is refused here, although both leave 0.0 in the record.
// "0.0000001" is refused too, despite being stored as given, so tiny values do not pass as zero.
TEST_F(BarcodeOptions, RefusedValuesWriteOneLine)
{
    using S = Settings::BarcodeSettings;
    // Keyword options and numeric options leave different traces. A refused keyword such as rot=45
    // leaves DEG_0, while a refused number is often found in the record: width=-5 leaves -5.0. For
    // autocorrect, embed and pos the record holds -1 afterwards, which differs from the 1 and 0
    // that accepted values store.
    const std::vector<Refusal> cases = {
        {"format", "EPS", "Output format must be 'PS', 'PCL', 'PDF', 'PDFFRAG', or 'IMAGE'.",
         [](const S& r) { return r.m_eOutputFormat == Settings::c_eOutputFormatNone; }},
        {"barcode", "abc", "Invalid barcode type: abc", [](const S& r) { return r.m_eBCType == 0; }},
        {"checkdigit", "none", "Invalid checkdigit method: none", [](const S& r) { return r.m_eCDMethod == 0; }},
        {"compress", "zip", "Compression algorithm must be 'NONE', 'DEFLATE', 'GZIP' or 'ZLIB'.",
         [](const S& r) { return r.m_eCompression == COMPRESS_NONE; }},
        {"autocorrect", "yes", "Autocorrect must be set to 'on' or 'off'.",
         [](const S& r) { return r.m_nAutoCorrect == -1; }},
        {"translation", "1", "Translation must be set to 'on' or 'off'.",
         [](const S& r) { return r.m_nTranslation == 1; }},
        {"guardline", "wide", "Invalid guardline width: wide", [](const S& r) { return r.m_dGuardWidth == 0.0; }},
        {"bearertype", "left",
         "Output bearer bar type must be 'NONE', 'TOPANDBOTTOM', 'RECTANGLE', 'TOP', or 'BOTTOM'.",
         [](const S& r) { return r.m_eBearerType == BEARER_NONE; }},
        {"modulewidth", "0.0000001", "Invalid module width: 0.0000001",
         [](const S& r) { return r.m_dModuleWidth == 0.0000001; }},
        {"modulewidth", "abc", "Invalid module width: abc", [](const S& r) { return r.m_dModuleWidth == 0.0; }},
        {"modulewidth", "nan", "Invalid module width: nan", [](const S&) { return true; }},
        {"bearerwidth", "x", "Invalid bearer bar width: x", [](const S&) { return true; }},
        {"notchheight", "-0", "Invalid notch height: -0", [](const S&) { return true; }},
        {"quietzoneh", "-1", "Invalid length of horizontal quiet zone: -1",
         [](const S& r) { return r.m_dQuietZoneH == -1.0; }},
        {"quietzonev", "inf", "Invalid length of vertical quiet zone: inf", [](const S&) { return true; }},
        {"reduction", "1e300", "Invalid bar width reduction: 1e300", [](const S&) { return true; }},
        {"reductionunit", "px", "Bar width reduction unit must be 'PERC', 'MM', 'MILS', or 'INCH'",
         [](const S& r) { return r.m_eReductionUnit == MU_DEFAULT; }},
        {"quietzoneunit", "cm", "Quiet zone unit must be 'NONE', 'MOD', 'MM', 'MILS', 'INCH', or 'PX'",
         [](const S&) { return true; }},
        {"dpi", "abc", "Invalid dpi value: abc", [](const S& r) { return r.m_dDPI == 0.0; }},
        {"defaultset", "2", "Invalid default set number: 2", [](const S& r) { return !r.m_bDefaultSet; }},
        {"width", "0", "Invalid barcode width: 0", [](const S& r) { return r.m_dWidth == 0.0; }},
        {"w", "-5", "Invalid barcode width: -5", [](const S& r) { return r.m_dWidth == -5.0; }},
        {"height", "abc", "Invalid barcode height: abc", [](const S& r) { return r.m_dHeight == 0.0; }},
        {"rot", "45", "Rotation must be set to '0', '90', '180' or '270'.",
         [](const S& r) { return r.m_eRotation == DEG_0; }},
        {"rot", "090", "Rotation must be set to '0', '90', '180' or '270'.", [](const S&) { return true; }},
        {"origin", "middle", "Origin must be set to 'top' or 'bottom'.",
         [](const S& r) { return r.m_eOrigin == Settings::c_eOrientNone; }},
        {"mustfit", "1", "'Must fit' flag must be set to 'on' or 'off'.", [](const S&) { return true; }},
        {"decoder", "eye", "Decoder must be set to 'Any', 'Hardware', 'Software' or 'Zorvanta'.",
         [](const S&) { return true; }},
        {"sizemode", "big", "Size mode must be set to 'DEFAULT', 'FIT', 'MODULE' or 'MINIMAL'.",
         [](const S&) { return true; }},
        {"text", "left", "Text position must be set to 'below', 'above' or 'hide'.", [](const S&) { return true; }},
        {"align", "middle", "Text alignment must be 'DEFAULT', 'LEFT', 'CENTER' or 'RIGHT'.",
         [](const S&) { return true; }},
        {"colormode", "bw", "Color mode must be set to 'CMYK', 'GRAY' or 'RGB'.", [](const S&) { return true; }},
        {"pclmode", "pcl6", "PCL mode must be set to 'PCL5' (default) or 'PCL5noHPGL'.",
         [](const S&) { return true; }},
        {"fontsize", "big", "Invalid font size: big", [](const S& r) { return r.m_nFontSize == 0; }},
        {"xpos", "left", "Invalid x position: left", [](const S&) { return true; }},
        {"ypos", "top", "Invalid y position: top", [](const S&) { return true; }},
        {"textdist", "far", "Invalid text distance: far", [](const S&) { return true; }},
        {"embed", "maybe", "Embedding must be set to 'on' or 'off'.", [](const S& r) { return r.m_nEmbed == -1; }},
        {"pos", "relative", "Positioning must be set to 'rel' or 'abs'.",
         [](const S& r) { return r.m_nRelPositioning == -1; }},
    };
    // Starts from a default record, so the rows whose value is not stored are expected to show the
    // defaults.
    ExpectRefusals(cases, Settings::BarcodeSettings());
}

// A flag must leave the following word alone. If it fetched a value, the next item on a command
// line would be swallowed as its argument.
TEST_F(BarcodeOptions, FlagsTakeNoValue)
{
    // The word "next" is on offer in each pass, so that taking it would be possible and show up in
    // the count.
    for (const char* name : {"optimalwidth", "O", "72dpiraster", "nooverhead", "fennicdefaults", "trimwhitespaces",
                             "initgraphics", "movecursor", "remove"}) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(name, {"next"}), BCE_OK) << name;
        EXPECT_EQ(fetched, 0) << name;
    }
    // The record still holds the last pass of the loop, which is "remove". This check depends on
    // that name staying at the end of the list.
    EXPECT_EQ(s.m_eEscStringOp, Settings::c_eEscStringOpRemove);
    // From here the flags share one record, so the checks below also show that setting one flag
    // does not undo another. No value is offered this time: a flag has to work as the last word as
    // well.
    s = Settings::BarcodeSettings();
    for (const char* name : {"optimalwidth", "nooverhead", "fennicdefaults", "trimwhitespaces", "initgraphics",
                             "movecursor"})
        Parse(name, {});
    EXPECT_EQ(s.m_nOptimalWidth, 1);
    EXPECT_EQ(s.m_nNoOverhead, 1);
    // The name fennicdefaults sets the same field as defaultset with the value 1.
    EXPECT_TRUE(s.m_bDefaultSet);
    EXPECT_EQ(s.m_nTrimWhitespaces, 1);
    EXPECT_EQ(s.m_nInitGraphics, 1);
    EXPECT_EQ(s.m_nMoveCursor, 1);
}

TEST_F(BarcodeOptions, UnknownNamesAndMissingValues)
{
    // Option names are compared with their case, unlike keywords such as "PdfFrag", which is
    // accepted as a value. "Format" is therefore unknown, although "format" exists.
    EXPECT_EQ(Parse("Format", {"PS"}), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Unrecognized option Format\n"), std::string::npos);
    // An unknown name is refused before a value is asked for, so the parser still stands at the
    // word behind it.
    EXPECT_EQ(fetched, 0);

    // The list mixes text, number, keyword and file options, since the missing value must be
    // reported in the same way whatever the option does with it. The code from the parser,
    // c_nResultNoData, comes back unchanged instead of turning into BCE_INVALID_PARAMETER.
    for (const char* name : {"data", "format", "width", "font", "bcfile", "datafile", "imageformat", "rot"}) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(name, {}), c_nResultNoData) << name;
        EXPECT_NE(Log().find(std::string("Option '") + name + "' requires an argument."), std::string::npos)
            << name;
    }
    EXPECT_EQ(s.m_sImageFormat, "BMP");

    // The filter silences the missing data of an escape sequence.
    s = Settings::BarcodeSettings();
    // The switch affects the message and not the result: the call still returns c_nResultNoData,
    // so the caller can tell that the data was missing.
    s.m_bNoDataMessageOff = true;
    EXPECT_EQ(Parse("d", {}), c_nResultNoData);
    EXPECT_EQ(Log(), "");
}

TEST_F(BarcodeOptions, DataAndDataFiles)
{
    // The length has to be given: built from the literal alone, the string would stop at the zero
    // byte and hold just "F". The four bytes are F, zero, l and e.
    const std::string file = apptest::WriteFile("opt_data.bin", std::string("F\0le", 4));
    Parse("data", {"one"});
    // A second data option replaces the text of the first, so "one" is gone before the file is
    // read.
    Parse("d", {"two"});
    EXPECT_EQ(s.m_sData, "two");
    // Unlike data, datafile adds to what is there. The 3 bytes of "two" and the 4 bytes of the
    // file give the 7 expected below, with the zero byte kept in the middle.
    EXPECT_EQ(Parse("datafile", {file}), BCE_OK);
    EXPECT_EQ(s.m_sData, std::string("twoF\0le", 7));  // appended whole
    // Replacing also drops what came from a file. The order of data and datafile on a command line
    // therefore matters: data given last discards the file content.
    Parse("data", {"three"});
    EXPECT_EQ(s.m_sData, "three");
    // A file that cannot be opened has its own code, BCE_ACCESS_DENIED, so a caller can tell it
    // from a badly written option.
    EXPECT_EQ(Parse("datafile", {apptest::TempDir() + "/no-such-file"}), BCE_ACCESS_DENIED);
}

TEST_F(BarcodeOptions, ImageFormatSetsTheOutputFormatOnlyWhileNoneIsSet)
{
    // The new record has no output format yet, so naming an image format also selects image
    // output. The name itself is kept as typed, in lower case here.
    EXPECT_EQ(Parse("imageformat", {"png"}), BCE_OK);
    EXPECT_EQ(s.m_sImageFormat, "png");
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatImage);
    // An explicit format replaces the one that was derived from imageformat.
    Parse("format", {"ps"});
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatPS);
    // The short name, now with an output format in place: the image format changes to TIFF, and PS
    // stays. Selecting image output here would override a choice the user had made explicitly.
    Parse("i", {"TIFF"});
    EXPECT_EQ(s.m_sImageFormat, "TIFF");
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatPS);
}

TEST_F(BarcodeOptions, SettingsFilesNestAndSelfReferenceEnds)
{
    // Written first, because its path becomes part of the outer file's text.
    const std::string inner = apptest::WriteFile("opt_inner.txt", "width=33\nheight=12\n");
    // The nested file stands between two other options on purpose. The data shows that the outer
    // file was read before it, and the rotation of 270 that reading went on after the inner file
    // had ended.
    const std::string outer = apptest::WriteFile("opt_outer.txt", "data=abc\nbcfile=" + inner + "\nrot=270\n");
    EXPECT_EQ(Parse("bcfile", {outer}), BCE_OK) << Log();
    EXPECT_EQ(s.m_sData, "abc");
    EXPECT_EQ(s.m_dWidth, 33.0);
    EXPECT_EQ(s.m_dHeight, 12.0);
    EXPECT_EQ(s.m_eRotation, DEG_270);

    // The refused option sits in the middle, so the record tells where reading stopped: width=5
    // was applied, rot=45 failed, and height=9 was not reached.
    const std::string bad = apptest::WriteFile("opt_bad.txt", "width=5\nrot=45\nheight=9\n");
    s = Settings::BarcodeSettings();
    // The code of the failing line becomes the result of bcfile itself. Options applied before the
    // failure are not rolled back.
    EXPECT_EQ(Parse("bcfile", {bad}), BCE_INVALID_PARAMETER);
    EXPECT_EQ(s.m_dWidth, 5.0);     // before the failing option
    EXPECT_EQ(s.m_dHeight, -1.0);  // after it

    // The path has to be known before the file exists, since the content names the file itself.
    // This relies on WriteFile putting its files directly into TempDir().
    const std::string self = apptest::TempDir() + "/opt_self.txt";
    apptest::WriteFile("opt_self.txt", "bcfile=" + self + "\n");
    // Each reading of the file asks for another one, which would go on without end. The nesting
    // limit turns this into a refusal with its own message; the test does not fix how deep the
    // limit lies.
    EXPECT_EQ(Parse("bcfile", {self}), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Barcode settings files nested too deeply"), std::string::npos);
    // A settings file that cannot be opened gives the same code as a missing data file.
    EXPECT_EQ(Parse("bcfile", {apptest::TempDir() + "/none.txt"}), BCE_ACCESS_DENIED);
}

// Many of these options take a number that stands for an enumerator, such as 34 for MPDFVER_4X44
// or 36 for AZSIZE_F27_READER. Comparing with the names pins that mapping: an enumerator inserted
// in the middle would shift the numbers users write and fail the rows.
TEST_F(BarcodeOptions, SymbologyValuesAreStored)
{
    using S = Settings::BarcodeSettings;
    // Conversions worth knowing: "23.7" for ACecl is cut to 23, "BC" for ACsum keeps its first
    // letter, and an empty QRversion counts as QRVER_AUTO. Text fields keep their digits as typed,
    // so PDFid stays "007" and does not become 7.
    struct Case {
        const char* name;
        const char* value;
        // For several text options the predicate tests a second field as well. That field marks
        // the text as given, so storing the text without setting the mark fails the row.
        std::function<bool(const S&)> stored;
    } cases[] = {
        {"PDFrows", "3", [](const S& r) { return r.m_pdf417.nRows == 3; }},
        {"PDFrows", "90", [](const S& r) { return r.m_pdf417.nRows == 90; }},
        {"PDFrows", "12abc", [](const S& r) { return r.m_pdf417.nRows == 12; }},
        {"PDFcols", "30", [](const S& r) { return r.m_pdf417.nColumns == 30; }},
        {"PDFratio", "AUTO", [](const S& r) { return r.m_pdf417.sRowColRatio == "AUTO" && r.m_pdf417.bRowColRatio; }},
        {"PDFrowheight", "0", [](const S& r) { return r.m_pdf417.dRowHeight == 0.0; }},
        {"PDFrowheight", "-1", [](const S& r) { return r.m_pdf417.dRowHeight == -1.0; }},
        {"PDFecl", "0.0", [](const S& r) { return r.m_pdf417.nECLevel == 0; }},
        {"PDFecl", "", [](const S& r) { return r.m_pdf417.nECLevel == 0; }},
        {"PDFmode", "1", [](const S& r) { return r.m_pdf417.eMode == PDFMODE_BINARY; }},
        {"MPDFversion", "34", [](const S& r) { return r.m_pdf417.eMPDFVersion == MPDFVER_4X44; }},
        {"MPDFmode", "8", [](const S& r) { return r.m_pdf417.eMPDFMode == MPDFMODE_CC_B; }},
        {"PDFindex", "-5", [](const S& r) { return r.m_pdf417.nSegIndex == -5; }},
        {"PDFid", "007", [](const S& r) { return r.m_pdf417.sFileID == "007" && r.m_pdf417.bFileID == 1; }},
        {"PDFfile", "a.txt", [](const S& r) { return r.m_pdf417.sFileName == "a.txt" && r.m_pdf417.bFileName; }},
        {"PDFcount", "4", [](const S& r) { return r.m_pdf417.nSegCount == 4; }},
        {"PDFtime", "1700000000", [](const S& r) { return r.m_pdf417.nTimeStamp == 1700000000; }},
        {"PDFsender", "me", [](const S& r) { return r.m_pdf417.sSender == "me" && r.m_pdf417.bSender; }},
        {"PDFaddr", "you", [](const S& r) { return r.m_pdf417.sAddressee == "you" && r.m_pdf417.bAddressee; }},
        {"PDFsize", "0", [](const S& r) { return r.m_pdf417.nFileSize == 0; }},
        {"PDFchecksum", "65535", [](const S& r) { return r.m_pdf417.nCheckSum == 65535; }},
        {"DMsize", "25", [](const S& r) { return r.m_eDMSize == DMSIZE_8X18; }},
        {"DMformat", "5", [](const S& r) { return r.m_eDMFormat == DMFORMAT_READER_PROGRAMMING; }},
        {"DMsum", "16", [](const S& r) { return r.m_nDMAppendSum == 16; }},
        {"DMindex", "1", [](const S& r) { return r.m_nDMAppendIndex == 1; }},
        {"DMfile", "0", [](const S& r) { return r.m_nDMAppendFileID == 0; }},
        {"MCmode", "5", [](const S& r) { return r.m_maxiCode.nMode == 5; }},
        {"MCundercut", "0", [](const S& r) { return r.m_maxiCode.nUnderCut == 0; }},
        {"MCpre", "07", [](const S& r) { return r.m_maxiCode.sPreamble == "07" && r.m_maxiCode.bPreamble; }},
        {"MCsum", "8", [](const S& r) { return r.m_maxiCode.nAppendSum == 8; }},
        {"MCindex", "1", [](const S& r) { return r.m_maxiCode.nAppendIndex == 1; }},
        {"MCservice", "840", [](const S& r) { return r.m_maxiCode.sServClass == "840" && r.m_maxiCode.bServClass; }},
        {"MCcountry", "276", [](const S& r) { return r.m_maxiCode.sCountryCode == "276"; }},
        {"MCpostal", "12345", [](const S& r) { return r.m_maxiCode.sPostalCode == "12345"; }},
        {"QRversion", "0", [](const S& r) { return r.m_qrCode.eVersion == QRVER_AUTO; }},
        {"QRversion", "", [](const S& r) { return r.m_qrCode.eVersion == QRVER_AUTO; }},
        {"QRversion", "40", [](const S& r) { return r.m_qrCode.eVersion == QRVER_40; }},
        {"MQRversion", "4", [](const S& r) { return r.m_eMQRVersion == MQRVER_M4; }},
        {"QRformat", "2", [](const S& r) { return r.m_qrCode.eFormat == QRFORMAT_FNC1_SECOND; }},
        {"QRind", "a", [](const S& r) { return r.m_qrCode.sAppIndicator == "a" && r.m_qrCode.bAppIndicator; }},
        {"QRecl", "3", [](const S& r) { return r.m_qrCode.eECLevel == QRECL_H; }},
        {"MQRecl", "3", [](const S& r) { return r.m_eMQRECLevel == QRECL_H; }},
        {"QRmask", "-1", [](const S& r) { return r.m_qrCode.eMask == QRMASK_AUTO; }},
        {"MQRmask", "3", [](const S& r) { return r.m_eMQRMask == MQRMASK_3; }},
        {"QRsum", "2", [](const S& r) { return r.m_qrCode.nAppendSum == 2; }},
        {"QRindex", "16", [](const S& r) { return r.m_qrCode.nAppendIndex == 16; }},
        {"QRparity", "255", [](const S& r) { return r.m_qrCode.nAppendParity == 255; }},
        {"CBrows", "44", [](const S& r) { return r.m_nCBFRows == 44; }},
        {"CBcols", "4", [](const S& r) { return r.m_nCBFColumns == 4; }},
        {"CBcols", "62", [](const S& r) { return r.m_nCBFColumns == 62; }},
        {"CBrowheight", "2.5", [](const S& r) { return r.m_dCBFRowHeight == 2.5; }},
        {"CBsepheight", "0", [](const S& r) { return r.m_dCBFSepHeight == 0.0; }},
        {"CBformat", "1", [](const S& r) { return r.m_eCBFFormat == CBFFORMAT_FNC1_FIRST; }},
        {"ACsize", "36", [](const S& r) { return r.m_aztec.eSize == AZSIZE_F27_READER; }},
        {"ACecl", "23.7", [](const S& r) { return r.m_aztec.nECPercent == 23; }},
        {"ACecl", "150", [](const S& r) { return r.m_aztec.nECPercent == 150; }},
        {"ACecl", "-1", [](const S& r) { return r.m_aztec.nECPercent == -1; }},
        {"ACecl", "0", [](const S& r) { return r.m_aztec.nECPercent == 0; }},
        {"ACformat", "2", [](const S& r) { return r.m_aztec.eFormat == AZFORMAT_FNC1_SECOND; }},
        {"ACspec", "01", [](const S& r) { return r.m_aztec.sFormatSpecifier == "01" && r.m_aztec.bFormatSpecifier; }},
        {"ACsum", "B", [](const S& r) { return r.m_aztec.cAppendSum == 'B'; }},
        {"ACsum", "BC", [](const S& r) { return r.m_aztec.cAppendSum == 'B'; }},
        {"ACindex", "Z", [](const S& r) { return r.m_aztec.cAppendIndex == 'Z'; }},
        {"ACmessage", "id 1", [](const S& r) { return r.m_aztec.sMessageID == "id 1" && r.m_aztec.bMessageID; }},
        {"RSSseg", "2", [](const S& r) { return r.m_nRSSSegmPerRow == 2; }},
        {"RSSseg", "22", [](const S& r) { return r.m_nRSSSegmPerRow == 22; }},
        {"CCtype", "a", [](const S& r) { return r.m_eCCType == CC_A; }},
        {"CCtype", "Auto", [](const S& r) { return r.m_eCCType == CC_AUTO; }},
        {"CCtype", "none", [](const S& r) { return r.m_eCCType == CC_NONE; }},
        {"multiple", "On", [](const S& r) { return r.m_bMultiple; }},
        {"rows", "1000", [](const S& r) { return r.m_nMultiRows == 1000; }},
        {"columns", "1", [](const S& r) { return r.m_nMultiColumns == 1; }},
        {"hdist", "-1", [](const S& r) { return r.m_dMultiHDist == -1.0; }},
        {"vdist", "2.5", [](const S& r) { return r.m_dMultiVDist == 2.5; }},
        {"datalimit", "100", [](const S& r) { return r.m_nMultiDataLimit == 100; }},
        {"dynamicsize", "horizontal", [](const S& r) { return r.m_eDynamicSize == DYNRECT_HORIZONTAL; }},
        {"structapp", "zorVanta", [](const S& r) { return r.m_eStructApp == STRUCTAPP_ZORVANTA; }},
        {"structapp", "STANDARD", [](const S& r) { return r.m_eStructApp == STRUCTAPP_STANDARD; }},
    };
    for (const Case& c : cases) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(c.name, {c.value}), BCE_OK) << c.name << " " << c.value << "\n" << Log();
        // Exactly one request: with 0 the value would remain on the command line as a stray word,
        // and with 2 the option would take the word that follows its value.
        EXPECT_EQ(fetched, 1) << c.name;
        EXPECT_TRUE(c.stored(s)) << c.name << " " << c.value;
        EXPECT_EQ(Log(), "") << c.name << " " << c.value;
    }
    // Turned on first and then off on the same record, so that the false below comes from the
    // value "off" and not from the default.
    s = Settings::BarcodeSettings();
    Parse("multiple", {"on"});
    Parse("multiple", {"off"});
    EXPECT_FALSE(s.m_bMultiple);
}

TEST_F(BarcodeOptions, SymbologyRefusalsWriteTheRowsLine)
{
    using S = Settings::BarcodeSettings;
    // The record before each case: values other than the defaults, so that
    // a row that tests first is seen to keep them.
    const auto before = [] {
        S r;
        r.m_pdf417.eMode = PDFMODE_BINARY;
        r.m_pdf417.eMPDFVersion = MPDFVER_1X11;
        r.m_qrCode.eVersion = QRVER_5;
        r.m_qrCode.eMask = QRMASK_2;
        r.m_eDMSize = DMSIZE_12X12;
        r.m_aztec.eSize = AZSIZE_C19;
        r.m_eCCType = CC_B;
        r.m_eDynamicSize = DYNRECT_VERTICAL;
        return r;
    };
    const std::vector<Refusal> cases = {
        {"PDFrows", "2", "Invalid number of rows for PDF417: 2", [](const S& r) { return r.m_pdf417.nRows == 2; }},
        {"PDFrows", "91", "Invalid number of rows for PDF417: 91", [](const S&) { return true; }},
        {"PDFrows", "abc", "Invalid number of rows for PDF417: abc", [](const S& r) { return r.m_pdf417.nRows == 0; }},
        {"PDFcols", "0", "Invalid number of columns for PDF417: 0", [](const S&) { return true; }},
        {"PDFrowheight", "0.0000001", "Invalid row height for PDF417: 0.0000001", [](const S&) { return true; }},
        {"PDFrowheight", "abc", "Invalid row height for PDF417: abc", [](const S&) { return true; }},
        {"PDFecl", "x", "Invalid error correction level for PDF417: x", [](const S&) { return true; }},
        {"PDFecl", "-0", "Invalid error correction level for PDF417: -0", [](const S&) { return true; }},
        {"PDFecl", "9", "Invalid error correction level for PDF417: 9",
         [](const S& r) { return r.m_pdf417.nECLevel == 9; }},
        {"PDFmode", "2", "Invalid mode for PDF417: 2", [](const S& r) { return r.m_pdf417.eMode == PDFMODE_BINARY; }},
        {"PDFmode", "binary", "Invalid mode for PDF417: binary",
         [](const S& r) { return r.m_pdf417.eMode == PDFMODE_BINARY; }},
        {"MPDFversion", "35", "Invalid version for Micro PDF417: 35",
         [](const S& r) { return r.m_pdf417.eMPDFVersion == MPDFVER_1X11; }},
        {"MPDFmode", "-1", "Invalid mode for Micro PDF417: -1", [](const S&) { return true; }},
        {"PDFindex", "abc", "Invalid segment index for PDF417: abc", [](const S&) { return true; }},
        {"PDFcount", "n", "Invalid segment count for PDF417: n", [](const S&) { return true; }},
        {"PDFtime", "now", "Invalid timestamp for PDF417: now", [](const S&) { return true; }},
        {"PDFsize", "big", "Invalid filesize for PDF417: big", [](const S&) { return true; }},
        {"PDFchecksum", "crc", "Invalid checksum for PDF417: crc", [](const S&) { return true; }},
        {"DMsize", "31", "Invalid size for DATAMATRIX: 31", [](const S& r) { return r.m_eDMSize == DMSIZE_12X12; }},
        {"DMformat", "6", "Invalid format for DATAMATRIX: 6", [](const S& r) { return r.m_eDMFormat == DMFORMAT_NONE; }},
        {"DMsum", "1", "Invalid sum (structured append) for DATAMATRIX: 1",
         [](const S& r) { return r.m_nDMAppendSum == 1; }},
        {"DMsum", "17", "Invalid sum (structured append) for DATAMATRIX: 17", [](const S&) { return true; }},
        {"DMindex", "0", "Invalid index (structured append) for DATAMATRIX: 0", [](const S&) { return true; }},
        {"DMfile", "abc", "Invalid file id (structured append) for DATAMATRIX: abc", [](const S&) { return true; }},
        {"MCmode", "6", "Invalid mode for MaxiCode: 6", [](const S& r) { return r.m_maxiCode.nMode == 6; }},
        {"MCundercut", "101", "Invalid undercut of hexagon for MaxiCode: 101", [](const S&) { return true; }},
        {"MCsum", "1", "Invalid sum (structured append) for MaxiCode: 1", [](const S&) { return true; }},
        {"MCindex", "9", "Invalid index (structured append) for MaxiCode: 9", [](const S&) { return true; }},
        {"QRversion", "41", "Invalid version for QRCode: 41",
         [](const S& r) { return r.m_qrCode.eVersion == QRVER_5; }},
        {"MQRversion", "5", "Invalid version for Micro QRCode: 5",
         [](const S& r) { return r.m_eMQRVersion == MQRVER_AUTO; }},
        {"QRformat", "3", "Invalid format for QRCode: 3", [](const S&) { return true; }},
        {"QRecl", "4", "Invalid error correction level for QRCode: 4",
         [](const S& r) { return r.m_qrCode.eECLevel == QRECL_M; }},
        {"MQRecl", "H", "Invalid error correction level for Micro QRCode: H", [](const S&) { return true; }},
        {"QRmask", "-2", "Invalid mask pattern for QRCode: -2",
         [](const S& r) { return r.m_qrCode.eMask == QRMASK_2; }},
        {"QRmask", "8", "Invalid mask pattern for QRCode: 8", [](const S&) { return true; }},
        {"MQRmask", "4", "Invalid mask pattern for Micro QRCode: 4", [](const S&) { return true; }},
        {"QRsum", "1", "Invalid sum (structured append) for QRCode: 1", [](const S&) { return true; }},
        {"QRindex", "17", "Invalid index (structured append) for QRCode: 17", [](const S&) { return true; }},
        {"QRparity", "256", "Invalid parity (structured append) for QRCode: 256",
         [](const S& r) { return r.m_qrCode.nAppendParity == 256; }},
        {"CBcols", "3", "Invalid number of columns for Codablock-F: 3", [](const S&) { return true; }},
        {"CBrows", "45", "Invalid number of rows for Codablock-F: 45", [](const S& r) { return r.m_nCBFRows == 45; }},
        {"CBrowheight", "tall", "Invalid row height for Codablock-F: tall", [](const S&) { return true; }},
        {"CBsepheight", "abc", "Invalid row-separator height for Codablock-F: abc", [](const S&) { return true; }},
        {"CBformat", "2", "Invalid format for Codablock-F: 2", [](const S&) { return true; }},
        {"ACsize", "37", "Invalid size for Aztec Code: 37", [](const S& r) { return r.m_aztec.eSize == AZSIZE_C19; }},
        {"ACecl", "0.5", "Invalid error correction level for Aztec Code: 0.5",
         [](const S& r) { return r.m_aztec.nECPercent == 0; }},
        {"ACformat", "3", "Invalid format for Aztec Code: 3", [](const S&) { return true; }},
        {"ACsum", "b", "Invalid sum (structured append) for Aztec Code: b",
         [](const S& r) { return r.m_aztec.cAppendSum == 'b'; }},
        {"ACsum", "2", "Invalid sum (structured append) for Aztec Code: 2", [](const S&) { return true; }},
        {"ACsum", "", "Invalid sum (structured append) for Aztec Code: ",
         [](const S& r) { return r.m_aztec.cAppendSum == 'A'; }},
        {"ACindex", "[", "Invalid index (structured append) for Aztec Code: [", [](const S&) { return true; }},
        {"RSSseg", "1", "Invalid segments per row (RSS Expanded Stacked): 1", [](const S&) { return true; }},
        {"RSSseg", "23", "Invalid segments per row (RSS Expanded Stacked): 23",
         [](const S& r) { return r.m_nRSSSegmPerRow == 23; }},
        {"RSSseg", "3", "Invalid segments per row (RSS Expanded Stacked), an even number is needed: 3",
         [](const S& r) { return r.m_nRSSSegmPerRow == 3; }},
        {"RSSseg", "21", "Invalid segments per row (RSS Expanded Stacked), an even number is needed: 21",
         [](const S&) { return true; }},
        {"CCtype", "D", "Composite component type must be set to 'none', 'auto', 'A', 'B' or 'C'.",
         [](const S& r) { return r.m_eCCType == CC_B; }},
        {"multiple", "yes", "'Multiple' must be set to 'on' or 'off'.", [](const S& r) { return !r.m_bMultiple; }},
        {"rows", "0", "Invalid number of rows (multiple barcodes): 0", [](const S&) { return true; }},
        {"rows", "abc", "Invalid number of rows (multiple barcodes): abc", [](const S&) { return true; }},
        {"columns", "-1", "Invalid number of columns (multiple barcodes): -1", [](const S&) { return true; }},
        {"hdist", "x", "Invalid horizontal distance (multiple barcodes): x", [](const S&) { return true; }},
        {"vdist", "0.0000001", "Invalid vertical distance (multiple barcodes): 0.0000001",
         [](const S&) { return true; }},
        {"datalimit", "0", "Invalid data limit (multiple barcodes): 0",
         [](const S& r) { return r.m_nMultiDataLimit == 0; }},
        {"dynamicsize", "both",
         "Dynamic size for multiple barcodes must be set to 'none', 'horizontal', or 'vertical'.",
         [](const S& r) { return r.m_eDynamicSize == DYNRECT_VERTICAL; }},
        {"structapp", "own", "Structured append of multiple barcodes must be set to 'none', 'standard', or 'zorvanta'.",
         [](const S& r) { return r.m_eStructApp == STRUCTAPP_NONE; }},
    };
    ExpectRefusals(cases, before());
}

TEST_F(BarcodeOptions, SymbologyFlagsAndMissingValues)
{
    // The record is not renewed between the flags, so the checks below find the effects of all
    // seven in it together.
    for (const char* name : {"PDFauto", "PDFlast", "DMbinary", "DMrect", "ACbinary", "ACrunes", "ACappend"}) {
        EXPECT_EQ(Parse(name, {"next"}), BCE_OK) << name;
        EXPECT_EQ(fetched, 0) << name;
    }
    // PDFauto has no field of its own: it writes the word "auto" into the ratio text and marks the
    // ratio as given, just as PDFratio would with that value.
    EXPECT_EQ(s.m_pdf417.sRowColRatio, "auto");
    EXPECT_EQ(s.m_pdf417.bRowColRatio, 1);
    EXPECT_EQ(s.m_pdf417.nSegLast, 1);
    EXPECT_EQ(s.m_nDMBinary, 1);
    EXPECT_EQ(s.m_nDMRectangular, 1);
    EXPECT_EQ(s.m_aztec.nBinary, 1);
    EXPECT_EQ(s.m_aztec.nRunes, 1);
    EXPECT_EQ(s.m_aztec.nAppend, 1);

    // The later of a ratio and the automatic choice wins.
    s = Settings::BarcodeSettings();
    // Both orders are tried on one record. Since the two options write the same field, neither can
    // have a fixed priority over the other.
    Parse("PDFratio", {"3:1"});
    Parse("PDFauto", {});
    EXPECT_EQ(s.m_pdf417.sRowColRatio, "auto");
    Parse("PDFratio", {"3:1"});
    EXPECT_EQ(s.m_pdf417.sRowColRatio, "3:1");

    // Picks options with different kinds of values: text, whole numbers, decimals, enumerated
    // numbers, single letters and keywords. An empty value and a missing one must not be confused:
    // QRversion accepts "" as automatic, but without a value it returns c_nResultNoData.
    for (const char* name : {"PDFid", "PDFrows", "PDFrowheight", "DMsize", "MCpre", "QRind", "QRversion", "CBrows",
                             "ACecl", "ACsum", "RSSseg", "CCtype", "multiple", "hdist", "structapp"}) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(name, {}), c_nResultNoData) << name;
        EXPECT_NE(Log().find(std::string("Option '") + name + "' requires an argument.\n"), std::string::npos)
            << name;
    }
    s = Settings::BarcodeSettings();
    // Set explicitly, so that the check below does not depend on the default. If the option raised
    // the mark before it had a value, the record would claim a file ID with an empty text.
    s.m_pdf417.bFileID = 0;
    Parse("PDFid", {});
    EXPECT_TRUE(s.m_pdf417.sFileID.empty());
    EXPECT_EQ(s.m_pdf417.bFileID, 0);

    // Names are whole and case-sensitive.
    EXPECT_EQ(Parse("pdfrows", {"5"}), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Unrecognized option pdfrows\n"), std::string::npos);
    EXPECT_EQ(fetched, 0);
}

// A name that two rows claim would reach only the first of them.
TEST(BarcodeOptionTable, EveryNameBelongsToOneOption)
{
    // One set for all sections, because a name must be unique across the whole table and not just
    // within its section. The comparison respects case, so "O" and "o" would count as two names.
    std::set<std::string> names;
    for (const Settings::OptionSection& section : Settings::BarcodeOptionTable()) {
        for (const Settings::BarcodeOption& o : section.options) {
            // Entries without an option text claim no name. They have to be skipped before the
            // next line, since building a std::string from a null pointer is undefined.
            if (!o.option) continue;
            const std::string option = o.option;
            // Cuts the name off at the equals sign, so an entry written as "rot=x" would yield
            // "rot". Without an equals sign find() returns npos, and substr() then takes the whole
            // text. A missing short name or alias becomes an empty string.
            const std::string all[] = {option.substr(0, option.find('=')), o.shortName ? o.shortName : "",
                                       o.alias ? o.alias : ""};
            // The second member of the result of insert() is false when the name is already in the
            // set, which is how a duplicate shows. Empty names are let through first; otherwise
            // the second entry without an alias would fail as a duplicate of the first.
            for (const std::string& name : all) EXPECT_TRUE(name.empty() || names.insert(name).second) << name;
        }
    }
    // Guards against passing on nothing: with an empty table the loops above would run no checks
    // at all. The three samples include a name that begins with a digit, a single letter and a
    // name from the symbology options.
    EXPECT_TRUE(names.count("72dpiraster") && names.count("O") && names.count("CCtype"));
}

}  // namespace
