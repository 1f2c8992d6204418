// No encoder writes past the pattern buffer: a buffer one byte too small
// for the symbol fails with BCE_INPUT_TOO_LONG at every size.
#include "lintest.h"

using namespace lintest;

TEST(PatternBuffer, EveryEncoderStopsAtTheCapacity)
{
    struct Case { int type; BCRESULT (*create)(tag_BarCode*); const char* data; };
    const Case cases[] = {
        {2, _Create2of5, "123"},          {6, _Create2of5DL, "123"},       {7, _Create2of5IND, "123"},
        {4, _Create2of5IATA, "123"},      {3, _Create2of5IL, "1234"},      {1, _CreateCode11, "12-3"},
        {8, _Create3of9, "AB"},           {52, _Create3of9, "1234562"},    {9, _Create3of9Ext, "ab"},
        {25, _CreateCode93, "AB"},        {62, _CreateCode93Ext, "ab"},    {18, _CreateCodaBar2, "A12B"},
        {47, _CreateMSI, "12"},           {46, _CreatePlessey, "1F"},      {86, _CreatePlessey, "1F"},
        {32, _CreateTelepenAlpha, "AB"},  {87, _CreateTelepen, "1234"},    {13, _CreateEAN13, "4006381333931"},
        {15, _CreateEAN13, "400638133393152495"}, {11, _CreateEAN8, "9638507412"},
        {35, _CreateUPCA, "03600029145212"},      {39, _CreateUPCE, "0123456552495"},
    };
    for (const auto& c : cases) {
        // The first record has room enough and shows how long the pattern gets; the later ones are
        // sized from it.
        Rec full(c.type, c.data);
        ASSERT_EQ(c.create(full.get()), BCE_OK) << c.type;
        const int need = static_cast<int>(full.Pattern().size()) + 1;  // with the terminator
        // Every smaller capacity is tried, since an overrun could come at any element of the
        // symbol, not just at the last.
        for (int size = 1; size < need; ++size) {
            Rec r(c.type, c.data, size);
            EXPECT_EQ(c.create(r.get()), BCE_INPUT_TOO_LONG) << c.type << " size " << size;
            // A terminator inside the given size is required even after the failure; with size 1
            // that leaves only the empty string.
            EXPECT_LT(strnlen(r->pPattern, static_cast<size_t>(size)), static_cast<size_t>(size));
        }
        Rec exact(c.type, c.data, need);
        // The exact size must still succeed, which rules out an encoder that asks for more room
        // than it fills.
        EXPECT_EQ(c.create(exact.get()), BCE_OK) << c.type;
        EXPECT_EQ(exact.Pattern(), full.Pattern());
    }
}
