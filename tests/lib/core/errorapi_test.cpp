#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/barcstruct.h"
#include "support/Record.h"

namespace {

std::string Text(long code, int size = 200)
{
    std::string buf(static_cast<size_t>(size), '\x7f');
    BCGetErrorTextA(code, buf.data(), size);
    return buf.c_str();
}

TEST(ErrorText, EveryCode)
{
    struct Case {
        BCRESULT code;
        const char* text;
    } cases[] = {
        {BCE_OK, "No error"},
        {BCE_NOT_IMPLEMENTED, "Method or barcode type not implemented"},
        {BCE_UNEXPECTED, "Unexpected error"},
        {BCE_DOES_NOT_FIT, "Barcode does not fit into bounding rectangle "},
        {BCE_INVALID_FORMAT, "Invalid data format. Please examine the specification"},
        {BCE_WRONG_CHARACTER, "Wrong character "},
        {BCE_OUT_OF_MEMORY, "Out of memory"},
        {BCE_NOT_SUPPORTED, "Not supported "},
        {BCE_INVALID_PARAMETER, "Invalid parameter / unsupported value "},
        {BCE_INPUT_TOO_LONG, "Input string too long "},
        {BCE_LIBRARY_MISSING, "External library is missing"},
        {BCE_NOT_CREATED, "BCCreate must be called before"},
        {BCE_NO_INPUT, "No input characters "},
        {BCE_INVALID_CODEPAGE, "Invalid code page or invalid characters"},
        {BCE_WRONG_LENGTH, "Wrong number of input characters "},
        {BCE_COMPOSITE_LENGTH, "Invalid number of input characters in combination with Composite "},
        {BCE_WRONG_CHECK_DIGIT, "Wrong check digit"},
        // Codes without a text of their own.
        {BCE_PLUGIN_MISSING, "Unknown Error Code: 80070485"},
        {BCE_ACCESS_DENIED, "Unknown Error Code: 80070005"},
        {BCE_INVALID_HANDLE, "Unknown Error Code: 80070006"},
        {static_cast<BCRESULT>(0x1234), "Unknown Error Code: 00001234"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.code), c.text) << std::hex << c.code;
    // The code as an unsigned long reads the same as the sign-extended one.
    EXPECT_EQ(Text(0x80070485L), "Unknown Error Code: 80070485");
}

TEST(ErrorText, NeverWritesOutsideTheBuffer)
{
    EXPECT_EQ(Text(BCE_INVALID_PARAMETER, 8), "Invalid");
    char guard[4] = {'x', 'x', 'x', 'x'};
    BCGetErrorTextA(BCE_INVALID_PARAMETER, guard, 0);
    BCGetErrorTextA(BCE_INVALID_PARAMETER, nullptr, 10);
    EXPECT_EQ(guard[0], 'x');
    BCGetErrorTextA(BCE_INVALID_PARAMETER, guard, 1);
    EXPECT_EQ(guard[0], 0);
    EXPECT_EQ(guard[1], 'x');

    wchar_t wide[8];
    wmemset(wide, L'x', 8);
    BCGetErrorTextW(BCE_INVALID_PARAMETER, wide, 5);
    EXPECT_STREQ(wide, L"Inva");
    EXPECT_EQ(wide[5], L'x');
    BCGetErrorTextW(BCE_OK, wide, 8);
    EXPECT_STREQ(wide, L"No erro");
}

// A caller that states the largest size (a buffer it knows to be big
// enough for any text) gets the whole text: the size is not incremented
// past INT_MAX, nor allocated.
TEST(ErrorText, WideFormsTakeTheLargestSize)
{
    wchar_t wide[300];
    BCGetErrorTextW(BCE_WRONG_CHARACTER, wide, INT_MAX);
    EXPECT_STREQ(wide, L"Wrong character ");
    zvtest::Record r;
    const int n = BCGetErrorTextExtW(r.bc, BCE_OUT_OF_MEMORY, wide, INT_MAX);
    EXPECT_EQ(n, static_cast<int>(wcslen(wide)));
    EXPECT_STREQ(wide, L"Error: Out of memory!");
}

struct Record : zvtest::Record {
    void SetData(const char* s)
    {
        free(bc->pData);
        bc->pData = strdup(s);
        bc->nDataLen = static_cast<int>(strlen(s));
    }
};

std::string Ext(tag_BarCode* bc, long code)
{
    char buf[300];
    const int n = BCGetErrorTextExtA(bc, code, buf, sizeof buf);
    EXPECT_EQ(n, static_cast<int>(strlen(buf)));
    return buf;
}

TEST(ErrorTextExt, WrongCharacterNamesPositionAndCode)
{
    Record r;
    r.SetData("ABxD");
    r.bc->nInvalidDataPos = 2;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  'x' at position 3!");
    r.SetData("AB\tD");
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  '\t' at position 3 (ASCII Code 0x9)!");
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHECK_DIGIT), "Error: Wrong check digit '\t' at position 3 (ASCII Code 0x9)!");
    // A position outside the data gives no detail.
    r.bc->nInvalidDataPos = 4;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character !");
    // Trimmed leading characters count when trimming is on.
    r.SetData("  AB?");
    r.bc->nInvalidDataPos = 2;
    r.bc->nTrimMode = 1;
    r.bc->nTrimmedLeading = 2;
    EXPECT_EQ(BCGetInvalidDataPos(r.bc), 4);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  '?' at position 5!");
}

TEST(ErrorTextExt, TextAsSetWhenNoPreparedData)
{
    Record r;
    r.bc->pText = strdup("12a");
    r.bc->nTextLen = r.bc->nTextSize = 3;
    r.bc->nInvalidDataPos = 2;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error: Wrong character  'a' at position 3!");
}

TEST(ErrorTextExt, WrongLengthNamesTheNeededCount)
{
    Record r;
    ASSERT_EQ(BCSetBCType(r.bc, BCT_EAN13), BCE_OK);
    const int fixed = BCGetMaxLenOfData(BCT_EAN13);
    ASSERT_GT(fixed, 0);
    r.bc->nCheckDigits = 1;
    r.bc->arrnCheckDigits[0] = '1';
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH),
              "Error: Wrong number of input characters  (" + std::to_string(fixed - 1) + " chars needed)!");
    ASSERT_EQ(BCSetBCType(r.bc, 87), BCE_OK);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH), "Error: Wrong number of input characters  (an even number of chars needed)!");
    ASSERT_EQ(BCSetBCType(r.bc, BCT_CODE128), BCE_OK);
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_LENGTH), "Error: Wrong number of input characters !");
}

TEST(ErrorTextExt, CompositeComponents)
{
    Record r;
    r.SetData("AB+");
    r.bc->nInvalidDataPos = 2;
    r.bc->compSym.eComponent = 2;
    r.bc->compSym.bErrorInCC = 1;
    EXPECT_EQ(Ext(r.bc, BCE_WRONG_CHARACTER), "Error in 2D Composite Component: Wrong character  '+' at position 3!");
    EXPECT_EQ(Ext(r.bc, BCE_NOT_SUPPORTED),
              "Error in Composite Symbology: Composite Component not supported for the selected bar code type!");
    r.bc->compSym.bErrorInCC = 0;
    EXPECT_EQ(Ext(r.bc, BCE_NOT_SUPPORTED), "Error in linear component: Not supported !");
}

TEST(ErrorTextExt, SuccessAndCutting)
{
    Record r;
    EXPECT_EQ(Ext(r.bc, BCE_OK), "No error");
    char small[6];
    const int n = BCGetErrorTextExtA(r.bc, BCE_OUT_OF_MEMORY, small, sizeof small);
    EXPECT_EQ(n, static_cast<int>(strlen("Error: Out of memory!")));
    EXPECT_STREQ(small, "Error");
    EXPECT_EQ(BCGetErrorTextExtA(r.bc, BCE_OUT_OF_MEMORY, nullptr, 0), n);
    wchar_t wide[64];
    EXPECT_EQ(BCGetErrorTextExtW(r.bc, BCE_OUT_OF_MEMORY, wide, 64), n);
    EXPECT_STREQ(wide, L"Error: Out of memory!");
    // Without a record the message has no context.
    EXPECT_EQ(Ext(nullptr, BCE_NO_INPUT), "Error: No input characters !");
    EXPECT_EQ(BCGetInvalidDataPos(nullptr), -1);
}

}  // namespace
