/*
 * Tests the MSI, Plessey and BC412 routines by calling them directly on records built by Rec.
 * Patterns are compared as letters, where no outside program is needed, and as modules against
 * zint, where Widths gives each letter its width and the test is skipped if zint is not installed.
 */
#include "lintest.h"

using namespace lintest;

TEST(Msi, MatchesZint)
{
    REQUIRE_ZINT();
    const Widths zintWidths = W({1, 2}, {1, 2});
    for (const char* data : {"1234567", "0", "9876543210"}) {
        Rec r(47, data);
        ASSERT_EQ(_CreateMSI(r.get()), BCE_OK);
        EXPECT_EQ(Trim(Modules(r.Pattern(), zintWidths)), Zint(47, data)) << data;
    }
}

TEST(Msi, DigitBitsMostSignificantFirst)
{
    Rec r(47, "1");
    ASSERT_EQ(_CreateMSI(r.get()), BCE_OK);
    // A 0 bit is Ab and a 1 bit is Ba, so digit 1 (0001) gives three Ab and then Ba, between the
    // start Ba and the stop AbA.
    EXPECT_EQ(r.Pattern(), "Ba" "AbAbAbBa" "AbA");
}

TEST(Plessey, DataCharactersMatchZint)
{
    REQUIRE_ZINT();
    // zint always appends its CRC and a stop of its own: compare start and data.
    const Widths zintWidths = W({1, 3, 3}, {1, 3});
    for (const char* data : {"0123456789ABCDEF", "1", "F00D"}) {
        Rec r(46, data);
        ASSERT_EQ(_CreatePlessey(r.get()), BCE_OK);
        std::string p = r.Pattern();
        p.resize(p.size() - 3);  // the stop
        const std::string ours = Modules(p, zintWidths);
        EXPECT_EQ(Zint(86, data).substr(0, ours.size()), ours) << data;
    }
}

TEST(Plessey, BitsLeastSignificantFirstAndStops)
{
    Rec r(46, "1");
    ASSERT_EQ(_CreatePlessey(r.get()), BCE_OK);
    // Here digit 1 is sent as 1000, so its Ba comes first, after the eight start letters.
    EXPECT_EQ(r.Pattern(), "BaBaAbBa" "BaAbAbAb" "BaB");

    Rec bi(86, "1");
    ASSERT_EQ(_CreatePlessey(bi.get()), BCE_OK);
    EXPECT_EQ(bi.Pattern(), "BaBaAbBa" "BaAbAbAb" "CbAbAaBaB");

    Rec rev(86, "1");
    rev->pszFormat = strdup("R&");
    ASSERT_EQ(_CreatePlessey(rev.get()), BCE_OK);
    EXPECT_EQ(rev.Pattern(), "BaBaAbBa" "BaAbAbAb" "CaBbAaBaB");
}

TEST(Plessey, RefusesNonHexCharacters)
{
    Rec r(46, "12AG");
    EXPECT_EQ(_CheckPlessey(r.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(r->nInvalidDataPos, 3);
    Rec lower(86, "1a");
    EXPECT_EQ(_CreatePlessey(lower.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(lower->nInvalidDataPos, 1);
}

TEST(Bc412, CheckOnlyAndNoSymbol)
{
    Rec ok(91, "AZ09");
    EXPECT_EQ(_CheckBC412(ok.get()), BCE_OK);
    EXPECT_EQ(_CreateBC412(ok.get()), BCE_NOT_IMPLEMENTED);
    // The letter O is refused at index 2, while the digit 0 passed above.
    Rec bad(91, "ABO1");
    EXPECT_EQ(_CheckBC412(bad.get()), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad->nInvalidDataPos, 2);
}
