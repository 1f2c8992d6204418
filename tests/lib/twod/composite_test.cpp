// Composite symbols: the table of carriers and components, the layout and
// separators, what the create refuses and what it counts, and every carrier
// with every component as drawn, against the reference encoder and read
// back by an outside decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/barcstruct.h"
#include "support/DrawTestUtil.h"
#include "support/OutputHarness.h"
#include "support/RowCapture.h"
#include "support/SymbolHarness.h"
#include "twod/composite.h"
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
    // The exported table itself: EAN-8 with CC-B is the one whose
    // component is wider than the linear symbol.
    const tagCompSymInfo& ean8 = COMP_SYM_INFO[7];
    EXPECT_EQ(ean8.eLinearType, BCT_EAN8);
    EXPECT_EQ(ean8.nCCType, CC_B);
    EXPECT_EQ(ean8.nCCWidth, 84);
    EXPECT_GT(ean8.nCCWidth, ean8.nLinearWidth);
    tag_BarCode* bc = nullptr;
    BCAlloc(&bc);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, 5), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet2DCompositeComponent(bc, -1), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet2DCompositeComponent(bc), CC_NONE);
    EXPECT_EQ(BCSet2DCompositeComponent(nullptr, 1), BCE_INVALID_PARAMETER);
    // What the record's type takes.
    BCSetBCType(bc, BCT_EAN13);
    EXPECT_EQ(BCGet_CompSym_IsCCAvailable(bc, CC_B), 1);
    EXPECT_EQ(BCGet_CompSym_IsCCAvailable(bc, CC_C), 0);
    BCSetBCType(bc, BCT_GS1_128);
    EXPECT_EQ(BCGet_CompSym_IsCCAvailable(bc, CC_C), 1);
    EXPECT_EQ(BCGet_CompSym_IsCCAvailable(nullptr, CC_A), 0);
    EXPECT_EQ(BCGet_CompSym_IsCCPresent(nullptr), 0);
    EXPECT_EQ(BCGet_CompSym_ErrorInCC(nullptr), 0);
    EXPECT_EQ(BCGet2DCompositeComponent(nullptr), CC_NONE);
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
    // The smallest component that holds the data: CC-A, then CC-B.
    for (const auto& [two, used] : {std::pair<std::string, int>{"211234", CC_A}, {"21" + std::string(40, 'A'), CC_B}}) {
        Record a(BCT_EAN13, CC_AUTO);
        ASSERT_EQ(a.Create("331234567890|" + two), BCE_OK) << two;
        EXPECT_EQ(a.bc->compSym.nCCTypeUsed, used) << two;
        EXPECT_EQ(BCGet2DCompositeComponent(a.bc), CC_AUTO);
    }
}

// A CC-C grows in rows up to what PDF417 allows and never past 928
// codewords in rows times columns; what does not fit answers its code.
TEST(CompositeCreate, CCCStaysInsideItsSymbol)
{
    for (const int columns : {-1, 30}) {
        BCRESULT last = BCE_OK;
        for (int blocks = 1; blocks <= 40 && last == BCE_OK; ++blocks) {
            std::string two;
            for (int b = 0; b < blocks; ++b) two += (b ? "\\F" : "") + std::string("91") + std::string(60, 'A' + b % 26);
            Record r(BCT_GS1_128, CC_C);
            ASSERT_EQ(BCSet_PDF417_Columns(r.bc, columns), BCE_OK);
            ASSERT_EQ(BCSetTranslateEsc(r.bc, 1), BCE_OK);
            last = r.Create("0112345678901231|" + two);
            if (last != BCE_OK) break;
            const auto& p = r.bc->pdf417;
            EXPECT_LE(p.nRowsUsed * p.nColumnsUsed, 928) << blocks;
            EXPECT_LE(p.nRowsUsed, 90) << blocks;
            EXPECT_GE(p.nRowsUsed, 3) << blocks;
            // Data, error correction and padding fill rows times columns.
            EXPECT_EQ(r.bc->nPDFCodeWords, p.nRowsUsed * p.nColumnsUsed) << blocks;
        }
        EXPECT_EQ(last, BCE_INPUT_TOO_LONG) << columns;
    }
    // The longest data the record takes, on every component.
    for (int cc = CC_A; cc <= CC_C; ++cc) {
        Record r(BCT_GS1_128, cc);
        EXPECT_EQ(r.Create("0112345678901231|91" + std::string(9000, '1')), BCE_INPUT_TOO_LONG) << cc;
        EXPECT_EQ(BCGet_CompSym_ErrorInCC(r.bc), 1);
    }
}

// Refusals name the part they come from and the position in the data as set.
TEST(CompositeCreate, ErrorsAndPositions)
{
    const struct {
        int type, component;
        std::string data;
        BCRESULT create;
        int position;  // -1: not checked
        int errorInCC;
    } cases[] = {
        {BCT_EAN13, CC_A, "331234567890|21AB#", BCE_WRONG_CHARACTER, 17, 1},
        {BCT_EAN13, CC_A, "33123456789A|211234", BCE_WRONG_CHARACTER, 11, 0},
        {BCT_GS1_128_NOCC, CC_A, "0112345678901231|211234", BCE_NOT_SUPPORTED, -1, 1},
        {BCT_EAN13, CC_C, "331234567890|211234", BCE_NOT_SUPPORTED, -1, 1},
        // Fewer than eight symbol characters under the component.
        {BCT_GS1_128, CC_A, "10A|211234", BCE_COMPOSITE_LENGTH, -1, 0},
    };
    for (const auto& c : cases) {
        Record r(c.type, c.component);
        EXPECT_EQ(r.Create(c.data), c.create) << c.data;
        if (c.position >= 0) {
            EXPECT_EQ(BCGetInvalidDataPos(r.bc), c.position) << c.data;
        }
        EXPECT_EQ(BCGet_CompSym_ErrorInCC(r.bc), c.errorInCC) << c.data;
        // The check without creating finds the same.
        EXPECT_EQ(BCCheck(r.bc), c.create == BCE_COMPOSITE_LENGTH ? BCE_OK : c.create) << c.data;
        if (c.position >= 0) {
            EXPECT_EQ(BCGetInvalidDataPos(r.bc), c.position) << c.data;
        }
    }
    Record r(BCT_EAN13, CC_A);
    BCSetTextA(r.bc, "331234567890|211234", 19);
    EXPECT_EQ(BCCheck(r.bc), BCE_OK);
    EXPECT_EQ(BCGet_CompSym_IsCCPresent(r.bc), 1);
    EXPECT_EQ(BCGet_CompSym_ErrorInCC(r.bc), 0);
    ASSERT_EQ(BCSet2DCompositeComponent(r.bc, CC_NONE), BCE_OK);
    EXPECT_EQ(BCGet_CompSym_IsCCPresent(r.bc), 0);
}

// The check digits and the printed text are the linear part's alone.
TEST(CompositeCreate, CheckDigitAndTextOfTheLinearPart)
{
    const struct {
        int type;
        std::string data, checkDigit, text;
    } cases[] = {
        {BCT_EAN13, "331234567890|211234", "3", "3312345678903"},
        // Without a '|' the linear part has the type's fixed length, its
        // check digit given.
        {BCT_EAN13, "3312345678903211234", "", "3312345678903"},
        {BCT_UPCA, "12345678901|10ABC", "2", "123456789012"},
        {BCT_GS1_128, "0112345678901231|10ABC", "", "(01)12345678901231"},
        {BCT_RSS14, "1234567890123|10ABC", "1", "(01)12345678901231"},
    };
    for (const auto& c : cases) {
        Record r(c.type, CC_A);
        ASSERT_EQ(r.Create(c.data), BCE_OK) << c.data;
        EXPECT_EQ(BCCalcCD(r.bc), BCE_OK) << c.data;
        char cd[16] = {};
        BCGetCheckDigitsA(r.bc, cd, sizeof cd);
        EXPECT_EQ(std::string(cd), c.checkDigit) << c.data;
        static std::string text;
        text.clear();
        BCSetFuncDrawText(r.bc, [](void*, HDC, const LOGFONTA*, double, double, int, const char* t, long n) -> BCRESULT {
            text.append(t, static_cast<size_t>(n));
            return BCE_OK;
        });
        ASSERT_EQ(BCSetPrintText(r.bc, 1, 0), BCE_OK);
        const tagRECT rect{0, 0, 80000, 40000};
        EXPECT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK) << c.data;
        EXPECT_EQ(text, c.text) << c.data;
    }
}

// Modules and rows count the component's too; the light modules that move
// the linear part under it count once.
TEST(CompositeCreate, CountsTakeInTheComponent)
{
    const struct {
        int type, component;
        std::string data;
        int componentWidth, linearModules, linearRows;
    } cases[] = {
        {BCT_EAN13, CC_A, "331234567890|211234", 99, 113, 1},
        {BCT_EAN8, CC_B, "1234567|211234", 82, 81, 1},
        {BCT_GS1_128, CC_C, "0112345678901231|211234", 17 * 5 + 69, 145, 1},
        {BCT_RSS14_STACKED, CC_A, "1234567890123|211234", 55, 50, 2},
    };
    for (const auto& c : cases) {
        Record r(c.type, c.component);
        ASSERT_EQ(r.Create(c.data), BCE_OK) << c.data;
        const int rows = r.bc->pdf417.nRowsUsed;
        EXPECT_EQ(BCGetCountRows(r.bc), rows + c.linearRows) << c.data;
        EXPECT_DOUBLE_EQ(BCGetCountModules(r.bc), c.componentWidth * rows + c.linearModules * c.linearRows) << c.data;
        EXPECT_EQ(BCGet2D_XCols(r.bc), r.bc->compSym.nWidth) << c.data;
        EXPECT_EQ(BCGet2D_XRows(r.bc), r.bc->compSym.nHeight) << c.data;
    }
}

namespace {

// What the drawing hands to the row callback, in drawing order: each band
// as modules, placed where its rectangle begins, with its height and module
// width (mm per module).
struct DrawnRows {
    zvtest::ModuleMatrix rows;
    std::vector<double> heights;  // in module widths
    std::vector<double> moduleWidths;
};

DrawnRows Drawn(tag_BarCode* bc)
{
    const auto bands = zvtest::DrawnBands(bc, tagRECT{0, 0, 80000, 40000});
    DrawnRows d;
    if (bands.empty()) return d;
    double left = bands[0].rect.left;
    for (const zvtest::DrawnBand& b : bands) left = std::min(left, b.rect.left);
    // The linear part, drawn last, sets the module width the others must keep.
    const double m = (bands.back().rect.right - bands.back().rect.left) /
                     static_cast<double>(zvtest::PatternModules(bands.back().row.c_str()).size());
    for (const zvtest::DrawnBand& b : bands) {
        zvtest::ModuleRow r = zvtest::PatternModules(b.row.c_str());
        d.moduleWidths.push_back((b.rect.right - b.rect.left) / static_cast<double>(r.size()));
        r.insert(r.begin(), static_cast<size_t>(std::lround((b.rect.left - left) / m)), 0);
        d.rows.push_back(r);
        d.heights.push_back((b.rect.bottom - b.rect.top) / m);
    }
    return d;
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

}  // namespace

// Every linear carrier with every component it takes, as drawn, against the
// reference encoder: component rows, separator rows and the linear rows,
// each band its height and every band the module width of the linear part.
TEST(CompositeModules, MatchTheReferenceEncoder)
{
    struct Carrier {
        int type;
        std::string linear;
        int zintSymbology;
        std::string zintPrimary;
        // GS1-128 lengths where CC-A and CC-B are placed: symbol characters,
        // the linkage flag and the stop included (CC-C takes its columns from
        // the linear width, and the reference encoder chooses them otherwise).
        int characters = 0;
    };
    const Carrier carriers[] = {
        {BCT_EAN13, "331234567890", 130, "331234567890"},
        {BCT_EAN8, "1234567", 130, "1234567"},
        {BCT_UPCA, "12345678901", 135, "12345678901"},
        {BCT_UPCE, "0123456", 136, "0123456"},
        {BCT_GS1_128, "0112345678901231", 131, "[01]12345678901231"},
        {BCT_EAN128, "0112345678901231", 131, "[01]12345678901231"},
        // CC-A and CC-B stand over one of the rightmost characters from 11
        // characters on, so every length around that step.
        {BCT_GS1_128, "10123456", 131, "[10]123456", 9},
        {BCT_GS1_128, "1012345678", 131, "[10]12345678", 10},
        {BCT_GS1_128, "101234567890", 131, "[10]1234567890", 11},
        {BCT_GS1_128, "10123456789012", 131, "[10]123456789012", 12},
        {BCT_EAN128, "1012345678901234", 131, "[10]12345678901234", 13},
        {BCT_GS1_128, "101234567890123456", 131, "[10]1234567890123456", 14},
        {BCT_GS1_128, "011234567890123110123456789012", 131, "[01]12345678901231[10]123456789012", 20},
        {BCT_EAN128, "01123456789012311012345678901", 131, "[01]12345678901231[10]12345678901", 21},
        {BCT_GS1_128, "10A1B", 131, "[10]A1B"},
        {BCT_RSS14, "1234567890123", 132, "1234567890123"},
        // Truncated differs from Omnidirectional in its height only.
        {BCT_RSS14_TRUNCATED, "0001234567890", 132, "0001234567890"},
        {BCT_RSS14_STACKED, "1234567890123", 137, "1234567890123"},
        {BCT_RSS14_STACKED_OMNI, "1234567890123", 138, "1234567890123"},
        // With the linkage flag the lower row's finder has value 3.
        {BCT_RSS14_STACKED, "0950110153000", 137, "0950110153000"},
        {BCT_RSS14_STACKED_OMNI, "0950110153000", 138, "0950110153000"},
        {BCT_RSS_LIMITED, "1234567890123", 133, "1234567890123"},
        {BCT_RSS_EXPANDED, "0112345678901231", 134, "[01]12345678901231"},
        {BCT_RSS_EXPANDED, "011234567890123110AB12", 134, "[01]12345678901231[10]AB12"},
        {BCT_RSS_EXPANDED_STACKED, "0112345678901231", 139, "[01]12345678901231"},
        {BCT_RSS_EXPANDED_STACKED, "011234567890123121ABCDEFGHIJ", 139, "[01]12345678901231[21]ABCDEFGHIJ"},
    };
    // Element strings whose general-purpose encodation leaves no choice:
    // the reference encoder packs some mixed strings more tightly.
    const struct {
        std::string ours, zint;
        bool cccOnly;
    } components[] = {
        {"211234", "[21]1234", false},
        {"21ABCDEFGHIJKLMNOPQRST", "[21]ABCDEFGHIJKLMNOPQRST", false},
        {"1725123110ABC", "[17]251231[10]ABC", false},
        // Up to 30 rows: the reference encoder widens a CC-C rather than
        // give it more.
        {"91" + std::string(90, 'A'), "[91]" + std::string(90, 'A'), true},
        {"91" + std::string(30, 'A') + "\\F92" + std::string(30, 'B'),
         "[91]" + std::string(30, 'A') + "[92]" + std::string(30, 'B'), true},
    };
    for (const Carrier& c : carriers)
        for (int cc = CC_A; cc <= CC_C; ++cc)
            for (const auto& two : components) {
                if (!BCIsCompositeComponentAllowed(c.type, cc) || (two.cccOnly && cc != CC_C) ||
                    (c.characters && cc == CC_C))
                    continue;
                const std::string what = std::to_string(c.type) + " " + c.linear + " CC " + std::to_string(cc) + " " + two.ours;
                Record r(c.type, cc);
                BCSetTranslateEsc(r.bc, 1);
                ASSERT_EQ(r.Create(c.linear + "|" + two.ours), BCE_OK) << what;
                zvtest::ZintOptions o;
                o.primary = c.zintPrimary;
                o.option1 = cc - 1;
                o.inputMode = 1;
                auto ref = zvtest::ZintEncode(c.zintSymbology, two.zint, o);
                ASSERT_EQ(ref.error, 0) << what << ": " << ref.message;
                const auto& cs = r.bc->compSym;
                if (c.characters && cc != CC_C) {
                    EXPECT_EQ(cs.nLinearWidth, 11 * c.characters + 2) << what;
                }
                const DrawnRows d = Drawn(r.bc);
                ASSERT_EQ(d.rows.size(), ref.rows.size()) << what;
                const auto a = Trimmed(d.rows), b = Trimmed(ref.rows);
                for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << what << " row " << i;
                for (size_t i = 0; i < d.rows.size(); ++i)
                    EXPECT_NEAR(d.moduleWidths[i], d.moduleWidths.back(), 1e-9) << what << " row " << i;
                const int rows = r.bc->pdf417.nRowsUsed;
                for (int i = 0; i < rows + cs.nSepRows; ++i)
                    EXPECT_NEAR(d.heights[static_cast<size_t>(i)], i < rows ? (cc == CC_C ? 3 : 2) : cs.nSepRowHeight, 1e-6)
                        << what << " row " << i;
            }
}

namespace {

// Memory output of one kind, with the size protocol: ask, then write.
template <typename F>
std::string ToMemory(F out)
{
    long size = 1;
    char one[1];
    if (out(one, &size) != BCE_OUT_OF_MEMORY) return {};
    std::string buf(static_cast<size_t>(size), '\0');
    EXPECT_EQ(out(buf.data(), &size), BCE_OK);
    buf.resize(static_cast<size_t>(size));
    return buf;
}

// Ghostscript paints every pixel a fill touches, so its bars come out about
// a pixel wider: at 600 dpi that stays within what DataBar's element widths
// allow a reader.
zvtest::GreyImage EpsToGrey(const std::string& eps, const std::string& name)
{
    // The process in the name: test runs of other trees share the directory.
    const std::string file = ::testing::TempDir() + "/" + name + "-" + std::to_string(getpid()) + ".eps";
    drawtest::WriteFile(file, eps);
    zvtest::EpsToPng(file, file + ".png", 600);
    drawtest::Image img;
    const bool read = drawtest::ReadPng(drawtest::ReadFile(file + ".png"), &img);
    std::remove(file.c_str());
    std::remove((file + ".png").c_str());
    if (!read) return {};
    return zvtest::ToGrey(img);
}

// The 2D component of an image of a composite: from the first dark row
// down its rows, each as high as a module is wide (a component never
// grows); the module width from the start pattern's eight-module bar.
zvtest::GreyImage CropComponent(const zvtest::GreyImage& img, int componentRows)
{
    int top = -1, run = 0;
    for (int y = 0; y < img.height && top < 0; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixels[static_cast<size_t>(y * img.width + x)] < 128) {
                top = y;
                while (x + run < img.width && img.pixels[static_cast<size_t>(y * img.width + x + run)] < 128) ++run;
                break;
            }
    zvtest::GreyImage out;
    if (top < 0) return out;
    const double module = run / 8.0;
    out.width = img.width;
    out.height = std::min(img.height, top + static_cast<int>(componentRows * module - module / 2));
    out.pixels.assign(img.pixels.begin(), img.pixels.begin() + static_cast<long>(out.width) * out.height);
    return out;
}

}  // namespace

// Every carrier with every component draws in every output kind; the
// linear part of the image and of the PostScript decodes, and a CC-C cut
// out of the image reads as a PDF417 symbol.
TEST(CompositeDraw, LinearPartDecodesAndCCCReadsAsPDF417)
{
    const bool gs = drawtest::HaveGhostscript();
    struct Case {
        int type;
        std::string linear;
        std::string format;  // zxing's name; empty: it reads no such symbol
        std::string linearText;
    };
    const Case cases[] = {
        {BCT_EAN13, "331234567890", "EAN-13", "3312345678903"},
        {BCT_EAN8, "1234567", "EAN-8", "12345670"},
        {BCT_UPCA, "12345678901", "UPC-A", "123456789012"},
        {BCT_UPCE, "0123456", "UPC-E", "01234565"},
        {BCT_GS1_128, "0112345678901231", "Code128", "0112345678901231"},
        {BCT_EAN128, "10ABC123", "Code128", "10ABC123"},
        // The decoder takes the linkage flag for a digit of the item number:
        // only the digits after it are compared.
        {BCT_RSS14, "1234567890123", "DataBar", "1234567890123"},
        {BCT_RSS14_TRUNCATED, "1234567890123", "DataBar", "1234567890123"},
        {BCT_RSS14_STACKED, "1234567890123", "DataBar", "1234567890123"},
        {BCT_RSS14_STACKED_OMNI, "1234567890123", "DataBar", "1234567890123"},
        {BCT_RSS_LIMITED, "1234567890123", "", ""},
        // The decoder reads no DataBar Expanded that holds (01) alone, the
        // reference encoder's neither: these carry a second element string.
        {BCT_RSS_EXPANDED, "011234567890123110AB12", "DataBarExpanded", "(01)12345678901231(10)AB12"},
        {BCT_RSS_EXPANDED_STACKED, "011234567890123121ABCDEFGHIJ", "DataBarExpanded",
         "(01)12345678901231(21)ABCDEFGHIJ"},
    };
    const tagRECT rect{0, 0, 60000, 40000};
    for (const auto& c : cases)
        for (int cc = CC_A; cc <= CC_C; ++cc) {
            if (!BCIsCompositeComponentAllowed(c.type, cc)) continue;
            const std::string what = std::to_string(c.type) + " CC " + std::to_string(cc);
            Record r(c.type, cc);
            ASSERT_EQ(r.Create(c.linear + "|10XYZ42"), BCE_OK) << what;
            EXPECT_FALSE(ToMemory([&](char* b, long* n) { return BCPCLToMemoryExt(r.bc, b, n, &rect, 0); }).empty()) << what;
            EXPECT_FALSE(ToMemory([&](char* b, long* n) { return BCPDFFragmentToMemory(r.bc, b, n, &rect); }).empty()) << what;
            EXPECT_FALSE(ToMemory([&](char* b, long* n) { return BCPDFToMemory(r.bc, b, n, &rect); }).empty()) << what;
            EXPECT_FALSE(ToMemory([&](char* b, long* n) { return BCBitmapToMemoryA(r.bc, b, "BMP", n, &rect); }).empty())
                << what;
            zvtest::InkExtent ink;
            ink.Collect(r.bc);
            EXPECT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK) << what;
            BCSetFuncDrawBar(r.bc, nullptr);
            EXPECT_GT(ink.maxX, ink.minX) << what;
            const std::string eps =
                ToMemory([&](char* b, long* n) { return BCPostscriptToMemoryExt(r.bc, b, n, &rect, 1); });
            EXPECT_FALSE(eps.empty()) << what;
            const auto png = zvtest::ToGrey(zvtest::RenderPng(r.bc, rect));
            if (!c.format.empty()) {
                // zxing-cpp finds DataBar Expanded Stacked only with the pure hint.
                const bool pure = c.type == BCT_RSS_EXPANDED_STACKED;
                std::vector<zvtest::GreyImage> images = {zvtest::WithMargin(png, 40)};
                if (gs) images.push_back(zvtest::WithMargin(EpsToGrey(eps, "composite"), 40));
                for (const auto& img : images) {
                    const auto dec = zvtest::Decode(img, c.format, pure);
                    EXPECT_TRUE(dec.valid) << what;
                    EXPECT_NE(dec.text.find(c.linearText), std::string::npos) << what << ": " << dec.text;
                }
            }
            if (cc == CC_C) {
                const auto dec = zvtest::Decode(
                    zvtest::WithMargin(CropComponent(png, r.bc->compSym.nCCHeight), 40), "PDF417", true);
                EXPECT_TRUE(dec.valid) << what;
            }
        }
}

// Turned by every quarter, the linear part still reads, and the CC-C above
// it as PDF417.
TEST(CompositeDraw, EveryQuarterTurnReads)
{
    const struct {
        int type, component;
        std::string data, format, linearText;
    } cases[] = {
        {BCT_EAN13, CC_A, "331234567890|211234", "EAN-13", "3312345678903"},
        {BCT_GS1_128, CC_C, "0112345678901231|211234", "Code128", "0112345678901231"},
        {BCT_RSS_EXPANDED_STACKED, CC_B, "011234567890123121ABCDEFGHIJ|211234", "DataBarExpanded",
         "(01)12345678901231(21)ABCDEFGHIJ"},
    };
    for (const auto& c : cases)
        for (int quarter = 0; quarter < 4; ++quarter) {
            Record r(c.type, c.component);
            ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
            ASSERT_EQ(r.Create(c.data), BCE_OK) << c.data;
            const tagRECT rect = quarter % 2 ? tagRECT{0, 0, 40000, 60000} : tagRECT{0, 0, 60000, 40000};
            const auto img = zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, rect)), 40);
            const auto dec = zvtest::Decode(img, c.format, c.type == BCT_RSS_EXPANDED_STACKED);
            EXPECT_EQ(dec.text, c.linearText) << c.data << " quarter " << quarter;
            if (c.component == CC_C) {
                EXPECT_TRUE(zvtest::Decode(img, "PDF417").valid) << quarter;
            }
        }
}
