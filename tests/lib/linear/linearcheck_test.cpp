// Checks shared by the linear encoders: digits, auto-correction, trimming
// and the reported position of a refused character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "linear/linearcheck.h"
#include "support/Record.h"

namespace {

class LinearCheck : public zvtest::RecordTest {
protected:
    // Internal data of a 1-byte type, terminated like prepared data.
    void Set(int type, const std::string& data)
    {
        bc->eBCType = type;
        zvtest::SetIntData(bc, data);
        // Cleared so that a position read later comes from the check under test and not from
        // earlier data.
        bc->nInvalidDataPos = -1;
    }
    // Each read also tests the terminator at nIntDataLen, so a step that lengthens or shortens the
    // data must move the 0 along with it.
    std::string Data() const
    {
        const char* p = static_cast<const char*>(bc->pIntData);
        EXPECT_EQ(p[bc->nIntDataLen], 0) << "terminator";
        return {p, static_cast<size_t>(bc->nIntDataLen)};
    }
};

TEST_F(LinearCheck, Numeric)
{
    Set(BCT_2OF5_MATRIX, "12a4");
    EXPECT_EQ(_CheckNumeric(bc, 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 2);
    // A limit of 2 covers indices 0 and 1 and stops just before the a at index 2.
    EXPECT_EQ(_CheckNumeric(bc, 2), BCE_OK);
    EXPECT_EQ(_CheckNumeric(bc, 9), BCE_WRONG_CHARACTER);  // beyond the data: all
    EXPECT_EQ(_CheckNumeric(bc, -1), BCE_WRONG_CHARACTER);
    // Empty data holds no character to refuse, so it passes.
    Set(BCT_2OF5_MATRIX, "");
    EXPECT_EQ(_CheckNumeric(bc, 0), BCE_OK);
}

TEST_F(LinearCheck, EvenNumberOfDigitsAutoCorrection)
{
    Set(BCT_2OF5_INTERLEAVED, "12345");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bc, 0), BCE_OK);
    EXPECT_EQ(Data(), "012345");

    Set(BCT_2OF5_INTERLEAVED, "12345");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bc, 1), BCE_OK);  // the check road changes nothing
    EXPECT_EQ(Data(), "12345");

    // Set does not touch this flag, so it has to be switched back on below before the remaining
    // cases.
    bc->bAutoCorrect = 0;
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bc, 0), BCE_OK);
    EXPECT_EQ(Data(), "12345");
    bc->bAutoCorrect = 1;

    Set(BCT_2OF5_INTERLEAVED, "1234");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bc, 0), BCE_OK);
    EXPECT_EQ(Data(), "1234");

    // Five characters would call for a leading zero, but the refusal comes first: the data stays
    // as it was, and the position is 3, not the 4 that a shifted string would give.
    Set(BCT_2OF5_INTERLEAVED, "123-5");
    EXPECT_EQ(_CheckNumeric_EvenNumberOfDigits(bc, 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 3);
    EXPECT_EQ(Data(), "123-5");
}

// The fixed length comes from the catalogue entry of the type.
TEST_F(LinearCheck, LenNumericUsesTheCatalogueLength)
{
    for (int type : {BCT_EAN13, BCT_EAN8, BCT_UPCA, BCT_CODE128}) {
        const int fixed = BCGetBCInfoByType(type)->nMaxLen;
        // A type without a positive nMaxLen has no fixed length, so five digits stand in for it
        // and a sixth must pass as well.
        const std::string ok(fixed > 0 ? static_cast<size_t>(fixed) : 5u, '1');
        Set(type, ok);
        EXPECT_EQ(_CheckLenNumeric(bc, 0), BCE_OK) << type;
        Set(type, ok + "1");
        EXPECT_EQ(_CheckLenNumeric(bc, 0), fixed > 0 ? BCE_WRONG_LENGTH : BCE_OK) << type;
        // With 1 as second argument the length is not tested, but characters still are: after five
        // digits the x is refused at index 5.
        EXPECT_EQ(_CheckLenNumeric(bc, 1), BCE_OK) << type;
        Set(type, ok + "x");
        EXPECT_EQ(_CheckLenNumeric(bc, 1), BCE_WRONG_CHARACTER) << type;
        EXPECT_EQ(bc->nInvalidDataPos, static_cast<int>(ok.size())) << type;
    }
}

TEST_F(LinearCheck, CharacterClasses)
{
    Set(BCT_CODE39_FULLASCII, std::string("a\x80", 2));
    EXPECT_EQ(_CheckASCII(bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 1);
    // Control characters and 127 count as ASCII; 128 above is the first value refused.
    Set(BCT_CODE39_FULLASCII, std::string("\x01~\x7f", 3));
    EXPECT_EQ(_CheckASCII(bc), BCE_OK);

    Set(BCT_CODE39, "AZ09c");
    EXPECT_EQ(_CheckAlnumUpper(bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 4);
    // The same data passes here, because this check also takes the lower-case c that the
    // upper-case one refused.
    EXPECT_EQ(_CheckAlnum(bc), BCE_OK);
    Set(BCT_CODE39, "Ab1-");
    EXPECT_EQ(_CheckAlnum(bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 3);
}

TEST_F(LinearCheck, TrimLeadingTrailing)
{
    long lead = -1;
    long trail = -1;
    Set(BCT_CODE39, "*AB*");
    EXPECT_EQ(_TrimLeadingTrailing(bc, '*', &lead, &trail), BCE_OK);
    EXPECT_EQ(Data(), "AB");
    EXPECT_EQ(lead, 1);
    EXPECT_EQ(trail, 1);

    // Trimming stops at the first other character from each end, so the star between A and B stays
    // and is not counted.
    Set(BCT_CODE39, "**A*B***");
    EXPECT_EQ(_TrimLeadingTrailing(bc, '*', &lead, &trail), BCE_OK);
    EXPECT_EQ(Data(), "A*B");
    EXPECT_EQ(lead, 2);
    EXPECT_EQ(trail, 3);

    Set(BCT_CODE39, "**");
    EXPECT_EQ(_TrimLeadingTrailing(bc, '*', &lead, &trail), BCE_NO_INPUT);
    EXPECT_EQ(bc->nIntDataLen, 0);
    EXPECT_EQ(lead + trail, 2);

    Set(BCT_CODE39, "AB");
    EXPECT_EQ(_TrimLeadingTrailing(bc, '*', nullptr, nullptr), BCE_OK);
    EXPECT_EQ(Data(), "AB");
    // Data that is empty from the start returns BCE_OK, unlike data that trimming has emptied,
    // which returns BCE_NO_INPUT.
    Set(BCT_CODE39, "");
    EXPECT_EQ(_TrimLeadingTrailing(bc, '*', &lead, &trail), BCE_OK);
    EXPECT_EQ(lead, 0);

    // The Code 128 family trims FNC1 (210).
    Set(BCT_CODE128, "\xD2" "AB\xD2\xD2");
    // 210 is 0xD2, which is negative in a signed char, so the elements have to be compared as
    // unsigned values to match. The literal above is split because A and B would otherwise be read
    // as part of the hex escape.
    EXPECT_EQ(_TrimLeadingTrailing(bc, 210, &lead, &trail), BCE_OK);
    EXPECT_EQ(Data(), "AB");
    EXPECT_EQ(lead, 1);
    EXPECT_EQ(trail, 2);
}

// Types with 2-byte elements carry function codes above 255.
TEST_F(LinearCheck, TwoByteElements)
{
    // The buffer is filled by hand because Set writes 1-byte elements.
    bc->eBCType = BCT_DATAMATRIX;
    const uint16_t data[] = {'1', '2', 262, '3', 0};
    bc->pIntData = malloc(sizeof data);
    std::memcpy(bc->pIntData, data, sizeof data);
    // The length counts elements, not bytes, and leaves out the terminating 0.
    bc->nIntDataLen = 4;
    EXPECT_EQ(_CheckNumeric(bc, 0), BCE_WRONG_CHARACTER);
    EXPECT_EQ(bc->nInvalidDataPos, 2);
    // 262 is 0x106; cut down to one byte it would be 6 and pass as ASCII, so the refusal shows
    // that whole elements are read.
    EXPECT_EQ(_CheckASCII(bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(_TrimLeadingTrailing(bc, '1', nullptr, nullptr), BCE_OK);
    // Dropping the leading 1 moves the other elements down by one, and the terminator moves from
    // index 4 to index 3.
    const auto* p = static_cast<const uint16_t*>(bc->pIntData);
    EXPECT_EQ(bc->nIntDataLen, 3);
    EXPECT_EQ(p[0], '2');
    EXPECT_EQ(p[1], 262);
    EXPECT_EQ(p[3], 0);
}

}  // namespace
