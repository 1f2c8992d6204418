// PostScript/EPS output: the macro header, safe literals and the document.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "drawlib/DrawContext.h"

namespace drawlib {

namespace {

// Glyph names of CP1252 from 0x20 to 0xFF (Adobe Glyph List names).
const char* const s_cp1252Glyphs[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", ".notdef",
    // 0x80
    "Euro", ".notdef", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", ".notdef", "Zcaron", ".notdef",
    ".notdef", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", ".notdef", "zcaron", "Ydieresis",
    // 0xA0
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters",
    "questiondown",
    // 0xC0
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    // 0xE0
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

// The procedures, their working variables and the one-letter operators live in a dictionary of
// their own, so that they cannot overwrite names of a surrounding document. With all parts present
// 23 names are defined, which fits the 32 entries; count again when adding one.
const char* const c_psBegin = "% Zorvanta barcode procedures\n/ZvDict 32 dict def\nZvDict begin\n";
const char* const c_psEnd = "end\n";

// Fills a 256-entry array with /.notdef, then lays the 224 glyph names over it from index 32.
// Codes 0 to 31 therefore keep /.notdef and the last name lands on 255. The names must stay in
// code order, since the position in the table is the character code.
std::string BuildEncoding()
{
    std::string h;
    // CP1252 as a font encoding: the text bytes are Windows-1252.
    h += "/ZvEnc 256 array def\n";
    h += "0 1 255 {ZvEnc exch /.notdef put} for\n";
    h += "ZvEnc 32 [";
    size_t col = 12;
    for (size_t i = 0; i < 224; ++i) {
        const std::string name = std::string("/") + s_cp1252Glyphs[i];
        // Breaks before a name that would take the line past 78 characters: at column 70,
        // /ccedilla gives 70 + 9 + 1 = 80 and starts a new line. The newline then does the
        // separating, so no space is added.
        if (col + name.size() + 1 > 78) {
            h += "\n";
            col = 0;
        } else {
            h += " ";
            ++col;
        }
        h += name;
        col += name.size();
    }
    h += "\n] putinterval\n";
    return h;
}

std::string BuildTextProcedures()
{
    std::string h;
    h += "/ZvFS 10 def\n";
    // (name) size ZvFont: the named font (Helvetica when the interpreter has
    // no such font) at size points, re-encoded to CP1252 where the prolog
    // holds the encoding (a document whose texts read the same in the
    // standard fonts' own encoding goes without).
    h += "/ZvFont {\n"
         "  /ZvFS exch def\n"
         "  cvn dup /Font resourcestatus {pop pop} {pop /Helvetica} ifelse\n"
         "  findfont ZvDict /ZvEnc known {\n"
         "    dup length 1 add dict begin\n"
         "      {1 index /FID ne {def} {pop pop} ifelse} forall\n"
         "      /Encoding ZvEnc def\n"
         "      currentdict\n"
         "    end\n"
         "    /ZvCurrentFont exch definefont\n"
         "  } if\n"
         "  ZvFS scalefont setfont\n"
         "} bind def\n";
    // (text) x y halign valign rotation ZvText: halign 0 left, 1 right,
    // 2 centre; valign 0 baseline, 1 top of the em box, 2 its bottom.
    h += "/ZvTextPos {\n"
         "  /ZvRot exch def /ZvV exch def /ZvH exch def\n"
         "  translate ZvRot 90 mul rotate\n"
         "  stringwidth pop\n"
         "  ZvH 0 eq {pop 0} {ZvH 1 eq {neg} {-2 div} ifelse} ifelse\n"
         "  ZvV 1 eq {ZvFS -0.8 mul} {ZvV 2 eq {ZvFS 0.2 mul} {0} ifelse} ifelse\n"
         "} bind def\n";
    // ZvText first copies the string from under its five operands, because stringwidth in
    // ZvTextPos consumes one copy and show needs the other. ZvTextPos moves the origin to x y,
    // turns the axes and leaves the offset for moveto. Right-aligned text 40 points wide starts at
    // -40, centred text at -20; at size 10 valign 1 shifts by -8 and valign 2 by +2. The gsave
    // pair undoes the move and the turn for the next text.
    h += "/ZvText {\n"
         "  gsave 5 index 6 1 roll ZvTextPos moveto show grestore\n"
         "} bind def\n";
    return h;
}

// The em box of a text, for an opaque background.
const char* const c_psTextBox =
    "/ZvTextBox {\n"
    "  gsave 5 index 6 1 roll ZvTextPos ZvFS 0.2 mul sub\n"
    "  3 -1 roll stringwidth pop ZvFS rectfill grestore\n"
    "} bind def\n";

// Outer and inner circle run in opposite directions, so the nonzero winding rule of fill leaves
// the hole unpainted. The moveto before the inner arc keeps a line from being drawn across from
// the outer circle. An inner radius of 0 gives a full disc.
const char* const c_psRing =
    "/ZvRing {\n"
    "  /ZvRo exch def /ZvRi exch def /ZvCy exch def /ZvCx exch def\n"
    "  newpath ZvCx ZvCy ZvRo 0 360 arc closepath\n"
    "  ZvRi 0 gt {ZvCx ZvRi add ZvCy moveto ZvCx ZvCy ZvRi 360 0 arcn closepath} if\n"
    "  fill\n"
    "} bind def\n";

// Hexagons of one shape (a MaxiCode grid) are its sides once and a corner
// each: [dx5 dy5 ... dx1 dy1] s sets the sides, last first; x y h draws one
// from its first corner.
const char* const c_psHexagon =
    "/ZvHex {newpath moveto 5 {lineto} repeat closepath fill} bind def\n"
    "/s {/ZvSh exch def} bind def\n"
    "/h {newpath moveto ZvSh aload pop 5 {rlineto} repeat closepath fill} bind def\n";

// Rectangles of one row share y and h: [x w x w ...] y h r; of one column x
// and w: [y h y h ...] x w c.
const char* const c_psRows =
    "/r {/ZvT exch def /ZvY exch def aload length 2 idiv {ZvY exch ZvT rectfill} repeat} bind def\n";
// aload spreads the array over the operand stack and each turn of the loop takes the topmost pair,
// so the rectangles are painted last to first. The roll slips x under y and h, and the width is
// put between them to give rectfill its x y w h.
const char* const c_psColumns =
    "/c {/ZvT exch def /ZvX exch def aload length 2 idiv {ZvX 3 1 roll ZvT exch rectfill} repeat} bind def\n";

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid and later documents just copy the text.
const std::string& TextProcedures()
{
    static const std::string s_text = BuildTextProcedures();
    return s_text;
}

const std::string& Encoding()
{
    static const std::string s_encoding = BuildEncoding();
    return s_encoding;
}

// The prolog with the procedures of the given parts, appended to h.
void AppendProcedures(std::string& h, uint32_t parts)
{
    h += c_psBegin;
    if (parts & kPsEncoding) h += Encoding();
    if (parts & kPsText) h += TextProcedures();
    // ZvTextBox calls ZvTextPos, which comes with the kPsText part, so this part is of no use
    // without that one. PsDrawText requests kPsText for every text before it may ask for the box.
    if (parts & kPsTextBox) h += c_psTextBox;
    if (parts & kPsRing) h += c_psRing;
    if (parts & kPsHexagon) h += c_psHexagon;
    if (parts & kPsRows) h += c_psRows;
    if (parts & kPsColumns) h += c_psColumns;
    h += c_psEnd;
}

std::string Procedures(uint32_t parts)
{
    std::string h;
    AppendProcedures(h, parts);
    return h;
}

// Long enough for the interpreter's operand stack of any level (500 entries
// at level 2) and for lines of the 255 characters DSC allows.
constexpr int c_maxGroup = 100;
// Checked before a pair is added, not after, so a line may run past 72 characters by one pair and
// the closing operands.
constexpr size_t c_lineWidth = 72;

void Append(std::string& out, const PsNumber& v) { out.append(v.s, v.n); }

PsNumber Number(double v)
{
    PsNumber p;
    p.n = static_cast<uint8_t>(FormatNumberTo(p.s, v, 4));
    return p;
}

// A coordinate in ten-thousandths of a point, and back as text.
int64_t Units(double v)
{
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::nearbyint(std::clamp(v, -1e15, 1e15) * 1e4));
}

void AppendUnits(std::string& out, int64_t u)
{
    char buf[kMaxNumberChars];
    out.append(buf, FormatUnits(buf, u, 4));
}

// One more pair of a row's or column's array, the line broken where it
// grows long.
void AppendPair(tag_DrawContext& ctx, const PsNumber& a, const PsNumber& b)
{
    std::string& out = ctx.page.sBody;
    char pair[2 * kMaxNumberChars + 2];
    // nLineStart is the offset in the body where the current line begins. On a wrap the newline
    // lands at out.size(), so the new line begins one further on, and this has to be noted before
    // the append changes the size.
    const bool wrap = out.size() - ctx.ps.nLineStart > c_lineWidth;
    pair[0] = wrap ? '\n' : ' ';
    std::memcpy(pair + 1, a.s, a.n);
    pair[1 + a.n] = ' ';
    std::memcpy(pair + 2 + a.n, b.s, b.n);
    if (wrap) ctx.ps.nLineStart = out.size() + 1;
    out.append(pair, 2u + a.n + b.n);
}

// Folds only A to Z, independent of the locale; other bytes must match exactly.
bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // Both strings must end together, otherwise "Times" would match "Times-Roman".
    return i == a.size() && !b[i];
}

}  // namespace

namespace {

// The decimals as a constant, so that the divisions become multiplications:
// every coordinate passes here.
template <int Decimals>
size_t FormatUnitsOf(char* buf, int64_t units)
{
    constexpr uint64_t unit = [] {
        uint64_t u = 1;
        for (int i = 0; i < Decimals; ++i) u *= 10;
        return u;
    }();
    char* p = buf;
    uint64_t u = static_cast<uint64_t>(units);
    if (units < 0) {
        *p++ = '-';
        // Negating in unsigned arithmetic is defined for the smallest int64_t too, where negating
        // the signed value would overflow.
        u = 0 - u;
    }
    p = std::to_chars(p, buf + kMaxNumberChars, u / unit).ptr;
    uint64_t frac = u % unit;
    // A whole number gets no decimal point. Otherwise trailing zeros are dropped and the remaining
    // digits are written from the right, which keeps the zeros after the point: with four decimals
    // -12050 leaves 2050, cut to 205 in three digits, and gives "-1.205", while 10005 gives
    // "1.0005".
    if (frac) {
        int digits = Decimals;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        *p++ = '.';
        for (int d = digits - 1; d >= 0; --d) {
            p[d] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        p += digits;
    }
    return static_cast<size_t>(p - buf);
}

}  // namespace

// Turns the run-time count of decimals into the matching template instance. Values outside 0 to 5
// are all treated as 6, so a caller has to keep to 0 to 6, as FormatNumberTo does.
size_t FormatUnits(char* buf, int64_t units, int decimals)
{
    switch (decimals) {
    case 0: return FormatUnitsOf<0>(buf, units);
    case 1: return FormatUnitsOf<1>(buf, units);
    case 2: return FormatUnitsOf<2>(buf, units);
    case 3: return FormatUnitsOf<3>(buf, units);
    case 4: return FormatUnitsOf<4>(buf, units);
    case 5: return FormatUnitsOf<5>(buf, units);
    default: return FormatUnitsOf<6>(buf, units);
    }
}

// Writes v in plain decimal notation without exponent or trailing zeros and returns the length.
// The buffer must hold kMaxNumberChars and gets no terminating zero. NaN and infinity become 0, as
// neither can be written as a number in PostScript or PDF. The decimal point does not depend on
// the locale.
size_t FormatNumberTo(char* buf, double v, int decimals)
{
    if (!std::isfinite(v)) v = 0.0;
    // Far beyond any page; keeps the text short and the number a number.
    v = std::clamp(v, -1e15, 1e15);
    static constexpr double c_scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals >= 0 && decimals <= 6) {
        // Whole units of the last decimal, ties to even as fixed notation
        // rounds them; then the integer written with the decimal point.
        const double units = std::nearbyint(v * c_scale[decimals]);
        // Below 9e15, just under 2 to the 53rd, a double holds every whole number exactly, so the
        // integer path loses nothing. For example 72.125 with two decimals becomes 7212.5, rounds
        // to the even 7212 and reads "72.12". With four decimals, 1e12 would be 1e16 units and
        // goes to to_chars below.
        if (std::fabs(units) < 9e15) return FormatUnits(buf, static_cast<int64_t>(units), decimals);
    }
    const auto res = std::to_chars(buf, buf + kMaxNumberChars, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) {
        buf[0] = '0';
        return 1;
    }
    size_t n = static_cast<size_t>(res.ptr - buf);
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
    if (std::char_traits<char>::find(buf, n, '.')) {
        while (buf[n - 1] == '0') --n;
        if (buf[n - 1] == '.') --n;
    }
    // A tiny negative value rounds to "-0.000..." and is cut to "-0" above; write it as a plain
    // zero.
    if (n == 2 && buf[0] == '-' && buf[1] == '0') {
        buf[0] = '0';
        n = 1;
    }
    return n;
}

std::string FormatNumber(double v, int decimals)
{
    char buf[kMaxNumberChars];
    return std::string(buf, FormatNumberTo(buf, v, decimals));
}

// Makes a literal string of printable ASCII whatever the bytes are. Parentheses and backslashes
// are escaped so that they cannot end or alter the string. Other bytes outside 0x20 to 0x7E become
// three octal digits, 0xE9 giving \351; the full three are needed because a digit following in the
// text would otherwise be read as part of the code. The length decides, so zero bytes are kept.
// The PDF text uses it as well, as the two syntaxes agree on these escapes.
std::string PsString(const uint8_t* bytes, size_t length)
{
    std::string s;
    s.reserve(length + 2);
    s += '(';
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (b == '(' || b == ')' || b == '\\') {
            s += '\\';
            s += static_cast<char>(b);
        } else if (b >= 0x20 && b <= 0x7E) {
            s += static_cast<char>(b);
        } else {
            s += '\\';
            s += static_cast<char>('0' + ((b >> 6) & 7));
            s += static_cast<char>('0' + ((b >> 3) & 7));
            s += static_cast<char>('0' + (b & 7));
        }
    }
    s += ')';
    return s;
}

// Makes text fit for a DSC comment line. A line break becomes '?', since it would end the comment
// and let the rest be read as PostScript. With the 200-character limit the Creator line stays
// within 11 + 200 characters, below the 255 of DSC.
std::string DscText(const std::string& text)
{
    std::string s;
    for (size_t i = 0; i < text.size() && i < 200; ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        s += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '?';
    }
    return s;
}

// Holds every part, unlike the prolog of a document with a header, which takes only the parts its
// body used. Output without a header counts on these definitions being in the interpreter already.
const std::string& PsMacroHeader()
{
    static const std::string s_header = Procedures(kPsEncoding | kPsText | kPsTextBox | kPsRing | kPsHexagon | kPsRows | kPsColumns);
    return s_header;
}

void PsUse(tag_DrawContext& ctx, uint32_t part) { ctx.ps.nParts |= part; }

bool PsNeedsEncoding(const std::string& font, const uint8_t* text, size_t length)
{
    // The standard text fonts' own encoding is ASCII but for the two quotes.
    static const char* const standard[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                           "Helvetica-BoldOblique", "Times-Roman", "Times-Bold",
                                           "Times-Italic", "Times-BoldItalic", "Courier",
                                           "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    // For a font outside this list the built-in encoding is unknown, so any text in it asks for
    // the CP1252 one. The comparison is exact, which suits the names as PsFontName spells them.
    if (std::find(std::begin(standard), std::end(standard), font) == std::end(standard)) return true;
    for (size_t i = 0; i < length; ++i)
        if (text[i] < 0x20 || text[i] > 0x7E || text[i] == '\'' || text[i] == '`') return true;
    return false;
}

void PsFlush(tag_DrawContext& ctx)
{
    std::string& out = ctx.page.sBody;
    const PsNumber* v = ctx.ps.rect;
    switch (ctx.ps.nGroup) {
    case 1:
        for (int i = 0; i < 4; ++i) {
            Append(out, v[i]);
            out += ' ';
        }
        out += "rectfill\n";
        break;
    case 2:
    case 3: {
        // Index of the shared values in x y w h: a row shares y and h (1 and 3), a column x and w
        // (0 and 2). Rectangles 10 20 3 50 and 15 20 2 50 come out as "[10 3 15 2] 20 50 r".
        const int a = ctx.ps.nGroup == 2 ? 1 : 0;
        out += "] ";
        Append(out, v[a]);
        out += ' ';
        Append(out, v[a + 2]);
        out += ctx.ps.nGroup == 2 ? " r\n" : " c\n";
        break;
    }
    default:
        break;
    }
    ctx.ps.nGroup = 0;
}

// Collects rectangles into rows and columns to keep the body short. A rectangle is first held
// back; the next one decides whether a row, a column or a lone rectfill is written, and later ones
// join as long as their shared values match. The match is made on the formatted numbers, so values
// that differ beyond the fourth decimal still group.
void PsRect(tag_DrawContext& ctx, double x, double y, double w, double h)
{
    // Rows repeat their y, height and mostly their widths: each of the four
    // is written again only when it changed.
    const double in[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) {
        if (!ctx.ps.bLast[i] || ctx.ps.dLast[i] != in[i]) {
            ctx.ps.last[i] = Number(in[i]);
            ctx.ps.dLast[i] = in[i];
            ctx.ps.bLast[i] = true;
        }
    }
    const PsNumber* n = ctx.ps.last;
    PsNumber* held = ctx.ps.rect;
    // At 100 pairs the group is closed. The procedures push the whole array, 200 numbers, on the
    // operand stack, and this keeps it well below the limit.
    if (ctx.ps.nGroupCount >= c_maxGroup) PsFlush(ctx);
    switch (ctx.ps.nGroup) {
    case 1: {
        const bool sameRow = n[1] == held[1] && n[3] == held[3];
        // If both tests hold, as for the same rectangle twice, the row wins. ps.rect keeps the
        // first rectangle, whose shared values later ones are compared with and PsFlush writes at
        // the end.
        if (sameRow || (n[0] == held[0] && n[2] == held[2])) {
            const int a = sameRow ? 0 : 1;
            ctx.ps.nLineStart = ctx.page.sBody.size();
            ctx.page.sBody += '[';
            Append(ctx.page.sBody, held[a]);
            ctx.page.sBody += ' ';
            Append(ctx.page.sBody, held[a + 2]);
            AppendPair(ctx, n[a], n[a + 2]);
            ctx.ps.nGroup = sameRow ? 2 : 3;
            ctx.ps.nGroupCount = 2;
            PsUse(ctx, sameRow ? kPsRows : kPsColumns);
            return;
        }
        break;
    }
    case 2:
        if (n[1] == held[1] && n[3] == held[3]) {
            AppendPair(ctx, n[0], n[2]);
            ++ctx.ps.nGroupCount;
            return;
        }
        break;
    case 3:
        if (n[0] == held[0] && n[2] == held[2]) {
            AppendPair(ctx, n[1], n[3]);
            ++ctx.ps.nGroupCount;
            return;
        }
        break;
    default:
        break;
    }
    // No match, or nothing open: finish the old group and hold this rectangle unwritten. It
    // reaches the body with a later group or flush, which is why PsEnd flushes too.
    PsFlush(ctx);
    for (int i = 0; i < 4; ++i) held[i] = n[i];
    ctx.ps.nGroup = 1;
    ctx.ps.nGroupCount = 1;
}

void PsRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter)
{
    PsFlush(ctx);
    PsUse(ctx, kPsRing);
    std::string& out = ctx.page.sBody;
    for (double v : {cx, cy, rInner, rOuter}) {
        Append(out, Number(v));
        out += ' ';
    }
    out += "ZvRing\n";
}

void PsHexagon(tag_DrawContext& ctx, const double (*points)[2])
{
    PsFlush(ctx);
    PsUse(ctx, kPsHexagon);
    // Corners are rounded first and the sides taken as integer differences, so adding the sides up
    // again meets the rounded corners exactly. Differences of doubles, rounded singly, could drift
    // along the outline.
    int64_t u[12];
    for (int i = 0; i < 6; ++i) {
        u[2 * i] = Units(points[i][0]);
        u[2 * i + 1] = Units(points[i][1]);
    }
    // The sides, last first, as the procedure takes them.
    int64_t sides[10];
    // Side 5, from corner 4 to corner 5, goes to the front and side 1 to the end. After aload side
    // 1 is on top of the stack, where the first rlineto takes it.
    for (int i = 5; i >= 1; --i) {
        sides[2 * (5 - i)] = u[2 * i] - u[2 * i - 2];
        sides[2 * (5 - i) + 1] = u[2 * i + 1] - u[2 * i - 1];
    }
    std::string& out = ctx.page.sBody;
    // The sides stay defined in the interpreter between hexagons, so they are sent again only when
    // they change; equal hexagons then cost one corner and the operator.
    if (!ctx.ps.bShape || !std::equal(sides, sides + 10, ctx.ps.shape)) {
        out += '[';
        for (int i = 0; i < 10; ++i) {
            if (i) out += ' ';
            AppendUnits(out, sides[i]);
        }
        out += "] s\n";
        std::copy(sides, sides + 10, ctx.ps.shape);
        ctx.ps.bShape = true;
    }
    AppendUnits(out, u[0]);
    out += ' ';
    AppendUnits(out, u[1]);
    out += " h\n";
}

// Bold counts 1 and italic 2, so bold italic picks entry 3. An empty face means Helvetica. A face
// that is neither standard nor substituted is returned as given, without its bold or italic;
// ZvFont falls back to Helvetica if the interpreter lacks it.
std::string PsFontName(const TextStyle& style, bool substitute)
{
    // The standard printer fonts and their four styles.
    static const char* const helvetica[4] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                                             "Helvetica-BoldOblique"};
    static const char* const times[4] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    static const char* const courier[4] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    const int v = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
    const std::string& f = style.face;
    if (f.empty() || EqualsNoCase(f, "Helvetica")) return helvetica[v];
    if (EqualsNoCase(f, "Times") || EqualsNoCase(f, "Times-Roman")) return times[v];
    if (EqualsNoCase(f, "Courier")) return courier[v];
    if (substitute) {
        if (EqualsNoCase(f, "Arial") || EqualsNoCase(f, "Arial Narrow") || EqualsNoCase(f, "Tahoma") ||
            EqualsNoCase(f, "Verdana") || EqualsNoCase(f, "MS Sans Serif") || EqualsNoCase(f, "Segoe UI"))
            return helvetica[v];
        if (EqualsNoCase(f, "Times New Roman") || EqualsNoCase(f, "MS Serif") || EqualsNoCase(f, "Georgia"))
            return times[v];
        if (EqualsNoCase(f, "Courier New") || EqualsNoCase(f, "Consolas") || EqualsNoCase(f, "Lucida Console"))
            return courier[v];
    }
    return f;
}

// Runs after the drawing, because the prolog takes the parts the body turned out to need. The
// result points at the body in ctx instead of copying it, so ctx must outlive the result and its
// body stay unchanged until the pieces are delivered.
PsDocument BuildPostScript(const tag_DrawContext& ctx)
{
    PsDocument doc{std::string(), &ctx.page.sBody, ctx.bHeader ? "end\nshowpage\n%%Trailer\n%%EOF\n" : "end\n"};
    std::string& out = doc.head;
    if (ctx.bHeader) {
        const double k = 72.0 / 25.4;
        const double x0 = ctx.page.dPageX * k, y0 = ctx.page.dPageY * k;
        const double x1 = (ctx.page.dPageX + ctx.page.dPageW) * k, y1 = (ctx.page.dPageY + ctx.page.dPageH) * k;
        // One buffer for the whole head, numbers formatted into it.
        out.reserve(1024 + ((ctx.ps.nParts & kPsEncoding) ? Encoding().size() : 0) +
                    ((ctx.ps.nParts & kPsText) ? TextProcedures().size() : 0));
        auto number = [&out](double v, int decimals, char after) {
            char buf[kMaxNumberChars + 1];
            const size_t n = FormatNumberTo(buf, v, decimals);
            buf[n] = after;
            out.append(buf, n + 1);
        };
        out += "%!PS-Adobe-3.0 EPSF-3.0\n";
        if (!ctx.sCreator.empty()) {
            out += "%%Creator: ";
            out += DscText(ctx.sCreator);
            out += '\n';
        }
        // The integer box encloses the exact one; a hair of tolerance keeps
        // 72.00000001 from becoming 73.
        out += "%%BoundingBox: ";
        // The tolerance works on this side too: 71.9999999 counts as 72 and does not drop to 71.
        number(std::floor(x0 + 1e-6), 0, ' ');
        number(std::floor(y0 + 1e-6), 0, ' ');
        number(std::ceil(x1 - 1e-6), 0, ' ');
        number(std::ceil(y1 - 1e-6), 0, '\n');
        out += "%%HiResBoundingBox: ";
        number(x0, 4, ' ');
        number(y0, 4, ' ');
        number(x1, 4, ' ');
        number(y1, 4, '\n');
        // The procedures use rectfill and resourcestatus, which are level 2 operators.
        out += "%%LanguageLevel: 2\n";
        // No page comments: embedded in a print stream they would read as
        // pages of that stream.
        out += "%%EndComments\n";
        out += "%%BeginProlog\n";
        AppendProcedures(out, ctx.ps.nParts);
        out += "%%EndProlog\n";
    }
    // The prolog closes ZvDict after defining it, so the body has to open it again to find its
    // procedures. The "end" in the tail matches this begin. Without a header ZvDict must come from
    // the macro header sent earlier.
    out += "ZvDict begin\n";
    return doc;
}

}  // namespace drawlib

namespace drawlib {

namespace {

constexpr double c_dPtPerMM = 72.0 / 25.4;

// A number of the PostScript body, and the space after it.
void AppendPt(std::string& out, double v)
{
    char buf[kMaxNumberChars + 1];
    const size_t n = FormatNumberTo(buf, v, 4);
    buf[n] = ' ';
    out.append(buf, n + 1);
}

std::string PsColor(const tag_DrawContext& ctx, const TColor& c)
{
    std::string s;
    if (ctx.nColorMode == 1) {
        double g = 0;
        TGetColorGray(&c, &g);
        AppendPt(s, g);
        return s += "setgray";
    }
    if (ctx.nColorMode == 2) {
        double cy = 0, m = 0, y = 0, k = 0;
        TGetColorCmyk(&c, &cy, &m, &y, &k);
        for (double v : {cy, m, y, k}) AppendPt(s, v);
        return s += "setcmykcolor";
    }
    double r = 0, g = 0, b = 0;
    TGetColorRgb(&c, &r, &g, &b);
    for (double v : {r, g, b}) AppendPt(s, v);
    return s += "setrgbcolor";
}

// PostScript page coordinates in points of a drawing coordinate in mm.
double PsX(const tag_DrawContext& ctx, double x) { return (ctx.page.dPageX + x) * c_dPtPerMM; }
// Drawing coordinates grow downwards, PostScript's upwards, so y is taken from the page's top
// edge: with dPageY 0 and a height of 50 mm, y = 10 lies at 40 mm, or 113.3858 points.
double PsY(const tag_DrawContext& ctx, double y) { return (ctx.page.dPageY + ctx.page.dPageH - y) * c_dPtPerMM; }

// PsFlush is handed over because rectangles still held belong to the old colour and must be
// written before a new one is set.
void PsSetFill(tag_DrawContext& ctx) { SetBodyFill(ctx, PsColor, PsFlush); }

// Forgets all that was remembered about the previous body. A new document starts with no font
// selected and no hexagon sides defined, so a leftover font command or shape would suppress output
// it needs. An open group is dropped, not written.
void PsReset(tag_DrawContext& ctx)
{
    ResetPage(ctx);
    PsState& ps = ctx.ps;
    ps.sBodyFont.clear();
    ps.bBodyFontFor = false;
    ps.nGroup = 0;
    ps.nGroupCount = 0;
    ps.bShape = false;
    ps.nParts = 0;
    for (bool& held : ps.bLast) held = false;
}

BCRESULT PsEnd(tag_DrawContext& ctx)
{
    // Must come before the document is built: a last rectangle may still be held or an array open.
    PsFlush(ctx);
    const PsDocument doc = BuildPostScript(ctx);
    const OutputPiece pieces[] = {{doc.head.data(), doc.head.size()},
                                  {doc.body->data(), doc.body->size()},
                                  {doc.tail, std::strlen(doc.tail)}};
    return Deliver(ctx, pieces, 3);
}

BCRESULT PsDrawRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2)
{
    // The corners may come in any order. As y is flipped, the larger drawing y gives the lower
    // edge Y1. The test below is written as "not greater than zero" so that NaN is dropped as
    // well.
    const double X1 = PsX(ctx, std::min(x1, x2)), X2 = PsX(ctx, std::max(x1, x2));
    const double Y1 = PsY(ctx, std::max(y1, y2)), Y2 = PsY(ctx, std::min(y1, y2));
    // An empty rectangle (a bar reduced to nothing) must not become a
    // hairline: interpreters paint every pixel a fill touches.
    if (!(X2 - X1 > 0.0) || !(Y2 - Y1 > 0.0)) return BCE_OK;
    PsSetFill(ctx);
    PsRect(ctx, X1, Y1, X2 - X1, Y2 - Y1);
    return BCE_OK;
}

BCRESULT PsDrawRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter)
{
    PsSetFill(ctx);
    PsRing(ctx, PsX(ctx, cx), PsY(ctx, cy), rInner * c_dPtPerMM, rOuter * c_dPtPerMM);
    return BCE_OK;
}

BCRESULT PsDrawHexagon(tag_DrawContext& ctx, const TPoint* points)
{
    PsSetFill(ctx);
    double page[6][2];
    for (int i = 0; i < 6; ++i) {
        page[i][0] = PsX(ctx, points[i].x);
        page[i][1] = PsY(ctx, points[i].y);
    }
    PsHexagon(ctx, page);
    return BCE_OK;
}

BCRESULT PsDrawText(tag_DrawContext& ctx, double x, double y, const uint8_t* bytes, size_t n)
{
    // The font command and the text go straight into the body, so an open row or column has to be
    // closed first.
    PsFlush(ctx);
    PsState& ps = ctx.ps;
    const TextStyle& font = ctx.font;
    const TextStyle& was = ps.bodyFontFor;
    // Two checks save output. If the font settings are those of the last text, the command is not
    // even built. If they changed but lead to the same command, as from Helvetica to Arial with
    // substitution on, it is not written again.
    if (!ps.bBodyFontFor || font.face != was.face || font.bold != was.bold || font.italic != was.italic ||
        ctx.dFontMM != ps.dBodyFontMMFor || ctx.bSubstituteFonts != ps.bBodyFontSubstituteFor) {
        std::string name = PsFontName(font, ctx.bSubstituteFonts);
        std::string fontCmd = PsString(reinterpret_cast<const uint8_t*>(name.data()), name.size());
        fontCmd += ' ';
        AppendPt(fontCmd, ctx.dFontMM * c_dPtPerMM);
        fontCmd += "ZvFont\n";
        if (fontCmd != ps.sBodyFont) {
            ctx.page.sBody += fontCmd;
            ps.sBodyFont = std::move(fontCmd);
        }
        ps.sBodyFontName = std::move(name);
        ps.bodyFontFor = font;
        ps.dBodyFontMMFor = ctx.dFontMM;
        ps.bBodyFontSubstituteFor = ctx.bSubstituteFonts;
        ps.bBodyFontFor = true;
    }
    PsUse(ctx, kPsText);
    // One text that needs the encoding puts it in the prolog for the whole document, and ZvFont
    // then re-encodes every font it selects.
    if (PsNeedsEncoding(ps.sBodyFontName, bytes, n)) PsUse(ctx, kPsEncoding);
    // (text) x y halign valign rotation, the text's operands.
    std::string args = PsString(bytes, n);
    args += ' ';
    AppendPt(args, PsX(ctx, x));
    AppendPt(args, PsY(ctx, y));
    for (int v : {ctx.nHAlign, ctx.nVAlign, ctx.nFontRotation}) {
        // Whole numbers as the number formatting would write them.
        char buf[16];
        // An int takes at most 11 characters, so the conversion cannot run out of room; the byte
        // held back is for the space.
        char* end = std::to_chars(buf, buf + sizeof buf - 1, v).ptr;
        *end++ = ' ';
        args.append(buf, end);
    }
    std::string& out = ctx.page.sBody;
    // The opaque background goes before the text so as not to cover it. Its colour is set inside
    // gsave and grestore, leaving the current fill colour as it was recorded. Box and text take
    // the same operands and so line up under any alignment or rotation.
    if (ctx.nBkMode == 0) {
        PsUse(ctx, kPsTextBox);
        out += "gsave ";
        out += PsColor(ctx, ctx.clrApplied[1]);
        out += ' ';
        out += args;
        out += "ZvTextBox grestore\n";
    }
    PsSetFill(ctx);
    out += args;
    out += "ZvText\n";
    return BCE_OK;
}

}  // namespace

// The last entry gives access to the macro header, which output without a header relies on; the
// PDF table has none there.
const KindOps c_psOps = {DRAWFMT_POSTSCRIPT, FMTPROP_VECTOR | FMTPROP_Y_UP, PsReset, BeginPage, PsEnd, PsDrawRect, nullptr,
                         PsDrawRing, PsDrawHexagon, PsDrawText, nullptr, PsMacroHeader};

}  // namespace drawlib
