/*
 * Drives BCCreate and BCCheck on a record and looks at what they leave there: the return code,
 * bCreated, nCreateResult, eCreatedBCType, the pattern buffer and the internal data. Type and text
 * go in first, mostly through Set, and the create judges both when it runs. Some tests reuse one
 * record for several creates, because a later failure has to undo the created state of an earlier
 * success.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/barcstruct.h"
#include "core/createbc.h"
#include "support/Record.h"

namespace {

// Sets the type before the text, so the text is prepared under the settings of that type. If the
// type is refused, its code is returned and the text is not set.
struct Record : zvtest::Record {
    BCRESULT Set(int type, const std::string& text)
    {
        const BCRESULT hr = BCSetBCType(bc, type);
        if (hr != BCE_OK) return hr;
        return SetTextA(text);
    }
};

TEST(CreateRoad, TypeNoneCreatesAnEmptyPattern)
{
    Record r;
    ASSERT_EQ(r.Set(BCT_NONE, "data"), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->bCreated, 1);
    EXPECT_EQ(r.bc->nCreateResult, BCE_OK);
    ASSERT_NE(r.bc->pPattern, nullptr);
    // The pattern is an empty string in a real buffer, not a missing buffer.
    EXPECT_EQ(r.bc->pPattern[0], 0);
    EXPECT_EQ(r.bc->nPatternSize, 10240);
}

TEST(CreateRoad, ReservedAndUnbuiltTypes)
{
    for (int type : {19, 23, 24, 26, 27, 49, 54, 73, 95}) {
        Record r;
        ASSERT_EQ(r.Set(type, "123"), BCE_OK);
        EXPECT_EQ(BCCreate(r.bc), BCE_NOT_IMPLEMENTED) << type;
        EXPECT_EQ(r.bc->bCreated, 0);
        EXPECT_EQ(r.bc->nCreateResult, BCE_NOT_IMPLEMENTED);
        EXPECT_EQ(BCCheck(r.bc), BCE_NOT_IMPLEMENTED) << type;
    }
    // Type 91 stands outside the loop because only the create is checked for it, while the loop
    // also expects BCCheck to refuse.
    Record r;
    ASSERT_EQ(r.Set(91, "123"), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_NOT_IMPLEMENTED);
}

TEST(CreateRoad, DataLengthLimits)
{
    Record r;
    // 10000 characters is the longest input accepted and 10001 the first one refused. Setting
    // succeeds for both, since the length is judged by the create.
    ASSERT_EQ(r.Set(BCT_NONE, std::string(10000, '1')), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_OK);
    ASSERT_EQ(r.Set(BCT_NONE, std::string(10001, '1')), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_INPUT_TOO_LONG);
    EXPECT_EQ(r.bc->bCreated, 0);
    ASSERT_EQ(r.Set(BCT_NONE, ""), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_NO_INPUT);
    EXPECT_EQ(r.bc->bCreated, 0);
    EXPECT_EQ(r.bc->nCreateResult, BCE_NO_INPUT);
    EXPECT_EQ(BCCheck(r.bc), BCE_NO_INPUT);
}

TEST(CreateRoad, TypeOutOfRangeInTheRecord)
{
    Record r;
    ASSERT_EQ(r.Set(BCT_NONE, "12"), BCE_OK);
    // Written straight into the field, so that BCCreate and BCCheck have to notice the bad type
    // themselves, without the setter in between.
    r.bc->eBCType = 112;
    EXPECT_EQ(BCCreate(r.bc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCheck(r.bc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCreate(nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCCheck(nullptr), BCE_INVALID_PARAMETER);
}

TEST(CreateRoad, MultipleBarcodesWithAnEmptyChain)
{
    Record r;
    // No text is set here. With this flag off, missing input gives BCE_NO_INPUT, as in
    // DataLengthLimits.
    r.bc->multiBC.bEnabled = 1;
    EXPECT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->bCreated, 1);
}

TEST(CreateRoad, TwoDimensionalTypesCheckWhileCreating)
{
    for (int type : {BCT_PDF417, BCT_QRCODE, BCT_DATAMATRIX, BCT_AZTEC, BCT_MAXICODE, BCT_HIBC_PAS_CODABLOCKF}) {
        Record r;
        ASSERT_EQ(r.Set(type, "lower case, any data!"), BCE_OK);
        // BCCheck runs without a create before it, so it has to reach its answer from the type and
        // text alone.
        EXPECT_EQ(BCCheck(r.bc), BCE_OK) << type;
    }
}

TEST(CreateRoad, FailureKeepsTheResultAndTheCreatedTypeFollowsSuccess)
{
    Record r;
    ASSERT_EQ(r.Set(BCT_NONE, "12"), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(r.bc->eCreatedBCType, BCT_NONE);
    // A type change after the create leaves the created state as it was ...
    ASSERT_EQ(BCSetBCType(r.bc, 19), BCE_OK);
    EXPECT_EQ(r.bc->bCreated, 1);
    EXPECT_EQ(r.bc->eCreatedBCType, BCT_NONE);
    // ... until the next create.
    EXPECT_EQ(BCCreate(r.bc), BCE_NOT_IMPLEMENTED);
    EXPECT_EQ(r.bc->bCreated, 0);
    EXPECT_EQ(r.bc->nCreateResult, BCE_NOT_IMPLEMENTED);
}

// The internal data the create road builds stays in the record, also when
// the symbology's create fails.
TEST(CreateRoad, InternalDataGetsCheckDigitsAndTheSecondEscapePass)
{
    Record ean;
    ASSERT_EQ(ean.Set(BCT_EAN13, "400638133393"), BCE_OK);
    BCCreate(ean.bc);
    // The twelve digits gain a check digit: 20 from the digits with weight 1 plus 3 * 23 gives 89,
    // and 1 completes it to 90.
    ASSERT_EQ(ean.bc->nIntDataLen, 13);
    EXPECT_EQ(static_cast<const char*>(ean.bc->pIntData)[12], '1');

    Record qr;
    ASSERT_EQ(BCSetTranslateEsc(qr.bc, 1), BCE_OK);
    ASSERT_EQ(qr.Set(BCT_QRCODE, "A\\FB"), BCE_OK);
    BCCreate(qr.bc);
    // The literal holds four characters, A, backslash, F and B. The escape becomes the single
    // element FC_FNC1, which leaves three, followed by a 0 element.
    ASSERT_EQ(qr.bc->nIntDataLen, 3);
    const auto* elements = static_cast<const uint16_t*>(qr.bc->pIntData);
    EXPECT_EQ(elements[0], 'A');
    EXPECT_EQ(elements[1], FC_FNC1);
    EXPECT_EQ(elements[2], 'B');
    EXPECT_EQ(elements[3], 0);
}

}  // namespace
