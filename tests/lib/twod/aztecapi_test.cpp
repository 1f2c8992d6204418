// The Aztec property functions, the size-name lists and the size and
// capacity queries.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"
#include "zorvanta.h"

namespace {

using zvtest::Record;

// Drives the Aztec settings and size lookups through the exported functions and checks what they
// answer. The first three tests take a fresh record, store a value, try refused ones and read the
// field back, so the order of calls within a test matters: later checks rest on what earlier calls
// left. Narrow and wide variants are mixed on one field to show that they share it. The last test
// needs no record and asks the size lists and queries directly.
TEST(AztecApi, RangedSettersKeepTheFieldOnRefusal)
{
    Record r;
    const struct Case {
        const char* what;
        BCRESULT (*set)(tag_BarCode*, int);
        int (*get)(tag_BarCode*);
        int good, low, high;
    } cases[] = {
        {"size", BCSet_Aztec_Size, BCGet_Aztec_Size, AZSIZE_F27_READER, -1, AZSIZE_RUNE},
        {"error correction", BCSet_Aztec_ErrorCorrection, BCGet_Aztec_ErrorCorrection, 89, -2, 90},
    };
    // The good value goes in first, so the refusals have something to spoil: reading back 89 shows
    // that neither -2 nor 90 was stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.set(r.bc, c.good), BCE_OK);
        EXPECT_EQ(c.set(r.bc, c.low), BCE_INVALID_PARAMETER);
        EXPECT_EQ(c.set(r.bc, c.high), BCE_INVALID_PARAMETER);
        EXPECT_EQ(c.get(r.bc), c.good);
        EXPECT_EQ(c.set(nullptr, c.good), BCE_INVALID_PARAMETER);
        EXPECT_EQ(c.get(nullptr), 0);
    }
    EXPECT_EQ(BCSet_Aztec_Size(r.bc, AZSIZE_AUTO), BCE_OK);
    // -1 is the lowest value taken, one above the refused -2. It is not what a null record
    // answers, which is 0.
    EXPECT_EQ(BCSet_Aztec_ErrorCorrection(r.bc, -1), BCE_OK);
    EXPECT_EQ(BCGet_Aztec_ErrorCorrection(r.bc), -1);
    // Flags take any value.
    EXPECT_EQ(BCSet_Aztec_EnforceBinaryEncoding(r.bc, 7), BCE_OK);
    // The 7 comes back unchanged, not reduced to 1.
    EXPECT_EQ(BCGet_Aztec_EnforceBinaryEncoding(r.bc), 7);
    EXPECT_EQ(BCSet_Aztec_RuneMode(r.bc, 1), BCE_OK);
    EXPECT_EQ(BCGet_Aztec_RuneMode(r.bc), 1);
    EXPECT_EQ(BCSet_Aztec_AppendActive(r.bc, 1), BCE_OK);
    EXPECT_EQ(BCGet_Aztec_AppendActive(r.bc), 1);
}

TEST(AztecApi, FormatAndItsApplicationIndicator)
{
    Record r;
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 2, "07"), BCE_OK);
    EXPECT_STREQ(BCGet_Aztec_FormatSpecifierA(r.bc), "07");
    EXPECT_STREQ(BCGet_Aztec_FormatSpecifierW(r.bc), L"07");
    // One letter or two digits are accepted in this test. These fail as a lone digit, a mix, a
    // third digit and a sign, and the earlier 07 must outlive them.
    for (const char* bad : {"1", "A1", "123", "!"}) {
        EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 2, bad), BCE_INVALID_PARAMETER) << bad;
        EXPECT_EQ(BCGet_Aztec_Format(r.bc), 2);
        EXPECT_STREQ(BCGet_Aztec_FormatSpecifierA(r.bc), "07");
    }
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 2, nullptr), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Aztec_FormatW(r.bc, 2, L"x"), BCE_OK);
    EXPECT_STREQ(BCGet_Aztec_FormatSpecifierA(r.bc), "x");
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 3, "A"), BCE_INVALID_PARAMETER);
    // Format 1 ignores the A passed along and clears the stored x, so the create check below
    // starts without an indicator.
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 1, "A"), BCE_OK);
    EXPECT_STREQ(BCGet_Aztec_FormatSpecifierA(r.bc), "");
    EXPECT_EQ(BCGet_Aztec_Format(r.bc), 1);
    EXPECT_STREQ(BCGet_Aztec_FormatSpecifierA(nullptr), "");

    // Refused, but the format stays 2: the create asks for an indicator.
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 2, "1"), BCE_INVALID_PARAMETER);
    ASSERT_EQ(BCSetBCType(r.bc, BCT_AZTEC), BCE_OK);
    ASSERT_EQ(BCSetTextA(r.bc, "DATA", 4), BCE_OK);
    // The refused call moved the format from 1 to 2 but stored no indicator, so an error from this
    // setter does not mean that nothing changed.
    EXPECT_EQ(BCCreate(r.bc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSet_Aztec_FormatA(r.bc, 2, "A"), BCE_OK);
    EXPECT_EQ(BCCreate(r.bc), BCE_OK);
}

TEST(AztecApi, StructuredAppendData)
{
    Record r;
    EXPECT_EQ(BCGet_Aztec_AppendTotalA(r.bc), 'A');
    EXPECT_STREQ(BCGet_Aztec_AppendMessageIDA(r.bc), "");
    EXPECT_EQ(BCSet_Aztec_AppendDataA(r.bc, 'C', 'B', "ID1"), BCE_OK);
    // A null ID keeps the stored one.
    EXPECT_EQ(BCSet_Aztec_AppendDataA(r.bc, 'B', 'A', nullptr), BCE_OK);
    EXPECT_EQ(BCGet_Aztec_AppendTotalA(r.bc), 'B');
    EXPECT_EQ(BCGet_Aztec_AppendIndexA(r.bc), 'A');
    EXPECT_STREQ(BCGet_Aztec_AppendMessageIDA(r.bc), "ID1");
    EXPECT_STREQ(BCGet_Aztec_AppendMessageIDW(r.bc), L"ID1");
    // '[' comes right after 'Z', which tests the upper end of the range exactly. Each bad value is
    // tried as total and as index.
    for (char bad : {'a', '1', '['}) {
        EXPECT_EQ(BCSet_Aztec_AppendDataA(r.bc, bad, 'A', "X"), BCE_INVALID_PARAMETER);
        EXPECT_EQ(BCSet_Aztec_AppendDataA(r.bc, 'A', bad, "X"), BCE_INVALID_PARAMETER);
    }
    EXPECT_STREQ(BCGet_Aztec_AppendMessageIDA(r.bc), "ID1");
    EXPECT_EQ(BCSet_Aztec_AppendDataA(r.bc, static_cast<char>(255), static_cast<char>(255), ""), BCE_OK);
    // A sign-extended char would read as -1 here; the getter has to give 255.
    EXPECT_EQ(BCGet_Aztec_AppendTotalA(r.bc), 255);
    EXPECT_EQ(BCSet_Aztec_AppendDataW(r.bc, L'D', L'C', L"WIDE"), BCE_OK);
    EXPECT_EQ(BCGet_Aztec_AppendTotalW(r.bc), L'D');
    EXPECT_EQ(BCGet_Aztec_AppendIndexW(r.bc), L'C');
    EXPECT_STREQ(BCGet_Aztec_AppendMessageIDA(r.bc), "WIDE");
    EXPECT_EQ(BCGet_Aztec_AppendIndexA(nullptr), 'A');
    EXPECT_EQ(BCSet_Aztec_AppendDataA(nullptr, 'A', 'A', nullptr), BCE_INVALID_PARAMETER);
}

TEST(AztecApi, SizeNamesAndQueries)
{
    ASSERT_EQ(BCGetAztecSizesCount(), 37);
    const char* const* a = BCGetAztecSizesA();
    const wchar_t* const* w = BCGetAztecSizesW();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(a[0], "Default");
    EXPECT_STREQ(a[1], "15  x 15");
    EXPECT_STREQ(a[21], "101 x 101");
    EXPECT_STREQ(a[36], "27  x 27 reader");
    EXPECT_STREQ(w[36], L"27  x 27 reader");
    // The same pointer comes back, so the list is not built anew for a second call.
    EXPECT_EQ(BCGetAztecSizesA(), a);

    const struct Case {
        // The rows sit on the limits: 6 in mode 0 still fits size 1 and 7 needs size 2, while 1914
        // fills size 33 and 1915 fits nothing, answered by -1.
        int length, mode, version;
    } required[] = {{7, 0, 2}, {7, 1, 2}, {6, 0, 1}, {1914, 0, 33}, {1915, 0, -1}, {1911, 2, -1}};
    for (const Case& c : required)
        EXPECT_EQ(Aztec_GetRequiredVersion(c.length, c.mode), c.version) << c.length << "/" << c.mode;
    EXPECT_EQ(Aztec_GetCapacity(1, 1), 2);
    EXPECT_EQ(Aztec_GetCapacity(1, 0), 6);
    EXPECT_EQ(Aztec_GetCapacity(AZSIZE_F27_READER, 0), 40);
    EXPECT_EQ(Aztec_GetCapacity(AZSIZE_RUNE, 2), 0);
    // Both sides are packed into one int, 16 bits each, so a caller has to split the result.
    EXPECT_EQ(Aztec_GetSize(AZSIZE_F151), (151 << 16) | 151);
    EXPECT_EQ(Aztec_GetSize(AZSIZE_RUNE), (11 << 16) | 11);
    // Two compact layers hold (88 + 16 * 2) * 2 = 240 bits, which is 40 codewords of 6 bits.
    EXPECT_EQ(GetAztecSize(AZSIZE_C19).nCodeWords, 40);
    EXPECT_TRUE(Aztec_IsSymbolCompact(AZSIZE_C27));
    // Out of range: the automatic entry.
    EXPECT_EQ(Aztec_GetSize(AZSIZE_AUTO), -1);
    // A bad index falls back to the automatic entry. Its capacity is the maximum, 1914, so only
    // the size of -1 or the name reveals it.
    for (int index : {-1, 38, 1000}) {
        EXPECT_EQ(Aztec_GetSize(index), -1) << index;
        EXPECT_EQ(Aztec_GetCapacity(index, 0), 1914) << index;
        EXPECT_STREQ(GetAztecSize(index).pszName, "Default") << index;
    }
}

}  // namespace
