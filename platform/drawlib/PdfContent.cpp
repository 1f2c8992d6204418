// PDF page content (ISO 32000-1 8 and 9): filled paths and text in the
// standard Helvetica of the document's font resource /F1.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "drawlib/DrawContext.h"

namespace drawlib {

namespace {

constexpr double c_dPtPerMM = 72.0 / 25.4;
// Control-point distance of a quarter circle drawn as one cubic Bezier.
constexpr double c_dKappa = 0.5522847498307936;

std::string N(double v) { return FormatNumber(v, 4); }

std::string PdfFillColor(const tag_DrawContext& ctx, const TColor& c);

double X(const tag_DrawContext& ctx, double x) { return (ctx.page.dPageX + x) * c_dPtPerMM; }
double Y(const tag_DrawContext& ctx, double y) { return (ctx.page.dPageY + ctx.page.dPageH - y) * c_dPtPerMM; }

void SetFill(tag_DrawContext& ctx) { SetBodyFill(ctx, PdfFillColor, nullptr); }

// Numbers go straight into the content: a symbol's page is thousands of
// them, and a string for each cost more than the drawing.
void Num(std::string& s, double v)
{
    char buf[kMaxNumberChars];
    s.append(buf, FormatNumberTo(buf, v, 4));
}

// "x y", then the operator text `op` (with its space in front).
void Point(std::string& s, double x, double y, const char* op)
{
    Num(s, x);
    s += ' ';
    Num(s, y);
    s += op;
}

void Curve(std::string& s, double x1, double y1, double x2, double y2, double x3, double y3)
{
    Point(s, x1, y1, " ");
    Point(s, x2, y2, " ");
    Point(s, x3, y3, " c\n");
}

void Circle(std::string& s, double cx, double cy, double r)
{
    const double k = c_dKappa * r;
    Point(s, cx + r, cy, " m\n");
    Curve(s, cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    Curve(s, cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    Curve(s, cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    Curve(s, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    s += "h\n";
}

// A page extent of the fragment's size line: ten characters, two decimals,
// zeros in front, so that the line (and the page box made of it) has one
// length whatever the page.
std::string Fixed10(double pt)
{
    if (!std::isfinite(pt) || pt < 0.0) pt = 0.0;
    pt = std::min(pt, 9999999.99);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, pt, std::chars_format::fixed, 2);
    std::string s(buf, res.ec == std::errc() ? res.ptr : buf);
    if (s.empty()) s = "0.00";
    if (s.size() < 10) s.insert(0, 10 - s.size(), '0');
    return s;
}

std::string PdfFillColor(const tag_DrawContext& ctx, const TColor& c)
{
    if (ctx.nColorMode == 1) {
        double g = 0;
        TGetColorGray(&c, &g);
        return FormatNumber(g, 4) + " g";
    }
    if (ctx.nColorMode == 2) {
        double cy = 0, m = 0, y = 0, k = 0;
        TGetColorCmyk(&c, &cy, &m, &y, &k);
        return FormatNumber(cy, 4) + " " + FormatNumber(m, 4) + " " + FormatNumber(y, 4) + " " + FormatNumber(k, 4) +
               " k";
    }
    double r = 0, g = 0, b = 0;
    TGetColorRgb(&c, &r, &g, &b);
    return FormatNumber(r, 4) + " " + FormatNumber(g, 4) + " " + FormatNumber(b, 4) + " rg";
}

BCRESULT PdfRect(tag_DrawContext& ctx, double x1, double y1, double x2, double y2)
{
    const double X1 = X(ctx, std::min(x1, x2)), X2 = X(ctx, std::max(x1, x2));
    const double Y1 = Y(ctx, std::max(y1, y2)), Y2 = Y(ctx, std::min(y1, y2));
    // An empty rectangle must not become a hairline.
    if (!(X2 - X1 > 0.0) || !(Y2 - Y1 > 0.0)) return BCE_OK;
    SetFill(ctx);
    Point(ctx.page.sBody, X1, Y1, " ");
    Point(ctx.page.sBody, X2 - X1, Y2 - Y1, " re f\n");
    return BCE_OK;
}

BCRESULT PdfRing(tag_DrawContext& ctx, double cx, double cy, double rInner, double rOuter)
{
    SetFill(ctx);
    const double x = X(ctx, cx), y = Y(ctx, cy);
    Circle(ctx.page.sBody, x, y, rOuter * c_dPtPerMM);
    if (rInner > 0.0) Circle(ctx.page.sBody, x, y, rInner * c_dPtPerMM);
    ctx.page.sBody += "f*\n";  // even-odd: the inner circle stays open
    return BCE_OK;
}

BCRESULT PdfHexagon(tag_DrawContext& ctx, const TPoint* points)
{
    SetFill(ctx);
    for (int i = 0; i < 6; ++i) Point(ctx.page.sBody, X(ctx, points[i].x), Y(ctx, points[i].y), i ? " l\n" : " m\n");
    ctx.page.sBody += "h f\n";
    return BCE_OK;
}

BCRESULT PdfText(tag_DrawContext& ctx, double x, double y, const uint8_t* text, size_t length)
{
    const double em = ctx.dFontMM;
    const TextPlacement t =
        PlaceText(x, y, TextWidthEm(text, length) * em, em, ctx.nHAlign, ctx.nVAlign, ctx.nFontRotation);
    if (ctx.nBkMode == 0) {
        const double X1 = X(ctx, t.boxLeft), X2 = X(ctx, t.boxRight);
        const double Y1 = Y(ctx, t.boxBottom), Y2 = Y(ctx, t.boxTop);
        ctx.page.sBody += "q " + PdfFillColor(ctx, ctx.clrApplied[1]) + " " + N(X1) + " " + N(Y1) + " " + N(X2 - X1) +
                     " " + N(Y2 - Y1) + " re f Q\n";
    }
    SetFill(ctx);
    // The text matrix turns counter-clockwise on the page, whose y grows upwards.
    ctx.page.sBody += "BT /F1 " + N(em * c_dPtPerMM) + " Tf " + std::to_string(t.cos) + " " + std::to_string(t.sin) +
                 " " + std::to_string(-t.sin) + " " + std::to_string(t.cos) + " " + N(X(ctx, t.originX)) + " " +
                 N(Y(ctx, t.originY)) + " Tm " + PsString(text, length) + " Tj ET\n";
    return BCE_OK;
}

// The content is the head, the body and the tail, handed on as they are;
// the tail's last byte closes the fragment and is not part of the content.
BCRESULT PdfEnd(tag_DrawContext& ctx)
{
    static const char c_szTail[] = "Q\n\n";
    const std::string head = "% 0 " + Fixed10((ctx.page.dPageY + ctx.page.dPageH) * c_dPtPerMM) + " " +
                             Fixed10((ctx.page.dPageX + ctx.page.dPageW) * c_dPtPerMM) + "\nq\n";
    const OutputPiece pieces[] = {{head.data(), head.size()},
                                  {ctx.page.sBody.data(), ctx.page.sBody.size()},
                                  {c_szTail, sizeof c_szTail - 1}};
    return Deliver(ctx, pieces, 3);
}

}  // namespace

extern const KindOps c_pdfOps = {DRAWFMT_PDF, FMTPROP_VECTOR | FMTPROP_Y_UP, ResetPage, BeginPage, PdfEnd,
                                 PdfRect, nullptr, PdfRing, PdfHexagon, PdfText, nullptr, nullptr};

}  // namespace drawlib
