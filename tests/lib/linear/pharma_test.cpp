/*
 * Tests one-track and two-track Pharmacode, first with the encoders called directly on a Rec and
 * then through the full create road against zint. The data is read either as one number that is
 * turned into bars or, with bPharmaBarList set, as a list with one character for each bar. Fixed
 * seeds make the random values repeat from run to run.
 */
#include <random>

#include "postaltest.h"

using namespace lintest;
using namespace postaltest;

namespace {

const Widths kPharmaWidths = W({1, 3, 2, 4}, {2, 3});

}  // namespace

TEST(Pharmacode, ValuesToBars)
{
    // One track, from the right: an even value gives B and goes on with (v-2)/2, an odd one gives
    // A and goes on with (v-1)/2, so 10 gives B, 4 gives B and 1 gives A, written AaBaB. Two
    // tracks work in threes, where digit 0 counts as 3: 10 gives 1, the remaining 3 gives 0,
    // written 01.
    struct Case { const char* data; const char* one; const char* two; };
    const Case cases[] = {
        {"7", "AaAaA", "21"},  // two-track 7: 1, then 2
        {"4", "AaB", "11"},
        {"10", "AaBaB", "01"},
        {"1", "A", "1"},
        {"9223372036854775807", nullptr, nullptr},  // the largest value that fits
    };
    for (const Case& k : cases) {
        Rec one(BCT_PHARMACODE, k.data), two(BCT_PHARMACODE_2TRACK, k.data);
        ASSERT_EQ(_CreatePharma1(one.get()), BCE_OK) << k.data;
        ASSERT_EQ(_CreatePharma2(two.get()), BCE_OK) << k.data;
        // The largest value has no expected pattern; it just has to be accepted.
        if (k.one) {
            EXPECT_EQ(one.Pattern(), k.one) << k.data;
            EXPECT_EQ(two.Pattern(), k.two) << k.data;
        }
    }
    // A leading zero is refused at index 0, even for 0 itself. 9223372036854775808 is one more
    // than a signed 64-bit integer holds and is reported as too long, without a position.
    struct Fault { std::string data; BCRESULT hr; int pos; };
    const Fault faults[] = {{"0", BCE_WRONG_CHARACTER, 0},
                            {"012", BCE_WRONG_CHARACTER, 0},
                            {"12a4", BCE_WRONG_CHARACTER, 2},
                            {"9223372036854775808", BCE_INPUT_TOO_LONG, -1}};
    for (const Fault& f : faults) {
        Rec one(BCT_PHARMACODE, f.data), two(BCT_PHARMACODE_2TRACK, f.data);
        EXPECT_EQ(_CreatePharma1(one.get()), f.hr) << f.data;
        EXPECT_EQ(one->nInvalidDataPos, f.pos) << f.data;
        EXPECT_EQ(_CreatePharma2(two.get()), f.hr) << f.data;
        EXPECT_EQ(two->nInvalidDataPos, f.pos) << f.data;
    }
}

TEST(Pharmacode, BothTracksMatchZint)
{
    std::mt19937 rng(51);
    // The lists name both ends of the ranges drawn from below, 3 to 131070 and 4 to 64570080, so
    // the limits are tested on each run.
    std::vector<long> ones = {3, 4, 131070, 1234, 65535}, twos = {4, 64570080, 117480, 1234};
    for (int n = 0; n < 25; ++n) {
        ones.push_back(3 + static_cast<long>(rng() % 131068));
        twos.push_back(4 + static_cast<long>(rng() % 64570077));
    }
    for (long v : ones) {
        Created c(BCT_PHARMACODE, std::to_string(v));
        ASSERT_EQ(c.Result(), BCE_OK) << v;
        // The namespace is spelled out because lintest has a Zint too, and with both namespaces in
        // use the plain name would be ambiguous.
        EXPECT_EQ(Show(Matrix(c.Pattern(), kOneRow, kPharmaWidths)),
                  Show(postaltest::Zint(BCT_PHARMACODE, std::to_string(v))))
            << v;
    }
    for (long v : twos) {
        Created c(BCT_PHARMACODE_2TRACK, std::to_string(v));
        ASSERT_EQ(c.Result(), BCE_OK) << v;
        EXPECT_EQ(Show(Matrix(c.Pattern(), kHalves)), Show(postaltest::Zint(BCT_PHARMACODE_2TRACK, std::to_string(v))))
            << v;
    }
}

TEST(Pharmacode, BarListWithSecondKindBarsAndColours)
{
    Rec r(BCT_PHARMACODE, "01bc0");
    // Each character is now one bar: 0 and 1 give A and B, b and c give C and D. The last 0 gives
    // C, not A, because the second kind stays in force.
    r->bPharmaBarList = 1;
    ASSERT_EQ(_CreatePharma1(r.get()), BCE_OK);
    // Leaving the digits starts the second kind behind a wide gap.
    EXPECT_EQ(r.Pattern(), "AaBbCbDbC");

    // Escape colour 1 around a bar, then back to the bar colour (entry 0).
    const std::string data = std::string("0") + static_cast<char>(FC_COLOR_FIRST + 1) + "1" +
                             static_cast<char>(FC_COLOR_END) + "0";
    Rec c(BCT_PHARMACODE, data);
    c->bPharmaBarList = 1;
    c->nEscColors = 2;
    ASSERT_EQ(_CreatePharma1(c.get()), BCE_OK);
    // The coloured 1 is drawn as D, and the 0 after the end code is back to A. The literal is
    // split because b is a hex digit and would join the escape.
    EXPECT_EQ(c.Pattern(), std::string("A\x81" "bD\x80" "bA"));

    struct Fault { std::string data; int colours; int pos; };
    // With two colours, code FC_COLOR_FIRST + 1 passed above and + 2 is refused, so the index must
    // stay below nEscColors.
    const Fault faults[] = {{"0120", 0, 2}, {std::string("01") + static_cast<char>(FC_COLOR_FIRST + 2), 2, 2}};
    for (const Fault& f : faults) {
        Rec b(BCT_PHARMACODE, f.data);
        b->bPharmaBarList = 1;
        b->nEscColors = f.colours;
        EXPECT_EQ(_CreatePharma1(b.get()), BCE_WRONG_CHARACTER);
        EXPECT_EQ(b->nInvalidDataPos, f.pos);
    }
    // The check road sees both forms before escape translation.
    Rec lenient(BCT_PHARMACODE, "01bc\\C0FF");
    EXPECT_EQ(_CheckPharma1(lenient.get(), 1), BCE_OK);
    Rec bad(BCT_PHARMACODE, "01bg");
    EXPECT_EQ(_CheckPharma1(bad.get(), 1), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bad->nInvalidDataPos, 3);
}

TEST(Pharmacode, FormatCharacterDSelectsTheBarList)
{
    zvtest::Record r;
    ASSERT_EQ(BCSetBCType(r.bc, BCT_PHARMACODE), BCE_OK);
    ASSERT_EQ(BCSetFormatA(r.bc, "D"), BCE_OK);
    // Read as a number, this text would be refused for its leading zero, so success alone shows
    // that the format took effect.
    ASSERT_EQ(r.SetTextA("0110"), BCE_OK);
    ASSERT_EQ(r.Create(), BCE_OK);
    EXPECT_EQ(std::string(r.bc->pPattern), "AaBaBaA");
}
