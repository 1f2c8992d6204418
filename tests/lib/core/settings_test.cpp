/*
 * Writes values into a barcode record through its setters and reads them back through the getters,
 * to pin which inputs are refused, which are stored as given and which are converted on the way. A
 * typical test makes a fresh record, sets a property, checks the result code and reads the field
 * again, because a setter may answer BCE_OK without storing anything. Null strings, null arrays
 * and short buffers have answers of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"

namespace {

using zvtest::Record;

TEST(Settings, NullRecordIsRefusedByEverySetter)
{
    const double qz[4] = {1, 1, 1, 1};
    // All calls run while the array is filled, before the first comparison. Type 20 and background
    // 1, for instance, are accepted on a real record, which leaves the null record as the reason
    // for the refusal.
    const BCRESULT results[] = {
        BCSetBCType(nullptr, 20),        BCSetPrintText(nullptr, 1, 0),   BCSetTextAlignment(nullptr, 0),
        BCSetTextDist(nullptr, 0),       BCSetFontHeight(nullptr, 10),    BCSetFontNameA(nullptr, "x"),
        BCSetFontNameW(nullptr, L"x"),   BCSetLogFont(nullptr, nullptr),  BCSetDisplayTextA(nullptr, "x"),
        BCSetDisplayTextW(nullptr, L"x"), BCSetBkMode(nullptr, 1),        BCSetBearerBarWidth(nullptr, 1),
        BCSetBearerBarType(nullptr, 1),  BCSetMirror(nullptr, 1),         BCSetNotchHeight(nullptr, 1),
        BCSetRotation(nullptr, 1),       BCSetRatioA(nullptr, "1:2"),     BCSetRatioW(nullptr, L"1:2"),
        BCSetQuietZone(nullptr, qz, 2),  BCSetColorBC(nullptr, 0),        BCSetColorFont(nullptr, 0),
        BCSetColorBk(nullptr, 0),
    };
    for (BCRESULT hr : results) EXPECT_EQ(hr, BCE_INVALID_PARAMETER);
    // The setters without result ignore a null record; the getters answer 0 or null.
    BCSetBarcodeColorRGB(nullptr, 1, 0, 0);
    BCSetColorMode(nullptr, 1);
    EXPECT_EQ(BCGetBCType(nullptr), 0);
    EXPECT_EQ(BCGetFontNameA(nullptr), nullptr);
    EXPECT_EQ(BCGetFontNameW(nullptr), nullptr);
    EXPECT_EQ(BCGetLogFont(nullptr), nullptr);
    EXPECT_EQ(BCGetQuietZone(nullptr), nullptr);
    EXPECT_EQ(BCGetRatioA(nullptr), nullptr);
    EXPECT_EQ(BCGetColorBC(nullptr), 0u);
}

// Range checks: a refused value returns the code and leaves the field.
TEST(Settings, Ranges)
{
    Record r;
    tag_BarCode* bc = r.bc;
    // Each property has a row for each end of its range: good is the last value accepted and bad
    // the next one outside. Type takes 0 to 111, so 112 and -1 fail; the background starts at 1,
    // so 0 fails there.
    struct Case {
        const char* what;
        BCRESULT (*set)(tag_BarCode*, int);
        int (*get)(tag_BarCode*);
        int good;
        int bad;
    } cases[] = {
        {"type", BCSetBCType, BCGetBCType, 111, 112},
        {"type", BCSetBCType, BCGetBCType, 0, -1},
        {"alignment", BCSetTextAlignment, BCGetTextAlignment, 3, 4},
        {"alignment", BCSetTextAlignment, BCGetTextAlignment, 0, -1},
        {"background", BCSetBkMode, BCGetBkMode, 1, 0},
        {"background", BCSetBkMode, BCGetBkMode, 2, 3},
        {"bearer type", BCSetBearerBarType, BCGetBearerBarType, 4, 5},
        {"bearer type", BCSetBearerBarType, BCGetBearerBarType, 0, -1},
        {"rotation", BCSetRotation, BCGetRotation, 3, 4},
        {"rotation", BCSetRotation, BCGetRotation, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(bc, c.good), BCE_OK) << c.what;
        EXPECT_EQ(c.get(bc), c.good) << c.what;
        EXPECT_EQ(c.set(bc, c.bad), BCE_INVALID_PARAMETER) << c.what << " " << c.bad;
        EXPECT_EQ(c.get(bc), c.good) << c.what;
    }
    // Values stored without a check.
    for (int v : {-7, 0, 123456}) {
        EXPECT_EQ(BCSetTextDist(bc, v), BCE_OK);
        EXPECT_EQ(BCGetTextDist(bc), v);
        EXPECT_EQ(BCSetNotchHeight(bc, v), BCE_OK);
        EXPECT_EQ(BCGetNotchHeight(bc), v);
        EXPECT_EQ(BCSetMirror(bc, v), BCE_OK);
        EXPECT_EQ(BCGetMirror(bc), v);
        EXPECT_EQ(BCSetFontHeight(bc, v), BCE_OK);
        EXPECT_EQ(BCGetFontHeight(bc), v);
    }
}

TEST(Settings, RotationIsStoredInDegrees)
{
    Record r;
    ASSERT_EQ(BCSetRotation(r.bc, 2), BCE_OK);
    EXPECT_EQ(BCGetRotation(r.bc), 2);
    // The setter takes quarter turns and the field holds degrees: 2 x 90 = 180. Code that reads
    // dRotation directly gets the angle, whereas the getter turns it back into 2.
    EXPECT_EQ(r.bc->dRotation, 180.0);
}

TEST(Settings, BearerBarWidthIgnoresOtherNegatives)
{
    Record r;
    EXPECT_EQ(BCSetBearerBarWidth(r.bc, 500), BCE_OK);
    // -5 is answered with BCE_OK yet 500 stays, while -1 below is stored. A caller must read the
    // width back to know whether it was taken.
    EXPECT_EQ(BCSetBearerBarWidth(r.bc, -5), BCE_OK);
    EXPECT_EQ(BCGetBearerBarWidth(r.bc), 500);
    EXPECT_EQ(BCSetBearerBarWidth(r.bc, -1), BCE_OK);
    EXPECT_EQ(BCGetBearerBarWidth(r.bc), -1);
    EXPECT_EQ(BCSetBearerBarWidth(r.bc, 0), BCE_OK);
    EXPECT_EQ(BCGetBearerBarWidth(r.bc), 0);
}

TEST(Settings, Colours)
{
    Record r;
    tag_BarCode* bc = r.bc;
    BCSetBarcodeColorRGB(bc, 1, 0, 0);
    // The packed form keeps red in the lowest byte, so full red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(BCGetColorBC(bc), 0x000000FFu);
    double c, m, y, k;
    BCGetBarcodeColorCMYK(bc, &c, &m, &y, &k);
    EXPECT_DOUBLE_EQ(c, 0.0);
    EXPECT_DOUBLE_EQ(m, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_DOUBLE_EQ(k, 0.0);

    BCSetFontColorCMYK(bc, 0, 0, 0, 1);
    EXPECT_EQ(BCGetColorFont(bc), 0x000000u);
    double gray = -1;
    BCGetFontColorGray(bc, &gray);
    EXPECT_DOUBLE_EQ(gray, 0.0);
    BCGetFontColorCMYK(bc, &c, &m, &y, &k);
    EXPECT_DOUBLE_EQ(k, 1.0);  // read back as set

    BCSetBackgroundColorGray(bc, 0.5);
    // 0.5 x 255 = 127.5 is rounded up to 128, which is 0x80 in each channel; cutting it off would
    // give 0x7F.
    EXPECT_EQ(BCGetColorBk(bc), 0x808080u);
    EXPECT_EQ(BCSetColorBk(bc, 0x00123456u), BCE_OK);
    unsigned packed = 0;
    BCGetBackgroundColorGDI(bc, &packed);
    EXPECT_EQ(packed, 0x00123456u);
    double red, green, blue;
    BCGetBackgroundColorRGB(bc, &red, &green, &blue);
    // The lowest byte 0x56 is red and the third byte 0x12 is blue; each is divided by 255, so red
    // is 86 / 255, about 0.337.
    EXPECT_DOUBLE_EQ(red, 0x56 / 255.0);
    EXPECT_DOUBLE_EQ(blue, 0x12 / 255.0);
    // A null out pointer leaves the others alone.
    red = 7;
    BCGetBackgroundColorRGB(bc, &red, nullptr, &blue);
    EXPECT_EQ(red, 7);

    BCSetColorMode(bc, COLORMODE_CMYK);
    EXPECT_EQ(BCGetColorMode(bc), COLORMODE_CMYK);
    BCSetColorMode(bc, 3);
    EXPECT_EQ(BCGetColorMode(bc), COLORMODE_CMYK);
}

TEST(Settings, FontName)
{
    Record r;
    const std::string name31(31, 'F');
    ASSERT_EQ(BCSetFontNameA(r.bc, name31.c_str()), BCE_OK);
    EXPECT_EQ(std::string(BCGetFontNameA(r.bc)), name31);
    // A name of 40 characters is cut to 31 and still answered with BCE_OK: the face name in
    // LOGFONT has 32 places, one of them for the terminator.
    ASSERT_EQ(BCSetFontNameA(r.bc, std::string(40, 'G').c_str()), BCE_OK);
    EXPECT_EQ(std::string(BCGetFontNameA(r.bc)), std::string(31, 'G'));
    ASSERT_EQ(BCSetFontNameW(r.bc, L"Helvetica"), BCE_OK);
    EXPECT_STREQ(BCGetFontNameA(r.bc), "Helvetica");
    EXPECT_STREQ(BCGetFontNameW(r.bc), L"Helvetica");
    ASSERT_EQ(BCSetFontNameA(r.bc, nullptr), BCE_OK);
    EXPECT_STREQ(BCGetFontNameA(r.bc), "");

    LOGFONTA lf{};
    lf.lfHeight = 14;
    memset(lf.lfFaceName, 'Z', sizeof lf.lfFaceName);  // unterminated
    ASSERT_EQ(BCSetLogFont(r.bc, &lf), BCE_OK);
    EXPECT_EQ(BCGetFontHeight(r.bc), 14);
    // All 32 bytes are 'Z', so the copy has to stop at 31 and add the terminator itself.
    EXPECT_EQ(strlen(BCGetFontNameA(r.bc)), 31u);
    EXPECT_EQ(BCSetLogFont(r.bc, nullptr), BCE_INVALID_PARAMETER);
}

TEST(Settings, WideTextConvertsToCP1252)
{
    Record r;
    // U+00D8 keeps its number as byte 0xD8, but the euro sign U+20AC has the place 0x80 in code
    // page 1252, so plain truncation to 0xAC would fail.
    ASSERT_EQ(BCSetDisplayTextW(r.bc, L"\u00d8re \u20ac"), BCE_OK);  // Ø and the euro sign
    EXPECT_STREQ(BCGetDisplayTextA(r.bc), "\xd8re \x80");
    // A null text is accepted and removes the stored one, after which both getters answer null,
    // unlike the font name, which becomes an empty string.
    ASSERT_EQ(BCSetDisplayTextW(r.bc, nullptr), BCE_OK);
    EXPECT_EQ(BCGetDisplayTextA(r.bc), nullptr);
    EXPECT_EQ(BCGetDisplayTextW(r.bc), nullptr);
    ASSERT_EQ(BCSetDisplayTextA(r.bc, "shown"), BCE_OK);
    EXPECT_STREQ(BCGetDisplayTextW(r.bc), L"shown");

    ASSERT_EQ(BCSetRatioW(r.bc, L"1:3"), BCE_OK);
    EXPECT_STREQ(BCGetRatioA(r.bc), "1:3");
    const wchar_t* first = BCGetRatioW(r.bc);
    EXPECT_STREQ(first, L"1:3");
    ASSERT_EQ(BCSetRatioA(r.bc, nullptr), BCE_OK);
    EXPECT_EQ(BCGetRatioA(r.bc), nullptr);
}

TEST(Settings, CatalogueLookups)
{
    EXPECT_EQ(BCGetBCCount(), 112);
    ASSERT_NE(BCGetBCListA(), nullptr);
    ASSERT_NE(BCGetBCListW(), nullptr);
    for (int type : {BCT_CODE128, BCT_CODE39, BCT_EAN13}) {
        EXPECT_EQ(BCGetRatioString(type), BCGetBCInfoByType(type)->pszRatio);
        EXPECT_EQ(BCGetRatioHint(type), BCGetBCInfoByType(type)->pszRatioHint);
        EXPECT_EQ(BCGetCountBars(type), BCGetBCInfoByType(type)->nCountBars);
        EXPECT_EQ(BCGetCountSpaces(type), BCGetBCInfoByType(type)->nCountSpaces);
    }
}

TEST(Settings, QuietZone)
{
    Record r;
    const double qz[4] = {1.5, 2, 3, 4};
    ASSERT_EQ(BCSetQuietZone(r.bc, qz, MU_MILS), BCE_OK);
    EXPECT_EQ(BCGetQuietZoneUnit(r.bc), MU_MILS);
    EXPECT_EQ(BCGetQuietZone(r.bc)->dLeft, 1.5);
    EXPECT_EQ(BCGetQuietZone(r.bc)->dBottom, 4);
    EXPECT_EQ(BCSetQuietZone(r.bc, qz, MU_PERCENT), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetQuietZoneUnit(r.bc), MU_MILS);
    // A null array is not an error: it resets the zone to 0 and still takes over the unit.
    ASSERT_EQ(BCSetQuietZone(r.bc, nullptr, MU_MM), BCE_OK);
    EXPECT_EQ(BCGetQuietZoneUnit(r.bc), MU_MM);
    EXPECT_EQ(BCGetQuietZone(r.bc)->dLeft, 0.0);
    EXPECT_EQ(BCGetQuietZone(r.bc)->dTop, 0.0);
}

TEST(Settings, CheckDigitsReadBack)
{
    Record r;
    EXPECT_EQ(BCGetCheckDigitsA(nullptr, nullptr, 0), -1);
    EXPECT_EQ(BCGetCheckDigitsA(r.bc, nullptr, 0), 0);
    r.bc->nCheckDigits = 2;
    r.bc->arrnCheckDigits[0] = '4';
    r.bc->arrnCheckDigits[1] = 'K';
    char buf[4] = "xxx";
    EXPECT_EQ(BCGetCheckDigitsA(r.bc, buf, 2), -1);  // no room for the terminator
    EXPECT_STREQ(buf, "xxx");
    // Two digits and the terminator need 3 places; the result counts the digits alone.
    EXPECT_EQ(BCGetCheckDigitsA(r.bc, buf, 3), 2);
    EXPECT_STREQ(buf, "4K");
    wchar_t wide[3];
    // The size counts wchar_t elements, not bytes: 3 elements hold '4', 'K' and the terminator.
    EXPECT_EQ(BCGetCheckDigitsW(r.bc, wide, 3), 2);
    EXPECT_STREQ(wide, L"4K");
}

}  // namespace
