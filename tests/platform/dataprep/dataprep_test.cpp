/*
 * Checks two helpers that prepare barcode data in the caller's own memory. The EBCDIC conversion
 * overwrites its buffer and is compared with the general converter for ten code pages. The trim
 * moves a pointer and a length and returns how many bytes it cut in front.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/encoding.h"
#include "dataprep/DataPrep.h"
#include "zorvanta.h"

namespace {

TEST(DataPrep, EbcdicTablesAgreeWithIconv)
{
    const int pages[] = {37, 273, 277, 278, 280, 284, 297, 500, 871, 1047};
    for (int page : pages) {
        char all[256];
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        char name[16];
        snprintf(name, sizeof name, "IBM%03d", page);
        char* expected = nullptr;
        int len = 0;
        // Runs before the in-place conversion, which overwrites all; both see the same 256 byte
        // values, so each table entry is compared.
        ASSERT_EQ(ConvertEncoding("ISO-8859-1", name, all, 256, &expected, &len, 1), BCE_OK) << name;
        ASSERT_EQ(len, 256);
        ASSERT_EQ(ConvertEBCDICtoASCII(page, all, 256), BCE_OK);
        EXPECT_EQ(memcmp(all, expected, 256), 0) << name;
        free(expected);
        EXPECT_TRUE(IsKnownEBCDICCodePage(page));
    }
}

TEST(DataPrep, EbcdicDefaultAndUnknownPages)
{
    char text[] = "\xE3\x85\xA2\xA3\x40\xF0\xF9";
    ASSERT_EQ(ConvertEBCDICtoASCII(0, text, 7), BCE_OK);
    EXPECT_STREQ(text, "Test 09");
    char keep[] = "\xC1";
    EXPECT_EQ(ConvertEBCDICtoASCII(285, keep, 1), BCE_INVALID_CODEPAGE);
    // A refused page must leave the data as it was.
    EXPECT_STREQ(keep, "\xC1");
    EXPECT_EQ(ConvertEBCDICtoASCII(37, nullptr, 3), BCE_INVALID_PARAMETER);
    // Null is an error only when there are bytes to convert.
    EXPECT_EQ(ConvertEBCDICtoASCII(37, nullptr, 0), BCE_OK);
}

TEST(DataPrep, TrimSpaces)
{
    struct Case {
        int mode;
        const char* in;
        const char* out;
        long cutFront;
    };
    const Case cases[] = {
        {TRIM_NONE, "  ab  ", "  ab  ", 0},   {TRIM_LEADING, " \t ab  ", "ab  ", 3}, {TRIM_TRAILING, "  ab \r\n", "  ab", 0},
        {TRIM_BOTH, "\n ab c \f", "ab c", 2}, {TRIM_BOTH, "   ", "", 3},            {7, " a ", " a ", 0},
    };
    for (const Case& c : cases) {
        // The inputs are string literals, so the trim may move data and len but must not write
        // through the pointer.
        char* data = const_cast<char*>(c.in);
        long len = static_cast<long>(strlen(c.in));
        EXPECT_EQ(_TrimSpaces(c.mode, &data, &len), c.cutFront) << c.in;
        EXPECT_EQ(std::string(data, static_cast<size_t>(len)), c.out) << c.in;
    }
    char* none = nullptr;
    long zero = 0;
    EXPECT_EQ(_TrimSpaces(TRIM_BOTH, &none, &zero), 0);
}

}  // namespace
