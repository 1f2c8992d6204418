// PDF page content of the drawing layer: the fragment's form, shapes and
// text, judged by qpdf and poppler inside the library's template document.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "render/pdf.h"
#include "support/DrawTestUtil.h"
#include "support/Record.h"

namespace {

using namespace drawtest;

// Runs the scene twice: first into a one-byte buffer, which must fail with BCE_OUT_OF_MEMORY yet
// still report the size needed, then into a buffer of exactly that size. The scene must therefore
// draw the same both times, and expectations inside it are checked twice. The default bound has
// its top at 30 and its bottom at 0, since y runs up the page.
std::string Fragment(const std::function<void(tag_DrawContext*)>& scene, TRectangle bound = {0, 30, 50, 0})
{
    long size = 0;
    std::string out;
    for (int pass = 0; pass < 2; ++pass) {
        Ctx ctx(DRAWFMT_PDF);
        std::vector<char> buf(pass == 0 ? 1 : static_cast<size_t>(size));
        EXPECT_EQ(TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size())), BCE_OK);
        EXPECT_EQ(TSetBoundingRect(ctx, bound), BCE_OK);
        EXPECT_EQ(TBeginDrawing(ctx), BCE_OK);
        scene(ctx);
        const BCRESULT r = TEndDrawing(ctx);
        if (pass == 0) {
            EXPECT_EQ(r, BCE_OUT_OF_MEMORY);
            size = TGetRequiredMemorySize(ctx);
        } else {
            EXPECT_EQ(r, BCE_OK);
            // Takes the whole buffer, so the closing byte after the content is part of the result.
            out.assign(buf.data(), buf.size());
        }
    }
    return out;
}

// The fragment as a one-page document of the shipped template.
std::string Document(const std::string& fragment)
{
    zvtest::Record r;
    tag_BarCode* bc = r.bc;
    const char* env = std::getenv("ZV_SOURCE_DIR");
    // An environment variable that is set but empty counts as unset, and the compiled-in path is
    // used.
    const std::string templ = std::string(env && *env ? env : ZV_SOURCE_DIR) + "/lib/render/template.pdf";
    BCPDFSetTemplateA(bc, templ.c_str());
    char* doc = nullptr;
    int length = 0;
    // A function that returns a value cannot use the ASSERT macros, so a failure here is recorded
    // and the null check below turns a missing document into an empty string.
    EXPECT_EQ(EmbedPdfIntoTemplate(bc, &doc, &length, fragment.data(), static_cast<int>(fragment.size())), BCE_OK);
    std::string out = doc ? std::string(doc, static_cast<size_t>(length)) : std::string();
    free(doc);
    return out;
}

// True only if all three tools are found; st starts at -1 so that it reads as a failure until a
// status is stored.
bool HavePoppler()
{
    int st = -1;
    RunCommand("command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 && "
               "command -v qpdf >/dev/null 2>&1",
               &st);
    return st == 0;
}

TEST(PdfContent, FragmentForm)
{
    // The header carries the far edges of the bound in points, height first: 40 mm * 72 / 25.4 =
    // 113.39 and 55 mm gives 155.91. The rectangle's lower edge is 40 - 10 = 30 mm up, or 85.0394
    // pt.
    const std::string f = Fragment([](tag_DrawContext* c) { TDrawRect(c, 0, 0, 10, 10); }, {5, 40, 55, 10});
    // "% " and three numbers, fixed width, each ended by one byte; one
    // closing byte that is not content.
    EXPECT_EQ(f.substr(0, 26), "% 0 0000113.39 0000155.91\n");
    EXPECT_EQ(f.back(), '\n');
    EXPECT_EQ(f.substr(f.size() - 3), "Q\n\n");
    // The rectangle stands where the bounding rectangle puts the page: 5 mm
    // from the left, its top 40 mm up.
    EXPECT_NE(f.find("14.1732 85.0394 28.3465 28.3465 re f"), std::string::npos) << f;
    char out[30];
    // The parsed box puts the width before the height, the reverse of the fragment's header.
    ASSERT_EQ(ParseSizeRect(f.data(), static_cast<int>(f.size()), out, sizeof out), BCE_OK);
    EXPECT_STREQ(out, "0 0 0000155.91 0000113.39");
}

TEST(PdfContent, ColourModes)
{
    const struct {
        int mode;
        // Gray is 0.299 * 0.2 + 0.587 * 0.4 + 0.114 * 0.6 = 0.363. For CMYK, black is 1 - 0.6 =
        // 0.4 and cyan is (0.6 - 0.2) / 0.6 = 0.6667.
        const char* op;
    } cases[] = {{0, "0.2 0.4 0.6 rg\n"}, {1, "0.363 g\n"}, {2, "0.6667 0.3333 0 0.4 k\n"}};
    for (const auto& c : cases) {
        const std::string f = Fragment([&](tag_DrawContext* ctx) {
            TColor col;
            TSetColorRgb(&col, 0.2, 0.4, 0.6);
            TSetColorMode(ctx, c.mode);
            TSetColor(ctx, 0, col);
            TApplyColors(ctx);
            TDrawRect(ctx, 0, 0, 1, 1);
            TDrawRect(ctx, 2, 0, 3, 1);
        });
        const size_t at = f.find(c.op);
        EXPECT_NE(at, std::string::npos) << f;
        EXPECT_EQ(f.find(c.op, at + 1), std::string::npos) << "colour set once for both";
    }
}

TEST(PdfContent, ShapesAndTextRender)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler or qpdf not installed";
    const TPoint hex[6] = {{30, 10}, {34, 12}, {34, 16}, {30, 18}, {26, 16}, {26, 12}};
    // The text holds a NUL, so its length must come from sizeof less the terminator; strlen would
    // stop before the z.
    const char text[] = "(a)\\b \xe9\x01\x1b\x00z";
    const std::string f = Fragment([&](tag_DrawContext* c) {
        EXPECT_EQ(TDrawRing(c, 12, 14, 3, 6), BCE_OK);
        EXPECT_EQ(TDrawHexagon(c, hex), BCE_OK);
        TSetFontSize(c, 10);
        TSetVerticalTextAlignment(c, 1);
        EXPECT_EQ(TDrawTextExt(c, 2, 24, nullptr, text, sizeof text - 1), BCE_OK);
    });
    // Only printable bytes and line ends: nothing of the text escapes its string.
    for (char ch : f) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch <= 0x7E)) << int(ch);
    // Parentheses and the backslash get a backslash, other bytes outside printable ASCII become
    // three octal digits.
    EXPECT_NE(f.find("(\\(a\\)\\\\b \\351\\001\\033\\000z) Tj"), std::string::npos) << f;

    TempDir dir;
    const std::string pdf = dir.File("c.pdf");
    WriteFile(pdf, Document(f));
    int st = -1;
    const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1", &st);
    EXPECT_EQ(st, 0) << check;
    const std::string txt = RunCommand("pdftotext -enc UTF-8 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(txt.find("(a)\\b \xc3\xa9"), std::string::npos) << txt;

    // 254 dpi is 10 pixels per mm, so millimetres times ten index the image directly.
    RunCommand("pdftoppm -r 254 -gray -png -singlefile '" + pdf + "' '" + dir.File("c") + "' 2>&1");
    Image img;
    ASSERT_TRUE(ReadPng(ReadFile(dir.File("c.png")), &img));
    ASSERT_GE(img.width, 500);  // 50 mm at 10 px per mm (the box is rounded up)
    ASSERT_GE(img.height, 300);
    auto at = [&](double x, double y) { return img.At(static_cast<int>(x * 10), static_cast<int>(y * 10))[0]; };
    EXPECT_GT(at(12, 14), 200) << "the ring's hole is open";
    EXPECT_LT(at(12 + 4.5, 14), 60);
    EXPECT_LT(at(12, 14 + 4.5), 60);
    // 4.3 mm along both axes is 6.08 mm from the centre, just beyond the outer radius of 6.
    EXPECT_GT(at(12 + 4.3, 14 + 4.3), 200);
    EXPECT_LT(at(30, 14), 60) << "the hexagon's centre";
    EXPECT_GT(at(26.5, 10.5), 200);
    // The text hangs from its anchor: ink below y 24, none between the
    // ring and it.
    int inkBelow = 0, inkAbove = 0;
    // Starts at 21 mm, clear of the ring, whose lowest point is 14 + 6 = 20 mm.
    for (int y = 210; y < 300; ++y)
        for (int x = 15; x < 490; ++x)
            if (img.At(x, y)[0] < 128) ++(y >= 240 ? inkBelow : inkAbove);
    EXPECT_GT(inkBelow, 50);
    EXPECT_EQ(inkAbove, 0);
}

TEST(PdfContent, RightAlignedTextEndsAtItsAnchor)
{
    if (!HavePoppler()) GTEST_SKIP() << "poppler or qpdf not installed";
    const std::string f = Fragment([](tag_DrawContext* c) {
        TSetFontSize(c, 20);
        TSetHorizontalTextAlignment(c, 1);
        TSetVerticalTextAlignment(c, 0);
        EXPECT_EQ(TDrawTextExt(c, 40, 20, nullptr, "HHHH", 4), BCE_OK);
    });
    TempDir dir;
    const std::string pdf = dir.File("r.pdf");
    WriteFile(pdf, Document(f));
    RunCommand("pdftoppm -r 254 -gray -png -singlefile '" + pdf + "' '" + dir.File("r") + "' 2>&1");
    Image img;
    ASSERT_TRUE(ReadPng(ReadFile(dir.File("r.png")), &img));
    // Without any ink both stay at -1 and the comparisons below fail.
    int right = -1, bottom = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[0] < 128) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // H has side bearings of about 0.08 em (0.56 mm at 20 pt).
    EXPECT_NEAR(right / 10.0, 40.0 - 0.56, 0.4);
    // H has no descender, so its lowest ink marks the baseline.
    EXPECT_NEAR(bottom / 10.0, 20.0, 0.2) << "on the baseline";
}

}  // namespace
