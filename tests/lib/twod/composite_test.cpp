#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "twod/composite.h"
#include "support/OutputHarness.h"
#include "support/SymbolHarness.h"
#include "twod/pdf417.h"
#include "zorvanta.h"

namespace {

struct Record {
    tag_BarCode* bc = nullptr;
    Record(int type, int component)
    {
        BCAlloc(&bc);
        BCSetBCType(bc, type);
        BCSet2DCompositeComponent(bc, component);
    }
    ~Record() { BCFree(bc); }
    BCRESULT Create(const std::string& data)
    {
        BCSetTextA(bc, data.c_str(), static_cast<int>(data.size()));
        return BCCreate(bc);
    }
};

}  // namespace

TEST(CompositeTable, AnswersWhichTypesTakeWhichComponents)
{
    EXPECT_EQ(BCIsCompositeAllowed(BCT_UPCA_NOCC), 0);
    EXPECT_EQ(BCIsCompositeAllowed(BCT_GS1_128_NOCC), 0);
    EXPECT_EQ(BCIsCompositeAllowed(BCT_UPCA), 1);
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_GS1_128, CC_AUTO), 0);
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_GS1_128, CC_C), 1);
    EXPECT_EQ(BCIsCompositeComponentAllowed(BCT_EAN13, CC_C), 0);
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, 5), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, -1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet2DCompositeComponent(bc), CC_NONE);
    EXPECT_EQ(BCSet2DCompositeComponent(nullptr, 1), BCE_INVALID_PARAMETER);
    BCFree(bc);
}

TEST(CompositeLayout, Ean13WithCCA)
{
    Record r(BCT_EAN13, CC_A);
    ASSERT_EQ(r.Create("331234567890|(21)1234"), BCE_OK);
    const auto& cs = r.bc->compSym;
    EXPECT_EQ(cs.bCCPresent, 1);
    EXPECT_EQ(cs.nCCTypeUsed, CC_A);
    EXPECT_EQ(cs.nCCWidth, 99);
    EXPECT_EQ(cs.nCCLeft, 8);
    EXPECT_EQ(cs.nWidth, 113);
    EXPECT_EQ(cs.nHeight, 6 + 80 + 2 * r.bc->pdf417.nRowsUsed);
    ASSERT_NE(cs.pszSeparator, nullptr);
    const std::string sep(cs.pszSeparator);
    ASSERT_EQ(sep.size(), 3u * 113);
    for (int row = 0; row < 3; ++row) {
        std::string dark;
        for (int i = 0; i < 113; ++i)
            if (sep[static_cast<size_t>(row * 113 + i)] == 'A') dark += std::to_string(i) + " ";
        EXPECT_EQ(dark, row == 1 ? "10 106 " : "11 105 ") << row;
    }
}

TEST(CompositeLayout, Ean8WithCCBMovesTheLinearPart)
{
    Record r(BCT_EAN8, CC_B);
    ASSERT_EQ(r.Create("1234567|(21)1234"), BCE_OK);
    EXPECT_EQ(r.bc->compSym.nLinearLeft, 7);
    EXPECT_EQ(r.bc->compSym.nCCLeft, 0);
    EXPECT_EQ(r.bc->compSym.nWidth, 88);
}

TEST(CompositeCreate, RefusesComponentsTheTypeDoesNotTake)
{
    Record r(BCT_UPCA_NOCC, CC_A);
    EXPECT_EQ(r.Create("12345678901|(21)1"), BCE_NOT_SUPPORTED);
    EXPECT_EQ(BCGet_CompSym_ErrorInCC(r.bc), 1);
}

TEST(CompositeCreate, AutoOnGS1128GrowsToCCC)
{
    std::string big = "(10)";
    big += std::string(250, 'a');
    Record r(BCT_GS1_128, CC_AUTO);
    ASSERT_EQ(r.Create("(01)12345678901231(21)12345678901234567890ABCDEFGHIJ|" + big), BCE_OK);
    EXPECT_EQ(r.bc->compSym.nCCTypeUsed, CC_C);
    EXPECT_LE(r.bc->pdf417.nRowsUsed * r.bc->pdf417.nColumnsUsed, 928);
    Record e(BCT_EAN13, CC_AUTO);
    EXPECT_EQ(e.Create("331234567890|" + big), BCE_INPUT_TOO_LONG);
}

namespace {

// The composite as module rows, one per row of the component (its row
// height aside), of the separator and of the linear part.
zvtest::ModuleMatrix Modules(tag_BarCode* bc)
{
    zvtest::ModuleMatrix m;
    const auto& cs = bc->compSym;
    const int old = SwitchToCCSym(bc, cs.nCCTypeUsed);
    std::vector<char> row(static_cast<size_t>(PDF417_RowBufferSize(bc, cs.nCCLeft, 0)) + 8, 0);
    for (int r = 0; r < bc->pdf417.nRowsUsed; ++r) {
        PDF417_BuildRow(bc, r, row.data(), static_cast<int>(row.size()), cs.nCCLeft, 0);
        m.push_back(zvtest::PatternModules(row.data()));
    }
    bc->eBCType = old;
    const int L = static_cast<int>(strlen(cs.pszSeparator)) / cs.nSepRows;
    for (int i = 0; i < cs.nSepRows; ++i)
        m.push_back(zvtest::PatternModules(std::string(cs.pszSeparator + i * L, static_cast<size_t>(L)).c_str()));
    m.push_back(zvtest::PatternModules(bc->pPattern));
    return m;
}

std::string Show(const zvtest::ModuleRow& r)
{
    std::string s;
    for (auto v : r) s += v ? '1' : '0';
    return s;
}

// Both matrices from their first dark column on (the two differ in the
// light margin they keep), to the last dark one.
std::vector<std::string> Trimmed(const zvtest::ModuleMatrix& m)
{
    size_t first = SIZE_MAX;
    for (const auto& r : m)
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i]) {
                first = std::min(first, i);
                break;
            }
    std::vector<std::string> out;
    for (const auto& r : m) {
        std::string s = Show(r);
        s = first < s.size() ? s.substr(first) : std::string();
        s.erase(s.find_last_not_of('0') + 1);
        out.push_back(s);
    }
    return out;
}

void ExpectSameModules(const zvtest::ModuleMatrix& ours, const zvtest::ZintResult& ref, const std::string& what)
{
    ASSERT_EQ(ref.error, 0) << ref.message;
    ASSERT_EQ(ours.size(), ref.rows.size()) << what;
    const auto a = Trimmed(ours), b = Trimmed(ref.rows);
    for (size_t r = 0; r < a.size(); ++r) EXPECT_EQ(a[r], b[r]) << what << " row " << r;
}

}  // namespace

TEST(CompositeModules, MatchTheReferenceEncoder)
{
    struct Case {
        int type;
        int component;
        std::string linear;
        std::string twoD;
        int zintSymbology;
        std::string zintPrimary;
        std::string zintData;
        int zintShift;  // light modules zint's component lacks before it
    };
    const Case cases[] = {
        {BCT_EAN13, CC_A, "331234567890", "211234", 130, "331234567890", "[21]1234", 0},
        {BCT_EAN13, CC_B, "331234567890", "211234ABCDEFGHIJKLMNOP", 130, "331234567890", "[21]1234ABCDEFGHIJKLMNOP", 0},
        {BCT_EAN8, CC_A, "1234567", "211234", 130, "1234567", "[21]1234", 0},
        {BCT_UPCA, CC_A, "12345678901", "211234", 135, "12345678901", "[21]1234", 0},
        // zint places CC-A/CC-B on GS1-128 of 11 or more characters two modules
        // left of where the other encoders put it.
        {BCT_GS1_128, CC_A, "0112345678901231", "211234", 131, "[01]12345678901231", "[21]1234", 2},
        {BCT_GS1_128, CC_C, "0112345678901231", "211234", 131, "[01]12345678901231", "[21]1234", 0},
    };
    for (const auto& c : cases) {
        Record r(c.type, c.component);
        ASSERT_EQ(r.Create(c.linear + "|" + c.twoD), BCE_OK) << c.linear;
        zvtest::ZintOptions o;
        o.primary = c.zintPrimary;
        o.option1 = c.component - 1;
        o.inputMode = 1;
        auto ref = zvtest::ZintEncode(c.zintSymbology, c.zintData, o);
        for (int i = 0; i < r.bc->pdf417.nRowsUsed && i < static_cast<int>(ref.rows.size()); ++i)
            ref.rows[static_cast<size_t>(i)].insert(ref.rows[static_cast<size_t>(i)].begin(), static_cast<size_t>(c.zintShift), 0);
        ExpectSameModules(Modules(r.bc), ref, c.linear + " " + std::to_string(c.component));
    }
}

TEST(CompositeDraw, LinearPartDecodesAndCCCReadsAsPDF417)
{
    struct Case {
        int type;
        int component;
        std::string data;
        std::string format;
        std::string linearText;
    };
    const Case cases[] = {
        {BCT_EAN13, CC_A, "331234567890|211234", "EAN-13", "3312345678903"},
        {BCT_EAN13, CC_B, "331234567890|211234", "EAN-13", "3312345678903"},
        {BCT_UPCA, CC_A, "12345678901|211234", "UPC-A", "123456789012"},
        {BCT_GS1_128, CC_A, "0112345678901231|211234", "Code128", "0112345678901231"},
        {BCT_GS1_128, CC_B, "0112345678901231|211234", "Code128", "0112345678901231"},
        {BCT_GS1_128, CC_C, "0112345678901231|211234", "Code128", "0112345678901231"},
        // The decoder takes the linkage flag for a digit of the item number:
        // only the digits after it are compared.
        {BCT_RSS14, CC_A, "1234567890123|211234", "DataBar", "1234567890123"},
    };
    for (const auto& c : cases) {
        Record r(c.type, c.component);
        ASSERT_EQ(r.Create(c.data), BCE_OK) << c.data;
        const tagRECT rect{0, 0, 60000, 40000};
        const auto img = zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, rect)), 40);
        const auto dec = zvtest::Decode(img, c.format);
        EXPECT_TRUE(dec.valid) << c.data << " type " << c.type << " cc " << c.component;
        if (dec.valid) {
            EXPECT_NE(dec.text.find(c.linearText), std::string::npos) << dec.text;
        }
    }
    // A CC-C cut out of the composite is a PDF417 symbol.
    Record r(BCT_GS1_128, CC_C);
    ASSERT_EQ(r.Create("0112345678901231|10ABC123"), BCE_OK);
    zvtest::ModuleMatrix cc;
    const auto all = Modules(r.bc);
    for (int i = 0; i < r.bc->pdf417.nRowsUsed; ++i)
        for (int k = 0; k < 3; ++k) cc.push_back(all[static_cast<size_t>(i)]);
    const auto dec = zvtest::Decode(zvtest::PaintMatrix(cc), "PDF417");
    EXPECT_TRUE(dec.valid);
}
