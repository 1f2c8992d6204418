// PDF417 rows and drawing: symbols through the whole road (set text,
// create, PNG or EPS) read back by zxing-cpp, and the row layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "mpdf_reader.h"
#include "render/barcsize.h"
#include "support/IntDataRecord.h"
#include "support/OutputHarness.h"
#include "support/SymbolHarness.h"
#include "twod/pdf417.h"

namespace {

// Builds PDF417, truncated, HIBC and MicroPDF417 symbols and checks them by reading them back or
// by looking at their rows. The record sets escape handling and encoding before the text; a test
// then sets its options, creates the symbol and draws it. PDF417 pictures go to zxing-cpp with a
// white margin, while MicroPDF417 rows go as modules to the test's own reader. Row heights and
// drawn rows are collected through a row callback, and the indicator test fills the record by hand
// and builds single rows without drawing.
struct Record : zvtest::Record {
    Record(int type, const std::string& text, int translate = 0) : zvtest::Record(type)
    {
        EXPECT_EQ(BCSetTranslateEsc(bc, translate), BCE_OK);
        // The bytes as given: what the reader returns is compared with them.
        EXPECT_EQ(BCSetEncodingMode(bc, ENCMODE_LOWBYTE), BCE_OK);
        EXPECT_EQ(SetTextA(text), BCE_OK);
    }
};

// The raw bytes are compared because the decoded text is UTF-8: a byte E9 read as ISO/IEC 8859-1
// would come back there as C3 A9.
std::string Bytes(const zvtest::Decoded& d) { return std::string(d.bytes.begin(), d.bytes.end()); }

// One symbol to draw and read back, used for both the PNG and the EPS test. The field what only
// labels failures.
struct Case {
    const char* what;
    int type;
    std::string text;
    int translate;
    std::string bytes;  // what a reader gets (HIBC: with the check character the road adds)
};

std::vector<Case> Cases()
{
    std::string binary;
    // Steps of 37 modulo 256 mix high bytes with control codes and do not repeat within 40: 128,
    // 165, 202, 239, then 276 - 256 = 20.
    for (int i = 0; i < 40; ++i) binary.push_back(static_cast<char>((i * 37 + 128) & 0xFF));
    // The literal is split after \xE9 because D, E and F are hex digits and would be taken into
    // the escape. The HIBC check character is the sum of the character values modulo 43: here 145,
    // which leaves 16, the letter G.
    return {
        {"text", BCT_PDF417, "Hello, PDF417 world! lower UPPER 12 #$%", 0, "Hello, PDF417 world! lower UPPER 12 #$%"},
        {"bytes", BCT_PDF417, binary, 0, binary},
        {"numeric run", BCT_PDF417, "ID 12345678901234567890123456789 END", 0, "ID 12345678901234567890123456789 END"},
        {"mixed", BCT_PDF417, "abc\xE9" "DEF;<>1234567890123\tq", 0, "abc\xE9" "DEF;<>1234567890123\tq"},
        {"truncated", BCT_PDF417_TRUNCATED, "Truncated 0123456789", 0, "Truncated 0123456789"},
        {"HIBC", BCT_HIBC_LIC_PDF417, "+A123BJC5D6E71", 0, "+A123BJC5D6E71G"},
    };
}

TEST(DrawPDF417, PngThroughTheRoadDecodes)
{
    for (const Case& c : Cases()) {
        // A fresh record for each case, so no setting carries over from the one before.
        Record r(c.type, c.text, c.translate);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK) << c.what;
        const tagRECT rect{0, 0, 80000, 40000};
        // The margin gives the reader a quiet zone even where the bars reach the edge of the
        // picture.
        const auto img = zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, rect)), 20);
        const zvtest::Decoded d = zvtest::Decode(img, "PDF417");
        ASSERT_TRUE(d.valid) << c.what;
        EXPECT_EQ(Bytes(d), c.bytes) << c.what;
    }
}

TEST(DrawPDF417, EpsRenderedByGhostscriptDecodes)
{
    // Every case here needs the renderer, so the whole test is skipped without it.
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    drawtest::TempDir dir;
    int i = 0;
    for (const Case& c : Cases()) {
        Record r(c.type, c.text, c.translate);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK) << c.what;
        const tagRECT rect{0, 0, 80000, 40000};
        // The running number gives each case its own files, so a picture left by an earlier case
        // cannot be read by mistake.
        const std::string eps = dir.File("p" + std::to_string(i) + ".eps");
        const std::string png = dir.File("p" + std::to_string(i) + ".png");
        ++i;
        ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
        zvtest::EpsToPng(eps, png);
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img)) << c.what;
        const zvtest::Decoded d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(img), 20), "PDF417");
        ASSERT_TRUE(d.valid) << c.what;
        EXPECT_EQ(Bytes(d), c.bytes) << c.what;
    }
}

TEST(DrawPDF417, EciAndMacroFieldsReadBack)
{
    {
        // ECI 26 (UTF-8) before the text.
        Record r(BCT_PDF417, "\\E000026Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", 1);
        // The last constructor argument turned on escapes, so \E and six digits became an ECI and
        // not text.
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, {0, 0, 80000, 40000})), 20), "PDF417");
        ASSERT_TRUE(d.valid);
        // The flag shows that the ECI itself arrived; the right text alone could also come from a
        // lucky guess at the character set.
        EXPECT_TRUE(d.hasECI);
        EXPECT_EQ(d.text, "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln");
    }
    {
        // An ECI after a numeric run: the reader leaves numeric compaction
        // and takes the bytes that follow in ISO/IEC 8859-1.
        Record r(BCT_PDF417, "1234567890123\\E000003Caf\xE9 au lait", 1);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, {0, 0, 80000, 40000})), 20), "PDF417");
        ASSERT_TRUE(d.valid);
        // The single byte E9 is e acute in ISO/IEC 8859-1, which the reader returns as the two
        // UTF-8 bytes C3 A9.
        EXPECT_EQ(d.text, "1234567890123Caf\xC3\xA9 au lait");
    }
    {
        Record r(BCT_PDF417, "Segment two of three");
        // The segment fields go in before the create, which turns them into codewords behind the
        // text.
        ASSERT_EQ(BCSet_PDF417_SegIndex(r.bc, 2), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_FileIDA(r.bc, "ABC"), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_SegCount(r.bc, 3), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_FileNameA(r.bc, "report.txt"), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_TimeStamp(r.bc, 1700000000), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_FileSize(r.bc, 4711), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_SenderA(r.bc, "Sender Name"), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_AddresseeA(r.bc, "to: Addressee"), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_CheckSum(r.bc, 12345), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, {0, 0, 80000, 40000})), 20), "PDF417");
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.text, "Segment two of three");
        // The library counts segments from 1 and the reader from 0, so segment 2 comes back as 1.
        EXPECT_EQ(d.sequenceIndex, 1);
        EXPECT_EQ(d.sequenceSize, 3);
        // The file ID codewords as the reader prints them: 3 digits each.
        std::string id;
        // The search stops at the first 928, which opens the macro block. Error correction
        // codewords come later and can take the same value.
        for (int i = 0; i < r.bc->nPDFCodeWords; ++i)
            if (r.bc->pwPDFCodeWords[i] == 928) {
                // 928, two segment-index codewords, then the text codewords of "ABC".
                char buf[8];
                // Text compaction packs two letters into a codeword, so three letters take two. A
                // and B give 0 * 30 + 1 = 1, printed as 001.
                for (int k = i + 3; k < i + 5; ++k) {
                    // The leading zeros matter: without them the joined digits would not match the
                    // reader's ID.
                    snprintf(buf, sizeof buf, "%03d", r.bc->pwPDFCodeWords[k]);
                    id += buf;
                }
                break;
            }
        EXPECT_EQ(d.sequenceId, id);
    }
    {
        // The last segment: its index and the count the reader infers.
        Record r(BCT_PDF417, "Last one");
        ASSERT_EQ(BCSet_PDF417_SegIndex(r.bc, 4), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_FileIDA(r.bc, "Q"), BCE_OK);
        // No count is set here. The last-segment mark lets the reader take the count from the
        // index: segment 4 is the last, so there are 4.
        ASSERT_EQ(BCSet_PDF417_SegLast(r.bc, 1), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, {0, 0, 80000, 40000})), 20), "PDF417");
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.text, "Last one");
        EXPECT_EQ(d.sequenceIndex, 3);
        EXPECT_EQ(d.sequenceSize, 4);
    }
}

// The left indicator is the second symbol character of a row; compare it
// with the pattern of the value expected in the row's cluster.
TEST(DrawPDF417, RowIndicatorsAndWidths)
{
    zvtest::IntDataRecord rec(BCT_PDF417);
    rec.SetData({'A', 'B'});
    tag_BarCode* bc = rec.bc;
    // The size is fixed by hand because the indicator values depend on rows, columns and level.
    bc->pdf417.nRows = 4;
    bc->pdf417.nColumns = 2;
    bc->pdf417.nECLevel = 0;
    ASSERT_EQ(_CreatePDF417(bc), BCE_OK);
    // Set after the create, which would otherwise put in its own level. Only the indicators are
    // checked, so the codewords need not match this level.
    bc->pdf417.nECLevelUsed = 2;  // the indicators as level 2 gives them
    // Left and right values per row, from 30 * (row / 3) plus a part that changes with the
    // cluster. Row 0 left: (4 - 1) / 3 = 1. Row 1 left: 3 * 2 + (4 - 1) % 3 = 6. Row 2 left: 2 - 1
    // = 1. Row 3 starts the next group: 30 + 1 = 31.
    const int expect[4][2] = {{1, 1}, {6, 1}, {1, 6}, {31, 31}};
    char row[256];
    for (int r = 0; r < 4; ++r) {
        // The start takes 8 characters, the two indicators and two data codewords 8 each, the stop
        // 9: 49 in all. The right indicator therefore begins at 8 + 3 * 8 = 32.
        ASSERT_EQ(PDF417_BuildRow(bc, r, row, sizeof row, 0, 0), 8 + 8 * 4 + 9);
        const int block = r % 3;
        // The pattern table holds three blocks of 929, one per cluster, and the row number modulo
        // 3 picks the block. Row 3 is back in block 0, at entry 31.
        EXPECT_EQ(std::string(row + 8, 8), szCodePDF[block * 929 + expect[r][0]]) << r;
        EXPECT_EQ(std::string(row + 32, 8), szCodePDF[block * 929 + expect[r][1]]) << r;
        // Start, two indicators and stop take 17 + 17 + 17 + 18 = 69 modules, and each data column
        // adds 17.
        EXPECT_EQ(zvtest::PatternModules(row).size(), 17u * 2 + 69);
    }
    bc->eBCType = BCT_PDF417_TRUNCATED;
    ASSERT_EQ(_CreatePDF417(bc), BCE_OK);
    ASSERT_GT(PDF417_BuildRow(bc, 0, row, sizeof row, 2, 3), 0);
    // A truncated row has no right indicator and a stop of one module, so 17 + 17 + 1 = 35 remain;
    // the other 5 are the quiet zones of 2 and 3 modules asked for in the call.
    EXPECT_EQ(zvtest::PatternModules(row).size(), 17u * 2 + 35 + 5);
    EXPECT_EQ(std::string(row).substr(0, 2), "aa");
    // A short buffer is refused, not overrun.
    EXPECT_EQ(PDF417_BuildRow(bc, 0, row, 20, 0, 0), -1);

    bc->eBCType = BCT_MICROPDF417;
    bc->pdf417.nColumns = 4;
    ASSERT_EQ(_CreatePDF417(bc), BCE_OK);
    ASSERT_GT(PDF417_BuildRow(bc, 0, row, sizeof row, 0, 0), 0);
    // Four columns: three row address patterns of 10 modules, four codewords of 17 and a final bar
    // of 1 make 99.
    EXPECT_EQ(zvtest::PatternModules(row).size(), 99u);
}

struct RowBox {
    std::vector<double> heights;
};

// The last argument is the height of the row in millimetres; the position and width are not needed
// here.
BCRESULT CollectRow(void* data, tag_BarCode*, HDC, HDC, double, double, double, double h)
{
    static_cast<RowBox*>(data)->heights.push_back(h);
    return BCE_OK;
}

TEST(DrawPDF417, RowHeights)
{
    for (int type : {BCT_PDF417, BCT_MICROPDF417}) {
        // -1 leaves the height automatic; 1000 is in thousandths of a millimetre.
        for (int rowHeight : {-1, 1000}) {
            Record r(type, "1234567890123456789012345");
            if (rowHeight > 0) {
                ASSERT_EQ(BCSet_PDF417_RowHeight(r.bc, rowHeight), BCE_OK);
            }
            ASSERT_EQ(BCCreate(r.bc), BCE_OK);
            RowBox box;
            BCSetCBData(r.bc, &box);
            ASSERT_EQ(BCSetFuncDrawRow(r.bc, CollectRow), BCE_OK);
            const tagRECT rect{0, 0, 60000, 60000};
            ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
            // The row count comes from the create, as none was asked for.
            const int rows = r.bc->pdf417.nRowsUsed;
            ASSERT_EQ(static_cast<int>(box.heights.size()), rows);
            const int modules = PDF417_GetNumberOfModulesPerRow(r.bc);
            // The symbol fills the 60 mm width, so this is the module width in millimetres.
            const double module = 60.0 / modules;
            // Fixed rows are 1 mm whatever the rectangle; automatic rows share
            // the rectangle's height, at least their module heights each.
            const double expect = rowHeight > 0 ? 1.0 : 60.0 / rows;
            for (double h : box.heights) EXPECT_NEAR(h, expect, 1e-6) << type << " " << rowHeight;
            if (rowHeight < 0) {
                // The height is shared out without regard to the width, so this makes sure the
                // chosen layout still gives rows of at least 3 modules, or 2 for MicroPDF417.
                EXPECT_GE(expect, module * (type == BCT_PDF417 ? 3 : 2));
            }
        }
    }
}

TEST(DrawPDF417, EveryOutputKindAndRotation)
{
    Record r(BCT_PDF417, "Every output kind 0123456789012345");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagRECT rect{0, 0, 80000, 40000};
    for (int quarter = 0; quarter < 4; ++quarter) {
        ASSERT_EQ(BCSetRotation(r.bc, quarter), BCE_OK);
        // Odd quarters lay the long side upright, so the rectangle swaps its sides and the symbol
        // keeps its proportions.
        const tagRECT turned = quarter % 2 ? tagRECT{0, 0, 40000, 80000} : rect;
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(zvtest::RenderPng(r.bc, turned)), 20), "PDF417");
        EXPECT_TRUE(d.valid) << quarter;
        EXPECT_EQ(d.text, "Every output kind 0123456789012345") << quarter;
    }
    // Back to upright, as the outputs below use the same record and the unturned rectangle.
    ASSERT_EQ(BCSetRotation(r.bc, 0), BCE_OK);
    {
        // A device context: HIMETRIC, 8 x 4 cm on 945 x 472 pixels at 300 dpi.
        const tagRECT himetric{0, 0, 8000, 4000};
        drawtest::Image img;
        ASSERT_TRUE(zvtest::DrawOnDeviceContext(r.bc, 945, 472, 300.0, himetric, &img));
        const auto d = zvtest::Decode(zvtest::WithMargin(zvtest::ToGrey(img), 20), "PDF417");
        EXPECT_EQ(d.text, "Every output kind 0123456789012345");
    }
    std::vector<char> buf(1 << 20);
    long size = static_cast<long>(buf.size());
    EXPECT_EQ(BCPCLToMemoryExt(r.bc, buf.data(), &size, &rect, 0), BCE_OK);
    // PCL and the PDF fragment are not decoded here; the length only shows that more than a bare
    // frame was written.
    EXPECT_GT(size, 100);
    // The PCL call left its own length in size, so the full capacity is put back before the next
    // call.
    size = static_cast<long>(buf.size());
    EXPECT_EQ(BCPDFFragmentToMemory(r.bc, buf.data(), &size, &rect), BCE_OK);
    EXPECT_GT(size, 100);
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "no renderer";
    drawtest::TempDir dir;
    const std::string pdf = dir.File("p.pdf");
    // The template is named on the record itself, so this does not rest on a folder given when the
    // library was started.
    ASSERT_EQ(BCPDFSetTemplateA(r.bc, (std::string(ZV_SOURCE_DIR) + "/lib/render/template.pdf").c_str()), BCE_OK);
    ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &rect), BCE_OK);
    zvtest::PdfToPng(pdf, dir.File("p"));
    drawtest::Image img;
    ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(dir.File("p.png")), &img));
    const auto d = zvtest::Decode(zvtest::ToGrey(img), "PDF417");
    EXPECT_EQ(d.text, "Every output kind 0123456789012345");
}

TEST(DrawPDF417, SizeQueriesFollowTheCreatedSymbol)
{
    // moduleRows is the height of one symbol row in modules, as the row query counts it.
    struct SizeCase {
        int type, columns, moduleRows;
    };
    for (const SizeCase& c :
         {SizeCase{BCT_PDF417, 6, 3}, SizeCase{BCT_PDF417_TRUNCATED, 6, 3}, SizeCase{BCT_MICROPDF417, 3, 2}}) {
        Record r(c.type, "Size queries 0123456789");
        ASSERT_EQ(BCSet_PDF417_Columns(r.bc, c.columns), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const int rows = r.bc->pdf417.nRowsUsed;
        // Six columns give 102 + 69 = 171 modules, or 102 + 35 = 137 when truncated. MicroPDF417
        // with three columns is 82 wide: 3 * 10 + 3 * 17 + 1.
        const int width = c.type == BCT_PDF417 ? 17 * 6 + 69 : c.type == BCT_PDF417_TRUNCATED ? 17 * 6 + 35 : 82;
        EXPECT_EQ(BCGetCountRows(r.bc), rows) << c.type;
        EXPECT_EQ(BCGet2D_XCols(r.bc), width) << c.type;
        EXPECT_EQ(BCGet2D_XRows(r.bc), rows * c.moduleRows) << c.type;
    }
}

// No installed decoder reads MicroPDF417: the test-side reader checks every
// version's rows, clusters and check codewords and decodes the data.
TEST(DrawMicroPDF417, EveryVersionReadsBack)
{
    for (int v = MPDFVER_1X11; v <= MPDFVER_4X44; ++v) {
        std::string bytes;
        // Bytes from 0x80 up, as many as the version reports it can hold: no digit or letter is
        // among them, so they do not shrink into text or numeric compaction. Byte 10 is 0x80 + 130
        // % 128 = 0x82.
        for (int i = 0; i < MicroPDF_GetCapacity(v, 0); ++i) bytes.push_back(static_cast<char>(0x80 + (i * 13) % 128));
        const std::string text = std::string("Micro PDF417 v") + std::to_string(v) + " 0123456789012345 lower;<>";
        const std::string digits = "98765432109876543210123";
        for (const std::string& data : {bytes, text, digits}) {
            Record r(BCT_MICROPDF417, data);
            ASSERT_EQ(BCSet_MPDF417_Version(r.bc, v), BCE_OK);
            const BCRESULT hr = BCCreate(r.bc);
            if (&data != &bytes && hr == BCE_INPUT_TOO_LONG) continue;
            ASSERT_EQ(hr, BCE_OK) << "version " << v << " " << data.size();
            const mpdfread::Symbol s = mpdfread::Read(mpdfread::BuiltRows(r.bc));
            ASSERT_TRUE(s.ok) << "version " << v << ": " << s.error;
            // The version is read from the rows alone, so this checks the row address patterns
            // too.
            EXPECT_EQ(s.version, v);
            EXPECT_EQ(s.data, data) << "version " << v;
        }
    }
    {
        // The reader is no rubber stamp: the first two codewords of a row
        // swapped still look right, but fail the check.
        Record r(BCT_MICROPDF417, "Swap the first and second codeword");
        ASSERT_EQ(BCSet_MPDF417_Version(r.bc, MPDFVER_4X10), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        zvtest::ModuleMatrix m = mpdfread::BuiltRows(r.bc);
        ASSERT_TRUE(mpdfread::Read(m).ok);
        auto& row = m[1];
        // The first 10 modules of the row are the left address pattern; the two codewords follow
        // at 10 and 27, 17 modules each.
        std::vector<uint8_t> a(row.begin() + 10, row.begin() + 27), b(row.begin() + 27, row.begin() + 44);
        // Swapping two equal codewords would change nothing, and the check would rightly pass.
        ASSERT_NE(a, b);
        std::copy(b.begin(), b.end(), row.begin() + 10);
        std::copy(a.begin(), a.end(), row.begin() + 27);
        // The exact message matters: it shows that the rows and clusters were still accepted and
        // that only the check codewords caught the swap.
        EXPECT_EQ(mpdfread::Read(m).error, "Reed-Solomon check");
    }
    // The rows the drawing road hands to a row callback are the same rows.
    Record r(BCT_MICROPDF417, "Row callback");
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    struct Rows {
        zvtest::ModuleMatrix m;
    } rows;
    BCSetCBData(r.bc, &rows);
    ASSERT_EQ(BCSetFuncDrawRow(r.bc,
                               [](void* d, tag_BarCode* bc, HDC, HDC, double, double, double, double) -> BCRESULT {
                                   // During the callback pszMetaData holds the pattern of the row
                                   // being drawn, so it is expanded and stored at once. Rows
                                   // arrive from top to bottom, the order the reader needs.
                                   static_cast<Rows*>(d)->m.push_back(zvtest::PatternModules(bc->pszMetaData));
                                   return BCE_OK;
                               }),
              BCE_OK);
    const tagRECT rect{0, 0, 40000, 40000};
    ASSERT_EQ(BCDrawCB(r.bc, nullptr, &rect), BCE_OK);
    const mpdfread::Symbol s = mpdfread::Read(rows.m);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.data, "Row callback");
}

}  // namespace
