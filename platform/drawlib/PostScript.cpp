// PostScript/EPS output: the macro header, safe literals and the document.
#include <algorithm>
#include <charconv>
#include <cmath>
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

std::string BuildMacroHeader()
{
    std::string h;
    h += "% Zorvanta barcode procedures\n";
    h += "/ZvDict 32 dict def\n";
    h += "ZvDict begin\n";
    // CP1252 as a font encoding: the text bytes are Windows-1252.
    h += "/ZvEnc 256 array def\n";
    h += "0 1 255 {ZvEnc exch /.notdef put} for\n";
    h += "ZvEnc 32 [";
    size_t col = 12;
    for (size_t i = 0; i < 224; ++i) {
        const std::string name = std::string("/") + s_cp1252Glyphs[i];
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
    h += "/ZvFS 10 def\n";
    // (name) size ZvFont: the named font (Helvetica when the interpreter has
    // no such font) re-encoded to CP1252, at size points.
    h += "/ZvFont {\n"
         "  /ZvFS exch def\n"
         "  cvn dup /Font resourcestatus {pop pop} {pop /Helvetica} ifelse\n"
         "  findfont dup length 1 add dict begin\n"
         "    {1 index /FID ne {def} {pop pop} ifelse} forall\n"
         "    /Encoding ZvEnc def\n"
         "    currentdict\n"
         "  end\n"
         "  /ZvCurrentFont exch definefont ZvFS scalefont setfont\n"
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
    h += "/ZvText {\n"
         "  gsave 5 index 6 1 roll ZvTextPos moveto show grestore\n"
         "} bind def\n";
    // The em box of a text, for an opaque background.
    h += "/ZvTextBox {\n"
         "  gsave 5 index 6 1 roll ZvTextPos ZvFS 0.2 mul sub\n"
         "  3 -1 roll stringwidth pop ZvFS rectfill grestore\n"
         "} bind def\n";
    h += "/ZvRing {\n"
         "  /ZvRo exch def /ZvRi exch def /ZvCy exch def /ZvCx exch def\n"
         "  newpath ZvCx ZvCy ZvRo 0 360 arc closepath\n"
         "  ZvRi 0 gt {ZvCx ZvRi add ZvCy moveto ZvCx ZvCy ZvRi 360 0 arcn closepath} if\n"
         "  fill\n"
         "} bind def\n";
    h += "/ZvHex {newpath moveto 5 {lineto} repeat closepath fill} bind def\n";
    h += "end\n";
    return h;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

std::string FormatNumber(double v, int decimals)
{
    if (!std::isfinite(v)) return "0";
    // Far beyond any page; keeps the text short and the number a number.
    v = std::clamp(v, -1e15, 1e15);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return "0";
    std::string s(buf, res.ptr);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0" || s.empty()) return std::string(1, '0');
    return s;
}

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

std::string DscText(const std::string& text)
{
    std::string s;
    for (size_t i = 0; i < text.size() && i < 200; ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        s += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '?';
    }
    return s;
}

const std::string& PsMacroHeader()
{
    static const std::string s_header = BuildMacroHeader();
    return s_header;
}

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

std::string BuildPostScript(const tag_DrawContext& ctx)
{
    std::string out;
    if (ctx.bHeader) {
        const double k = 72.0 / 25.4;
        const double x0 = ctx.dPageX * k, y0 = ctx.dPageY * k;
        const double x1 = (ctx.dPageX + ctx.dPageW) * k, y1 = (ctx.dPageY + ctx.dPageH) * k;
        // The integer box encloses the exact one; a hair of tolerance keeps
        // 72.00000001 from becoming 73.
        auto lo = [](double v) { return FormatNumber(std::floor(v + 1e-6), 0); };
        auto hi = [](double v) { return FormatNumber(std::ceil(v - 1e-6), 0); };
        out += "%!PS-Adobe-3.0 EPSF-3.0\n";
        if (!ctx.sCreator.empty()) out += "%%Creator: " + DscText(ctx.sCreator) + "\n";
        out += "%%BoundingBox: " + lo(x0) + " " + lo(y0) + " " + hi(x1) + " " + hi(y1) + "\n";
        out += "%%HiResBoundingBox: " + FormatNumber(x0, 4) + " " + FormatNumber(y0, 4) + " " +
               FormatNumber(x1, 4) + " " + FormatNumber(y1, 4) + "\n";
        out += "%%LanguageLevel: 2\n";
        // No page comments: embedded in a print stream they would read as
        // pages of that stream.
        out += "%%EndComments\n";
        out += "%%BeginProlog\n";
        out += PsMacroHeader();
        out += "%%EndProlog\n";
    }
    out += "ZvDict begin\n";
    out += ctx.sBody;
    out += "end\n";
    if (ctx.bHeader) {
        out += "showpage\n";
        out += "%%Trailer\n";
        out += "%%EOF\n";
    }
    return out;
}

}  // namespace drawlib
