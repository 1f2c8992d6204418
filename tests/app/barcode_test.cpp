// The library binding: the setter chain's calls and their order, the error
// lines, the output rectangle, the generation pipeline and the frame of an
// embedded barcode.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChainFixture.h"

namespace {

// Adds a search in the call log to the chain fixture. Chain() empties the log before it runs, so a
// search sees the calls of the latest run and no earlier ones.
class Binding : public apptest::ChainFixture {
protected:
    // Compares the whole entry, arguments included, wherever it stands in the log. Tests that care
    // about order compare the list or positions instead.
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// Pins the calls that are made even when the user gives nothing but data. The whole list is
// compared, so an additional, missing or moved call fails.
TEST_F(Binding, OnlyTheDataSetGivesTheFixedCallsInOrder)
{
    s.m_sData = "abc";
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    const std::vector<std::string> expected = {"BCSetCDMethod(1)",
                                               "BCSetTranslateEsc(1)",
                                               "BCSetDPI(72,72)",
                                               "BCSetMustFit(0)",
                                               "BCSetDecoder(1)",
                                               "BCSetColorMode(0)",
                                               "BCSetBarcodeColorRGB(0,0,0)",
                                               "BCSetFontColorRGB(0,0,0)",
                                               "BCSetBackgroundColorRGB(1,1,1)",
                                               "BCSetPCLMode(0)",
                                               "BCSetBCType(20)",
                                               "BCSet2DCompositeComponent(0)",
                                               "BCSetTextA(abc,3)"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(s.m_nRelPositioning, 1);  // position 0, 0
    // and the record holds what the calls set
    EXPECT_EQ(bc->eBCType, BCT_CODE128);
    EXPECT_EQ(bc->eCDMethod, CDM_STANDARD);
    EXPECT_EQ(bc->dDPIHorz, 72.0);
    EXPECT_STREQ(BCGetTextA(bc), "abc");
}

// Lengths are kept in millimetres and handed over in micrometres: a module width of 0.254 goes as
// 254, a text distance of -0.4 as -400, a guard width of 0.5 as 500. The data is a single digit
// because just the setter calls matter here; no barcode is created.
TEST_F(Binding, ValuesAreConvertedForTheLibrary)
{
    s.m_sData = "1";
    s.m_dModuleWidth = 0.254;
    s.m_dNotchHeight = 0.0005;
    s.m_dTextDist = -0.4;
    s.m_dGuardWidth = 0.5;
    s.m_dBearerWidth = 1.0;
    s.m_eBearerType = BEARER_RECTANGLE;
    s.m_eTextPos = Settings::c_eTextPosHide;
    s.m_eColorMode = COLORMODE_CMYK;
    // A vertical zone of 2 fills the second and fourth arguments of BCSetQuietZone and leaves the
    // horizontal ones at 0; the fifth argument is the unit.
    s.m_dQuietZoneV = 2;
    s.m_eQuietZoneUnit = MU_MM;
    s.m_nAutoCorrect = 7;
    s.m_nOptimalWidth = 1;
    s.m_dXPos = 10;
    s.m_dYPos = 10;
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    for (const char* call :
         {"BCSetModWidthA(254)", "BCSetAutoCorrect(0)", "BCSetOptResolution(1)", "BCSetTextDist(-400)",
          "BCSetPrintText(0,0)", "BCSetBarcodeColorCMYK(0,0,0,1)", "BCSetBackgroundColorCMYK(0,0,0,0)",
          "BCSetQuietZone(0,2,0,2,2)"})
        EXPECT_TRUE(Called(call)) << call;
    // the notch height of half a micrometre goes as 0: not above 0 after
    // the cut, but above 0 in millimetres
    EXPECT_TRUE(Called("BCSetNotchHeight(0)"));
    // the guard line chooses top and bottom bars and its width; the bearer
    // type given replaces the bars, the width stays
    const auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
    // A call that is missing gets the position one past the end of the log. A missing width call
    // therefore fails the next line, and a missing second type call shows in the record checked
    // after it.
    EXPECT_LT(at("BCSetBearerBarType(1)"), at("BCSetBearerBarWidth(500)"));
    EXPECT_LT(at("BCSetBearerBarWidth(500)"), at("BCSetBearerBarType(2)"));
    EXPECT_EQ(bc->eBearerBar, BEARER_RECTANGLE);
    // The bearer width of 1.0 set above does not come through: the guard width, 0.5 mm or 500, is
    // what the record holds.
    EXPECT_EQ(bc->nBearerBarWidth, 500);
    EXPECT_EQ(s.m_nRelPositioning, 0);  // PostScript at 10, 10: absolute

    // Module widths may carry a fraction of a micrometre. The log shows six significant digits, so
    // 0.3302 appears as 330.2 and 0.12345678 as 123.457.
    s.m_dModuleWidth = 0.3302;
    Chain();
    EXPECT_TRUE(Called("BCSetModWidthA(330.2)"));
    s.m_dModuleWidth = 0.12345678;
    Chain();
    EXPECT_TRUE(Called("BCSetModWidthA(123.457)"));
}

// The older quiet zone settings are in millimetres and are divided by the module width: 2.54 /
// 0.254 gives 10 modules, and 1.27 / 0.254 gives 5. Chain() writes the converted zone back into
// the settings.
TEST_F(Binding, LegacyQuietZonesCountInModules)
{
    s.m_sData = "1";
    s.m_dQuietZoneHV1 = 2.54;
    s.m_dModuleWidth = 0.254;
    s.m_eQuietZoneUnit = MU_MODULE;
    ASSERT_EQ(Chain(), BCE_OK);
    EXPECT_DOUBLE_EQ(s.m_dQuietZoneH, 10.0);
    EXPECT_TRUE(Called("BCSetQuietZone(10,0,10,0,5)"));

    // Starting from fresh settings drops the 10 modules that the first run stored; otherwise the
    // check for an unconverted zone would see the old value.
    Settings::BarcodeSettings fresh;
    s = fresh;
    s.m_sData = "1";
    s.m_dQuietZoneHV1 = 2.54;
    ASSERT_EQ(Chain(), BCE_OK);
    EXPECT_EQ(s.m_dQuietZoneH, 0.0);  // no module width: not converted

    // Without a unit of its own the converted zone still goes in modules,
    // or the library would draw none.
    s = fresh;
    // No unit is set this time, yet the last argument of the expected call is the same 5 that
    // MU_MODULE gave above.
    s.m_sData = "1";
    s.m_dQuietZoneVV1 = 1.27;
    s.m_dModuleWidth = 0.254;
    ASSERT_EQ(Chain(), BCE_OK);
    EXPECT_TRUE(Called("BCSetQuietZone(0,5,0,5,5)")) << Log();
}

// Each failing setting is repaired before the next one is tried. The check digit method is set
// before the barcode type, for instance, so a wrong method left in place would hide the later
// steps.
TEST_F(Binding, TheFirstFailingStepEndsTheChain)
{
    s.m_sData = "abc";
    s.m_eBCType = 112;
    EXPECT_EQ(Chain(), BCE_INVALID_PARAMETER);
    // The refused call is itself logged, and as the last entry, which shows that no setter ran
    // after it.
    EXPECT_EQ(calls.back(), "BCSetBCType(112)");
    EXPECT_NE(Log().find("zorvanta: Error: Couldn't set barcode type to 112.\n"
                         "Error code: 0x80070057 - Error Message: Invalid argument. Unsupported barcode or syntax "
                         "error.\n"),
              std::string::npos)
        << Log();

    s.m_eBCType = BCT_CODE128;
    s.m_eCDMethod = 99;
    EXPECT_EQ(Chain(), BCE_INVALID_PARAMETER);
    // The check digit method is the first call of the chain, so a failure there leaves a log of
    // exactly one entry.
    EXPECT_EQ(calls, std::vector<std::string>{"BCSetCDMethod(99)"});
    EXPECT_NE(Log().find("Couldn't set checkdigit method to 99."), std::string::npos);

    s.m_eCDMethod = CDM_STANDARD;
    // Three segments per row are refused and four are accepted; the second run proves that the
    // number, and not the setting as such, was the cause.
    s.m_nRSSSegmPerRow = 3;
    EXPECT_EQ(Chain(), BCE_INVALID_PARAMETER);
    EXPECT_EQ(calls.back(), "BCSet_RSS_SegmPerRow(3)");
    EXPECT_NE(Log().find("Could not set segments per row (RSS Expanded Stacked)."), std::string::npos);
    s.m_nRSSSegmPerRow = 4;
    EXPECT_EQ(Chain(), BCE_OK);
    EXPECT_EQ(bc->rss.nSegmPerRow, 4);

    // a face name longer than the record's 31 characters is refused, not
    // cut into another font's name
    s.m_sFontName = std::string(32, 'F');
    EXPECT_EQ(Chain(), BCE_INVALID_PARAMETER);
    EXPECT_NE(Log().find("Couldn't set font name."), std::string::npos);
    s.m_sFontName = std::string(31, 'F');
    EXPECT_EQ(Chain(), BCE_OK);
    EXPECT_STREQ(BCGetFontNameA(bc), s.m_sFontName.c_str());
}

// Missing data ends the chain with c_nResultNoData, with an error line unless the caller asks to
// ignore it. Data that is present is passed on with its length as the final call.
TEST_F(Binding, DataIsSetLastTrimmedWhenAsked)
{
    EXPECT_EQ(Chain(), c_nResultNoData);
    EXPECT_NE(Log().find("Error: Barcode text is missing/empty."), std::string::npos);
    Trace::g_trace().Pause(true);  // written while errors are ignored, too
    EXPECT_EQ(Chain(), c_nResultNoData);
    EXPECT_NE(Log().find("Barcode text is missing/empty."), std::string::npos);
    // The message got through although the trace was paused, and the pause is still in force
    // afterwards.
    EXPECT_TRUE(Trace::g_trace().IsPaused());
    Trace::g_trace().Pause(false);
    // Ignoring missing data silences the line but keeps the result, so the caller can still tell
    // that nothing was made.
    EXPECT_EQ(Chain(true), c_nResultNoData);
    EXPECT_EQ(Log(), "");

    s.m_nTrimWhitespaces = 1;
    s.m_sData = "\t abc  ";
    const std::string file = apptest::TempDir() + "/binding_trim.txt";
    std::remove(file.c_str());
    // The line about trimming is a verbose one and is read from a file, so the level, the file
    // name and the file sink are set before the run.
    Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelVerbose);
    Trace::g_trace().SetErrorFileName(file);
    Trace::g_trace().UseErrorFile(true);
    EXPECT_EQ(Chain(), BCE_OK);
    // Closed before reading, so that the file holds what was written.
    Trace::g_trace().Close();
    // The trimmed text replaces the data in the settings themselves, not merely in the call to the
    // library.
    EXPECT_EQ(s.m_sData, "abc");
    EXPECT_NE(apptest::ReadFile(file).find("Trimmed whitespaces. Barcode data = abc\n"), std::string::npos);
    // Blank data is not treated as missing: it passes the check for empty data, is then trimmed to
    // nothing and goes to the library with length 0.
    s.m_sData = "   ";
    Chain();
    EXPECT_EQ(calls.back(), "BCSetTextA(,0)");

    // bytes after a NUL are data
    s.m_nTrimWhitespaces = 0;
    // The length is given explicitly because a string made from the bare literal would end at the
    // NUL. All three bytes must arrive.
    s.m_sData = std::string("a\0b", 3);
    EXPECT_EQ(Chain(), BCE_OK);
    EXPECT_EQ(BCGetTextLen(bc), 3);
}

// The error line holds the code as eight hexadecimal digits and then a text. It can be made
// without a record, which passing null shows; out of memory has no text of its own and gives "-".
TEST_F(Binding, ErrorLines)
{
    EXPECT_EQ(Barcode::GetErrorMessage(nullptr, BCE_OUT_OF_MEMORY), "Error code: 0x8007000e - Error Message: -");
    EXPECT_EQ(Barcode::GetErrorMessage(nullptr, BCE_INVALID_PARAMETER),
              "Error code: 0x80070057 - Error Message: Invalid argument. Unsupported barcode or syntax error.");
    EXPECT_EQ(Barcode::GetErrorMessage(bc, BCE_ACCESS_DENIED),
              "Error code: 0x80070005 - Error Message: Unknown Error Code: 80070005.");
    EXPECT_EQ(Barcode::GetErrorMessage(bc, BCE_INPUT_TOO_LONG),
              "Error code: 0x8007007a - Error Message: Input string too long .");

    // a wrong character, graphic or not, and where it is
    struct Case {
        // Positions in the messages count from 1, so the "x" in "40x456789012" is at 3. The
        // literal with \xe4 is split because the digit 3 behind it would otherwise be read as part
        // of the escape.
        std::string data;
        const char* message;
    } cases[] = {{"40x456789012", "Wrong character 'x' at position 3."},
                 {"\t40045678901", "Wrong character (ASCII Code 0x9) at position 1."},
                 {"4\xe4" "3456789012", "Wrong character (ASCII Code 0xe4) at position 2."}};
    for (const Case& c : cases) {
        ASSERT_EQ(BCSetBCType(bc, BCT_EAN13), BCE_OK);
        ASSERT_EQ(BCSetTextA(bc, c.data.c_str(), 0), BCE_OK);
        // The setters accept the data as it is; the wrong character comes to light when the
        // barcode is created. The message then reads the position from the same record, so it has
        // to be asked for before the record is used again.
        const BCRESULT rc = BCCreate(bc);
        ASSERT_EQ(rc, BCE_WRONG_CHARACTER) << c.data;
        EXPECT_EQ(Barcode::GetErrorMessage(bc, rc), std::string("Error code: 0x8007000d - Error Message: ") + c.message)
            << c.data;
    }
    ASSERT_EQ(BCSetTextA(bc, "12345", 0), BCE_OK);
    const BCRESULT rc = BCCreate(bc);
    ASSERT_EQ(rc, BCE_WRONG_LENGTH);
    // Called with no buffer, just for the number of check digits. They are subtracted from the 13
    // digits of an EAN-13, so one check digit means that 12 characters are needed; a negative
    // count is taken as 0.
    const int digits = BCGetCheckDigitsA(bc, nullptr, 0);
    EXPECT_EQ(GetFullBCErrorText(bc, rc), "Wrong number of input characters (needs " +
                                              std::to_string(13 - (digits > 0 ? digits : 0)) + " characters)");
}

// With Y at 100 and a height of 20, PostScript and PDF count upwards: from a bottom origin the
// rectangle runs from 100000 to 120000, from a top origin down to 80000. PCL counts downwards, so
// a top origin gives 100000 to 120000 and a bottom origin 80000 to 100000. For images the origin
// does not move the rectangle.
TEST_F(Binding, OutputRectangleByFormatAndOrigin)
{
    using namespace Settings;
    struct Case {
        e_OutputFormat format;
        e_Orient origin;
        long top, bottom;
        // The origin as the call leaves it in the settings. When none was given, the format's
        // default is filled in: bottom for PostScript and PDF, top for PCL and images.
        e_Orient after;
    } cases[] = {
        {c_eOutputFormatPS, c_eOrientNone, 120000, 100000, c_eOrientBottom},
        {c_eOutputFormatPS, c_eOrientTop, 100000, 80000, c_eOrientTop},
        {c_eOutputFormatPDF, c_eOrientNone, 120000, 100000, c_eOrientBottom},
        {c_eOutputFormatPDFFrag, c_eOrientTop, 100000, 80000, c_eOrientTop},
        {c_eOutputFormatPCL, c_eOrientNone, 100000, 120000, c_eOrientTop},
        {c_eOutputFormatPCL, c_eOrientBottom, 80000, 100000, c_eOrientBottom},
        {c_eOutputFormatImage, c_eOrientBottom, 100000, 120000, c_eOrientBottom},
        {c_eOutputFormatImage, c_eOrientNone, 100000, 120000, c_eOrientTop},
    };
    for (const Case& c : cases) {
        BarcodeSettings r;
        r.m_eOutputFormat = c.format;
        r.m_eOrigin = c.origin;
        r.m_dXPos = 12.3456;
        r.m_dWidth = 20;
        r.m_dYPos = 100;
        r.m_dHeight = 20;
        tagRECT rect{};
        // Changes the settings it is given, so each row builds its own.
        ASSERT_TRUE(Barcode::OutputRectangle(r, rect));
        // Positions are rounded to whole micrometres: 12.3456 mm becomes 12346, and the right edge
        // lies 20000 further on.
        EXPECT_EQ(rect.left, 12346);
        EXPECT_EQ(rect.right, 32346);
        EXPECT_EQ(rect.top, c.top) << c.format << " " << c.origin;
        EXPECT_EQ(rect.bottom, c.bottom) << c.format << " " << c.origin;
        EXPECT_EQ(r.m_eOrigin, c.after);
    }
    // Settings with no position or size given yield no rectangle, which the caller learns from the
    // return value.
    BarcodeSettings none;
    tagRECT rect{};
    EXPECT_FALSE(Barcode::OutputRectangle(none, rect));
}

// The starting buffer of 100 bytes cannot hold the PostScript, so the first attempt must fail and
// be repeated with the size the library reports. The caller sees a plain success.
TEST_F(Binding, PipelineRetriesOnceWithTheReportedSize)
{
    s.m_sData = "Zorvanta-128";
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    s.m_dWidth = 40;
    s.m_dHeight = 15;
    std::string text;
    ASSERT_EQ(Barcode::GetBarcodeFromLib(s, text, 100, false, false), BCE_OK) << Log();
    EXPECT_EQ(text.rfind("%!PS", 0), 0u);
    // Text output ends where the PostScript ends; unused buffer bytes must not be left behind it.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // The first attempt, too small by design, must not leave an error line either.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(s.m_eOrigin, Settings::c_eOrientBottom);

    // the same bytes as from a buffer that is large enough at once
    Settings::BarcodeSettings again;
    // A second settings object is filled by hand, because the run above has written into the first
    // one, its origin for example.
    again.m_sData = "Zorvanta-128";
    again.m_eOutputFormat = Settings::c_eOutputFormatPS;
    again.m_dWidth = 40;
    again.m_dHeight = 15;
    std::string same;
    ASSERT_EQ(Barcode::GetBarcodeFromLib(again, same, 65536, false, false), BCE_OK);
    EXPECT_EQ(same, text);
}

// When creation fails, the caller's text does not stay as it was but holds the word
// "uninitialized". The error is logged as a general line followed by the library's own message.
TEST_F(Binding, PipelineFailuresAndIgnoredErrors)
{
    s.m_sData = "12A456789012";
    s.m_eBCType = BCT_EAN13;
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    std::string text;
    EXPECT_EQ(Barcode::GetBarcodeFromLib(s, text, 65536, false, false), BCE_WRONG_CHARACTER);
    EXPECT_EQ(text, "uninitialized");
    EXPECT_NE(Log().find("Error: Couldn't create barcode. Please check barcode settings.\n"
                         "Error code: 0x8007000d - Error Message: Wrong character 'A' at position 3.\n"),
              std::string::npos)
        << Log();

    // The pipeline is called directly here and not through Chain(), so the history has to be
    // emptied by hand before the second run.
    Trace::g_trace().ClearHistory();
    // Ignoring errors silences the log but not the result: the caller still gets the code. The
    // trace is paused for the run and has to be released again, which the last check covers.
    EXPECT_EQ(Barcode::GetBarcodeFromLib(s, text, 65536, true, false), BCE_WRONG_CHARACTER);
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(Trace::g_trace().IsPaused());
}

// A bitmap contains NUL bytes and states its own length, which makes it a good test that binary
// output is neither cut at a NUL nor padded to the buffer's size.
TEST_F(Binding, ImageBytesAreTakenWhole)
{
    s.m_sData = "Zorvanta";
    s.m_eOutputFormat = Settings::c_eOutputFormatImage;
    s.m_sImageFormat = "BMP";
    s.m_dWidth = 40;
    s.m_dHeight = 15;
    std::string text;
    ASSERT_EQ(Barcode::GetBarcodeFromLib(s, text, 65536, false, false), BCE_OK) << Log();
    // Stops the test before the header bytes are indexed if the output is shorter than a bitmap's
    // usual headers of 54 bytes.
    ASSERT_GT(text.size(), 54u);
    EXPECT_EQ(text.substr(0, 2), "BM");
    // Bytes 2 to 5 hold the file size with the lowest byte first. They go through an unsigned type
    // because a plain char may be negative, and the top byte is widened before the shift so that
    // it cannot overflow a signed int.
    const uint32_t declared = static_cast<uint8_t>(text[2]) | static_cast<uint8_t>(text[3]) << 8 |
                              static_cast<uint8_t>(text[4]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(text[5])) << 24;
    EXPECT_EQ(text.size(), declared);
}

// The verbose lines of a generation (the settings dump, the size, the
// rectangle) are made only for a trace that prints them: at verbose level
// they are there; at error level, or paused while errors are ignored,
// nothing of them is written.
TEST_F(Binding, VerboseLinesOfAGenerationOnlyWhereTheyPrint)
{
    s.m_sData = "Zorvanta";
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    const std::string file = apptest::TempDir() + "/binding_verbose.txt";
    Trace::g_trace().SetErrorFileName(file);
    Trace::g_trace().UseErrorFile(true);
    // One recognisable piece of each verbose line: the settings dump, the size and the rectangle.
    const char* lines[] = {"Barcode Settings: \n", "Width and Height of Barcode = ", "Barcode rectangle: 0 "};
    // Two levels, each with errors reported and ignored, make four runs. The lines are expected in
    // just one of them, verbose with errors reported.
    for (const Trace::e_TraceLevel level : {Trace::c_eTraceLevelVerbose, Trace::c_eTraceLevelError}) {
        for (const bool ignoreErrors : {false, true}) {
            // Each run starts without a file, so lines from the verbose run cannot be found in the
            // quieter ones.
            std::remove(file.c_str());
            Trace::g_trace().SetTraceLevel(level);
            std::string text;
            // The pipeline writes into the settings it gets, so a copy keeps the runs alike.
            Settings::BarcodeSettings copy(s);
            ASSERT_EQ(Barcode::GetBarcodeFromLib(copy, text, 65536, ignoreErrors, false), BCE_OK) << Log();
            Trace::g_trace().Close();
            const std::string log = apptest::ReadFile(file);
            for (const char* line : lines)
                EXPECT_EQ(log.find(line) != std::string::npos, level == Trace::c_eTraceLevelVerbose && !ignoreErrors)
                    << line << " at level " << level << (ignoreErrors ? ", paused" : "");
        }
    }
}

// The frame is made of fixed pieces whose lengths are pinned first, so that a stray change in one
// of them is noticed. After that the text is wrapped in place, first for the current position and
// then for an absolute one.
TEST(Embed, PostScriptFrame)
{
    EXPECT_EQ(Barcode::c_sEPSBegin.size(), 27u);
    EXPECT_EQ(Barcode::c_sEPSInitgraphics.size(), 14u);
    EXPECT_EQ(Barcode::c_sEPSTranslation.size(), 55u);
    EXPECT_EQ(Barcode::c_sEPSTranslationWithInitgraphics.size(), 89u);
    EXPECT_EQ(Barcode::c_sEPSSaveStatus.size(), 911u);
    EXPECT_EQ(Barcode::c_sEPSCleanUp.size(), 16u);
    EXPECT_EQ(Barcode::c_sEPSEnd.size(), 27u);
    EXPECT_NE(Barcode::c_sEPSSaveStatus.find("} bind def/EndBarcodeEPSF { %def\n"), std::string::npos);

    Settings::BarcodeSettings s;
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    std::string text = "BODY";
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "BODY");  // stand-alone
    s.m_nEmbed = 1;
    s.m_nRelPositioning = 1;
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "\n\n% BEGIN OF BARCODE\ngsave\n" + Barcode::c_sPSCurrentPointGuard +
                        "\n% translate to current position\ncurrentpoint translate\n" + Barcode::c_sEPSSaveStatus +
                        "BODY\nEndBarcodeEPSF\ngrestore\n% END OF BARCODE\n\n");
    // The call before has wrapped the text, so it is set back before a different frame is tried.
    text = "BODY";
    s.m_nRelPositioning = 0;
    s.m_nInitGraphics = 1;
    Barcode::EmbedBarcode(text, s);
    // The opening newlines and comment line take 21 characters: 2 newlines, 18 characters of
    // comment and 1 newline. That "initgraphics" leads straight into the procedures shows that no
    // translation is inserted for an absolute position.
    EXPECT_EQ(text.find("gsave\ninitgraphics\n\n/BeginBarcodeEPSF"), 21u);
    text = "BODY";
    // This switch overrides the embedding that is still turned on: the text comes back bare.
    s.m_nNoOverhead = 1;
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "BODY");
}

// A stand-alone job is enclosed in a language exit and a printer reset on both sides; an embedded
// one gets neither, since they would reset the document around it. The literals are split because
// "E" is a hexadecimal digit.
TEST(Embed, PclResetsAndCursor)
{
    Settings::BarcodeSettings s;
    s.m_eOutputFormat = Settings::c_eOutputFormatPCL;
    std::string text = "B";
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "\x1b%-12345X\x1b" "EB\x1b" "E\x1b%-12345X");
    s.m_nEmbed = 1;
    s.m_nMoveCursor = 1;
    // Cursor moves are in decipoints, 720 to the inch: 25.4 mm is 720, and 10 mm is 283.46, sent
    // as 283.
    s.m_dWidth = 25.4;
    s.m_dHeight = 10;
    s.m_eOrigin = Settings::c_eOrientTop;
    text = "B";
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "B\x1b&a+720h+283V");
    // With a bottom origin the cursor still moves right by the width, but the vertical move is 0.
    s.m_eOrigin = Settings::c_eOrientBottom;
    text = "B";
    Barcode::EmbedBarcode(text, s);
    EXPECT_EQ(text, "B\x1b&a+720h+0V");
    Settings::BarcodeSettings image;
    image.m_eOutputFormat = Settings::c_eOutputFormatImage;
    // The embedded NUL shows that image data is passed through untouched, byte for byte.
    text = std::string("B\0M", 3);
    Barcode::EmbedBarcode(text, image);
    EXPECT_EQ(text, std::string("B\0M", 3));
}

}  // namespace

#include "Client.h"

namespace {

class ClientBarcode : public Binding {
protected:
    // The client's settings are global, so the offsets and the SAP switch are cleared here;
    // otherwise the next test would start with shifted positions or stripped stars. The base class
    // then takes down the library.
    void TearDown() override
    {
        Settings::AppSettings& app = Client::g_settings();
        app.m_dGlobalXOffset = app.m_dGlobalYOffset = 0.0;
        app.m_bSAP = false;
        Binding::TearDown();
    }
};

// Client::GetBarcode works on top of the pipeline. It adds the global offsets to the position,
// strips the stars that frame Code 39 data in SAP mode, and on failure puts the error lines into
// the text.
TEST_F(ClientBarcode, OffsetsStarsAndTheErrorLinesOfOneBarcode)
{
    Settings::AppSettings& app = Client::g_settings();
    app.m_dGlobalXOffset = 10;
    app.m_dGlobalYOffset = 5;
    s.m_sData = "1";
    s.m_dXPos = 20;
    s.m_dYPos = 30;
    s.m_dWidth = 30;
    s.m_dHeight = 10;
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    std::string text;
    ASSERT_EQ(Client::GetBarcode(s, text, 65536), BCE_OK);
    // 20 + 10 and 30 + 5: the shifted position is stored in the settings, so passing the same
    // object again would start from there.
    EXPECT_EQ(s.m_dXPos, 30.0);
    EXPECT_EQ(s.m_dYPos, 35.0);
    EXPECT_NE(text.find("%%BoundingBox"), std::string::npos);

    // Offsets back to zero and SAP mode on for the remaining cases, which are about stars and
    // error lines.
    app.m_dGlobalXOffset = app.m_dGlobalYOffset = 0;
    app.m_bSAP = true;
    Settings::BarcodeSettings c39;
    c39.m_eBCType = BCT_CODE39;
    c39.m_eOutputFormat = Settings::c_eOutputFormatPS;
    c39.m_sData = "*AB12*";
    c39.m_dWidth = 30;
    c39.m_dHeight = 10;
    ASSERT_EQ(Client::GetBarcode(c39, text, 65536), BCE_OK);
    EXPECT_EQ(c39.m_sData, "AB12");
    c39.m_sData = "*AB12";
    Client::GetBarcode(c39, text, 65536);
    EXPECT_EQ(c39.m_sData, "*AB12");  // a star at one end only stays

    // a lone star is both ends: nothing is left, and that is missing data
    Settings::BarcodeSettings star = c39;
    // The copy takes over the Code 39 type and the size, and leaves the settings it came from as
    // they are.
    star.m_sData = "*";
    EXPECT_EQ(Client::GetBarcode(star, text, 65536), c_nResultNoData);
    EXPECT_EQ(star.m_sData, "");
    EXPECT_NE(text.find("Barcode text is missing/empty."), std::string::npos);

    // the failed barcode's lines, not those of the one before
    Settings::BarcodeSettings bad = c39;
    // EAN-13 with a letter in third place fails when the barcode is created, a different failure
    // from the missing data just before. That makes leftover lines easy to recognise.
    bad.m_eBCType = BCT_EAN13;
    bad.m_sData = "12A456789012";
    EXPECT_EQ(Client::GetBarcode(bad, text, 65536), BCE_WRONG_CHARACTER);
    EXPECT_EQ(text.find("missing"), std::string::npos);
    EXPECT_NE(text.find("Wrong character 'A' at position 3."), std::string::npos);
    EXPECT_FALSE(Trace::g_trace().IsPaused());
}

}  // namespace

namespace {

// Adds nothing to Binding; it groups the tests for several barcodes in one grid under a name of
// their own.
class MultipleBinding : public Binding {};

// With nothing but the switch given, three calls for the grid precede the data. Rows, columns,
// distances and the data limit are sent once they have values, and are read back from the record.
TEST_F(MultipleBinding, SettingsReachTheLibraryOnlyWhenGiven)
{
    s.m_sData = "abc";
    s.m_bMultiple = true;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    // Only the end of the log is compared, because the calls before it are those any barcode gets.
    const std::vector<std::string> tail(calls.end() - 4, calls.end());
    const std::vector<std::string> expected = {"BCSet_MultiBC_Enabled(1)", "BCSet_MultiBC_DynamicBoundingRect(0)",
                                               "BCSet_MultiBC_StructApp(0)", "BCSetTextA(abc,3)"};
    EXPECT_EQ(tail, expected);

    s.m_nMultiRows = 2;
    s.m_nMultiColumns = 3;
    s.m_dMultiHDist = 1.2345;
    s.m_dMultiVDist = 4.0;
    s.m_nMultiDataLimit = 50;
    s.m_eDynamicSize = DYNRECT_VERTICAL;
    s.m_eStructApp = STRUCTAPP_ZORVANTA;
    ASSERT_EQ(Chain(), BCE_OK) << Log();
    EXPECT_EQ(BCGet_MultiBC_Rows(bc), 2);
    EXPECT_EQ(BCGet_MultiBC_Columns(bc), 3);
    // 1.2345 mm arrives as 1234; the half micrometre is dropped.
    EXPECT_EQ(BCGet_MultiBC_HDist(bc), 1234);
    EXPECT_EQ(BCGet_MultiBC_VDist(bc), 4000);
    EXPECT_EQ(BCGet_MultiBC_DataLimit(bc), 50);
    EXPECT_EQ(BCGet_MultiBC_DynamicBoundingRect(bc), DYNRECT_VERTICAL);
    EXPECT_EQ(BCGet_MultiBC_StructApp(bc), STRUCTAPP_ZORVANTA);
}

// Takes the grid through the whole pipeline: one run that grows to fit, then two layouts that
// cannot fit and report it in different ways.
TEST_F(MultipleBinding, PipelineDrawsTheGridAndTakesTheSizeItNeeds)
{
    s.m_sData = std::string(400, 'Q');
    s.m_eBCType = BCT_QRCODE;
    s.m_bMultiple = true;
    s.m_nMultiRows = 1;
    s.m_eSizeMode = SIZEMODE_MODULE;
    s.m_dModuleWidth = 0.5;
    // The grid may grow sideways. The width of 30 is therefore a starting value, and the pipeline
    // writes the one it needed back into the settings.
    s.m_eDynamicSize = DYNRECT_HORIZONTAL;
    s.m_eOutputFormat = Settings::c_eOutputFormatPS;
    s.m_dWidth = 30;
    s.m_dHeight = 30;
    // A quarter turn is set as well, and it must not swap the two sides: the width is still the
    // one that grows.
    s.m_eRotation = DEG_270;
    std::string text;
    ASSERT_EQ(Barcode::GetBarcodeFromLib(s, text, 65536, false, false), BCE_OK) << Log();
    EXPECT_EQ(text.rfind("%!PS", 0), 0u);
    // The grid grew across: the width is what it needs, the height stays.
    EXPECT_GT(s.m_dWidth, 30.0);
    EXPECT_EQ(s.m_dHeight, 30.0);
    EXPECT_EQ(Log().find("Width and Height"), std::string::npos);

    // A PDF417 symbol of one column is wider than the rectangle, and the
    // grid cannot hold the data: the width it needs is named.
    Settings::BarcodeSettings wide;
    wide.m_sData = std::string(100, 'A');
    wide.m_eBCType = BCT_PDF417;
    wide.m_bMultiple = true;
    // At most 10 characters per symbol, so 100 characters need at least ten symbols, more than the
    // 30 by 50 mm rectangle holds at this module width.
    wide.m_nMultiDataLimit = 10;
    wide.m_eSizeMode = SIZEMODE_MODULE;
    wide.m_dModuleWidth = 0.5;
    wide.m_dWidth = 30;
    wide.m_dHeight = 50;
    wide.m_eOutputFormat = Settings::c_eOutputFormatPS;
    Trace::g_trace().ClearHistory();
    EXPECT_EQ(Barcode::GetBarcodeFromLib(wide, text, 65536, false, false), BCE_DOES_NOT_FIT);
    const std::string prefix = "Error: Given width is too small. A width of at least ";
    // Log() returns a new string each time. The position stays valid for the later calls because
    // nothing is logged in between.
    const size_t at = Log().find(prefix);
    ASSERT_NE(at, std::string::npos) << Log();
    // The number stands directly behind the prefix, and std::stod stops at the blank before the
    // unit. It must exceed the 30 mm that were given.
    EXPECT_GT(std::stod(Log().substr(at + prefix.size())), 30.0);
    EXPECT_NE(Log().find(" mm is required.\n", at), std::string::npos) << Log();
    // The sentence with the needed width replaces the general error line here; both together would
    // report one failure twice.
    EXPECT_EQ(Log().find("Error code"), std::string::npos) << Log();

    // Cells under a millimetre: the layout's failure with the error line.
    Settings::BarcodeSettings narrow;
    narrow.m_sData = std::string(100, 'A');
    narrow.m_bMultiple = true;
    // One character per symbol turns 100 characters into 100 cells.
    narrow.m_nMultiDataLimit = 1;
    narrow.m_eSizeMode = SIZEMODE_MODULE;
    narrow.m_dModuleWidth = 0.3;
    narrow.m_eOutputFormat = Settings::c_eOutputFormatPS;
    // Without this, the lines of the run before would still be in the history.
    Trace::g_trace().ClearHistory();
    EXPECT_EQ(Barcode::GetBarcodeFromLib(narrow, text, 65536, false, false), BCE_DOES_NOT_FIT);
    EXPECT_NE(Log().find("Error: Couldn't create multiple barcodes. Please check barcode settings.\n"
                         "Error code: 0x80040140"),
              std::string::npos)
        << Log();
}

}  // namespace
