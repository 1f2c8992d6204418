/*
 * Checks the Windows-style helpers against known results: scaled division, number-to-text
 * conversion in several radixes, in-place string edits and the last-error value. The string tests
 * chain their calls on one buffer, so their order matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

#include "wincompat/WinCompat.h"

namespace {

TEST(WinCompat, MulDivRoundsAndRefusesWhatDoesNotFit)
{
    struct Case {
        int32_t a, b, c, expected;
    } cases[] = {
        {10, 3, 4, 8},              // 7.5 rounds away from zero
        {-10, 3, 4, -8},
        {7, 1, 2, 4},
        {1, 1, 3, 0},
        {INT_MAX, 2, 2, INT_MAX},   // the product needs 64 bits
        {INT_MAX, 2, 1, -1},        // overflow
        {5, 5, 0, -1},              // division by zero
        {INT_MIN, 1, 1, INT_MIN},
    };
    for (const Case& t : cases) EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
}

TEST(WinCompat, NumberToText)
{
    // Room for the longest result: 64 binary digits, a sign and the terminator.
    char buf[66];
    EXPECT_STREQ(_itoa(-123, buf, 10), "-123");
    // Outside radix 10 a negative int is written as its 32-bit two's complement pattern, without a
    // sign.
    EXPECT_STREQ(_itoa(-1, buf, 16), "ffffffff");
    EXPECT_STREQ(_itoa(255, buf, 2), "11111111");
    EXPECT_STREQ(_ltoa(LONG_MIN, buf, 10), std::to_string(LONG_MIN).c_str());
    EXPECT_STREQ(_ultoa(35, buf, 36), "z");
    EXPECT_STREQ(_i64toa(INT64_MIN, buf, 10), "-9223372036854775808");
    EXPECT_STREQ(_ui64toa(UINT64_MAX, buf, 16), "ffffffffffffffff");
    EXPECT_STREQ(_itoa(5, buf, 1), "");  // invalid radix
    wchar_t wbuf[66];
    EXPECT_STREQ(_itow(-42, wbuf, 10), L"-42");
    EXPECT_STREQ(_ui64tow(10, wbuf, 8), L"12");
}

TEST(WinCompat, StringHelpers)
{
    char s[] = "AbC1";
    EXPECT_STREQ(strupr(s), "ABC1");
    EXPECT_STREQ(strlwr(s), "abc1");
    EXPECT_STREQ(strrev(s), "1cba");
    // Works on the "1cba" that strrev left, so a changed earlier step shifts this expectation too.
    EXPECT_STREQ(strnset(s, 'x', 2), "xxba");
    EXPECT_STREQ(strnset(s, 'y', 10), "yyyy");  // never past the terminator
    wchar_t w[] = L"mIx";
    EXPECT_STREQ(wcsupr(w), L"MIX");
    EXPECT_STREQ(wcslwr(w), L"mix");
    // The error code is read from errno, so it is set directly before the call.
    errno = ENOENT;
    EXPECT_EQ(GetLastError(), static_cast<uint32_t>(ENOENT));
}

}  // namespace
