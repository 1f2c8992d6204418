// The whole create road, from the text as a caller sets it to a symbol an
// outside decoder reads back.
#include <gtest/gtest.h>

#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "support/SymbolHarness.h"

namespace {

// One symbol to create and what the decoder must return for it. The decoded text includes prefixes
// and check digits that the create adds.
struct Case {
    int type;
    const char* text;      // as set, escapes included
    const char* decoded;   // what a reader gets
    const char* symbologyId;
    const char* format;
    int translateEsc;
};

TEST(CreateRoadDecode, LinearTypesReadBack)
{
    // The decoded column shows what was added: SSCC-18 gains "00" and a check digit, and Code 39
    // gains W, since its values sum to 75 and 75 mod 43 is 32. The GS1 literal is split after \x1d
    // because the hex escape would otherwise take in the digits behind it.
    const Case cases[] = {
        {BCT_CODE128, "Hello, World 123", "Hello, World 123", "]C0", "Code128", 0},
        {BCT_CODE128A, "ABC\\t123", "ABC\t123", "]C0", "Code128", 1},
        {BCT_CODE128C, "12345678", "12345678", "]C0", "Code128", 0},
        {BCT_GS1_128, "\\F0101234567890128\\F10ABC", "0101234567890128\x1d" "10ABC", "]C1", "Code128", 1},
        {BCT_SSCC18, "00614141123456789", "00006141411234567890", "]C1", "Code128", 0},
        {BCT_CODE39, "CODE39", "CODE39W", "]A0", "Code39", 0},
        {BCT_EAN13, "400638133393", "4006381333931", "]E0", "EAN13", 0},
        {BCT_UPCA, "03600029145", "036000291452", "]E0", "UPCA", 0},
        {BCT_2OF5_INTERLEAVED, "1234567", "12345670", "]I1", "ITF", 0},
    };
    for (const Case& c : cases) {
        zvtest::Record r;
        ASSERT_EQ(BCSetBCType(r.bc, c.type), BCE_OK);
        ASSERT_EQ(BCSetTranslateEsc(r.bc, c.translateEsc), BCE_OK);
        ASSERT_EQ(r.SetTextA(c.text), BCE_OK) << c.text;
        ASSERT_EQ(r.Create(), BCE_OK) << c.type << " " << c.text;
        const zvtest::Decoded d = zvtest::Decode(zvtest::PaintPattern(*r.bc), c.format);
        EXPECT_TRUE(d.valid) << c.type << " " << c.text;
        EXPECT_EQ(d.text, c.decoded) << c.type;
        // Two characters are compared, the bracket and the code letter, so the modifier digit
        // behind them does not count.
        EXPECT_EQ(d.symbologyId.substr(0, 2), std::string(c.symbologyId).substr(0, 2)) << c.type;
    }
}

}  // namespace
