// Human-readable text of linear symbols: formatting per type, measuring, and
// drawing as one line or, for EAN and UPC, in digit groups between the guards.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/bctext.h"
#include "core/typeregistry.h"
#include "render/textformat.h"

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// An angle other than 90, 180 or 270 counts as no turn, so the text is then drawn unrotated.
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
    // At 90 and 270 degrees the reading direction runs along y, so the two coordinates trade
    // places. No sign is flipped for 180 or 270: callers pass positions that already lie where the
    // turned symbol has them.
    if (rot == 90 || rot == 270) {
        *x = across;
        *y = along;
    } else {
        *x = along;
        *y = across;
    }
}

}  // namespace

// Returns how many leading digits form the application identifier and stores in *maxData the
// longest data it may carry. An identifier that is not recognised gives 0 for both. The first two
// digits decide most cases; values that the first switch does not list fall through to the
// families starting with 4, 8 and 9.
long _FormatAI(const char* data, long length, long* maxData)
{
    *maxData = 0;
    // Two identifier digits and at least one character of data are needed; this also makes the
    // reads of data[0] to data[2] valid.
    if (length < 3) return 0;
    const char a = data[0], b = data[1], c = data[2];
    if (!IsDigitChar(a) || !IsDigitChar(b)) return 0;
    // Sets the data limit and returns the identifier length in one step, so a recognised
    // identifier cannot leave *maxData at 0.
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
        // The third digit sets the limit: 233 gives 2 * 3 + 1 = 7 characters.
        if (length >= 4 && IsDigitChar(c)) return known(3, 2 * (c - '0') + 1);
        return 0;
    case 24: case 25: return known(3, 30);
    case 30: case 37: return known(2, 8);
    case 31: case 32: case 33: case 34: case 35: case 36:
        // Only the first two digits select this family; the third and fourth must be digits but
        // may have any value. Requiring length 5 leaves at least one character of data after the
        // four digits.
        if (length >= 5 && IsDigitChar(c) && IsDigitChar(data[3])) return known(4, 6);
        return 0;
    case 39:
        if (length >= 5 && IsDigitChar(data[3])) {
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
        // Builds the full number from the two digits already combined: 80 followed by 2 and 0
        // gives 8000 + 20 + 0 = 8020. Numbers not listed below are reported as unknown.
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
    // Reached for 90 to 99, as both leading digits were checked above.
    if (a == '9') return known(2, 30);
    return 0;
}

// Writes the printed text into buffer. A non-empty display text replaces the data and goes through
// no type formatter; otherwise the type's own formatter runs, or the plain one if the type table
// names none. With printing off or no data the result is an empty string. length may be null.
BCRESULT _FormatOutput(const tag_BarCode* bc, char* buffer, long size, long* length)
{
    // One byte of the buffer is held back for the terminating zero.
    BCTextWriter out(buffer, size - 1);
    if (bc->bPrintText) {
        if (bc->pszDisplayText && *bc->pszDisplayText) {
            out.Text(bc->pszDisplayText);
        } else if (bc->nDataLen > 0 && bc->pIntData && bc->nIntDataLen > 0) {
            const auto* d = static_cast<const unsigned char*>(bc->pIntData);
            const long n = bc->nIntDataLen;
            if (const auto format = BCTypeOf(bc->eBCType).formatText)
                format(bc, d, n, out);
            else
                FormatPlainText(bc, d, n, out);
        }
    }
    if (size > 0) buffer[out.Length()] = 0;
    if (length) *length = out.Length();
    return BCE_OK;
}

// Copies the record's font and adapts the copy, so the record keeps its height in points. Angles
// are in tenths of a degree; a rotation outside the four quarter turns keeps the escapement and
// orientation stored in the font.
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
    // A 10 point font gives 10 * 2540 / 72 = 352.8, rounded to 353 and stored as -353.
    font.lfHeight = -static_cast<int32_t>(h);
    return font;
}

// Sets the font, formats the text into tp and takes the room for it out of the bar height. Without
// text to print, tp is zeroed while s and *font stay untouched. It subtracts from s->dBarHeight in
// place, so a second call on the same s would shrink the bars again.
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
    // EAN and UPC ignore the text-above setting, since their digits stand between the guard bars
    // at the lower edge.
    tp->bTextAbove = BCTypeHas(bc->eBCType, BCF_EANUPC) ? 0 : (bc->bTextAbove ? 1 : 0);
    long len = 0;
    _FormatOutput(bc, tp->szText, BC_TEXT_SIZE, &len);
    tp->nTextLen = static_cast<int32_t>(len);
    // The height is measured after the font has been selected and the text formatted, as it
    // depends on both.
    const double h = TGetTextHeight(ctx, tp->szText, len);

    s->dTextDist = bc->nTextDist / 1000.0;
    s->dTextArea = s->dTextDist + h;
    // With a bar height of 20, a distance of 500 (0.5 after scaling) and a text height of 3, the
    // text area is 3.5 and the bars keep 16.5. A notch height of -1 then lets the guard bars reach
    // 16.5 + 0.5 + 3 / 2.2, about 18.36.
    s->dBarHeight -= s->dTextArea;
    s->dNormalBarHeight = s->dBarHeight;
    if (!s->bNoDisplayText)
        s->dGuardBarHeight = s->dNormalBarHeight;
    else if (bc->nNotchHeight == -1)
        s->dGuardBarHeight = s->dNormalBarHeight + s->dTextDist + h / 2.2;
    else
        s->dGuardBarHeight = s->dNormalBarHeight + bc->nNotchHeight / 1000.0;
    // Text above pushes the start of the bars down by the room it takes.
    s->dBarOffset = tp->bTextAbove ? s->dTextArea : 0.0;
    return BCE_OK;
}

namespace {

// One way to split a text, chosen by type and quiet-zone marks and valid for one exact text length
// and guard count. Group g belongs to guard index 2g, which is how the drawing code finds it.
struct PartitionRow {
    int types[2];
    int marks;  // 0 no, 1 yes, -1 either
    int length;
    int guards;
    int groups[BC_TEXT_GROUPS][2];  // (start, length); length 0: no group
    // Index into the guard positions, not into the groups: a value of 2 starts drawing with group
    // 1.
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

// Needs tp's text length, guard count and guard positions filled in beforehand. The first row
// matching type and marks decides, and bPartition becomes 1 only if length and guard count agree
// too.
BCRESULT _CalcTextPos(tag_BarCode* bc, tagTextPos* tp)
{
    tp->bPartition = 0;
    const int marks = bc->bQuietZoneMarks ? 1 : 0;
    for (const PartitionRow& row : kPartitions) {
        if (row.types[0] != bc->eBCType && row.types[1] != bc->eBCType) continue;
        if (row.marks != -1 && row.marks != marks) continue;
        // Type 13 without marks expects 13 characters and 6 guards; a 12-character text leaves
        // bPartition at 0, and the result is still BCE_OK.
        if (tp->nTextLen != row.length || tp->nGuards != row.guards) return BCE_OK;
        for (int g = 0; g < BC_TEXT_GROUPS; ++g) {
            tp->arrnGroupStart[g] = row.groups[g][0];
            tp->arrnGroupLen[g] = row.groups[g][1];
        }
        tp->nFirstGuard = row.firstGuard;
        // Other rows leave dTextStart alone; near zero, it makes _DrawPartitionText begin at
        // startAlong.
        if (row.textStartAtSecondGuard) tp->dTextStart = tp->arrdGuardPos[1];
        tp->bLeadingGroup = row.leading;
        tp->bRightGroup = row.right;
        tp->bPartition = 1;
        return BCE_OK;
    }
    return BCE_OK;
}

// Draws one piece of text, through the record's callback if there is one. The callback receives
// align as 1, 2 or 3 for 0, 1 or 2, whatever setAlign says. Without a callback, setAlign 0 keeps
// the alignment already set in the context.
BCRESULT DrawTextWrapper(tag_BarCode* bc, tag_DrawContext* ctx, double x, double y, TRectangle box, const char* text,
                         long length, int align, int setAlign)
{
    TSetFontRotation(ctx, QuarterTurns(bc));
    if (bc->pfnDrawText) {
        // The callback gets HIMETRIC coordinates when it draws on a device context, and
        // millimetres for other output.
        if (THasFormatProperty(ctx, FMTPROP_DEVICE_CONTEXT) && TGetWindowsDC(ctx)) {
            x = TMillimetersToHimetric(x);
            y = TMillimetersToHimetric(y);
        }
        const int a = align == 0 ? 1 : align == 1 ? 2 : 3;
        return bc->pfnDrawText(bc->pCBData, TGetWindowsDC(ctx), &bc->lfFont, x, y, a, text, length);
    }
    if (setAlign) TSetHorizontalTextAlignment(ctx, align);
    return TDrawTextExt(ctx, x, y, &box, text, length);
}

// Walks the guard positions in pairs and centres each digit group in the gap between them. For
// type 13 with 6 guards, i runs 0, 2, 4: group 0 lies between the start and guard 0, group 1
// between guards 1 and 2, group 2 between guards 3 and 4. The add-on and right-hand groups follow
// with the next indices.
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
        // Keeps each group inside the text: with 13 characters, start 12 and length 5 are cut to
        // length 1, and a start past the end gives an empty piece.
        if (start < 0 || start > tp->nTextLen) start = tp->nTextLen;
        if (len < 0 || start + len > tp->nTextLen) len = tp->nTextLen - start;
        double x, y;
        ToXY(rot, along, across, &x, &y);
        hr = DrawTextWrapper(bc, ctx, x, y, tp->rectBox, tp->szText + start, len, align, 1);
    };
    const int G = tp->nGuards;
    double cur = std::fabs(tp->dTextStart) <= 0.0001 ? startAlong : tp->dTextStart;
    int i = tp->nFirstGuard;
    if (tp->bLeadingGroup && i < G) {
        // The leading group is anchored at the start position itself instead of being centred in a
        // gap.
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
        // Add-on digits sit on the line at originAcross, not on the main text line. Advancing i
        // here moves the right-hand group on to the next entry: after 6 guards it is group 4 with
        // an add-on and group 3 without.
        piece(i, (tp->dAddOnPos + endAlong) / 2.0, originAcross, 2);
        i += 2;
    }
    if (tp->bRightGroup) piece(i, endAlong, tp->bAddOn ? originAcross : textLine, 1);
    return hr;
}

// Draws the whole text as one line. The anchor along the reading direction comes from the text
// alignment: with origin 10 and cursor 50, centring gives 30. The offset across places the line
// past the bars, or at the origin when the text is above.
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
    // Across the bars, the offset is added at 0 and 90 degrees and subtracted at 180 and 270,
    // where the symbol extends from its origin towards smaller coordinates.
    switch (rot) {
    case 90: x = s->dOriginX + offset; y = anchor; break;
    case 180: x = anchor; y = s->dOriginY - offset; break;
    case 270: x = s->dOriginX - offset; y = anchor; break;
    default: x = anchor; y = s->dOriginY + offset; break;
    }
    // The final 0 leaves the context's text alignment as it is, so align matters here only to a
    // callback.
    return DrawTextWrapper(bc, ctx, x, y, tp->rectBox, tp->szText, tp->nTextLen, align, 0);
}
