// Human-readable text of linear symbols: formatting per type, measuring, and
// drawing as one line or, for EAN and UPC, in digit groups between the guards.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/checkdigit.h"
#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/bctext.h"

namespace {

constexpr unsigned char kFnc1 = 210;

// Appends to a bounded buffer; everything past the capacity is dropped.
class TextWriter {
public:
    TextWriter(char* buffer, long capacity) : m_buf(buffer), m_cap(capacity > 0 ? capacity : 0) {}
    // Code 128 subset switches and FNC1 to FNC4 are never shown.
    void Insert(unsigned char c)
    {
        if ((c >= 200 && c <= 202) || (c >= 210 && c <= 213)) return;
        Raw(c);
    }
    void Raw(unsigned char c)
    {
        if (m_pos < m_cap) m_buf[m_pos++] = static_cast<char>(c);
    }
    void Text(const char* s)
    {
        while (*s) Insert(static_cast<unsigned char>(*s++));
    }
    long Length() const { return m_pos; }

private:
    char* m_buf;
    long m_cap;
    long m_pos = 0;
};

bool IsGS1Type(int t)
{
    switch (t) {
    case 16: case 29: case 30: case 31: case 33: case 48: case 72: case 75:
    case 78: case 79: case 80: case 81: case 88: return true;
    default: return false;
    }
}

bool IsEanUpcType(int t) { return (t >= 10 && t <= 15) || t == 17 || (t >= 34 && t <= 39) || t == 69; }

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

void FormatGS1Data(const char* data, long len, TextWriter& out)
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
            while (p < len && static_cast<unsigned char>(data[p]) != kFnc1)
                out.Insert(static_cast<unsigned char>(data[p++]));
        }
    }
}

void FormatGS1(const tag_BarCode* bc, const unsigned char* d, long n, TextWriter& out)
{
    const char* data = reinterpret_cast<const char*>(d);
    const int t = bc->eBCType;
    // GS1 DataBar carries the item number of AI 01 without the AI itself:
    // the data reads as if "01" stood in front.
    if (t == 29 || t == 30 || t == 78 || t == 79 || t == 80) {
        out.Text("(01)");
        long p = 0;
        for (; p < 14 && p < n && d[p] != kFnc1; ++p) out.Insert(d[p]);
        FormatGS1Data(data + p, n - p, out);
        return;
    }
    FormatGS1Data(data, n, out);
}

// Copies the data with text inserted before some positions.
struct Insertion {
    long pos;
    const char* text;
};

template <size_t N>
void FormatWithInsertions(const unsigned char* d, long n, long from, const Insertion (&ins)[N], TextWriter& out)
{
    for (long i = from; i < n; ++i) {
        for (const Insertion& e : ins)
            if (e.pos == i) out.Text(e.text);
        out.Insert(d[i]);
    }
}

void FormatHIBC(const unsigned char* d, long n, TextWriter& out)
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

int QuarterTurns(const tag_BarCode* bc)
{
    switch (RotationOf(bc)) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
    }
}

// Places a point given along and across the reading direction.
void ToXY(int rot, double along, double across, double* x, double* y)
{
    // At 90 and 270 degrees text runs along y, so the axes swap: along 12, across 3 gives x = 3, y
    // = 12.
    if (rot == 90 || rot == 270) {
        *x = across;
        *y = along;
    } else {
        *x = along;
        *y = across;
    }
}

}  // namespace

// Finds the identifier's width, 2 to 4 digits, from up to four leading characters. *maxData is
// cleared first and set only together with a nonzero result, so both are 0 when no listed
// identifier starts the data.
long _FormatAI(const char* data, long length, long* maxData)
{
    *maxData = 0;
    if (length < 3) return 0;
    const char a = data[0], b = data[1], c = data[2];
    if (!IsDigitChar(a) || !IsDigitChar(b)) return 0;
    auto known = [maxData](long digits, long longest) {
        *maxData = longest;
        return digits;
    };
    const int two = (a - '0') * 10 + (b - '0');
    switch (two) {
    case 0: return known(2, 18);
    case 1: case 2: return known(2, 14);
    case 10: return known(2, 20);
    case 11: case 13: case 15: case 17: return known(2, 6);
    case 20: return known(2, 2);
    case 21: return known(2, 20);
    case 22: return known(2, 29);
    case 23:
        // The third digit sets the limit as 2 * c + 1: 231 allows 3 characters, 234 allows 9. At
        // least one data character must follow the three digits.
        if (length >= 4 && IsDigitChar(c)) return known(3, 2 * (c - '0') + 1);
        return 0;
    case 24: case 25: return known(3, 30);
    case 30: case 37: return known(2, 8);
    case 31: case 32: case 33: case 34: case 35: case 36:
        if (length >= 5 && IsDigitChar(c) && IsDigitChar(data[3])) return known(4, 6);
        return 0;
    case 39:
        if (length >= 5 && IsDigitChar(data[3])) {
            // The limit hangs on the third digit: 3902 gives 15, 3912 gives 18, and a third
            // character other than 0 to 3 is refused.
            if (c == '0' || c == '2') return known(4, 15);
            if (c == '1' || c == '3') return known(4, 18);
        }
        return 0;
    default: break;
    }
    if (a == '4') {
        if (length < 4 || !IsDigitChar(c)) return 0;
        const int three = two * 10 + (c - '0');
        switch (three) {
        case 400: case 401: case 403: return known(3, 30);
        case 402: return known(3, 17);
        case 410: case 411: case 412: case 413: case 414: case 415: return known(3, 13);
        case 420: return known(3, 9);
        case 421: case 423: return known(3, 12);
        case 422: case 424: case 425: case 426: return known(3, 3);
        default: return 0;
        }
    }
    if (a == '8') {
        if (length < 5 || !IsDigitChar(c) || !IsDigitChar(data[3])) return 0;
        const int four = two * 100 + (c - '0') * 10 + (data[3] - '0');
        switch (four) {
        case 8001: return known(4, 14);
        case 8002: return known(4, 20);
        case 8003: case 8004: case 8007: return known(4, 30);
        case 8005: return known(4, 6);
        case 8006: return known(4, 18);
        case 8008: return known(4, 12);
        case 8018: return known(4, 18);
        case 8020: return known(4, 25);
        case 8100: return known(4, 5);
        case 8101: return known(4, 10);
        case 8102: return known(4, 2);
        default: return 0;
        }
    }
    if (a == '9') return known(2, 30);
    return 0;
}

BCRESULT _FormatOutput(const tag_BarCode* bc, char* buffer, long size, long* length)
{
    TextWriter out(buffer, size - 1);
    if (bc->bPrintText) {
        if (bc->pszDisplayText && *bc->pszDisplayText) {
            out.Text(bc->pszDisplayText);
        } else if (bc->nDataLen > 0 && bc->pIntData && bc->nIntDataLen > 0) {
            const auto* d = static_cast<const unsigned char*>(bc->pIntData);
            const long n = bc->nIntDataLen;
            const int t = bc->eBCType;
            if (IsGS1Type(t)) {
                FormatGS1(bc, d, n, out);
            } else if (IsEanUpcType(t) && bc->bQuietZoneMarks) {
                if (t >= 10 && t <= 12) out.Raw('<');
                for (long i = 0; i < n; ++i) out.Insert(d[i]);
                if (t != 17 && t != 34 && t != 37) out.Raw('>');
            } else {
                switch (t) {
                case 21: {
                    static const Insertion ins[] = {{5, "."}, {8, "."}, {11, "."}, {13, "   "}};
                    FormatWithInsertions(d, n, 0, ins, out);
                    break;
                }
                case 22: {
                    static const Insertion ins[] = {{2, "."}, {5, "   "}, {8, "."}, {11, "   "}};
                    FormatWithInsertions(d, n, 0, ins, out);
                    break;
                }
                case 51:
                    // Colour switches are not text.
                    for (long i = 0; i < n; ++i)
                        if (d[i] < 127 || d[i] > 127 + bc->nEscColors) out.Insert(d[i]);
                    break;
                case 52:
                    out.Text("PZN -");
                    for (long i = 0; i < n; ++i) out.Insert(d[i]);
                    break;
                case 85: {
                    static const Insertion ins[] = {{2, " "},  {5, " "},  {11, " "}, {20, " "},
                                                    {25, " "}, {29, " "}, {31, " "}};
                    FormatWithInsertions(d, n, 0, ins, out);
                    break;
                }
                case 94: {
                    static const Insertion ins[] = {{11, "-"}};
                    FormatWithInsertions(d, n, 0, ins, out);
                    break;
                }
                case 96: {
                    static const Insertion ins[] = {{5, " "},  {8, " "},   {12, " "},  {16, " "},
                                                    {20, " "}, {22, "  "}, {25, "  "}};
                    FormatWithInsertions(d, n, 1, ins, out);
                    if (n > 1) {
                        out.Raw(' ');
                        out.Insert(static_cast<unsigned char>(
                            _CDMod36(reinterpret_cast<const char*>(d) + 1, static_cast<int>(n - 1))));
                    }
                    break;
                }
                case 98: case 99: case 100: case 101: FormatHIBC(d, n, out); break;
                default:
                    for (long i = 0; i < n; ++i) out.Insert(d[i]);
                    break;
                }
            }
        }
    }
    if (size > 0) buffer[out.Length()] = 0;
    if (length) *length = out.Length();
    return BCE_OK;
}

// Only the four right angles override the font's escapement and orientation, in tenths of a
// degree. A height of 10 points becomes 10 * 2540 / 72 = 352.8, rounded and stored as -353.
LOGFONTA GenLogFont(tag_BarCode* bc, tag_DrawContext* ctx)
{
    (void)ctx;
    LOGFONTA font = bc->lfFont;
    int angle = -1;
    switch (RotationOf(bc)) {
    case 0: angle = 0; break;
    case 90: angle = 900; break;
    case 180: angle = 1800; break;
    case 270: angle = 2700; break;
    default: break;
    }
    if (angle >= 0) {
        font.lfEscapement = angle;
        font.lfOrientation = angle;
    }
    // Points to HIMETRIC (2540 / 72 per point, halves away from zero);
    // negative: the character height.
    const double h = std::round(static_cast<double>(bc->lfFont.lfHeight) * 2540.0 / 72.0);
    font.lfHeight = -static_cast<int32_t>(h);
    return font;
}

BCRESULT _PrepareText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* tp, tagBCSize* s, LOGFONTA* font)
{
    memset(tp, 0, sizeof *tp);
    if (!bc->bPrintText || bc->nDataLen <= 0) return BCE_OK;
    *font = GenLogFont(bc, ctx);
    TSetWindowsFont(ctx, font);
    if (bc->lfFont.lfFaceName[0]) {
        TSetFontname(ctx, bc->lfFont.lfFaceName, bc->bEpsSubstwDeviceFonts);
        TSetFontSize(ctx, std::abs(bc->lfFont.lfHeight));
    }
    tp->bTextAbove = IsEanUpcType(bc->eBCType) ? 0 : (bc->bTextAbove ? 1 : 0);
    long len = 0;
    _FormatOutput(bc, tp->szText, BC_TEXT_SIZE, &len);
    tp->nTextLen = static_cast<int32_t>(len);
    const double h = TGetTextHeight(ctx, tp->szText, len);

    s->dTextDist = bc->nTextDist / 1000.0;
    s->dTextArea = s->dTextDist + h;
    s->dBarHeight -= s->dTextArea;
    s->dNormalBarHeight = s->dBarHeight;
    if (!s->bNoDisplayText)
        s->dGuardBarHeight = s->dNormalBarHeight;
    else if (bc->nNotchHeight == -1)
        s->dGuardBarHeight = s->dNormalBarHeight + s->dTextDist + h / 2.2;
    else
        s->dGuardBarHeight = s->dNormalBarHeight + bc->nNotchHeight / 1000.0;
    s->dBarOffset = tp->bTextAbove ? s->dTextArea : 0.0;
    return BCE_OK;
}

namespace {

// One layout of digit groups, chosen by type and quiet zone marks and valid only for the stated
// text length and guard count. A group is looked up as guard index / 2, so guards 2 and 3 lead to
// group 1; an add-on and a right group take the entries after the last guard's.
struct PartitionRow {
    int types[2];
    int marks;  // 0 no, 1 yes, -1 either
    int length;
    int guards;
    int groups[BC_TEXT_GROUPS][2];  // (start, length); length 0: no group
    // Starting at 2 skips group 0, which those rows leave empty.
    int firstGuard;
    bool textStartAtSecondGuard;
    bool leading;
    bool right;
};

// Digit groups of EAN and UPC text (ISO/IEC 15420 human-readable interpretation).
const PartitionRow kPartitions[] = {
    {{10, 10}, 0, 8, 6, {{0, 0}, {0, 4}, {4, 4}, {0, 0}, {0, 0}}, 2, true, false, false},
    {{11, 11}, 0, 10, 6, {{0, 0}, {0, 4}, {4, 4}, {8, 2}, {0, 0}}, 2, true, false, false},
    {{12, 12}, 0, 13, 6, {{0, 0}, {0, 4}, {4, 4}, {8, 5}, {0, 0}}, 2, true, false, false},
    {{10, 10}, 1, 10, 6, {{0, 1}, {1, 4}, {5, 4}, {9, 1}, {0, 0}}, 0, false, true, true},
    {{11, 11}, 1, 12, 6, {{0, 1}, {1, 4}, {5, 4}, {9, 2}, {11, 1}}, 0, false, true, true},
    {{12, 12}, 1, 15, 6, {{0, 1}, {1, 4}, {5, 4}, {9, 5}, {14, 1}}, 0, false, true, true},
    {{13, 13}, 0, 13, 6, {{0, 1}, {1, 6}, {7, 6}, {0, 0}, {0, 0}}, 0, false, false, false},
    {{14, 14}, 0, 15, 6, {{0, 1}, {1, 6}, {7, 6}, {13, 2}, {0, 0}}, 0, false, false, false},
    {{15, 69}, 0, 18, 6, {{0, 1}, {1, 6}, {7, 6}, {13, 5}, {0, 0}}, 0, false, false, false},
    {{13, 13}, 1, 14, 6, {{0, 1}, {1, 6}, {7, 6}, {13, 1}, {0, 0}}, 0, false, false, true},
    {{14, 14}, 1, 16, 6, {{0, 1}, {1, 6}, {7, 6}, {13, 2}, {15, 1}}, 0, false, false, true},
    {{15, 69}, 1, 19, 6, {{0, 1}, {1, 6}, {7, 6}, {13, 5}, {18, 1}}, 0, false, false, true},
    {{17, 34}, -1, 12, 6, {{0, 1}, {1, 5}, {6, 5}, {11, 1}, {0, 0}}, 0, false, false, true},
    {{35, 35}, 0, 14, 6, {{0, 1}, {1, 5}, {6, 5}, {12, 2}, {0, 0}}, 0, false, false, false},
    {{36, 36}, 0, 17, 6, {{0, 1}, {1, 5}, {6, 5}, {12, 5}, {0, 0}}, 0, false, false, false},
    {{35, 35}, 1, 15, 6, {{0, 1}, {1, 5}, {6, 5}, {12, 2}, {14, 1}}, 0, false, false, true},
    {{36, 36}, 1, 18, 6, {{0, 1}, {1, 5}, {6, 5}, {12, 5}, {17, 1}}, 0, false, false, true},
    {{37, 37}, -1, 8, 4, {{0, 1}, {1, 6}, {7, 1}, {0, 0}, {0, 0}}, 0, false, false, true},
    {{38, 38}, 0, 10, 4, {{0, 1}, {1, 6}, {8, 2}, {0, 0}, {0, 0}}, 0, false, false, false},
    {{39, 39}, 0, 13, 4, {{0, 1}, {1, 6}, {8, 5}, {0, 0}, {0, 0}}, 0, false, false, false},
    {{38, 38}, 1, 11, 4, {{0, 1}, {1, 6}, {8, 2}, {10, 1}, {0, 0}}, 0, false, false, true},
    {{39, 39}, 1, 14, 4, {{0, 1}, {1, 6}, {8, 5}, {13, 1}, {0, 0}}, 0, false, false, true},
};

}  // namespace

// Needs nTextLen and the recorded guard positions, so it runs after _PrepareText and the pattern
// drawer. bPartition stays 0 when the text cannot be split, for instance when a display text has
// another length.
BCRESULT _CalcTextPos(tag_BarCode* bc, tagTextPos* tp)
{
    tp->bPartition = 0;
    const int marks = bc->bQuietZoneMarks ? 1 : 0;
    for (const PartitionRow& row : kPartitions) {
        if (row.types[0] != bc->eBCType && row.types[1] != bc->eBCType) continue;
        if (row.marks != -1 && row.marks != marks) continue;
        // Type and mark setting together match a single row, so a mismatch ends the search.
        if (tp->nTextLen != row.length || tp->nGuards != row.guards) return BCE_OK;
        for (int g = 0; g < BC_TEXT_GROUPS; ++g) {
            tp->arrnGroupStart[g] = row.groups[g][0];
            tp->arrnGroupLen[g] = row.groups[g][1];
        }
        tp->nFirstGuard = row.firstGuard;
        if (row.textStartAtSecondGuard) tp->dTextStart = tp->arrdGuardPos[1];
        tp->bLeadingGroup = row.leading;
        tp->bRightGroup = row.right;
        tp->bPartition = 1;
        return BCE_OK;
    }
    return BCE_OK;
}

// Sends the text to the user's callback if one is set, otherwise to the drawing layer. The
// callback gets neither box nor setAlign, and its alignment is renumbered from 0, 1, 2 to 1, 2, 3.
BCRESULT DrawTextWrapper(tag_BarCode* bc, tag_DrawContext* ctx, double x, double y, TRectangle box, const char* text,
                         long length, int align, int setAlign)
{
    TSetFontRotation(ctx, QuarterTurns(bc));
    if (bc->pfnDrawText) {
        if (TGetFormat(ctx) == 0 && TGetWindowsDC(ctx)) {
            x = TMillimetersToHimetric(x);
            y = TMillimetersToHimetric(y);
        }
        const int a = align == 0 ? 1 : align == 1 ? 2 : 3;
        return bc->pfnDrawText(bc->pCBData, TGetWindowsDC(ctx), &bc->lfFont, x, y, a, text, length);
    }
    if (setAlign) TSetHorizontalTextAlignment(ctx, align);
    return TDrawTextExt(ctx, x, y, &box, text, length);
}

// Centres each group between the end of one guard pair and the start of the next. With guards at
// 3, 4, 18, 20, 34 and 35, origin 0 and first guard 0, the centres are 1.5, 11 and 27. Call it
// only after _CalcTextPos has set bPartition.
BCRESULT _DrawPartitionText(tag_BarCode* bc, tag_DrawContext* ctx, const tagTextPos* tp, double startAlong,
                            double originAcross, double endAlong, double textLine)
{
    const int rot = RotationOf(bc);
    BCRESULT hr = BCE_OK;
    auto piece = [&](int i, double along, double across, int align) {
        const int g = i / 2;
        if (g < 0 || g >= BC_TEXT_GROUPS) return;
        int start = tp->arrnGroupStart[g];
        int len = tp->arrnGroupLen[g];
        // A range outside the text is cut to what exists, down to an empty piece, so nothing past
        // nTextLen is drawn.
        if (start < 0 || start > tp->nTextLen) start = tp->nTextLen;
        if (len < 0 || start + len > tp->nTextLen) len = tp->nTextLen - start;
        double x, y;
        ToXY(rot, along, across, &x, &y);
        hr = DrawTextWrapper(bc, ctx, x, y, tp->rectBox, tp->szText + start, len, align, 1);
    };
    const int G = tp->nGuards;
    double cur = std::fabs(tp->dTextStart) <= 0.0001 ? startAlong : tp->dTextStart;
    int i = tp->nFirstGuard;
    // The leading group is left-aligned at the start instead of centred, and uses up the first
    // guard pair.
    if (tp->bLeadingGroup && i < G) {
        piece(i, cur, textLine, 0);
        cur = tp->arrdGuardPos[i + 1];
        i += 2;
    }
    while (i < G) {
        piece(i, (cur + tp->arrdGuardPos[i]) / 2.0, textLine, 2);
        cur = i + 1 < G ? tp->arrdGuardPos[i + 1] : cur;
        i += 2;
    }
    if (tp->bAddOn) {
        // Add-on text sits level with the symbol's origin instead of on the text line, centred
        // between the add-on's start and the cursor.
        piece(i, (tp->dAddOnPos + endAlong) / 2.0, originAcross, 2);
        i += 2;
    }
    // With six guards this is group 3, or group 4 when an add-on has taken group 3.
    if (tp->bRightGroup) piece(i, endAlong, tp->bAddOn ? originAcross : textLine, 1);
    return hr;
}

// Draws the whole text as one piece, anchored between origin and cursor, so the cursor must
// already stand at the end of the bars. With setAlign 0 the layer keeps its earlier alignment, and
// align reaches only the callback.
BCRESULT _DrawStandardText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* tp, tagBCSize* s, int align)
{
    const int rot = RotationOf(bc);
    const double offset = tp->bTextAbove ? 0.0 : s->dNormalBarHeight + s->dTextDist;
    const bool horizontal = rot == 0 || rot == 180;
    const double origin = horizontal ? s->dOriginX : s->dOriginY;
    const double cursor = horizontal ? s->dCursorX : s->dCursorY;
    double anchor;
    switch (bc->eTextAlignment) {
    case ALIGN_LEFT: anchor = origin; break;
    case ALIGN_RIGHT: anchor = cursor; break;
    case 0:
    case ALIGN_CENTER: anchor = (origin + cursor) / 2.0; break;
    default: anchor = 0.0; break;
    }
    double x, y;
    // The offset leads from the origin across the reading direction: +y at 0, +x at 90, -y at 180
    // and -x at 270 degrees.
    switch (rot) {
    case 90: x = s->dOriginX + offset; y = anchor; break;
    case 180: x = anchor; y = s->dOriginY - offset; break;
    case 270: x = s->dOriginX - offset; y = anchor; break;
    default: x = anchor; y = s->dOriginY + offset; break;
    }
    return DrawTextWrapper(bc, ctx, x, y, tp->rectBox, tp->szText, tp->nTextLen, align, 0);
}
