// PostScript/EPS output of the drawing layer, judged by Ghostscript.
#include <clocale>
#include <cmath>
#include <functional>

#include "drawlib/DrawContext.h"
#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;
using Scene = std::function<void(tag_DrawContext*)>;

// Page set-up for one call of Ps. The defaults give a 50 x 20 mm page with header and relative
// positioning, so a test changes only the fields it is about. The rectangle is given as left, top,
// right, bottom.
struct PsOptions {
    TRectangle bound{0, 20, 50, 0};  // page coordinates in mm: top is the larger y
    int header = 1;
    int relative = 1;
    const char* creator = "Zorvanta test";
};

// Draws a scene into a PostScript context through the memory-size protocol:
// first a one-byte buffer for the size, then a buffer of exactly that size.
std::string Ps(const Scene& scene, const PsOptions& o = {})
{
    // Carries the size from the first pass to the second. Each pass has a fresh context, so no
    // font or colour set by the scene survives into the next. The scene itself runs twice: one
    // that gathers data in captured variables has to reset them at its start.
    long size = 0;
    std::string out;
    for (int pass = 0; pass < 2; ++pass) {
        Ctx ctx(DRAWFMT_POSTSCRIPT);
        // The measuring buffer still needs one byte, because the layer refuses a memory target of
        // length 0.
        std::vector<char> buf(pass == 0 ? 1 : static_cast<size_t>(size));
        // The checks in this function are EXPECT and not ASSERT, because a fatal assertion returns
        // without a value and so cannot stand in a function that returns a string.
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
        TSetCreator(ctx, o.creator);
        EXPECT_EQ(TSetBoundingRect(ctx, o.bound), BCE_OK);
        TSetRelativePositioning(ctx, o.relative);
        TSetHeader(ctx, o.header);
        EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
        scene(ctx);
        const BCRESULT r = TEndDrawing(ctx);
        if (pass == 0) {
            EXPECT_EQ(r, BCE_OUT_OF_MEMORY);
            size = TGetRequiredMemorySize(ctx);
            EXPECT_GT(size, 1);
        } else {
            EXPECT_EQ(r, BCE_OK);
            // Fails when a scene draws something different the second time, for then the size
            // measured before no longer holds.
            EXPECT_EQ(TGetRequiredMemorySize(ctx), size);
            // Takes the buffer by length, so a NUL byte inside the document would be kept and
            // could be found by a test.
            out.assign(buf.data(), buf.size());
        }
    }
    return out;
}

std::string Gs(const std::string& ps, const std::string& args, int* status = nullptr)
{
    TempDir dir;
    const std::string in = dir.File("in.eps");
    WriteFile(in, ps);
    // The bbox device reports on standard error, so InkBox depends on the 2>&1. It also brings the
    // interpreter's error messages into the text that the callers print when the status is not 0.
    return RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE " + args + " '" + in + "' 2>&1", status);
}

// The %%HiResBoundingBox gs finds for the ink.
std::vector<double> InkBox(const std::string& ps)
{
    int st = -1;
    const std::string out = Gs(ps, "-sDEVICE=bbox -o /dev/null", &st);
    EXPECT_EQ(st, 0) << out;
    std::vector<double> v;
    const size_t p = out.find("%%HiResBoundingBox:");
    // Without a box in the output the result is empty, and with an incomplete one it is shorter
    // than four. Callers therefore assert a size of 4 before they index it as left, bottom, right,
    // top.
    if (p == std::string::npos) return v;
    // 19 is the length of the searched comment name with its colon, so q starts at the first
    // number.
    const char* q = out.c_str() + p + 19;
    while (v.size() < 4) {
        char* end = nullptr;
        const double d = std::strtod(q, &end);
        // strtod skips leading blanks and leaves end at q when no number follows, which ends the
        // loop instead of repeating it for ever.
        if (end == q) break;
        v.push_back(d);
        q = end;
    }
    return v;
}

// The txtwrite device gives the page's text back as UTF-8, so a byte beyond ASCII in the drawn
// CP1252 text has to be looked for as its UTF-8 sequence.
std::string TextOf(const std::string& ps)
{
    int st = -1;
    const std::string out = Gs(ps, "-sDEVICE=txtwrite -o -", &st);
    EXPECT_EQ(st, 0) << out;
    return out;
}

// EPSCrop makes the image exactly the EPS bounding box, so column 0 is the left edge of the page
// and row 0 its top, whatever the default paper size. The default device gives grey pixels, png16m
// gives three channels.
Image Render(const std::string& ps, int dpi, const char* device = "pnggray")
{
    TempDir dir;
    const std::string in = dir.File("in.eps"), png = dir.File("out.png");
    WriteFile(in, ps);
    int st = -1;
    const std::string log = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=" + std::string(device) +
                                    " -r" + std::to_string(dpi) + " -o '" + png + "' '" + in + "' 2>&1",
                                &st);
    EXPECT_EQ(st, 0) << log;
    Image img;
    EXPECT_TRUE(ReadPng(ReadFile(png), &img));
    return img;
}

// Returns the first line that starts with the prefix, without its newline, or an empty string. The
// search text begins with a newline, so the opening line of the document is never found this way.
std::string Line(const std::string& ps, const std::string& prefix)
{
    const size_t p = ps.find("\n" + prefix);
    if (p == std::string::npos) return "";
    const size_t e = ps.find('\n', p + 1);
    return ps.substr(p + 1, e - p - 1);
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body. Inside a helper it would leave only the helper, and the test would go on.
#define REQUIRE_GS() \
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed"

TEST(PostScript, DocumentIsEpsWithTheBoundingBoxOfThePage)
{
    REQUIRE_GS();
    // 50 x 20 mm: 141.7323 x 56.6929 points.
    const std::string ps = Ps([](tag_DrawContext* c) { TDrawRect(c, 10, 5, 40, 15); });
    // rfind with position 0 can match only at the start, so this tests that the document begins
    // with the EPS line.
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    EXPECT_EQ(Line(ps, "%%BoundingBox:"), "%%BoundingBox: 0 0 142 57");
    EXPECT_EQ(Line(ps, "%%HiResBoundingBox:"), "%%HiResBoundingBox: 0 0 141.7323 56.6929");
    EXPECT_EQ(Line(ps, "%%Creator:"), "%%Creator: Zorvanta test");
    EXPECT_NE(ps.find("%%EndComments\n"), std::string::npos);
    EXPECT_EQ(ps.substr(ps.size() - 6), "%%EOF\n");
    // Only newlines and printable ASCII may appear, so bytes outside that range in a text or
    // creator have to be written in some escaped or replaced form.
    for (unsigned char ch : ps) ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);

    // The ink of the rectangle: x 10..40 mm, y 5..15 mm from the top of a
    // 20 mm page, so 5..15 mm from its bottom.
    const std::vector<double> box = InkBox(ps);
    ASSERT_EQ(box.size(), 4u);
    const double k = 72.0 / 25.4;
    EXPECT_NEAR(box[0], 10 * k, 0.3);
    EXPECT_NEAR(box[1], 5 * k, 0.3);
    EXPECT_NEAR(box[2], 40 * k, 0.3);
    EXPECT_NEAR(box[3], 15 * k, 0.3);

    // Absolute positioning places the page where the rectangle says; the
    // corners may come in either order.
    PsOptions abs;
    abs.relative = 0;
    // The corners are swapped here: left is 150 and right 100. The page is still 100..150 mm by
    // 40..60 mm.
    abs.bound = TRectangle{150, 60, 100, 40};
    // Drawing coordinates still count from the top left corner of the page, so 0,0 to 50,20 fills
    // it wherever it is placed.
    const std::string placed = Ps([](tag_DrawContext* c) { TDrawRect(c, 0, 0, 50, 20); }, abs);
    // The integer box is rounded outwards so that it encloses the exact one: 100 mm are 283.46
    // points and give 283, 40 mm are 113.39 and give 113, while 150 mm are 425.20 and give 426,
    // and 60 mm are 170.08 and give 171.
    EXPECT_EQ(Line(placed, "%%BoundingBox:"), "%%BoundingBox: 283 113 426 171");
    const std::vector<double> ink = InkBox(placed);
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_NEAR(ink[0], 100 * k, 0.3);
    EXPECT_NEAR(ink[1], 40 * k, 0.3);
    EXPECT_NEAR(ink[2], 150 * k, 0.3);
    EXPECT_NEAR(ink[3], 60 * k, 0.3);
}

TEST(PostScript, TextIsCp1252AndNothingInItRunsAsCode)
{
    REQUIRE_GS();
    const std::string slashed = "\xD8" "resund";
    // In a PostScript string an unescaped closing parenthesis would end the literal, and the words
    // after it would be executed. The whole text has to come back from the interpreter as plain
    // characters.
    const std::string attack = ") show (INJECTED) show /showpage {} def (";
    const std::string slashes = "a\\b\\\\(c)";
    const std::string ps = Ps([&](tag_DrawContext* c) {
        TSetFontSize(c, 12);
        TDrawTextExt(c, 2, 2, nullptr, slashed.c_str(), static_cast<long>(slashed.size()));
        // A length of -1 stands for a NUL-terminated text; the other two texts pass their length,
        // so both ways go through the escaping.
        TDrawTextExt(c, 2, 8, nullptr, attack.c_str(), -1);
        TDrawTextExt(c, 2, 14, nullptr, slashes.c_str(), static_cast<long>(slashes.size()));
    });
    const std::string text = TextOf(ps);
    EXPECT_NE(text.find("\xC3\x98resund"), std::string::npos) << text;  // U+00D8 in UTF-8
    EXPECT_NE(text.find(attack), std::string::npos) << text;
    EXPECT_NE(text.find(slashes), std::string::npos) << text;
    // Shown as one string, the word is followed by a closing parenthesis. A line that ends right
    // after it would mean it had been shown as a string of its own.
    EXPECT_EQ(text.find("INJECTED\n"), std::string::npos);
}

TEST(PostScript, FontNamesAndCreatorFromDataStayData)
{
    REQUIRE_GS();
    PsOptions o;
    o.creator = "Evil\n%%EOF\nerasepage (\x01";
    const std::string ps = Ps(
        [](tag_DrawContext* c) {
            // Not a font of the interpreter, and an attempt to leave the name:
            // the text still prints, in the fall-back font.
            TSetFontname(c, "Helvetica) cvn pop (x", 0);
            TDrawTextExt(c, 2, 2, nullptr, "still here", -1);
            TSetFontname(c, "Arial", 1);  // substituted by the printer's Helvetica
            TDrawTextExt(c, 2, 10, nullptr, "arial", -1);
            tagLOGFONTA lf{};
            lf.lfHeight = -423;  // 12 points in HIMETRIC
            lf.lfWeight = 700;
            lf.lfItalic = 1;
            TSetWindowsFont(c, &lf);  // no face: the face stays
            TSetFontname(c, "Times New Roman", 1);
            TDrawTextExt(c, 2, 16, nullptr, "times", -1);
        },
        o);
    // Each control character becomes one question mark, so the creator stays on its line and its
    // %%EOF cannot start a new one. The parenthesis may stay, since a comment line is not a
    // string.
    EXPECT_EQ(Line(ps, "%%Creator:"), "%%Creator: Evil?%%EOF?erasepage (?");
    size_t eofs = 0;
    for (size_t p = ps.find("%%EOF"); p != std::string::npos; p = ps.find("%%EOF", p + 1)) ++eofs;
    EXPECT_EQ(eofs, 2u);  // the sanitised creator line and the real end
    EXPECT_NE(ps.find("(Helvetica\\) cvn pop \\(x) "), std::string::npos);
    EXPECT_NE(ps.find("(Helvetica) "), std::string::npos);
    // The height 423 is in hundredths of a millimetre: 4.23 * 72 / 25.4 = 11.9906 points. Bold,
    // italic and size come from the LOGFONT and the face from the TSetFontname after it, so
    // setting a face must keep the style.
    EXPECT_NE(ps.find("(Times-BoldItalic) 11.9906 ZvFont"), std::string::npos);
    const std::string text = TextOf(ps);
    EXPECT_NE(text.find("still here"), std::string::npos) << text;
    EXPECT_NE(text.find("arial"), std::string::npos) << text;
    EXPECT_NE(text.find("times"), std::string::npos) << text;
}

// The font command is written when the font it names changes, not for each
// text, and again in each new drawing of the same context.
TEST(PostScript, FontCommandOnlyWhenTheFontChanges)
{
    Ctx ctx(DRAWFMT_POSTSCRIPT);
    // One buffer and one context serve both drawings, so the second document overwrites the first.
    // That is why draw returns a copy.
    std::vector<char> buf(1 << 16);
    ASSERT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
    ASSERT_EQ(TSetBoundingRect(ctx, TRectangle{0, 20, 50, 0}), BCE_OK);
    TSetHeader(ctx, 1);
    auto draw = [&](const std::function<void()>& texts) {
        EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
        texts();
        EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
        // After a successful drawing the required size is also the number of bytes written, which
        // cuts off the unused rest of the buffer.
        return std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx)));
    };
    auto fontLines = [](const std::string& ps) {
        std::vector<std::string> lines;
        // The prolog defines ZvFont, so the search starts behind it to count calls alone.
        const size_t body = ps.find("%%EndProlog");
        // Each match is widened to its whole line: from after the newline before it to p + 7, the
        // length of the blank and the word ZvFont, so the trailing newline is left out.
        for (size_t p = ps.find(" ZvFont\n", body); p != std::string::npos; p = ps.find(" ZvFont\n", p + 1))
            lines.push_back(ps.substr(ps.rfind('\n', p) + 1, p + 7 - ps.rfind('\n', p) - 1));
        return lines;
    };
    auto text = [&](const char* t) { TDrawTextExt(ctx, 2, 2, nullptr, t, -1); };
    const std::string first = draw([&] {
        TSetFontname(ctx, "Helvetica", 0);
        TSetFontSize(ctx, 10);
        text("a");
        text("b");
        TSetFontname(ctx, "Arial", 1);  // another face, the same printer font
        text("c");
        TSetFontSize(ctx, 12);
        text("d");
        tagLOGFONTA lf{};
        lf.lfHeight = -423;  // 12 points
        lf.lfWeight = 700;
        TSetWindowsFont(ctx, &lf);
        text("e");
        // The bold font was set for the text before, so this one must bring in the encoding
        // without a second font command.
        text("\xE9");  // a text the standard encoding lacks, in a font already set
        TSetFontname(ctx, "Courier", 0);
        text("f");
    });
    // Seven texts need four commands. The first three share Helvetica at 10 points, the fourth
    // changes the size, the next two share the bold font, and the last changes the face but keeps
    // weight and height.
    const std::vector<std::string> want = {"(Helvetica) 10 ZvFont", "(Helvetica) 12 ZvFont",
                                           "(Helvetica-Bold) 11.9906 ZvFont", "(Courier-Bold) 11.9906 ZvFont"};
    EXPECT_EQ(fontLines(first), want);
    EXPECT_NE(first.find("/ZvEnc 256 array def"), std::string::npos);
    // Drawn again in the same font: the new document sets it too, and holds
    // no encoding it does not need.
    const std::string second = draw([&] { text("g"); });
    EXPECT_EQ(fontLines(second), std::vector<std::string>{"(Courier-Bold) 11.9906 ZvFont"});
    EXPECT_EQ(second.find("/ZvEnc 256 array def"), std::string::npos);
}

TEST(PostScript, NoNulByteEvenWhenTheTextHoldsOne)
{
    // The length is given explicitly, since a string built from the bare literal would end at the
    // NUL.
    const std::string withNul("A\0B", 3);
    const std::string ps = Ps([&](tag_DrawContext* c) {
        TDrawTextExt(c, 1, 1, nullptr, withNul.data(), 3);
    });
    EXPECT_EQ(ps.find('\0'), std::string::npos);
    // The escape has all three octal digits. A shorter one would swallow a digit that follows it
    // in the text.
    EXPECT_NE(ps.find("(A\\000B)"), std::string::npos);
}

TEST(PostScript, BarPatternRendersToExactPixels)
{
    REQUIRE_GS();
    // Three pixels per module at 300 dpi; the page is 80 x 10 mm. The
    // symbol starts half a pixel after pixel 75, so that every edge lies on a
    // pixel centre: Ghostscript paints every pixel a fill touches (the
    // PostScript rule), so each bar comes out exactly one pixel wider and
    // each space one narrower, whatever its rounding noise.
    const std::string modules = Code128Modules();
    // The width of one pixel in millimetres at 300 dpi, so that positions can be given in pixels.
    const double px = 25.4 / 300;
    PsOptions o;
    o.bound = TRectangle{0, 10, 80, 0};
    const std::string ps = Ps([&](tag_DrawContext* c) { EXPECT_EQ(DrawModules(c, modules, 75.5 * px, 3 * px, 1, 9), BCE_OK); }, o);
    const Image img = Render(ps, 300);
    ASSERT_GT(img.height, 50);
    const std::vector<uint8_t> row = img.Row(img.height / 2);
    std::vector<int> expected;
    bool bar = true;
    for (int r : ModuleRuns(modules)) {
        // A bar of one module from 75.5 to 78.5 touches pixels 75 to 78, which is 3 * 1 + 1 = 4. A
        // space of two modules after it ends at 84.5 and leaves 79 to 83 light, which is 3 * 2 - 1
        // = 5. The runs start with a bar and alternate.
        expected.push_back(3 * r + (bar ? 1 : -1));
        bar = !bar;
    }
    EXPECT_EQ(DarkRuns(row, img.channels), expected);
    // Finds the first dark pixel, which fixes the position of the symbol; the run lengths alone
    // would also match a shifted one. The row is indexed by column, which needs one byte per
    // pixel.
    int first = 0;
    while (first < img.width && row[static_cast<size_t>(first)] >= 128) ++first;
    EXPECT_EQ(first, 75);
}

TEST(PostScript, ColoursInEachColourMode)
{
    REQUIRE_GS();
    // The same red is written in three modes. In the grey one it becomes its luminance 0.299,
    // which renders as 0.299 * 255 = 76 in each channel.
    struct Case {
        int mode;
        const char* command;
        uint8_t r, g, b;
        int tolerance;  // Ghostscript turns CMYK into RGB through its colour profiles
    } cases[] = {
        {0, "1 0 0 setrgbcolor", 255, 0, 0, 2},
        {2, "0 1 1 0 setcmykcolor", 255, 0, 0, 40},
        {1, "0.299 setgray", 76, 76, 76, 2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.mode);
        const std::string ps = Ps([&](tag_DrawContext* c) {
            TColor red;
            TSetColorRgb(&red, 1, 0, 0);
            TSetColorMode(c, t.mode);
            TSetColor(c, 0, red);
            TApplyColors(c);
            // Fills the whole page, so the pixel in the middle shows the colour.
            TDrawRect(c, 0, 0, 50, 20);
        });
        // The newlines on both sides demand the command as a line of its own, not as part of a
        // longer one.
        EXPECT_NE(ps.find(std::string("\n") + t.command + "\n"), std::string::npos);
        const Image img = Render(ps, 72, "png16m");
        ASSERT_EQ(img.channels, 3);
        const uint8_t* p = img.At(img.width / 2, img.height / 2);
        EXPECT_NEAR(p[0], t.r, t.tolerance);
        EXPECT_NEAR(p[1], t.g, t.tolerance);
        EXPECT_NEAR(p[2], t.b, t.tolerance);
    }
}

TEST(PostScript, RingsAndHexagons)
{
    REQUIRE_GS();
    const std::string ps = Ps([](tag_DrawContext* c) {
        // Centre, then inner and outer radius: ink reaches from 6 to 18 mm across, with a hole of
        // radius 3.
        TDrawRing(c, 12, 10, 3, 6);
        const TPoint hex[6] = {{34, 10}, {37, 5}, {43, 5}, {46, 10}, {43, 15}, {37, 15}};
        TDrawHexagon(c, hex);
    });
    const std::vector<double> box = InkBox(ps);
    ASSERT_EQ(box.size(), 4u);
    const double k = 72.0 / 25.4;
    // The ring sets the left, lower and upper limits, 12 - 6 = 6, 20 - 16 = 4 and 20 - 4 = 16 mm,
    // and the hexagon's corner at 46 the right one.
    EXPECT_NEAR(box[0], 6 * k, 0.3);
    EXPECT_NEAR(box[1], 4 * k, 0.3);
    EXPECT_NEAR(box[2], 46 * k, 0.3);
    EXPECT_NEAR(box[3], 16 * k, 0.3);
    // 10 pixels per mm: the ring's hole is light, the ring dark, the
    // hexagon's centre dark.
    const Image img = Render(ps, 254);
    // Image rows run downwards like the drawing's y, so no flip is needed here, unlike for the ink
    // box.
    auto at = [&](double xmm, double ymm) {
        return img.At(static_cast<int>(xmm * 10), static_cast<int>(ymm * 10))[0];
    };
    EXPECT_GT(at(12, 10), 200);
    EXPECT_LT(at(12 + 4.5, 10), 50);
    EXPECT_LT(at(12, 10 - 4.5), 50);
    EXPECT_GT(at(12 + 6.5, 10), 200);
    EXPECT_LT(at(40, 10), 50);
    // The edge runs from (34, 10) to (37, 5) and is at x = 36.4 when y = 6, so x = 35 lies
    // outside, though inside the hexagon's bounding box.
    EXPECT_GT(at(35, 6), 200);  // outside the hexagon's slanted edge
}

TEST(PostScript, EmbedsIntoAPrintStream)
{
    REQUIRE_GS();
    // A host page that places the EPS at its current point, the way a print
    // stream embeds a barcode: everything the EPS does stays inside the
    // saved state, and its showpage must not end the host's page.
    const std::string eps = Ps([](tag_DrawContext* c) {
        TDrawRect(c, 0, 0, 10, 5);
        TDrawTextExt(c, 1, 6, nullptr, "embedded", -1);
    });
    // The save is taken before showpage is redefined, so the restore brings back the real operator
    // and the host's own showpage at the end still prints the page.
    const std::string host = "%!PS-Adobe-3.0\n100 200 moveto\ngsave currentpoint translate\n"
                             "/zvSaved save def /showpage {} def\n" +
                             eps + "zvSaved restore\ngrestore\nshowpage\n";
    int st = -1;
    const std::string out = Gs(host, "-sDEVICE=bbox -o /dev/null", &st);
    EXPECT_EQ(st, 0) << out;
    size_t pages = 0;
    // The bbox device reports one box for each page, so counting them counts pages. The HiRes line
    // does not match, because its percent signs are followed by another word.
    for (size_t p = out.find("%%BoundingBox:"); p != std::string::npos; p = out.find("%%BoundingBox:", p + 1))
        ++pages;
    EXPECT_EQ(pages, 1u);
    const std::vector<double> box = InkBox(host);
    ASSERT_EQ(box.size(), 4u);
    const double k = 72.0 / 25.4;
    EXPECT_NEAR(box[0], 100, 0.3);           // the rectangle's left edge, moved to the host's point
    EXPECT_NEAR(box[3], 200 + 20 * k, 0.3);  // its top: the page's top, 20 mm above the point
    EXPECT_NE(TextOf(host).find("embedded"), std::string::npos);
}

TEST(PostScript, EmptyRectanglesDrawNothing)
{
    // A bar whose width reduction took all of it.
    const std::string ps = Ps([](tag_DrawContext* c) {
        // The first rectangle has no width and the second no height. They must be dropped by the
        // layer, because a PostScript fill paints every pixel it touches and would leave a thin
        // line.
        TDrawRect(c, 5, 1, 5, 10);
        TDrawRect(c, 6, 3, 9, 3);
    });
    EXPECT_EQ(ps.find("rectfill\n"), std::string::npos);
}

TEST(PostScript, MemoryProtocolWritesExactlyTheSizeItReports)
{
    auto draw = [](tag_DrawContext* c) {
        TDrawRect(c, 1, 1, 5, 5);
        TDrawTextExt(c, 1, 8, nullptr, "12345", 5);
    };
    const std::string reference = Ps(draw);
    const long size = static_cast<long>(reference.size());
    // The capacities are far too small, one byte short, exact and larger than needed, so an error
    // of one at the limit shows.
    for (long cap : {1L, size - 1, size, size + 100}) {
        SCOPED_TRACE(cap);
        Ctx ctx(DRAWFMT_POSTSCRIPT);
        // The buffer is 16 bytes longer than the layer is told. These and all other bytes start
        // with a known value, so a write past the capacity is seen.
        std::vector<char> buf(static_cast<size_t>(cap) + 16, '\x55');
        TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), cap);
        // Creator, page and positioning repeat the defaults of PsOptions, otherwise the bytes
        // could not match the reference. TSetHeader is not called, so this also relies on a new
        // context writing the header.
        TSetCreator(ctx, "Zorvanta test");
        TSetBoundingRect(ctx, TRectangle{0, 20, 50, 0});
        TSetRelativePositioning(ctx, 1);
        TBeginDrawing(ctx);
        draw(ctx);
        EXPECT_EQ(TEndDrawing(ctx), cap >= size ? BCE_OK : BCE_OUT_OF_MEMORY);
        EXPECT_EQ(TGetRequiredMemorySize(ctx), size);
        // A document that does not fit is not written in part: nothing may be touched, and the
        // loop below then checks the buffer from its first byte.
        const size_t written = cap >= size ? static_cast<size_t>(size) : 0;
        EXPECT_EQ(std::string(buf.data(), written), reference.substr(0, written));
        for (size_t i = written; i < buf.size(); ++i) ASSERT_EQ(buf[i], '\x55') << i;
    }
    Ctx ctx(DRAWFMT_POSTSCRIPT);
    char one = 0;
    // A memory target needs a pointer and a length above 0, a file target a name that is not
    // empty, and an unknown target has a code of its own.
    EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, nullptr, 10), BCE_INVALID_HANDLE);
    EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, &one, 0), BCE_INVALID_HANDLE);
    EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, nullptr, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, const_cast<char*>(""), 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TSetOutputBuffer(ctx, 7, &one, 1), BCE_UNEXPECTED);
}

TEST(PostScript, SameDrawingSameBytesInAnyLocale)
{
    auto draw = [](tag_DrawContext* c) {
        TColor g;
        TSetColorCmyk(&g, 0.25, 0.5, 0.125, 0.0625);
        TSetColorMode(c, 2);
        TSetColor(c, 0, g);
        TApplyColors(c);
        TDrawRect(c, 1.23456, 2.5, 7.75, 9.125);
        TDrawRing(c, 20, 10, 1.5, 2.25);
        TDrawTextExt(c, 3.3, 4.4, nullptr, "1.5", 3);
    };
    const std::string a = Ps(draw);
    // Two runs must agree byte for byte, so nothing that varies between runs, such as the time,
    // may enter the document.
    EXPECT_EQ(Ps(draw), a);
    EXPECT_NE(a.find("0.25 0.5 0.125 0.0625 setcmykcolor"), std::string::npos);
    // A locale with a decimal comma must not change a byte.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the string setlocale returns belongs to the C library and a later
    // call may overwrite it.
    const std::string saved = old ? old : "C";
    bool switched = false;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) {
            switched = true;
            break;
        }
    // None installed: build one of our own where the C library looks too.
    TempDir dir;
    if (!switched) {
        int st = -1;
        RunCommand("localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1", &st);
        // The C library looks in LOCPATH for compiled locales, so the one just built in the
        // temporary directory can be found by name without being installed.
        setenv("LOCPATH", dir.path.c_str(), 1);
        switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    char probe[16];
    // Taken while the locale is in force and compared only after it has been put back. It proves
    // that printf really writes the comma, without which equal bytes would show nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string b = Ps(draw);
    // The locale belongs to the whole process. It is put back before the skip below can return, or
    // later tests would run with a decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma available";
    EXPECT_STREQ(probe, "1,5");  // the locale was in force
    EXPECT_EQ(b, a);
}

TEST(PostScript, MacroHeaderServesABodyWithoutHeader)
{
    REQUIRE_GS();
    const long n = TGetMacroHeaderLength(DRAWFMT_POSTSCRIPT);
    char* macros = TGetMacroHeader(DRAWFMT_POSTSCRIPT);
    ASSERT_NE(macros, nullptr);
    // The reported length counts the terminating NUL, so it is the size of a buffer that holds the
    // macros as a C string.
    EXPECT_EQ(static_cast<long>(std::strlen(macros)) + 1, n);
    EXPECT_EQ(TGetMacroHeaderLength(DRAWFMT_IMAGE), 0);
    EXPECT_EQ(TGetMacroHeader(DRAWFMT_IMAGE), nullptr);

    PsOptions o;
    // Without a header the output is only the page content. The opening line, the procedures and
    // the showpage have to come from the surrounding document, which is put together below.
    o.header = 0;
    const std::string body = Ps(
        [](tag_DrawContext* c) {
            TDrawRect(c, 10, 5, 40, 15);
            TDrawTextExt(c, 10, 16, nullptr, "body", 4);
        },
        o);
    EXPECT_EQ(body.find("%!PS"), std::string::npos);
    EXPECT_EQ(body.find("showpage"), std::string::npos);
    // The macros go before the body, since the body calls the procedures they define.
    const std::string doc = std::string("%!PS-Adobe-3.0\n") + macros + body + "showpage\n";
    // The caller owns the macro text and releases it with free, here after it has been copied into
    // the document.
    std::free(macros);
    const std::vector<double> box = InkBox(doc);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(box[0], 10 * 72 / 25.4, 0.3);
    EXPECT_NE(TextOf(doc).find("body"), std::string::npos);
}

TEST(PostScript, FileTargetWritesTheSameBytes)
{
    TempDir dir;
    auto draw = [](tag_DrawContext* c) { TDrawRect(c, 1, 1, 3, 3); };
    const std::string mem = Ps(draw);
    const std::string path = dir.File("out.eps");
    {
        // The inner block destroys this context before the file is read back and compared.
        Ctx ctx(DRAWFMT_POSTSCRIPT);
        // For a file target the buffer argument is the path, and the length is passed as 0.
        ASSERT_EQ(TSetOutputBuffer(ctx, OUTTARGET_FILE, const_cast<char*>(path.c_str()), 0), BCE_OK);
        TSetCreator(ctx, "Zorvanta test");
        TSetBoundingRect(ctx, TRectangle{0, 20, 50, 0});
        TSetRelativePositioning(ctx, 1);
        TBeginDrawing(ctx);
        draw(ctx);
        EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
        EXPECT_EQ(TGetRequiredMemorySize(ctx), static_cast<long>(mem.size()));
    }
    EXPECT_EQ(ReadFile(path), mem);
    Ctx bad(DRAWFMT_POSTSCRIPT);
    const std::string nowhere = dir.File("no/such/dir/out.eps");
    TSetOutputBuffer(bad, OUTTARGET_FILE, const_cast<char*>(nowhere.c_str()), 0);
    TBeginDrawing(bad);
    // The directory does not exist, and the failure is expected from TEndDrawing, so a caller has
    // to check that result to know whether a file was written.
    EXPECT_EQ(TEndDrawing(bad), BCE_ACCESS_DENIED);
}

// The same scene written the long way: every shape a plain PostScript
// operator on the numbers the layer writes.
struct PlainPs {
    std::string body;
    static constexpr double k = 72.0 / 25.4;
    // Uses the layer's own number formatting at four decimals, so both documents hold equally
    // rounded numbers and can be compared pixel by pixel.
    static std::string N(double mm) { return drawlib::FormatNumber(mm * k, 4); }
    void Rect(double x1, double y1, double x2, double y2, double pageH)
    {
        // The drawing's y runs down and PostScript's runs up, so the larger y gives the lower
        // edge. On a 40 mm page y from 1 to 3 mm becomes 37 to 39 mm, or 104.8819 to 110.5512
        // points.
        const double X1 = x1 * k, X2 = x2 * k, Y1 = (pageH - y2) * k, Y2 = (pageH - y1) * k;
        // Width and height are rounded from the exact difference and not taken between rounded
        // corners, which could differ in the last decimal.
        body += drawlib::FormatNumber(X1, 4) + " " + drawlib::FormatNumber(Y1, 4) + " " +
                drawlib::FormatNumber(X2 - X1, 4) + " " + drawlib::FormatNumber(Y2 - Y1, 4) + " rectfill\n";
    }
    void Hexagon(const TPoint* p, double pageH)
    {
        body += "newpath " + N(p[0].x) + " " + N(pageH - p[0].y) + " moveto";
        for (int i = 1; i < 6; ++i) body += " " + N(p[i].x) + " " + N(pageH - p[i].y) + " lineto";
        body += " closepath fill\n";
    }
    // The frame of the document being compared with: its box comments.
    std::string Document(const std::string& boxes) const
    {
        return "%!PS-Adobe-3.0 EPSF-3.0\n" + boxes + "%%EndComments\n" + body + "showpage\n";
    }
};

TEST(PostScript, RowsColumnsAndShapesRenderAsTheirShapesOneByOne)
{
    REQUIRE_GS();
    // 60 x 40 mm: rows longer than one call may hold, a column, lone
    // rectangles, a colour change inside a row, hexagons of one shape and
    // of another.
    const double H = 40;
    PlainPs plain;
    // Draws through the layer and records the plain form in the same order, so the two scenes
    // cannot drift apart.
    auto rect = [&](tag_DrawContext* c, double x1, double y1, double x2, double y2) {
        TDrawRect(c, x1, y1, x2, y2);
        plain.Rect(x1, y1, x2, y2, H);
    };
    auto hexagon = [&](tag_DrawContext* c, double cx, double cy, double r) {
        TPoint p[6];
        for (int i = 0; i < 6; ++i) {
            const double a = (30 + 60 * i) * 3.14159265358979 / 180;
            p[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
        }
        TDrawHexagon(c, p);
        plain.Hexagon(p, H);
    };
    const std::string ps = Ps(
        [&](tag_DrawContext* c) {
            plain.body.clear();  // the scene is drawn twice, for the size first
            for (int i = 0; i < 230; ++i) rect(c, 0.25 * i, 1, 0.25 * i + 0.13, 3);  // one row
            for (int i = 0; i < 12; ++i) rect(c, 2, 5 + 1.1 * i, 2.7, 5.6 + 1.1 * i);  // one column
            rect(c, 10, 5, 12, 6);
            rect(c, 14, 7, 15, 9);
            for (int i = 0; i < 6; ++i) {
                if (i == 3) {
                    TColor red;
                    TSetColorRgb(&red, 1, 0, 0);
                    TSetColor(c, 0, red);
                    TApplyColors(c);
                    // The colour command has to stand at the same place in the plain scene. Three
                    // rectangles of the row come before it and three after, so a row that ran on
                    // across the change would render in the wrong colour.
                    plain.body += "1 0 0 setrgbcolor\n";
                }
                rect(c, 20 + 3 * i, 12, 21.5 + 3 * i, 14);
            }
            for (int i = 0; i < 8; ++i) hexagon(c, 30.3 + 1.7 * i, 30.1 + 0.9 * (i % 2), 0.97);
            hexagon(c, 50, 20, 3);
        },
        PsOptions{TRectangle{0, H, 60, 0}});
    // These endings show that the layer's compact procedure calls were used; without them the
    // images below would only compare plain operators with each other.
    EXPECT_NE(ps.find(" r\n"), std::string::npos);
    EXPECT_NE(ps.find(" c\n"), std::string::npos);
    EXPECT_NE(ps.find(" h\n"), std::string::npos);
    size_t lineStart = 0;
    for (size_t p = ps.find('\n'); p != std::string::npos; lineStart = p + 1, p = ps.find('\n', p + 1))
        ASSERT_LE(p - lineStart, 255u) << ps.substr(lineStart, 80);
    // The operand stack of a level 2 interpreter holds 500 entries.
    for (size_t p = ps.find('['); p != std::string::npos; p = ps.find('[', p + 1)) {
        const size_t e = ps.find(']', p);
        ASSERT_NE(e, std::string::npos);
        size_t numbers = 0;
        auto gap = [&](size_t i) { return ps[i] == ' ' || ps[i] == '\n' || ps[i] == '['; };
        // Counts where numbers begin: a character that is no gap after one that is. The opening
        // bracket counts as a gap, so "[1 22 3]" gives 3.
        for (size_t i = p + 1; i < e; ++i) numbers += !gap(i) && gap(i - 1);
        // Staying at 400 leaves room on the stack for whatever else is there when the array is
        // built.
        EXPECT_LE(numbers, 400u);
    }
    // The box comments are taken from the tested document, so both are cropped to the same page
    // and the images have the same size.
    const std::string reference =
        plain.Document(Line(ps, "%%BoundingBox:") + "\n" + Line(ps, "%%HiResBoundingBox:") + "\n");
    for (int dpi : {300, 1200}) {
        const Image a = Render(ps, dpi, "png16m"), b = Render(reference, dpi, "png16m");
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        EXPECT_TRUE(a.px == b.px) << dpi << " dpi";
    }
}

TEST(PostScript, PrologHoldsWhatTheBodyCalls)
{
    const std::string bars = Ps([](tag_DrawContext* c) {
        TDrawRect(c, 1, 1, 2, 5);
        TDrawRect(c, 3, 1, 4, 5);
    });
    // The prolog carries only what this body needs: bars bring no text, encoding or ring
    // procedure, and the text further down brings no bar procedure.
    EXPECT_NE(bars.find("/r {"), std::string::npos);
    EXPECT_EQ(bars.find("/ZvFont"), std::string::npos);
    EXPECT_EQ(bars.find("/ZvEnc"), std::string::npos);
    EXPECT_EQ(bars.find("/ZvRing"), std::string::npos);
    const std::string text = Ps([](tag_DrawContext* c) { TDrawTextExt(c, 1, 1, nullptr, "x", 1); });
    EXPECT_NE(text.find("/ZvFont"), std::string::npos);
    EXPECT_EQ(text.find("/r {"), std::string::npos);
    // The CP1252 encoding goes with every text whose glyphs the standard
    // fonts' own encoding would change: the two quotes, bytes beyond ASCII,
    // any other font.
    const struct {
        const char* font;
        const char* text;
        // Whether the document must carry the encoding table. In PostScript's standard encoding
        // the codes of the ASCII apostrophe and grave accent are curly quotes, so even a pure
        // ASCII text can need it.
        bool encoded;
        const char* shown;  // as Ghostscript reads it back, UTF-8
    } texts[] = {
        {"Helvetica", "ZV-42 (0123456789)", false, "ZV-42 (0123456789)"},
        {"Courier", "it's `q`", true, "it's `q`"},
        {"Times", "caf\xE9", true, "caf\xC3\xA9"},
        {"Palatino-Roman", "plain", true, "plain"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const std::string ps = Ps([&](tag_DrawContext* c) {
            TSetFontname(c, t.font, 0);
            TDrawTextExt(c, 1, 10, nullptr, t.text, -1);
        });
        EXPECT_EQ(ps.find("/ZvEnc 256 array def") != std::string::npos, t.encoded);
        // The checks on the bytes run everywhere; only reading the text back needs the
        // interpreter, so the test is not skipped as a whole.
        if (HaveGhostscript()) {
            const std::string shown = TextOf(ps);
            EXPECT_NE(shown.find(t.shown), std::string::npos) << shown;
        }
    }
    // An opaque text brings its box procedure; the document still runs.
    const std::string boxed = Ps([](tag_DrawContext* c) {
        TSetBackgroundMode(c, 0);
        TDrawTextExt(c, 5, 5, nullptr, "boxed", -1);
    });
    EXPECT_NE(boxed.find("/ZvTextBox"), std::string::npos);
    EXPECT_EQ(text.find("/ZvTextBox"), std::string::npos);
    if (HaveGhostscript()) {
        EXPECT_EQ(InkBox(boxed).size(), 4u);
    }
    // A body without header may call anything: the macros hold it all.
    char* macros = TGetMacroHeader(DRAWFMT_POSTSCRIPT);
    ASSERT_NE(macros, nullptr);
    const std::string all = macros;
    std::free(macros);
    // The blank after ZvText keeps it from being satisfied by ZvTextBox, which begins with the
    // same letters.
    for (const char* name : {"/ZvFont", "/ZvText ", "/ZvTextBox", "/ZvRing", "/ZvHex", "/r {", "/c {", "/s {", "/h {"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST(PostScript, NumbersInTheirShortestForm)
{
    // Trailing zeros and a bare decimal point are dropped, a value that rounds to zero loses its
    // minus sign, and 0.99999 carries over to 1. NaN becomes 0 and 1e300 is held at 1e15, so that
    // what is written stays a plain number without an exponent.
    const struct {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 4, "2.5"},       {113.38582677, 4, "113.3858"}, {-0.00004, 4, "0"},
        {-0.5, 4, "-0.5"},     {100.0, 4, "100"},             {0.99999, 4, "1"},
        {1e300, 4, "1000000000000000"}, {std::nan(""), 4, "0"}, {72.4, 0, "72"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(drawlib::FormatNumber(t.v, t.decimals), t.text) << t.v;
        char buf[drawlib::kMaxNumberChars];
        // The result of FormatNumberTo marks where the text ends, so the string is built without
        // relying on a NUL in the buffer.
        EXPECT_EQ(std::string(buf, drawlib::FormatNumberTo(buf, t.v, t.decimals)), t.text) << t.v;
    }
}

TEST(DrawContext, KindsStatesAndQueries)
{
    tag_DrawContext* c = nullptr;
    EXPECT_EQ(TCreateDrawContext(5, &c), BCE_INVALID_PARAMETER);
    // A refused kind leaves the caller's pointer as it was.
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(TCreateDrawContext(1, nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TGetFormat(nullptr), -1);

    // PCL and PDF page content draw and write like the other kinds.
    for (int kind : {DRAWFMT_PCL, DRAWFMT_PDF}) {
        Ctx ctx(kind);
        char buf[512];
        EXPECT_EQ(TGetFormat(ctx), kind);
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, sizeof buf), BCE_OK);
        EXPECT_EQ(TSetPCLMode(ctx, 1), BCE_OK);
        EXPECT_EQ(TSetBoundingRect(ctx, TRectangle{0, 10, 10, 0}), BCE_OK);
        EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
        EXPECT_EQ(TDrawRect(ctx, 0, 0, 1, 1), BCE_OK);
        EXPECT_EQ(TDrawTextExt(ctx, 0, 0, nullptr, "x", 1), BCE_OK);
        EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
        EXPECT_GT(TGetRequiredMemorySize(ctx), 0);
    }

    // A disabled context draws nothing, writes nothing and still answers.
    Ctx ctx(DRAWFMT_POSTSCRIPT);
    // Only one byte is offered and the context is then disabled; the first byte keeping its value
    // 1 shows that nothing was written.
    char buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf, 1);
    EXPECT_EQ(TIsEnabled(ctx), 1);
    EXPECT_EQ(TDisable(ctx), BCE_OK);
    EXPECT_EQ(TIsEnabled(ctx), 0);
    TSetFontSize(ctx, 36);
    EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
    EXPECT_EQ(TDrawRect(ctx, 0, 0, 1, 1), BCE_OK);
    EXPECT_EQ(TEndDrawing(ctx), BCE_OK);
    EXPECT_EQ(TGetRequiredMemorySize(ctx), 0);
    EXPECT_EQ(buf[0], 1);
    // Text is still measured from the font size set while disabled: 36 points are 36 * 25.4 / 72 =
    // 12.7 mm.
    EXPECT_NEAR(TGetTextHeight(ctx, "T", 1), 36 * 25.4 / 72, 1e-12);

    // Drawing outside Begin/End is refused.
    Ctx idle(DRAWFMT_POSTSCRIPT);
    EXPECT_EQ(TDrawRect(idle, 0, 0, 1, 1), BCE_UNEXPECTED);
    EXPECT_EQ(TEndDrawing(idle), BCE_UNEXPECTED);

    // Set-up values and their limits.
    Ctx s(DRAWFMT_POSTSCRIPT);
    EXPECT_DOUBLE_EQ(TGetResolution(s), c_dDefaultDpi);
    EXPECT_EQ(TSetResolution(s, 600), BCE_OK);
    EXPECT_DOUBLE_EQ(TGetResolution(s), 600);
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY), 1e7}) EXPECT_EQ(TSetResolution(s, bad), BCE_INVALID_PARAMETER);
    // None of the refused values may replace the 600 set before.
    EXPECT_DOUBLE_EQ(TGetResolution(s), 600);
    EXPECT_EQ(TSetGdiDrawMode(s, 3), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TSetColor(s, 2, TColor{}), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TSetFontRotation(s, 4), BCE_INVALID_PARAMETER);
    EXPECT_EQ(TSetBoundingRect(s, TRectangle{0, double(NAN), 1, 1}), BCE_INVALID_PARAMETER);
    // A top smaller than the bottom is accepted, and the rectangle is read back as given, with its
    // corners not sorted.
    EXPECT_EQ(TSetBoundingRect(s, TRectangle{1, 2, 3, 4}), BCE_OK);
    TRectangle r{};
    EXPECT_EQ(TGetBoundingRect(s, &r), BCE_OK);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    // A PostScript context has no Windows device context behind it, so both queries answer null.
    EXPECT_EQ(TGetWindowsDC(s), nullptr);
    EXPECT_EQ(TGetWindowsTargetDC(s), nullptr);
    EXPECT_EQ(TFontSizeBugWorkAround(s), BCE_OK);
    EXPECT_EQ(TSetImageFormat(s, "png"), BCE_OK);
    EXPECT_EQ(TSetImageFormat(s, "xyz"), BCE_NOT_SUPPORTED);
}

TEST(DrawContext, UnitConversions)
{
    EXPECT_DOUBLE_EQ(THimetricToMillimeters(2540), 25.4);
    EXPECT_DOUBLE_EQ(TMillimetersToHimetric(1.5), 150);
    EXPECT_DOUBLE_EQ(TMillimetersToPixels(25.4, 300), 300);
    EXPECT_DOUBLE_EQ(TPixelsToMillimeters(600, 600), 25.4);
    // A resolution of 0 yields 0 and not the infinity a division would give.
    EXPECT_DOUBLE_EQ(TPixelsToMillimeters(1, 0), 0);
    // n whole pixels of mm convert back to exactly n pixels' edges.
    for (int dpi : {72, 96, 203, 300, 600, 1200})
        for (int n = 1; n < 40; ++n)
            EXPECT_NEAR(TMillimetersToPixels(TPixelsToMillimeters(n, dpi), dpi), n, 1e-9);
    Ctx ps(DRAWFMT_POSTSCRIPT);
    // 254 dpi are 10 pixels per millimetre, which makes the expected values whole numbers.
    TSetResolution(ps, 254);
    EXPECT_DOUBLE_EQ(TMillimetersToPixelsDC(ps, 1.0), 10);
    EXPECT_DOUBLE_EQ(TPixelsToMillimetersDC(ps, 10), 1.0);
    // Logical units do not follow the resolution: this kind works in millimetres although 254 dpi
    // is set, and the device context kind below in hundredths of a millimetre.
    EXPECT_DOUBLE_EQ(TGetMillimetersPerLogicalX(ps), 1.0);
    EXPECT_DOUBLE_EQ(TGetMillimetersPerLogicalY(ps), 1.0);
    Ctx dc(DRAWFMT_DC);
    EXPECT_DOUBLE_EQ(TGetMillimetersPerLogicalX(dc), 0.01);
    EXPECT_DOUBLE_EQ(TGetMillimetersPerLogicalY(dc), 0.01);
}

}  // namespace
