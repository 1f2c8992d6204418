// The PDF417 family's property functions and the MicroPDF417 version lists.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "twod/pdf417.h"

namespace {

using zvtest::Record;

// fresh is the value in a new record. accepted values must read back unchanged, refused ones must
// leave the property as it was. The function pointers let one loop drive properties of the same
// shape.
struct IntProperty {
    const char* name;
    BCRESULT (*set)(tag_BarCode*, int);
    int (*get)(tag_BarCode*);
    int fresh;
    std::vector<int> accepted;
    std::vector<int> refused;
};

TEST(PDF417Api, IntegerPropertiesKeepTheirRanges)
{
    // The lists sit on the edges of each range: rows run from 3 to 90, with -1 for automatic, so 2
    // and 91 are refused. SegLast gives back 7 as 7, not reduced to 1. An empty refused list means
    // that no refusal is expected for that property.
    const IntProperty props[] = {
        {"Rows", BCSet_PDF417_Rows, BCGet_PDF417_Rows, -1, {3, 90, -1}, {2, 91, 0, -2}},
        {"Columns", BCSet_PDF417_Columns, BCGet_PDF417_Columns, -1, {1, 30, -1}, {0, 31}},
        {"ECLevel", BCSet_PDF417_ECLevel, BCGet_PDF417_ECLevel, -1, {0, 8, -1}, {9, -2}},
        {"RowHeight", BCSet_PDF417_RowHeight, BCGet_PDF417_RowHeight, -1, {1, 2500, -1}, {0, -2}},
        {"EncodingMode", BCSet_PDF417_EncodingMode, BCGet_PDF417_EncodingMode, 0, {0, 1}, {2, -1}},
        {"SegIndex", BCSet_PDF417_SegIndex, BCGet_PDF417_SegIndex, -1, {1, 99999, -1}, {0, 100000}},
        {"SegCount", BCSet_PDF417_SegCount, BCGet_PDF417_SegCount, -1, {1, 99999, -1}, {0, 100000}},
        {"SegLast", BCSet_PDF417_SegLast, BCGet_PDF417_SegLast, 0, {1, 0, 7}, {}},
        {"TimeStamp", BCSet_PDF417_TimeStamp, BCGet_PDF417_TimeStamp, -1, {0, 2000000000, -1}, {}},
        {"FileSize", BCSet_PDF417_FileSize, BCGet_PDF417_FileSize, -1, {0, 123456, -1}, {}},
        {"CheckSum", BCSet_PDF417_CheckSum, BCGet_PDF417_CheckSum, -1, {0, 65535, -1}, {}},
        {"MPDFMode", BCSet_MPDF417_Mode, BCGet_MPDF417_Mode, 0, {0, 8}, {9, -1}},
        {"MPDFVersion", BCSet_MPDF417_Version, BCGet_MPDF417_Version, 0, {0, 34}, {35, -1}},
    };
    for (const IntProperty& p : props) {
        Record r;
        EXPECT_EQ(p.get(r.bc), p.fresh) << p.name;
        for (int v : p.accepted) {
            EXPECT_EQ(p.set(r.bc, v), BCE_OK) << p.name << " " << v;
            EXPECT_EQ(p.get(r.bc), v) << p.name;
        }
        // This is the last accepted value, and each refused call below must leave it in place.
        const int kept = p.get(r.bc);
        for (int v : p.refused) {
            EXPECT_EQ(p.set(r.bc, v), BCE_INVALID_PARAMETER) << p.name << " " << v;
            EXPECT_EQ(p.get(r.bc), kept) << p.name;
        }
        // fresh is a value the property can hold, so it is the null record that is refused here. A
        // getter given null returns 0, even where a new record reads -1.
        EXPECT_EQ(p.set(nullptr, p.fresh), BCE_INVALID_PARAMETER) << p.name;
        EXPECT_EQ(p.get(nullptr), 0) << p.name;
    }
}

// The A and W functions are two views of one text: what is set through either must be readable
// through the other.
struct TextProperty {
    const char* name;
    BCRESULT (*setA)(tag_BarCode*, const char*);
    BCRESULT (*setW)(tag_BarCode*, const wchar_t*);
    const char* (*getA)(tag_BarCode*);
    const wchar_t* (*getW)(tag_BarCode*);
};

TEST(PDF417Api, TextProperties)
{
    const TextProperty props[] = {
        {"FileID", BCSet_PDF417_FileIDA, BCSet_PDF417_FileIDW, BCGet_PDF417_FileIDA, BCGet_PDF417_FileIDW},
        {"FileName", BCSet_PDF417_FileNameA, BCSet_PDF417_FileNameW, BCGet_PDF417_FileNameA, BCGet_PDF417_FileNameW},
        {"Sender", BCSet_PDF417_SenderA, BCSet_PDF417_SenderW, BCGet_PDF417_SenderA, BCGet_PDF417_SenderW},
        {"Addressee", BCSet_PDF417_AddresseeA, BCSet_PDF417_AddresseeW, BCGet_PDF417_AddresseeA,
         BCGet_PDF417_AddresseeW},
    };
    for (const TextProperty& p : props) {
        Record r;
        // An unset text reads as a null pointer, not as an empty string, so a caller has to check
        // before using it.
        EXPECT_EQ(p.getA(r.bc), nullptr) << p.name;
        EXPECT_EQ(p.getW(r.bc), nullptr) << p.name;
        ASSERT_EQ(p.setA(r.bc, "abc"), BCE_OK);
        EXPECT_STREQ(p.getA(r.bc), "abc");
        // The text a getter returned may be set again.
        ASSERT_EQ(p.setA(r.bc, p.getA(r.bc)), BCE_OK);
        EXPECT_STREQ(p.getA(r.bc), "abc");
        ASSERT_EQ(p.setW(r.bc, L"x\u00e9y"), BCE_OK);
        EXPECT_STREQ(p.getA(r.bc), "x\xe9y") << p.name;  // CP1252
        // The wide getter has to follow this narrow set and must not return the wide text from the
        // step before.
        ASSERT_EQ(p.setA(r.bc, "id-7"), BCE_OK);
        ASSERT_NE(p.getW(r.bc), nullptr);
        EXPECT_EQ(std::wstring(p.getW(r.bc)), L"id-7") << p.name;
        // Setting null clears the property, and the getter is back at the null pointer of a new
        // record.
        ASSERT_EQ(p.setW(r.bc, nullptr), BCE_OK);
        EXPECT_EQ(p.getA(r.bc), nullptr) << p.name;
        EXPECT_EQ(p.setA(nullptr, "x"), BCE_INVALID_PARAMETER);
        EXPECT_EQ(p.getA(nullptr), nullptr);
    }
}

TEST(PDF417Api, RowColumnRatio)
{
    Record r;
    ASSERT_EQ(BCSet_PDF417_RowColRatioA(r.bc, "3:1"), BCE_OK);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioRows, 3.0);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioCols, 1.0);
    EXPECT_STREQ(BCGet_PDF417_RowColRatioA(r.bc), "3:1");
    // Both a comma and a point are taken as the decimal sign, even within one ratio. The getter
    // returns the text as it was given, while the numbers are kept apart as doubles.
    ASSERT_EQ(BCSet_PDF417_RowColRatioA(r.bc, "4,5:1.5"), BCE_OK);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioRows, 4.5);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioCols, 1.5);
    EXPECT_EQ(std::wstring(BCGet_PDF417_RowColRatioW(r.bc)), L"4,5:1.5");
    EXPECT_EQ(BCSet_PDF417_RowColRatioA(r.bc, "2:x"), BCE_INVALID_PARAMETER);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioRows, 2.0);  // the row part read before the failure stays
    // The text changes only when the whole ratio is accepted. After this failure it still reads
    // 4,5:1.5 while dRatioRows is already 2, so the two need not agree after an error.
    EXPECT_STREQ(BCGet_PDF417_RowColRatioA(r.bc), "4,5:1.5");
    ASSERT_EQ(BCSet_PDF417_RowColRatioA(r.bc, ""), BCE_OK);
    // -1 in both parts is the mark for no wanted ratio, the same value ComputeRowsColsOfPDF417
    // takes for a free choice.
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioRows, -1.0);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioCols, -1.0);
    EXPECT_EQ(BCGet_PDF417_RowColRatioA(r.bc), nullptr);
    ASSERT_EQ(BCSet_PDF417_RowColRatioW(r.bc, L"1:1"), BCE_OK);
    EXPECT_DOUBLE_EQ(r.bc->pdf417.dRatioRows, 1.0);

    // The ratio shapes an automatic symbol; the codeword count is reported.
    ASSERT_EQ(BCSetBCType(r.bc, BCT_PDF417), BCE_OK);
    // The text is long enough for the symbol to have many possible shapes, so that a change of
    // ratio shows in the column count.
    const std::string text(120, 'x');
    ASSERT_EQ(BCSetTextA(r.bc, text.data(), static_cast<int>(text.size())), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    const int squareCols = r.bc->pdf417.nColumnsUsed;
    // The reported count is that of the whole symbol, rows times columns, so pads and error
    // correction are included.
    EXPECT_EQ(BCGet_PDF417_CodeWords(r.bc), r.bc->pdf417.nRowsUsed * squareCols);
    ASSERT_EQ(BCSet_PDF417_RowColRatioA(r.bc, "3:1"), BCE_OK);
    ASSERT_EQ(BCCreate(r.bc), BCE_OK);
    // Three rows to one column must give a narrower symbol than 1:1. The second BCCreate on the
    // same record has to work the shape out afresh and not keep the columns used before.
    EXPECT_LT(r.bc->pdf417.nColumnsUsed, squareCols);
}

TEST(PDF417Api, VersionLists)
{
    // One entry for automatic choice and 34 versions. The index into the list is the value of the
    // version property, which is why that property accepts 0 to 34.
    EXPECT_EQ(BCGet_MPDF417_VersionCount(), 35);
    const char* const* a = BCGet_MPDF417_VersionsA();
    const wchar_t* const* w = BCGet_MPDF417_VersionsW();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(a[0], "Default (auto select)");
    EXPECT_EQ(std::wstring(w[0]), L"Default (auto select)");
    EXPECT_STREQ(a[MPDFVER_1X11], "1x11");
    EXPECT_STREQ(a[MPDFVER_4X44], "4x44");
    EXPECT_EQ(std::wstring(w[MPDFVER_3X6]), L"3x6");
    EXPECT_EQ(BCGet_MPDF417_VersionsA(), a);  // built once
}

}  // namespace
