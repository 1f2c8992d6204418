/*
 * Tests how text set on a record becomes the prepared bytes in pData. The text is kept as it was
 * set, and preparing converts it to the code page or encoding mode, translates escapes and
 * compresses the result on request. Setters for the type, escapes, encoding and compression
 * prepare the kept text again, so the order of settings and text is mostly free. When preparation
 * itself fails, pData is null while the text remains, and nInvalidDataPos tells where a character
 * could not be converted. The converter is checked by turning the bytes back into wide text.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/barcstruct.h"
#include "core/dataapi.h"
#include "core/encoding.h"
#include "support/Record.h"
#include "support/ZlibOracle.h"
#include "zplugin/ZLibPlugin.h"

namespace {

struct Record : zvtest::Record {
    // Conversions of wide text depend on the locale.
    Record() { setlocale(LC_CTYPE, "C.UTF-8"); }
};

// Converts bytes of a code page back to wide text with iconv.
std::wstring Back(const std::string& bytes, const char* codePage)
{
    char* out = nullptr;
    int outLen = 0;
    if (ConvertEncoding("UCS-4LE", codePage, bytes.data(), static_cast<int>(bytes.size()), &out, &outLen, 4) != BCE_OK)
        return L"(failed)";
    // outLen counts bytes, and each UCS-4LE character takes four, which matches a wchar_t of 32
    // bits in little-endian order. The caller owns the converted buffer and has to free it.
    std::wstring w(reinterpret_cast<const wchar_t*>(out), static_cast<size_t>(outLen) / 4);
    free(out);
    return w;
}

TEST(DataInput, NullRecordAndArguments)
{
    // Collects the codes first, so that a single loop can check that they are all the same.
    const BCRESULT results[] = {
        BCSetTextA(nullptr, "x", 0),          BCSetTextW(nullptr, L"x", 0),      BCSetTextEBCDIC(37, nullptr, "x", 1),
        BCSetEncodingMode(nullptr, 0),        BCSetCodePage(nullptr, 1),         BCSetCodePageCustom(nullptr, 1),
        BCSetTranslateEsc(nullptr, 1),        BCSetCompression(nullptr, 0),      BCSetAutoCorrect(nullptr, 1),
        BCSetFormatA(nullptr, "#"),           BCSetFormatW(nullptr, L"#"),       PrepareData(nullptr),
    };
    for (BCRESULT hr : results) EXPECT_EQ(hr, BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCGetTextA(nullptr), nullptr);
    EXPECT_EQ(BCGetTextW(nullptr), nullptr);
    EXPECT_EQ(BCIsTextUnicode(nullptr), 0);
    EXPECT_EQ(BCGetTextLen(nullptr), 0);
    EXPECT_EQ(BCGetTextLenCompressed(nullptr), 0);
    EXPECT_EQ(BCGetEncodingMode(nullptr), 0);
    // Unlike the other numeric getters here, this one answers a null record with 1, not 0.
    EXPECT_EQ(BCGetCodePage(nullptr), 1);
    EXPECT_EQ(BCGetCodePageCustom(nullptr), 0);
    EXPECT_EQ(BCGetTranslateEsc(nullptr), 0);
    EXPECT_EQ(BCGetCompression(nullptr), 0);
    EXPECT_EQ(BCGetAutoCorrect(nullptr), 0);
    EXPECT_EQ(BCGetFormatA(nullptr), nullptr);
    EXPECT_EQ(BCGetFormatW(nullptr), nullptr);

    Record r;
    // Null text is refused when it comes with a length, but null with length 0 stands for the
    // empty text.
    EXPECT_EQ(BCSetTextA(r.bc, nullptr, 5), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetTextW(r.bc, nullptr, 5), BCE_INVALID_PARAMETER);
    EXPECT_EQ(BCSetTextEBCDIC(37, r.bc, nullptr, 5), BCE_INVALID_PARAMETER);
    ASSERT_EQ(BCSetTextA(r.bc, nullptr, 0), BCE_OK);
    EXPECT_STREQ(BCGetTextA(r.bc), "");
    EXPECT_EQ(BCGetTextLen(r.bc), 0);
    // Empty data still has a buffer. A null pData is what marks a failed preparation.
    EXPECT_NE(r.bc->pData, nullptr);
    EXPECT_EQ(r.bc->nDataLen, 0);
}

TEST(DataInput, TextAsSetAndPrepared)
{
    Record r;
    // A positive length cuts the text, while 0 means up to the terminator.
    ASSERT_EQ(BCSetTextA(r.bc, "12345", 3), BCE_OK);
    EXPECT_STREQ(BCGetTextA(r.bc), "123");
    // Just one of the two text getters answers, the one that matches the last setter; the other
    // returns null.
    EXPECT_EQ(BCGetTextW(r.bc), nullptr);
    EXPECT_EQ(BCIsTextUnicode(r.bc), 0);
    EXPECT_EQ(BCGetTextLen(r.bc), 3);
    EXPECT_EQ(r.bc->nTextSize, 3);
    EXPECT_EQ(r.Data(), "123");
    EXPECT_EQ(BCGetTextLenCompressed(r.bc), 3);

    ASSERT_EQ(BCSetTextW(r.bc, L"ab\u00e4", 0), BCE_OK);
    EXPECT_EQ(BCGetTextA(r.bc), nullptr);
    EXPECT_STREQ(BCGetTextW(r.bc), L"ab\u00e4");
    EXPECT_EQ(BCIsTextUnicode(r.bc), 1);
    // The size is in bytes: three wide characters of four bytes each.
    EXPECT_EQ(r.bc->nTextSize, 12);
    EXPECT_EQ(r.Data(), "ab\xE4");  // CP1252

    // Data of any length is prepared here; the create refuses more than 10000.
    const std::string big(20000, '7');
    ASSERT_EQ(BCSetTextA(r.bc, big.c_str(), 0), BCE_OK);
    EXPECT_EQ(r.bc->nDataLen, 20000);
}

TEST(DataInput, EncodingModes)
{
    Record r;
    // The euro sign is U+20AC, so every mode gives different bytes: 0x80 in CP1252, AC as the low
    // byte, and AC 20 or 20 AC as a pair.
    const wchar_t text[] = L"A\u20ac";
    struct Case {
        int mode;
        std::string bytes;
    };
    const Case cases[] = {
        {ENCMODE_CODEPAGE, "A\x80"},
        {ENCMODE_LOWBYTE, "A\xAC"},
        {ENCMODE_LOHI, std::string("A\0\xAC\x20", 4)},
        {ENCMODE_HILO, std::string("\0A\x20\xAC", 4)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(BCSetEncodingMode(r.bc, c.mode), BCE_OK);
        ASSERT_EQ(BCSetTextW(r.bc, text, 0), BCE_OK);
        EXPECT_EQ(r.Data(), c.bytes) << c.mode;
        EXPECT_EQ(BCGetEncodingMode(r.bc), c.mode);
    }
    // 8-bit text keeps its bytes in modes 1 to 3.
    for (int mode = 1; mode <= 3; ++mode) {
        ASSERT_EQ(BCSetEncodingMode(r.bc, mode), BCE_OK);
        // 0x81 has no meaning in CP1252, so this text would fail in the code page mode. The other
        // modes do not convert it.
        ASSERT_EQ(BCSetTextA(r.bc, "\x81\xE4", 0), BCE_OK);
        EXPECT_EQ(r.Data(), "\x81\xE4");
    }
    // An unknown mode fails and leaves no prepared data.
    EXPECT_EQ(BCSetEncodingMode(r.bc, 7), BCE_UNEXPECTED);
    EXPECT_EQ(r.bc->pData, nullptr);
    EXPECT_EQ(r.bc->nDataLen, 0);
    EXPECT_STREQ(BCGetTextA(r.bc), "\x81\xE4");  // the text stays
}

TEST(DataInput, EightBitTextIsReadAsCP1252)
{
    Record r;
    ASSERT_EQ(BCSetCodePage(r.bc, CODEPAGE_UTF8), BCE_OK);
    ASSERT_EQ(BCSetTextA(r.bc, "a\xE4\x80", 0), BCE_OK);
    // The bytes pass through Unicode: 0xE4 is U+00E4 and becomes C3 A4, and 0x80 is the euro sign
    // and becomes E2 82 AC.
    EXPECT_EQ(r.Data(), "a\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(BCGetCodePage(r.bc), CODEPAGE_UTF8);
}

TEST(DataInput, CodePageRoundTrips)
{
    struct Case {
        int codePage;
        const wchar_t* text;
        std::string bytes;  // empty: only the round trip is checked
        const char* name;
    };
    // The expected bytes and the round trip check different things: the bytes pin down the page,
    // and the way back shows that nothing was lost.
    const Case cases[] = {
        {CODEPAGE_CP1252, L"A\u20ac\u00e4\u0160", "A\x80\xE4\x8A", "CP1252"},
        {CODEPAGE_CP1252_ALT, L"\u201e", "\x84", "CP1252"},
        {CODEPAGE_LATIN1, L"\u00e4\u00ff\u00a0", "\xE4\xFF\xA0", "LATIN1"},
        {CODEPAGE_CP437, L"\u00e4\u2591", "\x84\xB0", "CP437"},
        {CODEPAGE_UTF8, L"\u00e4\u65e5\U0001F600", "\xC3\xA4\xE6\x97\xA5\xF0\x9F\x98\x80", "UTF-8"},
        {CODEPAGE_CP949, L"\ud55c\uae00", "\xC7\xD1\xB1\xDB", "CP949"},
        {CODEPAGE_CP932, L"\u65e5\u672cA\uff71", "\x93\xFA\x96\x7B" "A\xB1", "CP932"},  // Shift-JIS
        {CODEPAGE_CP936, L"\u4e2d\u6587", "\xD6\xD0\xCE\xC4", "CP936"},
        {CODEPAGE_CP950, L"\u4e2d\u6587", "\xA4\xA4\xA4\xE5", "CP950"},
        {CODEPAGE_CP1251, L"\u0416\u044f", "\xC6\xFF", "CP1251"},
        {CODEPAGE_KOI8R, L"\u0416\u044f", "\xF6\xD1", "KOI8-R"},
    };
    for (const Case& c : cases) {
        Record r;
        ASSERT_EQ(BCSetCodePage(r.bc, c.codePage), BCE_OK);
        char name[100];
        GetEncoding(r.bc, name, sizeof name);
        EXPECT_STREQ(name, c.name);
        ASSERT_EQ(BCSetTextW(r.bc, c.text, 0), BCE_OK) << c.name;
        EXPECT_EQ(r.Data(), c.bytes) << c.name;
        EXPECT_EQ(Back(r.Data(), c.name), c.text) << c.name;
    }
    // Pages reached by number.
    Record custom;
    ASSERT_EQ(BCSetCodePage(custom.bc, CODEPAGE_CUSTOM), BCE_OK);
    // The custom number only counts while the code page is CODEPAGE_CUSTOM. 850 then leads to
    // CP850.
    ASSERT_EQ(BCSetCodePageCustom(custom.bc, 850), BCE_OK);
    EXPECT_EQ(BCGetCodePageCustom(custom.bc), 850);
    ASSERT_EQ(BCSetTextW(custom.bc, L"\u00e4\u00d8", 0), BCE_OK);
    EXPECT_EQ(custom.Data(), "\x84\x9D");
    EXPECT_EQ(Back(custom.Data(), "CP850"), L"\u00e4\u00d8");
}

TEST(DataInput, IsoPagesRoundTripThroughTheConverter)
{
    struct Case {
        const char* page;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"ISO-8859-1", L"\u00e4\u00f6\u00fc\u00df"}, {"ISO-8859-2", L"\u0141\u017c\u0159"},
        {"ISO-8859-5", L"\u0416\u0430"},             {"ISO-8859-7", L"\u03a9\u03b1"},
        {"ISO-8859-15", L"\u20ac\u0153"},            {"IBM037", L"Hello, World 123"},
        {"SHIFT_JIS", L"\u65e5\u672c"},
    };
    for (const Case& c : cases) {
        char* out = nullptr;
        int len = 0;
        // A length of -1 means that the text runs to its terminator. This call needs no record,
        // only the name of the page.
        ASSERT_EQ(ConvertUnicodeToCodePageExt(c.page, c.text, -1, &out, &len), BCE_OK) << c.page;
        EXPECT_EQ(Back(std::string(out, static_cast<size_t>(len)), c.page), c.text) << c.page;
        free(out);
    }
}

TEST(DataInput, DefaultCodePageFollowsTheType)
{
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {
        {20, "CP1252"}, {56, "CP1252"}, {55, "CP437"}, {84, "CP437"},   {109, "CP437"}, {57, "LATIN1"},
        {71, "LATIN1"}, {92, "LATIN1"}, {111, "LATIN1"}, {58, "CP932"}, {97, "CP932"},  {105, "CP932"},
    };
    Record r;
    // The failure leaves the wide text in the record, and the type change further down relies on
    // that.
    ASSERT_EQ(BCSetTextW(r.bc, L"\u65e5", 0), BCE_INVALID_CODEPAGE);  // type 0: CP1252 has no such character
    for (const Case& c : cases) {
        char name[100];
        // Writing the field directly changes the default page without preparing the data again.
        r.bc->eBCType = c.type;
        GetEncoding(r.bc, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.type;
    }
    // Setting the type prepares the data again, in the type's code page.
    ASSERT_EQ(BCSetBCType(r.bc, 58), BCE_OK);
    // The character that failed under type 0 now converts, since type 58 defaults to CP932.
    EXPECT_EQ(r.Data(), "\x93\xFA");
    // Unknown code pages fall back to CP1252; the name is cut to its room.
    r.bc->eCodePage = 99;
    char name[100];
    GetEncoding(r.bc, name, sizeof name);
    EXPECT_STREQ(name, "CP1252");
    r.bc->eCodePage = CODEPAGE_CUSTOM;
    r.bc->nCodePageCustom = 1234567;
    char small[5];
    GetEncoding(r.bc, small, sizeof small);
    // The full name would be CP1234567. Five bytes hold four characters and the terminator.
    EXPECT_STREQ(small, "CP12");
}

TEST(DataInput, CharactersTheCodePageCannotTake)
{
    Record r;
    // Transliteration where the page has a fair substitute...
    ASSERT_EQ(BCSetCodePage(r.bc, CODEPAGE_LATIN1), BCE_OK);
    ASSERT_EQ(BCSetTextW(r.bc, L"5\u20ac", 0), BCE_OK);
    // One character became three bytes, so the data can be longer than the text.
    EXPECT_EQ(r.Data(), "5EUR");
    // ...but never a silent question mark.
    EXPECT_EQ(BCSetTextW(r.bc, L"AB\u65e5C", 0), BCE_INVALID_CODEPAGE);
    // The position counts characters from 0, and the two letters in front of it converted.
    EXPECT_EQ(r.bc->nInvalidDataPos, 2);
    EXPECT_EQ(r.bc->pData, nullptr);
    EXPECT_STREQ(BCGetTextW(r.bc), L"AB\u65e5C");
    // A genuine question mark is data like any other.
    ASSERT_EQ(BCSetTextW(r.bc, L"?", 0), BCE_OK);
    EXPECT_EQ(r.Data(), "?");
    // 8-bit text is CP1252, where 0x81 means nothing.
    ASSERT_EQ(BCSetCodePage(r.bc, CODEPAGE_CP1252), BCE_OK);
    EXPECT_EQ(BCSetTextA(r.bc, "ab\x81", 0), BCE_INVALID_CODEPAGE);
    EXPECT_EQ(r.bc->nInvalidDataPos, 2);
}

TEST(DataInput, EbcdicDataWithDefaultSettings)
{
    Record r;
    r.bc->eBCType = 20;
    // "Hello, abc 123!" in code page 37; 0x81 ('a') is no CP1252 character
    // and 0x5A ('!') would be 'Z' read as ASCII.
    const char ebcdic[] = "\xC8\x85\x93\x93\x96\x6B\x40\x81\x82\x83\x40\xF1\xF2\xF3\x5A";
    // Length 0 measures the text up to its terminator, as in the other text setters.
    ASSERT_EQ(BCSetTextEBCDIC(37, r.bc, ebcdic, 0), BCE_OK);
    EXPECT_EQ(r.Data(), "Hello, abc 123!");
    // The record keeps the text, so that preparing again gives the same data.
    ASSERT_EQ(BCSetBCType(r.bc, 8), BCE_OK);
    EXPECT_EQ(r.Data(), "Hello, abc 123!");
    EXPECT_EQ(BCGetTextLen(r.bc), 15);

    // Escapes are EBCDIC text too: 0xE0 is the backslash of page 37.
    ASSERT_EQ(BCSetTranslateEsc(r.bc, 1), BCE_OK);
    ASSERT_EQ(BCSetTextEBCDIC(0, r.bc, "\xC1\xE0\xA7\xF4\xF1", 5), BCE_OK);  // A\x41
    // Page 37 reads the bytes as A, backslash, x, 4, 1. The escape is translated after the
    // conversion and gives the second A. Page number 0 selects the same reading here.
    EXPECT_EQ(r.Data(), "AA");
    // Page 1047 puts '[' where page 37 has the cent sign.
    ASSERT_EQ(BCSetTextEBCDIC(1047, r.bc, "\xAD", 1), BCE_OK);
    EXPECT_EQ(r.Data(), "[");

    // A page the converter does not know changes nothing.
    EXPECT_EQ(BCSetTextEBCDIC(4711, r.bc, "\xC1", 1), BCE_INVALID_CODEPAGE);
    // The earlier text and data both survive this failure, in contrast to a failed preparation,
    // which drops the data.
    EXPECT_EQ(r.Data(), "[");
}

#if ZV_HAVE_ZLIB_ORACLE
TEST(DataInput, CompressedDataInflatesBackToThePreparedBytes)
{
    Record r;
    ASSERT_EQ(BCSetTranslateEsc(r.bc, 1), BCE_OK);
    ASSERT_EQ(BCSetTextA(r.bc, "Compress me \\x41, compress me, compress me", 0), BCE_OK);
    // The uncompressed bytes serve as the reference. The escape is already translated in them,
    // which shows that compression comes after the escapes.
    const std::string plain = r.Data();
    ASSERT_EQ(plain, "Compress me A, compress me, compress me");
    struct Mode {
        int mode;
        int windowBits;
    };
    // Window bits follow the zlib convention: a negative value is raw deflate, 15 expects a zlib
    // header, and 31 is 15 + 16 for a gzip header.
    const Mode modes[] = {{COMPRESS_DEFLATE, -15}, {COMPRESS_GZIP, 31}, {COMPRESS_ZLIB, 15}};
    for (const Mode& m : modes) {
        ASSERT_EQ(BCSetCompression(r.bc, m.mode), BCE_OK);
        EXPECT_EQ(BCGetCompression(r.bc), m.mode);
        // With compression on, nDataLen is the compressed size.
        EXPECT_EQ(BCGetTextLenCompressed(r.bc), r.bc->nDataLen);
        std::string back;
        ASSERT_TRUE(ZlibInflate(r.bc->pData, static_cast<size_t>(r.bc->nDataLen), m.windowBits, &back)) << m.mode;
        EXPECT_EQ(back, plain) << m.mode;
    }
    // The same mode again prepares nothing.
    EXPECT_EQ(BCSetCompression(r.bc, COMPRESS_ZLIB), BCE_OK);

    // EBCDIC data is converted before it is compressed.
    ASSERT_EQ(BCSetTextEBCDIC(37, r.bc, "\xC8\x89", 2), BCE_OK);
    std::string back;
    ASSERT_TRUE(ZlibInflate(r.bc->pData, static_cast<size_t>(r.bc->nDataLen), 15, &back));
    EXPECT_EQ(back, "Hi");
    // Setting new text leaves the chosen compression in place.
    EXPECT_EQ(BCGetCompression(r.bc), COMPRESS_ZLIB);

    ASSERT_EQ(BCSetCompression(r.bc, COMPRESS_NONE), BCE_OK);
    EXPECT_EQ(r.Data(), "Hi");

    // An unknown mode written into the record fails at preparation.
    r.bc->eCompression = 9;
    // Called directly because writing the field prepares nothing.
    EXPECT_EQ(PrepareData(r.bc), BCE_INVALID_PARAMETER);
    EXPECT_EQ(r.bc->pData, nullptr);
}
#endif

TEST(DataInput, CompressionNeedsThePlugin)
{
    Record r;
    ASSERT_EQ(BCSetTextA(r.bc, "abc", 0), BCE_OK);
    // The plugin object is global. A name that cannot be loaded makes zlib unavailable until the
    // names are set again.
    cZLibPlugin.SetLibraryNames({"libzorvanta-no-such-zlib.so"});
    EXPECT_EQ(BCSetCompression(r.bc, COMPRESS_DEFLATE), BCE_PLUGIN_MISSING);
    // The refused mode is not stored, and the uncompressed data stays usable.
    EXPECT_EQ(BCGetCompression(r.bc), COMPRESS_NONE);
    EXPECT_EQ(r.Data(), "abc");
    EXPECT_EQ(BCSetCompression(r.bc, COMPRESS_NONE), BCE_OK);  // switching off needs nothing
    // Restores the usual names, both for the check below and for tests that run later in the same
    // process.
    cZLibPlugin.SetLibraryNames({"libz.so", "libz.so.1"});
    EXPECT_EQ(BCSetCompression(r.bc, COMPRESS_GZIP), BCE_OK);
}

TEST(DataInput, SettersThatPrepareAgain)
{
    Record r;
    // The literal holds a backslash and a t, four characters in all. They become a tab only while
    // escapes are translated.
    ASSERT_EQ(BCSetTextA(r.bc, "A\\tB", 0), BCE_OK);
    EXPECT_EQ(r.Data(), "A\\tB");
    ASSERT_EQ(BCSetTranslateEsc(r.bc, 1), BCE_OK);
    EXPECT_EQ(BCGetTranslateEsc(r.bc), 1);
    EXPECT_EQ(r.Data(), "A\tB");
    EXPECT_EQ(BCSetTranslateEsc(r.bc, 0), BCE_OK);
    // Switching back works because each preparation starts from the kept text and not from the
    // translated data.
    EXPECT_EQ(r.Data(), "A\\tB");
    // Auto-correction is stored only.
    ASSERT_EQ(BCSetAutoCorrect(r.bc, 0), BCE_OK);
    EXPECT_EQ(BCGetAutoCorrect(r.bc), 0);
    // Without a text there is nothing to prepare.
    Record empty;
    EXPECT_EQ(BCSetTranslateEsc(empty.bc, 1), BCE_OK);
    // The setting itself is accepted, but no empty buffer is made for a text that was never set.
    EXPECT_EQ(empty.bc->pData, nullptr);
}

TEST(DataInput, FormatString)
{
    Record r;
    // An unset format reads as null from both getters, not as an empty string.
    EXPECT_EQ(BCGetFormatA(r.bc), nullptr);
    EXPECT_EQ(BCGetFormatW(r.bc), nullptr);
    // The wide setter stores CP1252.
    ASSERT_EQ(BCSetFormatW(r.bc, L"#-#&\u00e4"), BCE_OK);
    EXPECT_STREQ(BCGetFormatA(r.bc), "#-#&\xE4");
    ASSERT_EQ(BCSetFormatW(r.bc, L"#-#&"), BCE_OK);
    EXPECT_STREQ(BCGetFormatW(r.bc), L"#-#&");
    ASSERT_EQ(BCSetFormatA(r.bc, "A&"), BCE_OK);
    // The wide getter converts the stored 8-bit format, so it also answers after the narrow
    // setter.
    EXPECT_STREQ(BCGetFormatW(r.bc), L"A&");
    ASSERT_EQ(BCSetFormatA(r.bc, nullptr), BCE_OK);
    EXPECT_EQ(BCGetFormatA(r.bc), nullptr);
    EXPECT_EQ(BCGetFormatW(r.bc), nullptr);
    // The format has to fit into CP1252, whatever code page the data uses.
    EXPECT_EQ(BCSetFormatW(r.bc, L"\u65e5"), BCE_INVALID_CODEPAGE);
}

}  // namespace
