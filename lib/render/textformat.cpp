/*
 * Turns encoded data into the readable text shown with a barcode, with one function for each kind
 * of layout. Data characters go to the writer through Insert, while added punctuation goes through
 * Raw or Text. The GS1 layouts share a parser that puts application identifiers in brackets, and
 * the layouts with fixed groups share a routine driven by position tables.
 */
#include "render/textformat.h"

#include <cstddef>

#include "core/checkdigit.h"
#include "render/bctext.h"

namespace {

constexpr unsigned char kFnc1 = 210;

// Where _FormatAI reports an identifier, its digits are bracketed and at most maxData characters
// follow, ending early at an FNC1. If it reports 2 digits for both 10 and 21, then 10ABC, FNC1,
// 2112 becomes (10)ABC(21)12.
void FormatGS1Data(const char* data, long len, BCTextWriter& out)
{
    long p = 0;
    while (p < len) {
        if (static_cast<unsigned char>(data[p]) == kFnc1) {
            ++p;
            continue;
        }
        long maxData = 0;
        const long digits = _FormatAI(data + p, len - p, &maxData);
        if (digits > 0) {
            out.Raw('(');
            for (long i = 0; i < digits; ++i) out.Insert(static_cast<unsigned char>(data[p + i]));
            out.Raw(')');
            p += digits;
            for (long k = 0; k < maxData && p < len && static_cast<unsigned char>(data[p]) != kFnc1; ++k, ++p)
                out.Insert(static_cast<unsigned char>(data[p]));
        } else {
            // Without a known identifier the text runs unbracketed to the next FNC1. At least one
            // character is consumed here, so the outer loop moves on.
            while (p < len && static_cast<unsigned char>(data[p]) != kFnc1)
                out.Insert(static_cast<unsigned char>(data[p++]));
        }
    }
}

// Copies the data with text inserted before some positions.
struct Insertion {
    long pos;
    const char* text;
};

template <size_t N>
void FormatWithInsertions(const unsigned char* d, long n, long from, const Insertion (&ins)[N], BCTextWriter& out)
{
    // Positions are indexes into the whole data, even when from skips its beginning. An insertion
    // at or behind the end is not written, so short data gets no trailing separator.
    for (long i = from; i < n; ++i) {
        for (const Insertion& e : ins)
            if (e.pos == i) out.Text(e.text);
        out.Insert(d[i]);
    }
}

}  // namespace

void FormatPlainText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    for (long i = 0; i < n; ++i) out.Insert(d[i]);
}

void FormatGS1Text(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    FormatGS1Data(reinterpret_cast<const char*>(d), n, out);
}

void FormatDataBarText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    // The data reads as if "01" stood in front.
    out.Text("(01)");
    long p = 0;
    // These up to 14 characters are the value of the implied identifier and must not be parsed as
    // identifiers themselves.
    for (; p < 14 && p < n && d[p] != kFnc1; ++p) out.Insert(d[p]);
    FormatGS1Data(reinterpret_cast<const char*>(d) + p, n - p, out);
}

void FormatLeitcodeText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    // 12345678901234 becomes 12345.678.901.23   4.
    static const Insertion ins[] = {{5, "."}, {8, "."}, {11, "."}, {13, "   "}};
    FormatWithInsertions(d, n, 0, ins, out);
}

void FormatIdentcodeText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    // 123456789012 becomes 12.345   678.901   2.
    static const Insertion ins[] = {{2, "."}, {5, "   "}, {8, "."}, {11, "   "}};
    FormatWithInsertions(d, n, 0, ins, out);
}

void FormatPharmacodeText(const tag_BarCode* bc, const unsigned char* d, long n, BCTextWriter& out)
{
    // Leaves out the colour escape codes: with nEscColors at 2, the bytes 127 to 129 are dropped.
    for (long i = 0; i < n; ++i)
        if (d[i] < 127 || d[i] > 127 + bc->nEscColors) out.Insert(d[i]);
}

void FormatPZNText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    out.Text("PZN -");
    for (long i = 0; i < n; ++i) out.Insert(d[i]);
}

void FormatOneCodeText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    static const Insertion ins[] = {{2, " "}, {5, " "}, {11, " "}, {20, " "}, {25, " "}, {29, " "}, {31, " "}};
    FormatWithInsertions(d, n, 0, ins, out);
}

void FormatItalianPostText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    static const Insertion ins[] = {{11, "-"}};
    FormatWithInsertions(d, n, 0, ins, out);
}

void FormatDPDText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    static const Insertion ins[] = {{5, " "}, {8, " "}, {12, " "}, {16, " "}, {20, " "}, {22, "  "}, {25, "  "}};
    // The first character is not shown, so the first group holds the four characters at indexes 1
    // to 4.
    FormatWithInsertions(d, n, 1, ins, out);
    if (n > 1) {
        out.Raw(' ');
        // The check character is computed from the same characters that are shown, again without
        // the first.
        out.Insert(
            static_cast<unsigned char>(_CDMod36(reinterpret_cast<const char*>(d) + 1, static_cast<int>(n - 1))));
    }
}

void FormatHIBCText(const tag_BarCode*, const unsigned char* d, long n, BCTextWriter& out)
{
    // A check character that is a blank would vanish in print: it is shown as '_'.
    const long blankAt = (n > 0 && d[0] == '+') ? n - 2 : n - 1;
    out.Raw('*');
    for (long i = 0; i < n; ++i) {
        unsigned char c = d[i];
        if (c == '0')
            c = 0xD8;  // slashed zero (CP1252 'Ø'), told apart from the letter O
        else if (c == ' ' && i == blankAt)
            c = '_';
        out.Insert(c);
    }
    out.Raw('*');
}
