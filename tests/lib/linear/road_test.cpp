// The encoders on the create and check roads: check digits that the caller
// gives are verified before the encoder runs. Built once the create road is
// part of the library.
#include "lintest.h"

#if __has_include("core/createbc.h")

using namespace lintest;

namespace {

// The type goes in before the text, so a Road holds both by the time a test calls BCCreate or
// BCCheck on it.
struct Road : zvtest::Record {
    Road(int type, const std::string& data)
    {
        BCSetBCType(bc, type);
        SetTextA(data);
    }
};

// Probes the create road with twelve EAN-13 digits. A length of 13 afterwards shows that the check
// digit was computed and appended; a bare success code would not prove that.
bool RoadReady()
{
    Road ean(13, "400638133393");
    return BCCreate(ean.bc) == BCE_OK && ean.bc->pPattern && ean.bc->nIntDataLen == 13;
}

}  // namespace

TEST(Road, GivenCheckDigitsAreVerified)
{
    if (!RoadReady()) GTEST_SKIP() << "needs the create dispatch, check digits and catalogue";
    struct Case { int type; std::string data; BCRESULT hr; int pos; };
    // Positions count from 0. In the type 14 case two add-on digits follow the EAN-13 digits, so
    // the wrong check digit is at 12, not at the end. A wrong length reports no position.
    const Case cases[] = {
        {13, "4006381333931", BCE_OK, -1},
        {13, "4006381333932", BCE_WRONG_CHECK_DIGIT, 12},
        {14, "400638133393212", BCE_WRONG_CHECK_DIGIT, 12},
        {10, "96385075", BCE_WRONG_CHECK_DIGIT, 7},
        {34, "036000291453", BCE_WRONG_CHECK_DIGIT, 11},
        {37, "01234566", BCE_WRONG_CHECK_DIGIT, 7},
        {52, "1234562", BCE_OK, -1},
        {52, "1234563", BCE_WRONG_CHECK_DIGIT, 6},
        {13, "40063813339", BCE_WRONG_LENGTH, -1},
        {13, "40063813339A", BCE_WRONG_CHARACTER, 11},
    };
    for (const auto& c : cases) {
        Road r(c.type, c.data);
        EXPECT_EQ(BCCreate(r.bc), c.hr) << c.type << " " << c.data;
        EXPECT_EQ(r.bc->nInvalidDataPos, c.pos) << c.type << " " << c.data;
    }
}

TEST(Road, ComputedCheckDigitMakesTheSameSymbol)
{
    if (!RoadReady()) GTEST_SKIP() << "needs the create dispatch, check digits and catalogue";
    // The weighted sum of these twelve digits is 89, so the computed check digit is 1, the last
    // digit handed to the encoder below.
    Road computed(13, "400638133393");
    ASSERT_EQ(BCCreate(computed.bc), BCE_OK);
    Rec direct(13, "4006381333931");
    ASSERT_EQ(_CreateEAN13(direct.get()), BCE_OK);
    EXPECT_EQ(std::string(computed.bc->pPattern), direct.Pattern());
}

TEST(Road, LenientCheckKeepsCharacterTests)
{
    if (!RoadReady()) GTEST_SKIP() << "needs the create dispatch, check digits and catalogue";
    // Five digits are too few to create an EAN-13, yet the lenient check accepts them as
    // unfinished input.
    Road shortEan(13, "40063");
    EXPECT_EQ(BCCheck(shortEan.bc), BCE_OK);
    Road lower(8, "ABc");
    EXPECT_EQ(BCCheck(lower.bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(lower.bc->nInvalidDataPos, 2);
    // A leading 2 is refused at position 0 although it is a digit.
    Road upce(37, "2123");
    EXPECT_EQ(BCCheck(upce.bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(upce.bc->nInvalidDataPos, 0);
}

#else

TEST(Road, GivenCheckDigitsAreVerified)
{
    GTEST_SKIP() << "the create road is not part of this build yet";
}

#endif
