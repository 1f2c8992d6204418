// Human-readable text: the formats of each type and where the pieces go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "render/bctext.h"
#include "support/Record.h"

namespace {

// In the internal data FNC1 is the single byte 210. The GS1 cases splice it in by hand because
// SetInternal bypasses the create step. The expected texts show that it ends a field and is not
// printed itself.
const std::string kFnc1(1, static_cast<char>(210));

struct Record : zvtest::Record {
    Record() = default;
    // Escape translation is switched on before the text goes in, for input such as the \F of the
    // GS1 test at the end. The checks are EXPECT because a fatal ASSERT returns from the function
    // and cannot be used in a constructor.
    Record(int type, const char* text, bool esc = false) : zvtest::Record(type)
    {
        if (esc) {
            EXPECT_EQ(BCSetTranslateEsc(bc, 1), BCE_OK);
        }
        EXPECT_EQ(SetTextA(text), BCE_OK);
    }
    // Internal data as the create road would leave it.
    void SetInternal(int type, const std::string& data)
    {
        bc->eBCType = type;
        SetIntData(data);
        // The length is kept apart from the bytes and must match them, so it is taken from the
        // same string.
        bc->nDataLen = static_cast<int>(data.size());
    }
    // Formats into a buffer of the given size and returns the text without its terminator. The
    // reported length leaves the terminator out: with size 4 a longer text comes back as 3
    // characters.
    std::string Format(long size = BC_TEXT_SIZE)
    {
        // With '#' everywhere, a zero found at buf[len] must have been written by the formatter.
        // The eight extra bytes are not part of the size it is told.
        std::vector<char> buf(static_cast<size_t>(size) + 8, '#');
        long len = -1;
        EXPECT_EQ(_FormatOutput(bc, buf.data(), size, &len), BCE_OK);
        EXPECT_EQ(buf[static_cast<size_t>(len)], 0);
        return std::string(buf.data(), static_cast<size_t>(len));
    }
};

// One row of the format table. The data is what a create would have left, check digit included,
// and marks goes into bQuietZoneMarks.
struct FormatCase {
    const char* name;
    int type;
    std::string data;
    int marks;
    std::string text;
};

TEST(FormatOutput, EveryTypeFormat)
{
    // In the first row AI 01 takes the 14 digits 12345678901231, then FNC1 leads to AI 10 and its
    // ABC. The second row has no FNC1 and gives the same text, because the fixed length of AI 01
    // already says where the next AI starts.
    const FormatCase cases[] = {
        {"GS1-128", 16, "0112345678901231" + kFnc1 + "10ABC", 0, "(01)12345678901231(10)ABC"},
        {"GS1-128 fixed length runs into the next AI", 16, "011234567890123110ABC", 0, "(01)12345678901231(10)ABC"},
        {"GS1-128 leading FNC1 and an AI outside the table", 16, kFnc1 + "51XY" + kFnc1 + "10A", 0, "51XY(10)A"},
        {"GS1 DataBar gets its 01", 29, "1234567890123", 0, "(01)1234567890123"},
        {"AI 8xxx and 4xx", 88, "8005123456" + kFnc1 + "410123", 0, "(8005)123456(410)123"},
        {"AI 3103 needs four digits", 16, "3103001234", 0, "(3103)001234"},
        {"EAN-13 without marks", 13, "4006381333931", 0, "4006381333931"},
        {"EAN-13 with marks", 13, "4006381333931", 1, "4006381333931>"},
        {"EAN-8 with marks", 10, "96385074", 1, "<96385074>"},
        {"UPC-A has no mark", 34, "012345678905", 1, "012345678905"},
        {"UPC-E has no mark", 37, "01234565", 1, "01234565"},
        {"UPC-A + 2 with mark", 35, "01234567890512", 1, "01234567890512>"},
        {"Leitcode", 21, "21348075016401", 0, "21348.075.016.40   1"},
        {"Identcode", 22, "563102430313", 0, "56.310   243.031   3"},
        {"PZN", 52, "12345678", 0, "PZN -12345678"},
        {"Italian postal", 94, "123456789012", 0, "12345678901-2"},
        {"HIBC slashed zero", 98, "+A123BJC5D6E71", 0, "*+A123BJC5D6E71*"},
        {"HIBC zero", 99, "+A1230", 0, std::string("*+A123") + "\xD8" + "*"},
        {"HIBC blank check", 101, "+A1 Z", 0, "*+A1_Z*"},
        {"Code 128 subset switches are not shown", 20, std::string("AB") + static_cast<char>(202) + "12", 0, "AB12"},
        {"Code 39 unchanged", 8, "CODE 39", 0, "CODE 39"},
    };
    for (const auto& c : cases) {
        // A new record for each row keeps the marks and data of one case out of the next.
        Record r;
        r.SetInternal(c.type, c.data);
        r.bc->bQuietZoneMarks = c.marks;
        EXPECT_EQ(r.Format(), c.text) << c.name;
    }
}

TEST(FormatOutput, DpdAddsItsCheckCharacter)
{
    Record r;
    // The leading % is dropped and the 28 characters after it are printed in groups of 4, 3, 4, 4,
    // 4, 2, 3 and 4.
    r.SetInternal(96, "%0123456789012345678901234567");
    const std::string t = r.Format();
    // The last character is cut off before the comparison. The line below only asks that it is not
    // a blank, so the test does not fix its value.
    EXPECT_EQ(t.substr(0, t.size() - 1), "0123 456 7890 1234 5678 90  123  4567 ");
    EXPECT_NE(t.back(), ' ');
}

TEST(FormatOutput, PharmacodeDropsColourCodes)
{
    Record r;
    // The bytes 0x80 and 0x81 sit between the digits as colour codes: seven bytes go in and five
    // digits come out.
    r.SetInternal(51, std::string("12") + static_cast<char>(0x80) + "34" + static_cast<char>(0x81) + "5");
    // The count matches the two colour bytes placed in the data above.
    r.bc->nEscColors = 2;
    EXPECT_EQ(r.Format(), "12345");
}

TEST(FormatOutput, DisplayTextOffAndCut)
{
    Record r;
    r.SetInternal(13, "4006381333931");
    // A display text replaces the data in the output but leaves the data alone, which the empty
    // display text further down brings back.
    ASSERT_EQ(BCSetDisplayTextA(r.bc, "MY TEXT"), BCE_OK);
    EXPECT_EQ(r.Format(), "MY TEXT");
    // Size 4 holds three characters and the terminator, so the cut falls after the blank.
    EXPECT_EQ(r.Format(4), "MY ");
    ASSERT_EQ(BCSetDisplayTextA(r.bc, ""), BCE_OK);
    EXPECT_EQ(r.Format(), "4006381333931");
    // With printing off the result is an empty string, not an error: Format still expects BCE_OK
    // and a zero at position 0.
    ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
    EXPECT_EQ(r.Format(), "");
    // Long text is cut at the buffer, never past it.
    Record big;
    big.SetInternal(20, std::string(5000, 'x'));
    // One byte of the buffer belongs to the terminator, so the 5000 characters shrink to
    // BC_TEXT_SIZE - 1.
    EXPECT_EQ(big.Format().size(), static_cast<size_t>(BC_TEXT_SIZE - 1));
}

TEST(GenLogFontTest, RotationAndHimetricHeight)
{
    Record r;
    r.bc->lfFont.lfHeight = 10;
    LOGFONTA f = GenLogFont(r.bc);
    // 10 pt * 2540 / 72 = 352.8, rounded to 353 hundredths of a millimetre. A negative lfHeight
    // asks for the character height instead of the cell height.
    EXPECT_EQ(f.lfHeight, -353);  // 10 pt = 3.5278 mm
    EXPECT_EQ(f.lfEscapement, 0);
    // LOGFONT angles are tenths of a degree, so quarter turn 1 is 900.
    const int angles[] = {0, 900, 1800, 2700};
    for (int q = 0; q < 4; ++q) {
        ASSERT_EQ(BCSetRotation(r.bc, q), BCE_OK);
        f = GenLogFont(r.bc);
        EXPECT_EQ(f.lfEscapement, angles[q]);
        EXPECT_EQ(f.lfOrientation, angles[q]);
    }
}

// ---- Where the pieces go: collected through the text callback -------------

struct Piece {
    // The anchor of the text in millimetres, with y growing downwards. Which point of the text
    // lies on x depends on align.
    double x, y;
    // 1 puts the left end of the text on x, 2 the right end and 3 the middle.
    int align;
    std::string text;
};

// Receives what the two callbacks below are given, in drawing order. Entry i of barTops and entry
// i of barBottoms belong to the same bar.
struct Collected {
    std::vector<Piece> pieces;
    std::vector<double> barTops, barBottoms;
};

BCRESULT CollectText(void* cb, HDC, const LOGFONTA*, double x, double y, int align, const char* text, long len)
{
    // The text is copied by its length, so the piece does not depend on the caller's buffer after
    // the callback returns.
    static_cast<Collected*>(cb)->pieces.push_back({x, y, align, std::string(text, static_cast<size_t>(len))});
    return BCE_OK;
}

BCRESULT CollectBar(void* cb, HDC, double, double y, double, double h)
{
    static_cast<Collected*>(cb)->barTops.push_back(y);
    static_cast<Collected*>(cb)->barBottoms.push_back(y + h);
    return BCE_OK;
}

// Draws through the callbacks with one module per millimetre.
Collected Draw(tag_BarCode* bc, double modules, double height = 30.0)
{
    Collected c;
    // This address is good only until Draw returns. A test that calls BCDrawCB itself afterwards
    // must first set a Collected of its own, as the 90 degree case does.
    BCSetCBData(bc, &c);
    BCSetFuncDrawText(bc, CollectText);
    BCSetFuncDrawBar(bc, CollectBar);
    // The rectangle is in thousandths of a millimetre. When modules is the full module count of
    // the symbol, a position in millimetres is also a module number, and the expected x values
    // rely on that.
    const tagRECT rect{0, 0, static_cast<int>(modules * 1000), static_cast<int>(height * 1000)};
    EXPECT_EQ(BCDrawCB(bc, nullptr, &rect), BCE_OK);
    return c;
}

// The measured text area takes the font size in points, the drawing its
// HIMETRIC rounding (3.53 mm for 10 pt): they agree to a few micrometres.
constexpr double kTol = 0.005;

// Measures in a rectangle 30 mm high, the default height of Draw, so 30.0 minus the result is the
// y where text under the bars starts.
double TextHeight(tag_BarCode* bc)
{
    const tagRECT rect{0, 0, 100000, 30000};
    return BCGetTextAreaHeight(bc, &rect, nullptr, MU_MM);
}

void ExpectPiece(const Piece& p, const char* text, double x, double y, int align)
{
    EXPECT_EQ(p.text, text);
    EXPECT_NEAR(p.x, x, kTol) << text;
    EXPECT_NEAR(p.y, y, kTol) << text;
    EXPECT_EQ(p.align, align) << text;
}

TEST(PartitionText, Ean13GroupsBetweenTheGuards)
{
    // Twelve digits go in. The create step adds the check digit, the final 1 of the third piece.
    Record r(BCT_EAN13, "400638133393");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // 11 quiet + 3 + 42 + 5 + 42 + 3 + 7 quiet modules.
    const Collected c = Draw(r.bc, 113);
    const double line = 30.0 - TextHeight(r.bc);
    ASSERT_EQ(c.pieces.size(), 3u);
    // The first digit stands in the middle of the 11 quiet modules, hence 5.5.
    ExpectPiece(c.pieces[0], "4", 5.5, line, 3);
    // The digits start at 11 + 3 = 14 and end at 56. The centre guard begins with a light module,
    // so its first bar is at 57 and the group is centred between bars, at 35.5.
    ExpectPiece(c.pieces[1], "006381", (14 + 57) / 2.0, line, 3);
    // The centre guard covers 56 to 61 but its last bar ends at 60, and the right digits end at 61
    // + 42 = 103.
    ExpectPiece(c.pieces[2], "333931", (60 + 103) / 2.0, line, 3);
    // The guard bars reach into the text area, the others stop above it.
    double shortest = 1e9, longest = 0;
    for (double b : c.barBottoms) {
        shortest = std::min(shortest, b);
        longest = std::max(longest, b);
    }
    EXPECT_NEAR(shortest, line, kTol);
    // Guard bars are longer than the others by the text height divided by 2.2.
    EXPECT_NEAR(longest, line + TextHeight(r.bc) / 2.2, kTol);

    // The flag is read when drawing, so no new create is needed. The mark becomes an additional
    // last piece, its right end on the symbol's edge.
    r.bc->bQuietZoneMarks = 1;
    const Collected m = Draw(r.bc, 113);
    ASSERT_EQ(m.pieces.size(), 4u);
    ExpectPiece(m.pieces[3], ">", 113, line, 2);
}

TEST(PartitionText, EanTextStaysUnderTheBarsWhateverTheAboveFlag)
{
    Record r(BCT_EAN13, "400638133393");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetPrintText(r.bc, 1, 1), BCE_OK);
    const Collected c = Draw(r.bc, 113);
    const double line = 30.0 - TextHeight(r.bc);
    ASSERT_EQ(c.pieces.size(), 3u);
    for (const Piece& p : c.pieces) EXPECT_NEAR(p.y, line, kTol) << p.text;
    // Room for text above would push the bars down. Tops at 0 show that none was reserved although
    // the flag is set.
    for (double t : c.barTops) EXPECT_NEAR(t, 0.0, 1e-9);
    // A display text is one line, also under the bars.
    ASSERT_EQ(BCSetDisplayTextA(r.bc, "EAN"), BCE_OK);
    const Collected d = Draw(r.bc, 113);
    ASSERT_EQ(d.pieces.size(), 1u);
    EXPECT_NEAR(d.pieces[0].y, line, kTol);
    // Bearer bars lie on the bars, not in the text area.
    ASSERT_EQ(BCSetBearerBarType(r.bc, BEARER_TOP), BCE_OK);
    const Collected b = Draw(r.bc, 113);
    double top = 1e9;
    // The smallest top counts the bearer bar too, so 0 means the bars still begin at the upper
    // edge.
    for (double t : b.barTops) top = std::min(top, t);
    EXPECT_NEAR(top, 0.0, 1e-9);
}

TEST(PartitionText, Ean8StartsAtTheSecondGuard)
{
    Record r(BCT_EAN8, "9638507");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // 7 quiet + 3 + 28 + 5 + 28 + 3 + 7 quiet; the centre guard spans 39 to 42.
    const Collected c = Draw(r.bc, 81);
    const double line = 30.0 - TextHeight(r.bc);
    ASSERT_EQ(c.pieces.size(), 2u);
    // The digits begin at 7 + 3 = 10 and the first bar of the centre guard is at 39, so the centre
    // is 24.5.
    ExpectPiece(c.pieces[0], "9638", (10 + 39) / 2.0, line, 3);
    ExpectPiece(c.pieces[1], "5074", (42 + 71) / 2.0, line, 3);
    r.bc->bQuietZoneMarks = 1;
    const Collected m = Draw(r.bc, 81);
    ASSERT_EQ(m.pieces.size(), 4u);
    // The left mark comes first and moves the digit groups to entries 1 and 2.
    ExpectPiece(m.pieces[0], "<", 0, line, 1);
    ExpectPiece(m.pieces[3], ">", 81, line, 2);
}

TEST(PartitionText, UpcAAndItsAddOn)
{
    Record r(BCT_UPCA, "01234567890");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // 9 quiet + 3 + 7 | 35 | 5 | 35 | 7 + 3 + 9 quiet = 113.
    const Collected c = Draw(r.bc, 113);
    const double line = 30.0 - TextHeight(r.bc);
    ASSERT_EQ(c.pieces.size(), 4u);
    // The first digit is printed in the middle of the 9 quiet modules, although its bars are
    // inside the symbol.
    ExpectPiece(c.pieces[0], "0", 4.5, line, 3);
    // 9 quiet + 3 guard + 7 for the first digit = 19. The five digits end at 54 and the first
    // centre bar is at 55.
    ExpectPiece(c.pieces[1], "12345", (19 + 55) / 2.0, line, 3);
    ExpectPiece(c.pieces[2], "67890", (58 + 94) / 2.0, line, 3);
    // The check digit is right aligned on the outer edge of the quiet zone, not centred in it.
    ExpectPiece(c.pieces[3], "5", 113, line, 2);

    Record a(BCT_UPCA_P2, "0123456789012");
    ASSERT_EQ(BCCreate(a.bc), BCE_OK);
    // The add-on: 20 modules and 5 quiet after the 113.
    const Collected p = Draw(a.bc, 138);
    ASSERT_EQ(p.pieces.size(), 4u);
    // The add-on digits are centred over 113 to 138, at 125.5, and start at the upper edge instead
    // of the text line.
    ExpectPiece(p.pieces[3], "12", (113 + 138) / 2.0, 0.0, 3);
    // The check digit 5 is not printed: the add-on takes its place.
    for (const Piece& piece : p.pieces) EXPECT_NE(piece.text, "5");
}

TEST(PartitionText, UpcEHasFourGuards)
{
    Record r(BCT_UPCE, "0123456");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // 9 quiet + 3 + 42 + 1 | 5 guard | 9 quiet = 69.
    const Collected c = Draw(r.bc, 69);
    const double line = 30.0 - TextHeight(r.bc);
    ASSERT_EQ(c.pieces.size(), 3u);
    ExpectPiece(c.pieces[0], "0", 4.5, line, 3);
    // Six digits of 7 modules run from 12 to 54. The end guard starts with a light module, so its
    // first bar is at 55.
    ExpectPiece(c.pieces[1], "123456", (12 + 55) / 2.0, line, 3);
    EXPECT_EQ(c.pieces[2].align, 2);
    EXPECT_NEAR(c.pieces[2].x, 69, 1e-6);
    // Only the place and the length of the check digit are tested here, not its value.
    EXPECT_EQ(c.pieces[2].text.size(), 1u);
}

TEST(PartitionText, MismatchedLengthOrDisplayTextIsOneLine)
{
    Record r(BCT_EAN13, "400638133393");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetDisplayTextA(r.bc, "ABC"), BCE_OK);
    const Collected c = Draw(r.bc, 113);
    ASSERT_EQ(c.pieces.size(), 1u);
    // Three characters cannot be split into the EAN groups, so they stay one piece in the middle
    // of the 113 modules.
    ExpectPiece(c.pieces[0], "ABC", 113 / 2.0, 30.0 - TextHeight(r.bc), 3);
    // A display text does not lengthen the guard bars.
    for (double b : c.barBottoms) EXPECT_NEAR(b, 30.0 - TextHeight(r.bc), kTol);
}

TEST(StandardText, AlignmentAboveAndBelowAndRotation)
{
    Record r(BCT_CODE128, "ZV42");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // Drawing at this width makes a module one millimetre, so n is also the right edge in the
    // callback's units.
    const double n = BCGetCountModules(r.bc);
    const double h = TextHeight(r.bc);
    struct {
        int alignment;
        double x;
        int callbackAlign;
    } cases[] = {{ALIGN_LEFT, 0.0, 1}, {ALIGN_RIGHT, n, 2}, {ALIGN_CENTER, n / 2, 3}, {ALIGN_DEFAULT, n / 2, 3}};
    for (const auto& c : cases) {
        ASSERT_EQ(BCSetTextAlignment(r.bc, c.alignment), BCE_OK);
        const Collected got = Draw(r.bc, n);
        ASSERT_EQ(got.pieces.size(), 1u);
        ExpectPiece(got.pieces[0], "ZV42", c.x, 30.0 - h, c.callbackAlign);
    }
    ASSERT_EQ(BCSetTextAlignment(r.bc, ALIGN_CENTER), BCE_OK);
    ASSERT_EQ(BCSetPrintText(r.bc, 1, 1), BCE_OK);
    const Collected above = Draw(r.bc, n);
    ASSERT_EQ(above.pieces.size(), 1u);
    ExpectPiece(above.pieces[0], "ZV42", n / 2, 0.0, 3);
    // With the text above, the bars start where the text area ends.
    for (double t : above.barTops) EXPECT_NEAR(t, h, kTol);

    // Upside down the text hangs upwards from the bars' far end.
    ASSERT_EQ(BCSetPrintText(r.bc, 1, 0), BCE_OK);
    ASSERT_EQ(BCSetRotation(r.bc, 2), BCE_OK);
    const Collected turned = Draw(r.bc, n);
    ASSERT_EQ(turned.pieces.size(), 1u);
    // At 180 degrees the text area is at the upper edge. The anchor is its lower side, h, because
    // the text runs from there towards 0.
    ExpectPiece(turned.pieces[0], "ZV42", n / 2, h, 3);
    // At 90 degrees along is y and across is x.
    ASSERT_EQ(BCSetRotation(r.bc, 1), BCE_OK);
    Collected side;
    // The callbacks set by Draw are still in place, only their target has to be replaced.
    BCSetCBData(r.bc, &side);
    // Width and height change places for the quarter turn, so that the symbol's length n runs down
    // the page.
    const tagRECT tall{0, 0, 30000, static_cast<int>(n * 1000)};
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &tall), BCE_OK);
    ASSERT_EQ(side.pieces.size(), 1u);
    // The distance 30.0 - h, a y value without rotation, is now x, and the centre n / 2 is now y.
    ExpectPiece(side.pieces[0], "ZV42", 30.0 - h, n / 2, 3);
}

TEST(StandardText, NoTextTakesNoRoom)
{
    Record r(BCT_CODE128, "ZV42");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(BCSetPrintText(r.bc, 0, 0), BCE_OK);
    const Collected c = Draw(r.bc, 60);
    EXPECT_TRUE(c.pieces.empty());
    // Without text the bars use the full 30 mm.
    for (double b : c.barBottoms) EXPECT_NEAR(b, 30.0, 1e-6);
    EXPECT_EQ(TextHeight(r.bc), 0.0);
}

TEST(StandardText, Gs1TextFromTheCreatedRecord)
{
    // The text holds a backslash and an F, which create turns into the FNC1 that ends the
    // serialised field before AI 10.
    Record r(BCT_GS1_128, "0112345678901231\\F10ABC", true);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const Collected c = Draw(r.bc, 100);
    ASSERT_EQ(c.pieces.size(), 1u);
    EXPECT_EQ(c.pieces[0].text, "(01)12345678901231(10)ABC");
}

// The create in the test below succeeds, so this error code can only reach BCDrawCB's caller from
// here.
BCRESULT FailText(void*, HDC, const LOGFONTA*, double, double, int, const char*, long) { return BCE_WRONG_CHARACTER; }

TEST(StandardText, CallbackFailureIsPassedOn)
{
    Record r(BCT_CODE128, "ZV42");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    BCSetFuncDrawText(r.bc, FailText);
    const tagRECT rect{0, 0, 60000, 20000};
    EXPECT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_WRONG_CHARACTER);
}

}  // namespace
