// The type registry: a symbology added through its descriptor alone is
// created, checked, sized and drawn on the library's ordinary roads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/data.h"
#include "core/typeregistry.h"
#include "zorvanta.h"
#include "render/bcdraw.h"
#include "render/bctext.h"
#include "support/OutputHarness.h"
#include "support/Record.h"

namespace {

// A reserved number lends its place to a made-up type for one test.
class MadeUpType {
public:
    explicit MadeUpType(const BCTypeDescriptor* d) : m_type(FreeNumber()), m_saved(BCRegisterType(m_type, d)) {}
    ~MadeUpType() { BCRegisterType(m_type, m_saved); }
    MadeUpType(const MadeUpType&) = delete;
    MadeUpType& operator=(const MadeUpType&) = delete;
    int Number() const { return m_type; }

private:
    static int FreeNumber()
    {
        for (int t = 0; t < BCT_COUNT; ++t)
            if (BCTypeHas(t, BCF_RESERVED)) return t;
        ADD_FAILURE() << "no reserved type number";
        return 0;
    }
    int m_type;
    const BCTypeDescriptor* m_saved;
};

using zvtest::Record;

// "Binary bars": a '1' is a wide bar, a '0' a narrow one, each followed by a
// narrow space; nothing but digits 0 and 1.
BCRESULT CheckBinary(tag_BarCode* bc)
{
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = _GetIntData(bc, bc->pIntData, i);
        if (c != '0' && c != '1') {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    }
    return BCE_OK;
}

BCRESULT CreateBinary(tag_BarCode* bc)
{
    BCRESULT hr = CheckBinary(bc);
    int off = 0;
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i)
        hr = _CatPattern(bc, _GetIntData(bc, bc->pIntData, i) == '1' ? "Ba" : "Aa", 2, &off);
    return hr;
}

void FormatBinary(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    out.Text("bin:");
    for (long i = 0; i < n; ++i) out.Insert(d[i]);
}

constexpr BCRatioClasses kBinaryClasses = {"ABa", {1, 3}, {1}};

TEST(TypeRegistry, AMadeUpLinearTypeIsCheckedCreatedAndDrawnThroughItsDescriptor)
{
    static const BCTypeDescriptor binary = {
        .create = CreateBinary, .check = CheckBinary, .formatText = FormatBinary, .ratio = &kBinaryClasses};
    MadeUpType type(&binary);

    Record bad(type.Number(), "0120");
    EXPECT_EQ(BCCheck(bad.bc), BCE_WRONG_CHARACTER);
    EXPECT_EQ(BCCreate(bad.bc), BCE_WRONG_CHARACTER);

    Record r(type.Number(), "1001");
    ASSERT_EQ(BCCheck(r.bc), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_STREQ(r.bc->pPattern, "BaAaAaBa");
    EXPECT_DOUBLE_EQ(BCGetCountModules(r.bc), 12.0);  // widths from the type's classes
    char text[32];
    long len = 0;
    ASSERT_EQ(_FormatOutput(r.bc, text, sizeof text, &len), BCE_OK);
    EXPECT_STREQ(text, "bin:1001");

    // Drawn by the linear drawer: dark runs of 3, 1, 1, 3 modules, each
    // followed by a one-module space.
    r.bc->bPrintText = 0;
    r.bc->dModWidth = 0.254;
    r.bc->bOptResolution = 1;
    r.bc->dDPIHorz = 300.0;
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const drawtest::Image img = zvtest::RenderPng(r.bc, tagRECT{0, 0, 60000, 10000});
    const std::vector<int> runs = drawtest::DarkRuns(img.Row(img.height / 2), img.channels);
    EXPECT_EQ(runs, (std::vector<int>{9, 3, 3, 3, 3, 3, 9}));
}

// "One square": a matrix type of a single dark module on a 5 x 5 grid,
// drawn by its own drawer.
int s_draws = 0;

BCRESULT CreateSquare(tag_BarCode*) { return BCE_OK; }

BCRESULT DrawSquare(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    ++s_draws;
    const double side = (rect.right - rect.left) / 5.0;
    return DrawBar(bc, ctx, TRectangle{rect.left + 2 * side, rect.top + 2 * side, rect.left + 3 * side,
                                      rect.top + 3 * side});
}

int Five(tag_BarCode*) { return 5; }

TEST(TypeRegistry, AMadeUpMatrixTypeDrawsThroughItsOwnDrawerAndAnswersItsSize)
{
    static const BCTypeDescriptor square = {.create = CreateSquare,
                                            .draw = DrawSquare,
                                            .columns = Five,
                                            .rows = Five,
                                            .elementSize = 2,
                                            .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK};
    MadeUpType type(&square);
    Record r(type.Number(), "ANY");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    EXPECT_EQ(_GetIntElemSize(r.bc), 2);
    EXPECT_EQ(BCGet2D_XCols(r.bc), 5);
    EXPECT_EQ(BCGet2D_XRows(r.bc), 5);
    EXPECT_EQ(BCGetCountRows(r.bc), 1);

    s_draws = 0;
    const drawtest::Image img = zvtest::RenderPng(r.bc, tagRECT{0, 0, 10000, 10000});
    EXPECT_GT(s_draws, 0);
    ASSERT_GT(img.width, 0);
    // The middle is dark, a corner light.
    EXPECT_LT(img.At(img.width / 2, img.height / 2)[0], 128);
    EXPECT_GT(img.At(1, 1)[0], 128);
}

TEST(TypeRegistry, EveryTypeNumberHasARowAndOthersNone)
{
    const BCTypeDescriptor* none = &BCTypeOf(-1);
    EXPECT_EQ(&BCTypeOf(BCT_COUNT), none);
    for (int t = 0; t < BCT_COUNT; ++t) EXPECT_NE(&BCTypeOf(t), none) << "type " << t;
    EXPECT_EQ(BCRegisterType(BCT_COUNT, none), nullptr);
}

// The catalogue's default ratio text and class counts, which the public
// queries answer, and the descriptor's width classes, which the encoders
// measure with, describe the same widths: the catalogue, below every
// symbology, cannot read the descriptors, so this keeps the two equal.
std::string RatioText(const BCRatioClasses& r)
{
    std::ostringstream out;
    const char* sep = "";
    for (const char* f = r.fields; *f; ++f) {
        const bool bar = *f >= 'A' && *f <= 'Z';
        const int i = bar ? *f - 'A' : *f - 'a';
        out << sep << (bar ? r.bars[i] : r.spaces[i]);
        sep = ":";
    }
    return out.str();
}

TEST(TypeRegistry, TheCatalogueRatiosAreTheDescriptorsWidthClasses)
{
    for (int t = 0; t < BCT_COUNT; ++t) {
        if (BCTypeHas(t, BCF_RESERVED)) continue;
        const BCRatioClasses* r = BCTypeOf(t).ratio;
        const std::string text = r ? RatioText(*r) : "";
        int bars = 0, spaces = 0;
        for (const char* f = r ? r->fields : ""; *f; ++f) (*f >= 'A' && *f <= 'Z' ? bars : spaces)++;
        EXPECT_EQ(text, BCGetRatioString(t)) << "type " << t;
        EXPECT_EQ(bars, BCGetCountBars(t)) << "type " << t;
        EXPECT_EQ(spaces, BCGetBCInfoByType(t)->nCountSpaces) << "type " << t;
    }
}

// A symbology's own buffers are freed and duplicated with the record through
// its descriptor's list, and a record keeps them when its type changes.
TEST(TypeRegistry, AMadeUpTypesOwnedBufferIsCopiedAndReleasedThroughItsDescriptor)
{
    static const BCOwnedBuffer kOwned[] = {{offsetof(tag_BarCode, pszMetaData), BCOwnedTextBytes}, {}};
    static const BCTypeDescriptor kOwner = {.owned = kOwned};
    const MadeUpType type(&kOwner);
    tag_BarCode* bc = nullptr;
    ASSERT_EQ(BCAlloc(&bc), BCE_OK);
    char* text = static_cast<char*>(malloc(6));
    memcpy(text, "owned", 6);
    bc->pszMetaData = text;
    bc->eBCType = BCT_CODE128;  // the list serves whatever the type is now

    tag_BarCode* copy = nullptr;
    ASSERT_EQ(BCAlloc(&copy), BCE_OK);
    ASSERT_EQ(BCDeInit(copy), BCE_OK);
    ASSERT_EQ(CopyBarcodeStructure(copy, bc), BCE_OK);
    ASSERT_NE(copy->pszMetaData, nullptr);
    EXPECT_NE(copy->pszMetaData, bc->pszMetaData);
    EXPECT_STREQ(copy->pszMetaData, "owned");

    // Released with each record; the sanitizer builds see a double free or leak.
    EXPECT_EQ(BCFree(copy), BCE_OK);
    EXPECT_EQ(BCDeInit(bc), BCE_OK);
    EXPECT_EQ(bc->pszMetaData, nullptr);
    EXPECT_EQ(BCFree(bc), BCE_OK);
}

}  // namespace
