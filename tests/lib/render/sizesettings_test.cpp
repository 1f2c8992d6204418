/*
 * Sets and reads back the size-related fields of a barcode record, such as module width, bar width
 * reduction and resolution. The tests on the shared fixture work on its record bc and compare
 * through the getters or straight with the struct fields, which shows how a value is stored as
 * well as how it is reported. Values stay in the record, so later checks in a test depend on the
 * calls before them. The last test passes null in place of a record and fixes what the functions
 * answer then.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cwchar>
#include <limits>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "zorvanta.h"

namespace {

using Settings = zvtest::RecordTest;

TEST_F(Settings, Defaults)
{
    EXPECT_EQ(BCGetSizeMode(bc), SIZEMODE_DEFAULT);
    EXPECT_EQ(BCGetDecoder(bc), DECODER_HARDWARE);
    EXPECT_EQ(BCGetDPIHorz(bc), -1.0);
    EXPECT_EQ(BCGetDPIVert(bc), -1.0);
    EXPECT_EQ(BCGetModWidthN(bc), -1);
    // Null means that no text was set. It differs from the empty text, which a caller can set.
    EXPECT_EQ(BCGetModWidthA(bc), nullptr);
    EXPECT_EQ(BCGetModWidthW(bc), nullptr);
}

TEST_F(Settings, ModuleWidthAsTextAndNumber)
{
    // The text counts thousandths of the stored unit: 254 becomes 0.254. One call serves the
    // number getter and both text getters.
    ASSERT_EQ(BCSetModWidthA(bc, "254"), BCE_OK);
    EXPECT_DOUBLE_EQ(bc->dModWidth, 0.254);
    EXPECT_EQ(BCGetModWidthN(bc), 254);
    EXPECT_STREQ(BCGetModWidthA(bc), "254");
    EXPECT_STREQ(BCGetModWidthW(bc), L"254");

    // A number leaves the last text in place.
    ASSERT_EQ(BCSetModWidthN(bc, -5), BCE_OK);
    // -5 is not stored as -0.005. It becomes the unset mark -1.0, which the number getter reports
    // as -1 and not as -1000.
    EXPECT_EQ(bc->dModWidth, -1.0);
    EXPECT_EQ(BCGetModWidthN(bc), -1);
    EXPECT_STREQ(BCGetModWidthA(bc), "254");
    ASSERT_EQ(BCSetModWidthN(bc, 330), BCE_OK);
    EXPECT_DOUBLE_EQ(bc->dModWidth, 0.33);

    // Empty and null text both unset the width, but the text getter keeps them apart. The 500 in
    // between gives the null call something to clear.
    ASSERT_EQ(BCSetModWidthA(bc, ""), BCE_OK);
    EXPECT_EQ(bc->dModWidth, -1.0);
    EXPECT_STREQ(BCGetModWidthA(bc), "");
    ASSERT_EQ(BCSetModWidthA(bc, "500"), BCE_OK);
    ASSERT_EQ(BCSetModWidthA(bc, nullptr), BCE_OK);
    EXPECT_EQ(bc->dModWidth, -1.0);
    EXPECT_EQ(BCGetModWidthA(bc), nullptr);

    ASSERT_EQ(BCSetModWidthW(bc, L"381"), BCE_OK);
    EXPECT_DOUBLE_EQ(bc->dModWidth, 0.381);
    EXPECT_STREQ(BCGetModWidthA(bc), "381");
    ASSERT_EQ(BCSetModWidthW(bc, nullptr), BCE_OK);
    EXPECT_EQ(BCGetModWidthA(bc), nullptr);
    // A character CP1252 lacks fails the conversion and changes nothing.
    ASSERT_EQ(BCSetModWidthA(bc, "400"), BCE_OK);
    EXPECT_NE(BCSetModWidthW(bc, L"4\u4e0000"), BCE_OK);
    EXPECT_STREQ(BCGetModWidthA(bc), "400");
}

TEST_F(Settings, RangeChecks)
{
    // 3 and -2 are the direct neighbours of the accepted range, -1 to 2.
    EXPECT_EQ(BCSetSizeMode(bc, 3), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetSizeMode(bc, -2), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetSizeMode(bc), SIZEMODE_DEFAULT);
    for (int m = -1; m <= 2; ++m) {
        ASSERT_EQ(BCSetSizeMode(bc, m), BCE_OK);
        EXPECT_EQ(BCGetSizeMode(bc), m);
    }
    ASSERT_EQ(BCSetDecoder(bc, 7), BCE_OK);
    EXPECT_EQ(BCGetDecoder(bc), 7);

    // Read first, because a refused call must leave the unit as it was.
    const int unit = BCGetBarWidthReductionUnit(bc);
    EXPECT_EQ(BCSetBarWidthReduction(bc, 10.0, MU_PIXEL), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetBarWidthReduction(bc, 10.0, MU_MODULE), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetBarWidthReductionUnit(bc), unit);
    ASSERT_EQ(BCSetBarWidthReduction(bc, 12.5, MU_PERCENT), BCE_OK);
    EXPECT_EQ(BCGetBarWidthReduction(bc), 12.5);
    ASSERT_EQ(BCSetBarWidthReduction(bc, 0.02, MU_MM), BCE_OK);
    EXPECT_EQ(BCGetBarWidthReductionUnit(bc), MU_MM);

    // Two different values show a mix-up of the directions.
    ASSERT_EQ(BCSetDPI(bc, 600.0, 300.0), BCE_OK);
    EXPECT_EQ(BCGetDPIHorz(bc), 600.0);
    EXPECT_EQ(BCGetDPIVert(bc), 300.0);
    ASSERT_EQ(BCSetMustFit(bc, 5), BCE_OK);
    EXPECT_EQ(BCGetMustFit(bc), 5);
    ASSERT_EQ(BCSetOptResolution(bc, 1), BCE_OK);
    EXPECT_EQ(BCGetOptResolution(bc), 1);
    ASSERT_EQ(BCSetIgnoreDpiFromDC(bc, 1), BCE_OK);
    EXPECT_EQ(BCGetIgnoreDpiFromDC(bc), 1);
}

// Values no drawing can use are refused before they reach an integer
// conversion or a fill; the value stored before stays.
TEST_F(Settings, NonFiniteAndHugeValuesAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Valid values go in first, so the checks at the end can tell a refused call from one that
    // stored something.
    ASSERT_EQ(BCSetDPI(bc, 300.0, 300.0), BCE_OK);
    ASSERT_EQ(BCSetBarWidthReduction(bc, 2.0, MU_PERCENT), BCE_OK);
    const double qzOk[4] = {1.0, 2.0, 3.0, 4.0};
    ASSERT_EQ(BCSetQuietZone(bc, qzOk, MU_MM), BCE_OK);
    ASSERT_EQ(BCSetFontHeight(bc, 12), BCE_OK);
    // One direction at a time gets the bad value. 0.5 and 1e-300 are above zero, so they do not
    // count as automatic, yet they are refused. NaN compares false with everything, so a check of
    // the form "v > limit" would let it pass.
    for (double v : {nan, inf, -inf, 1e300, 1e-300, 0.5, 100001.0}) {
        EXPECT_EQ(BCSetDPI(bc, v, 300.0), BCE_INVALID_PARAMETER) << v;
        EXPECT_EQ(BCSetDPI(bc, 300.0, v), BCE_INVALID_PARAMETER) << v;
    }
    for (double v : {nan, inf, -inf, 1e300}) {
        EXPECT_EQ(BCSetBarWidthReduction(bc, v, MU_MM), BCE_INVALID_PARAMETER) << v;
        EXPECT_EQ(BCSetBarWidthReduction(bc, -v, MU_MM), BCE_INVALID_PARAMETER) << v;
        // One bad side refuses the whole quiet zone. It sits in the second element, read back
        // below as dTop.
        const double qz[4] = {0.0, v, 0.0, 0.0};
        EXPECT_EQ(BCSetQuietZone(bc, qz, MU_MM), BCE_INVALID_PARAMETER) << v;
    }
    // INT_MIN has no positive counterpart in an int, so a check that negates it first would
    // overflow.
    for (int v : {INT_MAX, INT_MIN, 1000001, -1000001}) {
        EXPECT_EQ(BCSetFontHeight(bc, v), BCE_INVALID_PARAMETER) << v;
        // The log font is a second way to set the height, so it needs the same limits. Only
        // lfHeight differs from the current font.
        LOGFONTA lf = *BCGetLogFont(bc);
        lf.lfHeight = v;
        EXPECT_EQ(BCSetLogFont(bc, &lf), BCE_INVALID_PARAMETER) << v;
    }
    EXPECT_EQ(BCGetDPIHorz(bc), 300.0);
    EXPECT_EQ(BCGetDPIVert(bc), 300.0);
    EXPECT_EQ(bc->dBarWidthReduction, 2.0);
    EXPECT_EQ(BCGetQuietZone(bc)->dTop, 2.0);
    EXPECT_EQ(BCGetFontHeight(bc), 12);
    // Automatic stays allowed: zero or less is "the device's resolution".
    EXPECT_EQ(BCSetDPI(bc, -1.0, 0.0), BCE_OK);
}

TEST(SettingsNull, NullRecord)
{
    // The answers without a record can differ from the defaults of a record: the resolution is 0.0
    // here and not -1.0, the module width number 0 and not -1.
    EXPECT_EQ(BCGetDPIHorz(nullptr), 0.0);
    EXPECT_EQ(BCGetDPIVert(nullptr), 0.0);
    EXPECT_EQ(BCSetDPI(nullptr, 1, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetMustFit(nullptr), 0);
    EXPECT_EQ(BCSetMustFit(nullptr, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetOptResolution(nullptr), 0);
    EXPECT_EQ(BCSetOptResolution(nullptr, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetIgnoreDpiFromDC(nullptr), 0);
    EXPECT_EQ(BCSetIgnoreDpiFromDC(nullptr, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetSizeMode(nullptr), -1);
    EXPECT_EQ(BCSetSizeMode(nullptr, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetDecoder(nullptr), 1);
    EXPECT_EQ(BCSetDecoder(nullptr, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetModWidthA(nullptr), nullptr);
    EXPECT_EQ(BCGetModWidthW(nullptr), nullptr);
    EXPECT_EQ(BCSetModWidthA(nullptr, "1"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetModWidthW(nullptr, L"1"), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetModWidthN(nullptr), 0);
    EXPECT_EQ(BCSetModWidthN(nullptr, 1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetBarWidthReduction(nullptr), 0.0);
    EXPECT_EQ(BCGetBarWidthReductionUnit(nullptr), MU_PERCENT);
    EXPECT_EQ(BCSetBarWidthReduction(nullptr, 1, MU_MM), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet2D_XRows(nullptr), 0);
    EXPECT_EQ(BCGet2D_XCols(nullptr), 0);
    EXPECT_EQ(BCGetCountModules(nullptr), 0.0);
    EXPECT_EQ(BCGetCountRows(nullptr), 0);
}

}  // namespace
