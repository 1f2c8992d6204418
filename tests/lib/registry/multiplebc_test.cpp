// Splitting data over multiple barcodes: the settings, the chain of split
// records with their pieces and structured append, and grids drawn through
// every output kind, read back symbol by symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "core/multiplebc.h"
#include "registry/multiplebc.h"
#include "support/OutputHarness.h"
#include "support/PclReader.h"
#include "support/Record.h"
#include "support/SymbolHarness.h"

namespace {

// Splits the text of one head record over a grid of barcodes and checks the result at two depths:
// as records in memory and as drawn symbols decoded again. A head takes its settings and data
// first; Split then hangs the split records on multiBC.pNext, and BCCreate on the head encodes
// them all before anything is drawn. The chain belongs to the head, so a later split or the end of
// the head invalidates the pointers that Chain returned. The grid tests at the end share one path:
// render, find the ink boxes, crop each cell, decode it and join the bytes.
struct Record : zvtest::Record {
    // Escape translation and encoding mode are set ahead of the text, so that the text is stored
    // under them. The checks are EXPECT because ASSERT returns from its function and cannot be
    // used in a constructor.
    Record(int type, const std::string& data) : zvtest::Record(type)
    {
        EXPECT_EQ(BCSetTranslateEsc(bc, 0), BCE_OK);
        EXPECT_EQ(BCSetEncodingMode(bc, ENCMODE_LOWBYTE), BCE_OK);
        EXPECT_EQ(SetTextA(data), BCE_OK);
        EXPECT_EQ(BCSetDPI(bc, 300.0, 300.0), BCE_OK);
        EXPECT_EQ(BCSet_MultiBC_Enabled(bc, 1), BCE_OK);
    }

    // Sides are in thousandths of a millimetre, so the default is 100 x 100 mm. Each call builds a
    // new chain from the current settings; pointers taken from an earlier Chain are then stale.
    BCRESULT Split(int32_t w = 100000, int32_t h = 100000)
    {
        const tagRECT rect{0, 0, w, h};
        return BC_MultiBC_CalculateLayout(bc, nullptr, &rect, &usedW, &usedH);
    }
    // Data limit, rows and columns of the grid.
    void Grid(int limit, int rows, int columns)
    {
        // A limit below 1 or a count of 0 is not meant here. Limit times cells has to cover the
        // text for an even split, as in 30 characters x 3 cells for 90.
        EXPECT_EQ(BCSet_MultiBC_DataLimit(bc, limit), BCE_OK);
        EXPECT_EQ(BCSet_MultiBC_Rows(bc, rows), BCE_OK);
        EXPECT_EQ(BCSet_MultiBC_Columns(bc, columns), BCE_OK);
    }
    // Starts behind the head, so element 0 is the first split record and an unsplit head gives an
    // empty vector. The pointers are borrowed, not owned.
    std::vector<tag_BarCode*> Chain() const
    {
        std::vector<tag_BarCode*> v;
        for (tag_BarCode* p = bc->multiBC.pNext; p; p = p->multiBC.pNext) v.push_back(p);
        return v;
    }
    // Written by Split through the pointers it passes on, in the unit of the rectangle.
    long usedW = 0, usedH = 0;
};

// Repeats after 26 letters, so Text(30) ends in ABCD. Pieces whose offsets do not differ by a
// multiple of 26 differ in content, which shows up a swapped or repeated piece.
std::string Text(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('A' + i % 26));
    return s;
}

// Takes the length from nDataLen, not from a terminator, since a piece may begin with a binary
// header.
std::string Piece(const tag_BarCode* p) { return std::string(p->pData, static_cast<size_t>(p->nDataLen)); }

TEST(MultiBC, SettingsAndTheirRanges)
{
    zvtest::Record record;
    tag_BarCode* bc = record.bc;
    // A fresh record: -1 stands for a count, distance or limit that is not set and is left to the
    // layout.
    EXPECT_EQ(BCGet_MultiBC_Enabled(bc), 0);
    EXPECT_EQ(BCGet_MultiBC_Rows(bc), -1);
    EXPECT_EQ(BCGet_MultiBC_HDist(bc), -1);
    EXPECT_EQ(BCGet_MultiBC_DataLimit(bc), -1);
    EXPECT_EQ(BCGet_MultiBC_StructApp(bc), STRUCTAPP_STANDARD);
    EXPECT_EQ(BCGet_MultiBC_DynamicBoundingRect(bc), DYNRECT_NONE);
    using Set = BCRESULT (*)(tag_BarCode*, int);
    using Get = int (*)(tag_BarCode*);
    // Good values must read back unchanged, bad ones must be refused. The last three settings have
    // no bad values: 7 for the switch or 9 for the structured append mode is stored as given.
    const struct {
        Set set;
        Get get;
        std::vector<int> good, bad;
    } ints[] = {
        {BCSet_MultiBC_Rows, BCGet_MultiBC_Rows, {-1, 1, 40}, {0, -2}},
        {BCSet_MultiBC_Columns, BCGet_MultiBC_Columns, {-1, 1, 40}, {0, -2}},
        {BCSet_MultiBC_DataLimit, BCGet_MultiBC_DataLimit, {-1, 0, 1, 5000}, {-2}},
        {BCSet_MultiBC_Enabled, BCGet_MultiBC_Enabled, {0, 1, 7}, {}},
        {BCSet_MultiBC_StructApp, BCGet_MultiBC_StructApp, {0, 2, 9}, {}},
        {BCSet_MultiBC_DynamicBoundingRect, BCGet_MultiBC_DynamicBoundingRect, {0, 2, 5}, {}},
    };
    for (const auto& c : ints) {
        for (int v : c.good) {
            EXPECT_EQ(c.set(bc, v), BCE_OK) << v;
            EXPECT_EQ(c.get(bc), v);
        }
        for (int v : c.bad) {
            // The value before is the last good one, 40 for the rows, so a refused call that still
            // stored something would be noticed.
            const int before = c.get(bc);
            EXPECT_EQ(c.set(bc, v), BCE_INVALID_PARAMETER) << v;
            EXPECT_EQ(c.get(bc), before);
        }
        // 1 is valid for each of these setters, which leaves the null record as the only reason to
        // refuse.
        EXPECT_EQ(c.set(nullptr, 1), BCE_INVALID_PARAMETER);
    }
    // Without a record the getters answer with the same defaults as a fresh one.
    EXPECT_EQ(BCGet_MultiBC_Rows(nullptr), -1);
    EXPECT_EQ(BCGet_MultiBC_StructApp(nullptr), STRUCTAPP_STANDARD);
    EXPECT_EQ(BCGet_MultiBC_DynamicBoundingRect(nullptr), DYNRECT_NONE);
    // Distances in thousandths of a millimetre; 0 is stored and reads back as 0.
    using SetD = BCRESULT (*)(tag_BarCode*, long);
    using GetD = long (*)(tag_BarCode*);
    // The field pointer lets the test see the stored millimetres as well as the converted value
    // the getter returns: 2540 becomes 2.54.
    const struct {
        SetD set;
        GetD get;
        double* field;
    } distances[] = {{BCSet_MultiBC_HDist, BCGet_MultiBC_HDist, &bc->multiBC.dHDist},
                     {BCSet_MultiBC_VDist, BCGet_MultiBC_VDist, &bc->multiBC.dVDist}};
    for (const auto& d : distances) {
        EXPECT_EQ(d.set(bc, 2540), BCE_OK);
        EXPECT_DOUBLE_EQ(*d.field, 2.54);
        EXPECT_EQ(d.get(bc), 2540);
        EXPECT_EQ(d.set(bc, 0), BCE_OK);
        EXPECT_EQ(*d.field, 0.0);
        EXPECT_EQ(d.get(bc), 0);
        EXPECT_EQ(d.set(bc, -2), BCE_INVALID_PARAMETER);
        // -1 is a marker and not a distance: it is stored as -1.0, without the scaling that would
        // make it -0.001.
        EXPECT_EQ(d.set(bc, -1), BCE_OK);
        EXPECT_EQ(*d.field, -1.0);
        EXPECT_EQ(d.get(bc), -1);
        EXPECT_EQ(d.get(nullptr), -1);
    }
}

TEST(MultiBC, PiecesIndexAndCount)
{
    // With no limit the piece size is the length over the cells, rounded up: 101 over 4 cells
    // gives 26, three pieces take 78 and the last gets 23. Ten characters over 9 cells give 2
    // each, used up after five pieces. With a limit, 45 at 20 splits into 20, 20 and 5.
    const struct {
        int length, rows, columns, limit;
        std::vector<int> pieces;
    } cases[] = {
        {100, 2, 2, -1, {25, 25, 25, 25}},
        {101, 2, 2, -1, {26, 26, 26, 23}},
        {10, 3, 3, -1, {2, 2, 2, 2, 2}},  // the last four cells stay empty
        {40, -1, -1, 40, {40}},
        {45, 1, 3, 20, {20, 20, 5}},
    };
    for (const auto& c : cases) {
        const std::string data = Text(c.length);
        Record r(BCT_CODE128, data);
        // Code 128 has no structured append, so a split into several symbols succeeds only with it
        // turned off.
        ASSERT_EQ(BCSet_MultiBC_StructApp(r.bc, STRUCTAPP_NONE), BCE_OK);
        // -1 means the count stays unset and the layout finds it, so the setter is not called.
        if (c.rows > 0) {
            ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, c.rows), BCE_OK);
        }
        if (c.columns > 0) {
            ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, c.columns), BCE_OK);
        }
        ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, c.limit), BCE_OK);
        ASSERT_EQ(r.Split(300000, 100000), BCE_OK) << c.length;
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), c.pieces.size()) << c.length;
        std::string joined;
        for (size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i]->nDataLen, c.pieces[i]) << c.length << " " << i;
            EXPECT_EQ(chain[i]->multiBC.nIndex, static_cast<int>(i));
            EXPECT_EQ(chain[i]->multiBC.nCount, static_cast<int>(chain.size()));
            // The buffer holds one byte more than nDataLen, a terminating zero that the length
            // does not count.
            EXPECT_EQ(chain[i]->pData[chain[i]->nDataLen], 0);
            joined += Piece(chain[i]);
        }
        // Joined in chain order the pieces must give the input exactly, which rules out loss,
        // overlap and wrong order.
        EXPECT_EQ(joined, data);
        // The head keeps its own grid settings and data.
        EXPECT_EQ(r.bc->multiBC.nRows, c.rows);
        EXPECT_EQ(r.bc->nDataLen, c.length);
        // Called on the head alone, yet it must leave a pattern in every record of the chain.
        EXPECT_EQ(BCCreate(r.bc), BCE_OK);
        for (tag_BarCode* p : chain) EXPECT_NE(p->pPattern, nullptr);
    }
}

// The header goes in front of the data and adds to its length: 30 characters in three cells are 10
// each, 14 with the header. Its bytes are position from 1, count, and two characters made from the
// file ID.
TEST(MultiBC, HeaderOfFourBytes)
{
    Record r(BCT_CODE128, Text(30));
    ASSERT_EQ(BCSet_MultiBC_StructApp(r.bc, STRUCTAPP_ZORVANTA), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 3), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 1), BCE_OK);
    ASSERT_EQ(r.Split(300000, 50000), BCE_OK);
    const auto chain = r.Chain();
    ASSERT_EQ(chain.size(), 3u);
    const int id = chain[0]->multiBC.nFileID;
    // The two low bytes of the file ID, high one first, each mapped to a letter or digit as the
    // header carries them.
    const char a = ToLetterOrDigit(static_cast<unsigned char>((id >> 8) & 0xFF));
    const char b = ToLetterOrDigit(static_cast<unsigned char>(id & 0xFF));
    for (int i = 0; i < 3; ++i) {
        const std::string piece = Piece(chain[i]);
        ASSERT_EQ(piece.size(), 14u);
        // Position and count are raw byte values, not digits: the first piece starts with 1 and 3,
        // then the two ID characters.
        EXPECT_EQ(piece.substr(0, 4), std::string({static_cast<char>(i + 1), 3, a, b}));
        EXPECT_EQ(piece.substr(4), Text(30).substr(10 * i, 10));
        EXPECT_EQ(chain[i]->multiBC.nFileID, id);
    }
    EXPECT_EQ(BCCreate(r.bc), BCE_OK);

    // A count the header's byte cannot hold is refused, not wrapped.
    Record big(BCT_CODE128, Text(256));
    ASSERT_EQ(BCSet_MultiBC_StructApp(big.bc, STRUCTAPP_ZORVANTA), BCE_OK);
    // 16 x 16 cells of one character make 256 symbols, one more than the 255 a byte can hold. The
    // rectangle of 2 x 2 m leaves plenty of room, so the count decides.
    big.Grid(1, 16, 16);
    EXPECT_EQ(big.Split(2000000, 2000000), BCE_INVALID_PARAMETER);
    // The refusal comes after the chain has been built and attached, so all records are still
    // there.
    ASSERT_EQ(big.Chain().size(), 256u);
    EXPECT_EQ(big.Chain()[0]->nDataLen, 1);  // no header on the refused piece
}

TEST(MultiBC, ToLetterOrDigit)
{
    // Letters and digits map to themselves, any other byte to some letter or digit; 0x00 and 0xFF
    // are the ends of the range.
    const struct {
        unsigned char in;
        char out;
    } cases[] = {{0x41, 'A'}, {'z', 'z'}, {'5', '5'}, {0x2E, '6'}, {0x00, '0'}, {0x3D, '1'},
                 {0x5E, 'Q'}, {0x5B, 'N'}, {0xFF, 'v'}, {0x7F, 'x'}};
    for (const auto& c : cases) {
        // The cast prints the failing input as a number, since an unsigned char would go out as a
        // character.
        EXPECT_EQ(ToLetterOrDigit(c.in), c.out) << int(c.in);
        EXPECT_TRUE(IsLetterOrDigit(ToLetterOrDigit(c.in)));
    }
    EXPECT_FALSE(IsLetterOrDigit('.'));
}

// nIndex counts from 0, while each symbology has its own way to write position and count, so the
// expected values are worked out per block. Where codewords are compared, BCCreate must run first,
// because they are read from pPattern.
TEST(MultiBC, StructuredAppendOfEachSymbology)
{
    {
        // QR Code: count, position and the parity of the whole message.
        const std::string data = Text(90);
        Record r(BCT_QRCODE, data);
        // A QR Code symbol would take all of it: the limit makes three.
        r.Grid(30, 1, 3);
        ASSERT_EQ(r.Split(), BCE_OK);
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(BCGet_QR_AppendSum(chain[i]), 3);
            EXPECT_EQ(BCGet_QR_AppendIndex(chain[i]), i + 1);
            // The parity is taken over all 90 bytes, not over the 30 of the piece, so all three
            // symbols carry the same value, of which the low byte counts.
            EXPECT_EQ(BCGet_QR_AppendParity(chain[i]), BCCalcStructApp_ParityA(data.data(), 90) & 0xFF);
        }
    }
    {
        // MaxiCode: the header codewords after the pad, position and count in one.
        Record r(BCT_MAXICODE, Text(60));
        ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 3), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 1), BCE_OK);
        ASSERT_EQ(r.Split(), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<unsigned char>(chain[i]->pPattern[1]), 33) << i;
            // The position from 0 sits above three bits that hold the count less one: with three
            // symbols the values are 2, 10 and 18.
            EXPECT_EQ(static_cast<unsigned char>(chain[i]->pPattern[2]), i * 8 + 2) << i;
        }
    }
    {
        // Data Matrix: the structured append codeword, position and count in
        // one, and the file identification in two codewords of 1 to 254.
        Record r(BCT_DATAMATRIX, Text(60));
        r.Grid(20, 1, 3);
        ASSERT_EQ(r.Split(), BCE_OK);
        ASSERT_EQ(BCCreate(r.bc), BCE_OK);
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), 3u);
        // Reduced first, so that both the quotient and the remainder by 254 lie in 0 to 253 and,
        // with 1 added, in 1 to 254.
        const int id = chain[0]->multiBC.nFileID % (254 * 254);
        for (int i = 0; i < 3; ++i) {
            // Read as unsigned, because codewords above 127 would come out negative where char is
            // signed and never equal 233.
            const auto* cw = reinterpret_cast<const unsigned char*>(chain[i]->pPattern);
            EXPECT_EQ(cw[0], 233) << i;
            // Position from 0 in the high four bits, 17 less the count in the low four: for three
            // symbols 14, 30 and 46.
            EXPECT_EQ(cw[1], (i << 4) | (17 - 3)) << i;
            EXPECT_EQ(cw[2], id / 254 + 1) << i;
            EXPECT_EQ(cw[3], id % 254 + 1) << i;
        }
        // A file identification of the record's own is kept.
        Record own(BCT_DATAMATRIX, Text(60));
        // Only the file ID is given; position and count stay at -1 and are left to the split.
        ASSERT_EQ(BCSet_DM_Append(own.bc, -1, -1, 300), BCE_OK);
        own.Grid(20, 1, 3);
        ASSERT_EQ(own.Split(), BCE_OK);
        ASSERT_EQ(BCCreate(own.bc), BCE_OK);
        for (tag_BarCode* p : own.Chain()) EXPECT_EQ(BCGet_DM_AppendFileID(p), 300);
        // 300 is 1 x 254 + 46, and with 1 added to each part the codewords are 2 and 47.
        EXPECT_EQ(static_cast<unsigned char>(own.Chain()[1]->pPattern[2]), 2);
        EXPECT_EQ(static_cast<unsigned char>(own.Chain()[1]->pPattern[3]), 47);
    }
    {
        // Aztec Code: the count and the position as letters, the message ID kept.
        Record r(BCT_AZTEC, Text(60));
        // The two letters are overwritten by the split: the count of three becomes C and the
        // positions run from A to C. Only the message ID survives.
        ASSERT_EQ(BCSet_Aztec_AppendDataA(r.bc, 'A', 'A', "ZV9"), BCE_OK);
        r.Grid(20, 1, 3);
        ASSERT_EQ(r.Split(), BCE_OK);
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(BCGet_Aztec_AppendActive(chain[i]), 1);
            EXPECT_EQ(BCGet_Aztec_AppendTotalA(chain[i]), 'C');
            EXPECT_EQ(BCGet_Aztec_AppendIndexA(chain[i]), 'A' + i);
            EXPECT_STREQ(BCGet_Aztec_AppendMessageIDA(chain[i]), "ZV9");
        }
        // 27 symbols have no letter for their count.
        Record many(BCT_AZTEC, Text(27));
        // One character per cell gives 27 symbols, one past the letter Z. The 2 m width keeps
        // space from being the cause.
        many.Grid(1, 1, 27);
        EXPECT_EQ(many.Split(2000000, 100000), BCE_INVALID_PARAMETER);
    }
    {
        // Macro PDF417: segments from 1, the last one marked, the file id of
        // the split unless the record has its own.
        Record r(BCT_PDF417, Text(90));
        ASSERT_EQ(BCSet_PDF417_FileIDA(r.bc, "123456"), BCE_OK);
        ASSERT_EQ(BCSet_PDF417_SenderA(r.bc, "me"), BCE_OK);
        r.Grid(30, 1, 3);
        ASSERT_EQ(r.Split(), BCE_OK);
        const auto chain = r.Chain();
        ASSERT_EQ(chain.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(BCGet_PDF417_SegIndex(chain[i]), i + 1);
            EXPECT_EQ(BCGet_PDF417_SegCount(chain[i]), 3);
            // Only the segment with index 2, the third of three, carries the mark.
            EXPECT_EQ(BCGet_PDF417_SegLast(chain[i]), i == 2 ? 1 : 0);
            EXPECT_STREQ(BCGet_PDF417_FileIDA(chain[i]), "123456");
            // The sender set on the head is not passed on to the segments, unlike the file ID.
            EXPECT_EQ(BCGet_PDF417_SenderA(chain[i]), nullptr);
        }
    }
    {
        // One symbol needs no structured append; a linear type has none to give.
        Record one(BCT_CODE128, Text(20));
        // The limit equals the length, so there is a single piece and the default structured
        // append mode does no harm, although Code 128 cannot serve it.
        ASSERT_EQ(BCSet_MultiBC_DataLimit(one.bc, 20), BCE_OK);
        ASSERT_EQ(one.Split(), BCE_OK);
        ASSERT_EQ(one.Chain().size(), 1u);
        EXPECT_EQ(Piece(one.Chain()[0]), Text(20));
        Record two(BCT_CODE128, Text(20));
        ASSERT_EQ(BCSet_MultiBC_DataLimit(two.bc, 10), BCE_OK);
        EXPECT_EQ(two.Split(), BCE_NOT_IMPLEMENTED);
        EXPECT_EQ(two.Chain().size(), 2u);  // attached, freed with the head
    }
    {
        // Beyond what the symbology's header counts: refused.
        Record r(BCT_QRCODE, Text(170));
        // 170 characters at 10 each need 17 symbols; QR Code counts to 16.
        ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 10), BCE_OK);
        EXPECT_EQ(r.Split(), BCE_INVALID_PARAMETER);
        Record m(BCT_MAXICODE, Text(90));
        // Nine symbols here, one more than the eight MaxiCode can number.
        ASSERT_EQ(BCSet_MultiBC_DataLimit(m.bc, 10), BCE_OK);
        EXPECT_EQ(m.Split(), BCE_INVALID_PARAMETER);
    }
}

TEST(MultiBC, FailuresLeaveTheHeadAlone)
{
    {
        zvtest::Record empty;
        const tagRECT rect{0, 0, 10000, 10000};
        // A value no layout would give, so that the check after the two failures shows that
        // neither wrote to the output.
        long w = -5;
        EXPECT_EQ(BC_MultiBC_CalculateLayout(nullptr, nullptr, &rect, &w, nullptr), BCE_INVALID_PARAMETER);
        EXPECT_EQ(BC_MultiBC_CalculateLayout(empty.bc, nullptr, &rect, &w, nullptr), BCE_NO_INPUT);
        EXPECT_EQ(w, -5);
    }
    {
        Record r(BCT_CODE128, Text(10));
        // Stored straight into the field because the setter refuses 0. This failure comes before a
        // chain exists, so pNext stays null, whereas a structured append refused later leaves the
        // chain attached.
        r.bc->multiBC.nRows = 0;  // no setter stores it, a caller's record may hold it
        EXPECT_EQ(r.Split(), BCE_INVALID_PARAMETER);
        EXPECT_EQ(r.bc->multiBC.pNext, nullptr);
    }
    {
        // Growing across: the size the grid needs goes beyond the rectangle.
        Record r(BCT_QRCODE, Text(2000));
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        ASSERT_EQ(BCSetModWidthN(r.bc, 500), BCE_OK);
        // Version 2 has 25 modules a side, 12.5 mm at 0.5 mm each. The height of 20 mm takes one
        // row, so 2000 characters can only spread across, beyond the 30 mm.
        ASSERT_EQ(BCSet_QR_Version(r.bc, 2), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(r.bc, DYNRECT_HORIZONTAL), BCE_OK);
        // The data needs far more than the 16 symbols that QR Code structured append can count, so
        // it has to be off.
        ASSERT_EQ(BCSet_MultiBC_StructApp(r.bc, STRUCTAPP_NONE), BCE_OK);
        EXPECT_EQ(r.Split(30000, 20000), BCE_OK);
        EXPECT_GT(r.usedW, 30000);
        EXPECT_LE(r.usedH, 20000);
    }
}

// The rotation stays on the head, and the split records must read 0. Splitting again is done after
// BCCreate, so the chain being replaced already holds patterns.
TEST(MultiBC, RotationAndSplittingAgain)
{
    Record r(BCT_QRCODE, Text(80));
    ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 20), BCE_OK);
    ASSERT_EQ(BCSetRotation(r.bc, 1)  /* 90 degrees */, BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 2), BCE_OK);
    ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 2), BCE_OK);
    ASSERT_EQ(r.Split(), BCE_OK);
    ASSERT_EQ(r.Chain().size(), 4u);
    for (tag_BarCode* p : r.Chain()) EXPECT_EQ(p->dRotation, 0.0);
    EXPECT_NE(r.bc->dRotation, 0.0);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // The second split replaces the first chain; the sanitizers see the old one freed.
    ASSERT_EQ(BCSet_MultiBC_DataLimit(r.bc, 40), BCE_OK);
    ASSERT_EQ(r.Split(), BCE_OK);
    // 80 characters at 40 fill two cells; the other two of the 2 x 2 grid get no record.
    EXPECT_EQ(r.Chain().size(), 2u);
}

TEST(MultiBC, DeviceContextUsedWidthHasOnePixelMore)
{
    HDC dc = nullptr;
    ASSERT_EQ(BCCreateDeviceContext(1200, 1200, 300.0, &dc), BCE_OK);
    // Indexed by the growth constant itself, so DYNRECT_NONE and DYNRECT_HORIZONTAL have to be 0
    // and 1, in either order.
    long w[2] = {0, 0}, h[2] = {0, 0};
    for (int growth : {DYNRECT_NONE, DYNRECT_HORIZONTAL}) {
        Record r(BCT_QRCODE, Text(100));
        ASSERT_EQ(BCSetSizeMode(r.bc, SIZEMODE_MODULE), BCE_OK);
        // 0.508 mm is exactly 6 pixels at 300 dpi, so rounding to the device does not change the
        // module width.
        ASSERT_EQ(BCSetModWidthN(r.bc, 508), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_DynamicBoundingRect(r.bc, growth), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_Rows(r.bc, 1), BCE_OK);
        ASSERT_EQ(BCSet_MultiBC_Columns(r.bc, 2), BCE_OK);
        const tagRECT himetric{0, 0, 10000, 5000};
        EXPECT_EQ(BC_MultiBC_CalculateLayout(r.bc, dc, &himetric, &w[growth], &h[growth]), BCE_OK);
    }
    // The same grid: one device pixel (300 dpi, in HIMETRIC) goes to the width
    // when the grid may grow across, else to the height.
    EXPECT_GE(w[DYNRECT_HORIZONTAL] - w[DYNRECT_NONE], 8);
    // A pixel is 2540 / 300 = 8.47 units of 0.01 mm, which shows as 8 or 9 once both sizes are
    // whole numbers.
    EXPECT_LE(w[DYNRECT_HORIZONTAL] - w[DYNRECT_NONE], 9);
    EXPECT_GE(h[DYNRECT_NONE] - h[DYNRECT_HORIZONTAL], 8);
    EXPECT_LE(h[DYNRECT_NONE] - h[DYNRECT_HORIZONTAL], 9);
    BCFreeDeviceContext(dc);
}

// ---- grids drawn and read back ------------------------------------------------

// Dark runs of a projection, merged over gaps below minGap pixels.
std::vector<std::pair<int, int>> Extents(const std::vector<bool>& dark, int minGap)
{
    // Each pair holds the first and last dark index, both inclusive. With minGap 3, dark pixels at
    // 5, 8 and 12 give (5, 8) and (12, 12): 8 - 5 is within the gap, 12 - 8 is not. minGap must be
    // at least 1, or neighbouring pixels would not join. No dark pixel gives no run.
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < static_cast<int>(dark.size()); ++i) {
        if (!dark[static_cast<size_t>(i)]) continue;
        if (!v.empty() && i - v.back().second <= minGap)
            v.back().second = i;
        else
            v.push_back({i, i});
    }
    return v;
}

// Projections onto the two axes; a cell is the crossing of one column run with one row run.
struct Boxes {
    std::vector<std::pair<int, int>> columns, rows;
};

Boxes SymbolBoxes(const zvtest::GreyImage& img, double pxPerMM)
{
    // A single dark pixel marks its whole column and its whole row, so any ink outside the symbols
    // would change the runs.
    std::vector<bool> cx(static_cast<size_t>(img.width)), ry(static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixels[static_cast<size_t>(y * img.width + x)] < 128) cx[static_cast<size_t>(x)] = ry[static_cast<size_t>(y)] = true;
    // 3 mm has to stay above the light stretches inside a symbol and below the 6.35 mm between
    // cells. At 10 pixels per mm it is 30 pixels.
    const int gap = static_cast<int>(3.0 * pxPerMM);
    return {Extents(cx, gap), Extents(ry, gap)};
}

zvtest::GreyImage Crop(const zvtest::GreyImage& img, int x0, int y0, int x1, int y1)
{
    zvtest::GreyImage g;
    // Both corners belong to the crop, hence the 1 added: columns 5 to 8 are 4 pixels wide. The
    // corners must lie inside the image, since the row copies are not checked.
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        g.pixels.insert(g.pixels.end(), img.pixels.begin() + y * img.width + x0, img.pixels.begin() + y * img.width + x1 + 1);
    return g;
}

// A 2 x 2 grid of 100 x 100 mm with 6.35 mm between the cells.
constexpr double c_dGrid = 100.0;
// (100 - 6.35) / 2 = 46.825 mm for a cell, plus the distance makes 53.175 mm from one cell to the
// next.
constexpr double c_dPitch = (c_dGrid - 6.35) / 2 + 6.35;

// The message read back cell by cell, from the top left, row by row.
void ExpectGridReadsBack(const zvtest::GreyImage& img, double pxPerMM, const char* format, const std::string& message,
                         const std::string& what)
{
    // A failed ASSERT in here leaves only this helper; the calling test goes on with its next
    // output. The run counts are asserted because the code below indexes both vectors.
    const Boxes b = SymbolBoxes(img, pxPerMM);
    ASSERT_EQ(b.columns.size(), 2u) << what;
    ASSERT_EQ(b.rows.size(), 2u) << what;
    // Same symbols in cells at the pitch of the grid: their edges step by it.
    EXPECT_NEAR((b.columns[1].first - b.columns[0].first) / pxPerMM, c_dPitch, 2.0 / pxPerMM) << what;
    // Two pixels of tolerance, 0.2 mm at 10 pixels per mm, cover the rounding of the two edges.
    EXPECT_NEAR((b.rows[1].first - b.rows[0].first) / pxPerMM, c_dPitch, 2.0 / pxPerMM) << what;
    std::string joined;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Remainder for the column, quotient for the row: cell 2 is the left one in the second
        // row.
        const auto& cx = b.columns[static_cast<size_t>(i % 2)];
        const auto& ry = b.rows[static_cast<size_t>(i / 2)];
        // The crop ends at the ink, so a light border is added to give the reader its quiet zone.
        const auto cell = zvtest::WithMargin(Crop(img, cx.first, ry.first, cx.second, ry.second), 40);
        const zvtest::Decoded d = zvtest::Decode(cell, format);
        ASSERT_TRUE(d.valid) << what << " cell " << i;
        EXPECT_EQ(d.sequenceIndex, i) << what;
        EXPECT_EQ(d.sequenceSize, 4) << what;
        // The first cell sets the ID that the other three must share.
        if (i == 0) id = d.sequenceId;
        EXPECT_EQ(d.sequenceId, id) << what;
        joined += std::string(d.bytes.begin(), d.bytes.end());
    }
    // Four empty IDs would also be equal, so the ID must hold something.
    EXPECT_FALSE(id.empty()) << what;
    EXPECT_EQ(joined, message) << what;
}

// The type to encode, paired with the name by which the reader is asked for it.
struct GridCase {
    int type;
    const char* format;
};

const GridCase c_grids[] = {
    {BCT_QRCODE, "QRCode"}, {BCT_PDF417, "PDF417"}, {BCT_DATAMATRIX, "DataMatrix"}, {BCT_AZTEC, "Aztec"}};

// The text repeats after 40 characters, so with a limit of 40 all four pieces are alike. The order
// of the symbols is then shown by sequenceIndex, not by the joined text.
std::string Message(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>("Zorvanta multiple barcodes, 0123456789. "[i % 40]));
    return s;
}

TEST(MultiBCGrid, ImageReadsBackSymbolBySymbol)
{
    for (const GridCase& g : c_grids) {
        const std::string message = Message(160);
        Record r(g.type, message);
        // Four cells of 40 characters take the 160 exactly, so no cell stays empty.
        r.Grid(40, 2, 2);
        // An Aztec reader names the message by its ID.
        if (g.type == BCT_AZTEC) {
            ASSERT_EQ(BCSet_Aztec_AppendDataA(r.bc, 'A', 'A', "ZV9"), BCE_OK);
        }
        ASSERT_EQ(r.Split(), BCE_OK) << g.format;
        ASSERT_EQ(BCCreate(r.bc), BCE_OK) << g.format;
        const tagRECT rect{0, 0, 100000, 100000};
        // The image spans the 100 mm rectangle, so its width over the grid size gives the pixels
        // per millimetre the box search needs.
        const auto img = zvtest::ToGrey(zvtest::RenderPng(r.bc, rect));
        ExpectGridReadsBack(img, img.width / c_dGrid, g.format, message, std::string(g.format) + " PNG");
    }
}

// One split and encoded record is drawn by most outputs in turn, each checked against the same
// pitch and message. The callbacks use a record of their own.
TEST(MultiBCGrid, EveryOutputKindDrawsTheGridAtItsSpacing)
{
    const std::string message = Message(160);
    Record r(BCT_QRCODE, message);
    r.Grid(40, 2, 2);
    ASSERT_EQ(r.Split(), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const tagRECT rect{0, 0, 100000, 100000};
    {
        // A device context: HIMETRIC, 10 x 10 cm on 1181 pixels a side at 300 dpi.
        const tagRECT himetric{0, 0, 10000, 10000};
        drawtest::Image img;
        ASSERT_TRUE(zvtest::DrawOnDeviceContext(r.bc, 1181, 1181, 300.0, himetric, &img));
        ExpectGridReadsBack(zvtest::ToGrey(img), 300 / 25.4, "QRCode", message, "device context");
    }
    {
        std::string pcl(1 << 22, '\0');
        // Goes in as the room in the buffer and comes back as the bytes written, to which the
        // string is then cut.
        long size = static_cast<long>(pcl.size());
        BCSetPCLMode(r.bc, 1);  // PCL 5 without HP-GL/2: rectangles on the decipoint grid
        ASSERT_EQ(BCPCLToMemoryExt(r.bc, pcl.data(), &size, &rect, 1), BCE_OK);
        pcl.resize(static_cast<size_t>(size));
        const auto reading = zvtest::ReadPcl(pcl);
        ExpectGridReadsBack(zvtest::Paint(reading.fills, 10.0, 0.0, 0.0, 1000, 1000), 10.0, "QRCode", message, "PCL");
    }
    {
        // The callbacks of every split record, painted.
        Record cb(BCT_QRCODE, message);
        cb.Grid(40, 2, 2);
        struct Painted {
            zvtest::GreyImage img;
        } p;
        // 100 mm at 10 pixels each, starting white; the callback paints the bars black.
        p.img.width = p.img.height = 1000;
        p.img.pixels.assign(1000 * 1000, 255);
        // Data and function are set before Split, so that the split records made from this head
        // have them as well.
        BCSetCBData(cb.bc, &p);
        ASSERT_EQ(BCSetFuncDrawBar(cb.bc,
                                   [](void* data, HDC, double x, double y, double w, double h) -> BCRESULT {
                                       auto& img = static_cast<Painted*>(data)->img;
                                       // Both edges are rounded, not the edge and the size, so
                                       // bars that touch in millimetres also touch in pixels.
                                       // Clamping keeps the writes within the 1000 x 1000 image.
                                       for (int yy = std::max(0, int(std::lround(y * 10))); yy < std::min(1000, int(std::lround((y + h) * 10))); ++yy)
                                           for (int xx = std::max(0, int(std::lround(x * 10))); xx < std::min(1000, int(std::lround((x + w) * 10))); ++xx)
                                               img.pixels[static_cast<size_t>(yy * 1000 + xx)] = 0;
                                       return BCE_OK;
                                   }),
                  BCE_OK);
        ASSERT_EQ(cb.Split(), BCE_OK);
        ASSERT_EQ(BCCreate(cb.bc), BCE_OK);
        ASSERT_EQ(BCDrawCB(cb.bc, nullptr, &rect), BCE_OK);
        ExpectGridReadsBack(p.img, 10.0, "QRCode", message, "callbacks");
    }
    {
        std::string frag(1 << 22, '\0');
        long size = static_cast<long>(frag.size());
        EXPECT_EQ(BCPDFFragmentToMemory(r.bc, frag.data(), &size, &rect), BCE_OK);
        // The fragment is not read back; success and a size above 1000 bytes are all that is
        // checked.
        EXPECT_GT(size, 1000);
    }
    // The skip ends the test here, so the outputs above are checked even without Ghostscript,
    // which EPS and PDF need.
    if (!drawtest::HaveGhostscript()) GTEST_SKIP() << "no renderer";
    drawtest::TempDir dir;
    {
        const std::string eps = dir.File("grid.eps"), png = dir.File("grid.png");
        ASSERT_EQ(BCPostscriptToFileA(r.bc, eps.c_str(), &rect), BCE_OK);
        zvtest::EpsToPng(eps, png);
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(png), &img));
        ExpectGridReadsBack(zvtest::ToGrey(img), 300 / 25.4, "QRCode", message, "EPS");
    }
    {
        const std::string pdf = dir.File("grid.pdf");
        ASSERT_EQ(BCPDFSetTemplateA(r.bc, (std::string(ZV_SOURCE_DIR) + "/lib/render/template.pdf").c_str()), BCE_OK);
        ASSERT_EQ(BCPDFToFileA(r.bc, pdf.c_str(), &rect), BCE_OK);
        // The output name is given without its extension; the page is then read from p.png.
        zvtest::PdfToPng(pdf, dir.File("p"));
        drawtest::Image img;
        ASSERT_TRUE(drawtest::ReadPng(drawtest::ReadFile(dir.File("p.png")), &img));
        ExpectGridReadsBack(zvtest::ToGrey(img), 300 / 25.4, "QRCode", message, "PDF");
    }
}

}  // namespace
