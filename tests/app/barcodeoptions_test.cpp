// The barcode options: names, values, checks, messages and what a refused
// value leaves in the record.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "AppTestSupport.h"
#include "BarcodeSettings.h"

namespace {

// Hands out prepared values; none left is a missing value.
class Values : public Parser::ArgumentParser {
public:
    explicit Values(std::initializer_list<std::string> values) : m_values(values) {}
    BCRESULT GetNextParameter(std::string&) override { return c_nResultNoData; }
    BCRESULT GetNextValue(std::string& value) override
    {
        ++fetched;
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

class BarcodeOptions : public apptest::TraceFixture {
protected:
    void SetUp() override
    {
        apptest::TraceFixture::SetUp();
        Trace::g_trace().UseStderr(false);
        Trace::g_trace().UseHistory(true);
    }
    // Parses one option with one value (or none) on a fresh record.
    BCRESULT Parse(const std::string& name, std::initializer_list<std::string> values)
    {
        Trace::g_trace().ClearHistory();
        Values parser(values);
        const BCRESULT rc = s.ParseSingleArgument(name, parser);
        fetched = parser.fetched;
        return rc;
    }
    std::string Log() const { return Trace::g_trace().GetHistory(); }
    Settings::BarcodeSettings s;
    int fetched = 0;
};

TEST_F(BarcodeOptions, AcceptedValuesAreStored)
{
    using S = Settings::BarcodeSettings;
    struct Case {
        const char* name;
        const char* value;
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
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(c.name, {c.value}), BCE_OK) << c.name << " " << c.value << "\n" << Log();
        EXPECT_TRUE(c.stored(s)) << c.name << " " << c.value;
        EXPECT_EQ(Log(), "") << c.name << " " << c.value;
    }
}

TEST_F(BarcodeOptions, RefusedValuesWriteOneLine)
{
    using S = Settings::BarcodeSettings;
    struct Case {
        const char* name;
        const char* value;
        const char* line;
        std::function<bool(const S&)> after;  // the record after the refusal
    } cases[] = {
        {"format", "EPS", "Output format must be 'PS', 'PCL', 'PDF', 'PDFFRAG', or 'IMAGE'.",
         [](const S& r) { return r.m_eOutputFormat == Settings::c_eOutputFormatNone; }},
        {"barcode", "abc", "Invalid barcode type: abc", [](const S& r) { return r.m_eBCType == 0; }},
        {"checkdigit", "none", "Invalid checkdigit method: none", [](const S& r) { return r.m_eCDMethod == 0; }},
        {"compress", "zip", "Compression algorithm must be 'NONE', 'DEFLATE', 'GZIP' or 'ZLIB'.",
         [](const S& r) { return r.m_eCompression == COMPRESS_NONE; }},
        {"autocorrect", "yes", "Autocorrect must be set to 'on' or 'off'.",
         [](const S& r) { return r.m_nAutoCorrect == -1; }},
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
    for (const Case& c : cases) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(c.name, {c.value}), BCE_INVALID_PARAMETER) << c.name << " " << c.value;
        const std::string log = Log();
        EXPECT_NE(log.find(std::string("zorvanta: Error: ") + c.line + "\n"), std::string::npos)
            << c.name << " " << c.value << "\n" << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_TRUE(c.after(s)) << c.name << " " << c.value;
    }
}

TEST_F(BarcodeOptions, FlagsTakeNoValue)
{
    for (const char* name : {"optimalwidth", "O", "72dpiraster", "nooverhead", "fennicdefaults", "trimwhitespaces",
                             "initgraphics", "movecursor", "remove"}) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(name, {"next"}), BCE_OK) << name;
        EXPECT_EQ(fetched, 0) << name;
    }
    EXPECT_EQ(s.m_eEscStringOp, Settings::c_eEscStringOpRemove);
    s = Settings::BarcodeSettings();
    for (const char* name : {"optimalwidth", "nooverhead", "fennicdefaults", "trimwhitespaces", "initgraphics",
                             "movecursor"})
        Parse(name, {});
    EXPECT_EQ(s.m_nOptimalWidth, 1);
    EXPECT_EQ(s.m_nNoOverhead, 1);
    EXPECT_TRUE(s.m_bDefaultSet);
    EXPECT_EQ(s.m_nTrimWhitespaces, 1);
    EXPECT_EQ(s.m_nInitGraphics, 1);
    EXPECT_EQ(s.m_nMoveCursor, 1);
}

TEST_F(BarcodeOptions, UnknownNamesAndMissingValues)
{
    EXPECT_EQ(Parse("Format", {"PS"}), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Unrecognized option Format\n"), std::string::npos);
    EXPECT_EQ(fetched, 0);

    for (const char* name : {"data", "format", "width", "font", "bcfile", "datafile", "imageformat", "rot"}) {
        s = Settings::BarcodeSettings();
        EXPECT_EQ(Parse(name, {}), c_nResultNoData) << name;
        EXPECT_NE(Log().find(std::string("Option '") + name + "' requires an argument."), std::string::npos)
            << name;
    }
    EXPECT_EQ(s.m_sImageFormat, "BMP");

    // The filter silences the missing data of an escape sequence.
    s = Settings::BarcodeSettings();
    s.m_bNoDataMessageOff = true;
    EXPECT_EQ(Parse("d", {}), c_nResultNoData);
    EXPECT_EQ(Log(), "");
}

TEST_F(BarcodeOptions, DataAndDataFiles)
{
    const std::string file = apptest::WriteFile("opt_data.bin", std::string("F\0le", 4));
    Parse("data", {"one"});
    Parse("d", {"two"});
    EXPECT_EQ(s.m_sData, "two");
    EXPECT_EQ(Parse("datafile", {file}), BCE_OK);
    EXPECT_EQ(s.m_sData, std::string("twoF\0le", 7));  // appended whole
    Parse("data", {"three"});
    EXPECT_EQ(s.m_sData, "three");
    EXPECT_EQ(Parse("datafile", {apptest::TempDir() + "/no-such-file"}), BCE_ACCESS_DENIED);
}

TEST_F(BarcodeOptions, ImageFormatSetsTheOutputFormatOnlyWhileNoneIsSet)
{
    EXPECT_EQ(Parse("imageformat", {"png"}), BCE_OK);
    EXPECT_EQ(s.m_sImageFormat, "png");
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatImage);
    Parse("format", {"ps"});
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatPS);
    Parse("i", {"TIFF"});
    EXPECT_EQ(s.m_sImageFormat, "TIFF");
    EXPECT_EQ(s.m_eOutputFormat, Settings::c_eOutputFormatPS);
}

TEST_F(BarcodeOptions, SettingsFilesNestAndSelfReferenceEnds)
{
    const std::string inner = apptest::WriteFile("opt_inner.txt", "width=33\nheight=12\n");
    const std::string outer = apptest::WriteFile("opt_outer.txt", "data=abc\nbcfile=" + inner + "\nrot=270\n");
    EXPECT_EQ(Parse("bcfile", {outer}), BCE_OK) << Log();
    EXPECT_EQ(s.m_sData, "abc");
    EXPECT_EQ(s.m_dWidth, 33.0);
    EXPECT_EQ(s.m_dHeight, 12.0);
    EXPECT_EQ(s.m_eRotation, DEG_270);

    const std::string bad = apptest::WriteFile("opt_bad.txt", "width=5\nrot=45\nheight=9\n");
    s = Settings::BarcodeSettings();
    EXPECT_EQ(Parse("bcfile", {bad}), BCE_INVALID_PARAMETER);
    EXPECT_EQ(s.m_dWidth, 5.0);     // before the failing option
    EXPECT_EQ(s.m_dHeight, -1.0);  // after it

    const std::string self = apptest::TempDir() + "/opt_self.txt";
    apptest::WriteFile("opt_self.txt", "bcfile=" + self + "\n");
    EXPECT_EQ(Parse("bcfile", {self}), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Barcode settings files nested too deeply"), std::string::npos);
    EXPECT_EQ(Parse("bcfile", {apptest::TempDir() + "/none.txt"}), BCE_ACCESS_DENIED);
}

}  // namespace
