/*
 * Drives the public QR and Micro QR property calls and compares what they store with what they
 * hand back. The property tests write through a record and read it again, so a refused call must
 * both return BCE_INVALID_PARAMETER and leave the earlier value in place. Later checks in a test
 * often rely on the state earlier calls left in that record, so their order matters. The version
 * name lists hang on the library instead, and are read only between BCInitLibraryA and
 * BCDeInitLibrary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "twod/qrcode.h"

namespace {

using Rec = zvtest::Record;

TEST(QRProperties, RangesAndDefaults)
{
    Rec r;
    tag_BarCode* bc = r.bc;
    EXPECT_EQ(BCGet_QR_Version(bc), 0);
    EXPECT_EQ(BCGet_QR_ECLevel(bc), 1);
    EXPECT_EQ(BCGet_QR_Mask(bc), -1);
    EXPECT_EQ(BCGet_QR_KanjiChineseCompaction(bc), -1);
    EXPECT_EQ(BCGet_MQR_Mask(bc), -1);
    EXPECT_EQ(BCGet_QR_AppendSum(bc), -1);

    // The value for a null record is not the default of a fresh one: the error correction level
    // starts at 1 but reads 0 from null, and the Kanji setting starts at -1 but also reads 0.
    struct {
        BCRESULT (*set)(tag_BarCode*, int);
        int (*get)(tag_BarCode*);
        int lo, hi, nullValue;
    } props[] = {
        {BCSet_QR_Version, BCGet_QR_Version, 0, 40, 0},
        {BCSet_QR_Format, BCGet_QR_Format, 0, 2, 0},
        {BCSet_QR_ECLevel, BCGet_QR_ECLevel, 0, 3, 0},
        {BCSet_QR_Mask, BCGet_QR_Mask, -1, 7, -1},
        {BCSet_QR_KanjiChineseCompaction, BCGet_QR_KanjiChineseCompaction, -1, 2, 0},
        {BCSet_MQR_Version, BCGet_MQR_Version, 0, 4, 0},
        {BCSet_MQR_Mask, BCGet_MQR_Mask, -1, 3, -1},
    };
    for (const auto& p : props) {
        SCOPED_TRACE(p.hi);
        EXPECT_EQ(p.set(bc, p.lo), BCE_OK);
        EXPECT_EQ(p.get(bc), p.lo);
        // The upper limit is stored before the two refused calls, so the later read proves that
        // neither hi + 1 nor lo - 1 overwrote it.
        EXPECT_EQ(p.set(bc, p.hi), BCE_OK);
        EXPECT_EQ(p.set(bc, p.hi + 1), BCE_INVALID_PARAMETER);
        EXPECT_EQ(p.set(bc, p.lo - 1), BCE_INVALID_PARAMETER);
        EXPECT_EQ(p.get(bc), p.hi);
        EXPECT_EQ(p.set(nullptr, p.lo), BCE_INVALID_PARAMETER);
        EXPECT_EQ(p.get(nullptr), p.nullValue);
    }
}

TEST(QRProperties, StructuredAppend)
{
    Rec r;
    // Totals 1 and 17 fall just outside the accepted range and an index of 0 is refused; the sum
    // still reading -1 shows nothing was stored.
    EXPECT_EQ(BCSet_QR_Append(r.bc, 1, 1, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_QR_Append(r.bc, 17, 1, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_QR_Append(r.bc, 5, 0, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_QR_AppendSum(r.bc), -1);
    // Only the low eight bits of the parity are kept, so 0x1FF reads back as 0xFF.
    EXPECT_EQ(BCSet_QR_Append(r.bc, 5, 7, 0x1FF), BCE_OK);  // index is not compared with total
    EXPECT_EQ(BCGet_QR_AppendSum(r.bc), 5);
    EXPECT_EQ(BCGet_QR_AppendIndex(r.bc), 7);
    EXPECT_EQ(BCGet_QR_AppendParity(r.bc), 0xFF);
    EXPECT_EQ(BCSet_QR_Append(r.bc, -1, -1, 0), BCE_OK);
    EXPECT_EQ(BCGet_QR_AppendSum(nullptr), 0);

    // The parity is the XOR of all bytes: 0x41 ^ 0x42 = 0x03. In the wide form both halves of a
    // unit count, so 0x1234 adds 0x12 and 0x34.
    EXPECT_EQ(BCCalcStructApp_ParityA("AB", 2), 0x03);
    EXPECT_EQ(BCCalcStructApp_ParityA(nullptr, 2), 0);
    EXPECT_EQ(BCCalcStructApp_ParityA("AB", 0), 0);
    EXPECT_EQ(BCCalcStructApp_ParityA("\xff\x0f", 2), 0xF0);
    const uint16_t wide[2] = {0x1234, 0x56};
    EXPECT_EQ(BCCalcStructApp_ParityW(wide, 2), 0x12 ^ 0x34 ^ 0x56);
    EXPECT_EQ(BCCalcStructApp_ParityW(nullptr, 2), 0);
}

TEST(QRProperties, ApplicationIndicator)
{
    Rec r;
    // One or two digits store their number, and a single letter stores its ASCII code plus 100:
    // 'z' is 122 + 100 = 222. The rows share one record, so the refused ones expect the 165 that
    // "A" left behind.
    struct {
        const char* text;
        BCRESULT result;
        int value;
    } cases[] = {
        {"7", BCE_OK, 7},        {"42", BCE_OK, 42},   {"z", BCE_OK, 222},  {"A", BCE_OK, 165},
        {"123", BCE_INVALID_PARAMETER, 165}, {"4x", BCE_INVALID_PARAMETER, 165},
        {"%", BCE_INVALID_PARAMETER, 165},   {"ab", BCE_INVALID_PARAMETER, 165},
        {"", BCE_OK, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Taken as a std::string copy, so the comparison after the set does not depend on the
        // buffer the getter returned.
        const std::string before = BCGet_QR_FmtAppIndicatorA(r.bc);
        EXPECT_EQ(BCSet_QR_FmtAppIndicatorA(r.bc, c.text), c.result);
        EXPECT_EQ(r.bc->qr.nAppIndicator, c.value);
        EXPECT_STREQ(BCGet_QR_FmtAppIndicatorA(r.bc), c.result == BCE_OK ? c.text : before.c_str());
    }
    EXPECT_EQ(BCSet_QR_FmtAppIndicatorA(r.bc, nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_QR_FmtAppIndicatorW(r.bc, L"42"), BCE_OK);
    EXPECT_EQ(r.bc->qr.nAppIndicator, 42);
    EXPECT_EQ(std::wcscmp(BCGet_QR_FmtAppIndicatorW(r.bc), L"42"), 0);
    EXPECT_EQ(BCSet_QR_FmtAppIndicatorW(r.bc, nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGet_QR_FmtAppIndicatorA(nullptr), nullptr);
    EXPECT_EQ(BCGet_QR_FmtAppIndicatorW(nullptr), nullptr);
}

TEST(QRProperties, VersionNameLists)
{
    ASSERT_EQ(BCInitLibraryA(nullptr), BCE_OK);
    EXPECT_EQ(BCGetQRCodeVersionCount(), 41);
    EXPECT_EQ(BCGetMQRCodeVersionCount(), 5);
    // Entry 0 is "Default", so the index equals the version: entry 40 is 17 + 4 * 40 = 177 modules
    // wide.
    const char* const* qr = BCGetQRCodeVersionsA();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr, BCGetQRCodeVersionsA());
    EXPECT_STREQ(qr[0], "Default");
    EXPECT_STREQ(qr[1], "(1) 21 x 21");
    EXPECT_STREQ(qr[40], "(40) 177 x 177");
    const char* const* mqr = BCGetMQRCodeVersionsA();
    EXPECT_STREQ(mqr[4], "(M4) 17 x 17");
    const wchar_t* const* w = BCGetMQRCodeVersionsW();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::wcscmp(w[1], L"(M1) 11 x 11"), 0);
    EXPECT_EQ(std::wcscmp(BCGetQRCodeVersionsW()[21], L"(21) 101 x 101"), 0);
    // The lists must be available again after a full shutdown and restart; they are fetched anew,
    // and the pointers from before are no longer read.
    ASSERT_EQ(BCDeInitLibrary(), BCE_OK);
    ASSERT_EQ(BCInitLibraryA(nullptr), BCE_OK);
    const char* const* again = BCGetQRCodeVersionsA();
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again[40], "(40) 177 x 177");
    ASSERT_EQ(BCDeInitLibrary(), BCE_OK);
}

}  // namespace
