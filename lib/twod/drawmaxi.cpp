// MaxiCode symbol character placement (ISO/IEC 16023 Figure 5 module
// sequence) into the hexagon grid, and the drawing of the grid with the
// bull's-eye through the drawing layer or the ring and hexagon callbacks.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drawlib/DrawLib.h"
#include "render/barcsize.h"
#include "render/sizeapi.h"
#include "twod/maxicode.h"

namespace {

// The finder zone around the bull's-eye: primary message codewords 0-19
// and the fixed modules. "c5 b0,1" puts bits 0 and 1 of codeword 5 into the
// listed modules in that order; dark and light modules are fixed.
constexpr int kFinderFirstRow = 9;
// Entry r describes grid row 9 + r. A codeword item must list one bit per module and must contain
// a 'b', because the parser looks for that letter without testing for a miss.
const char* const kFinderRows[15] = {
    "8-9 c13 b4,5; 10-11 dark; 12-13 c2 b4,5; 14-15 c6 b4,5; 16 c0 b3; 17 light; 18-19 c7 b3,4; 20-21 c18 b4,5",
    "8-9 c13 b2,3; 10 c6 b1; 11 dark; 12-13 c2 b2,3; 14-15 c6 b2,3; 16 c0 b2; 17-18 light; 19 c7 b2; "
    "20-21 c18 b2,3",
    "8-9 c13 b0,1; 10 c6 b0; 11-15 light; 16-17 c0 b0,1; 18-19 c7 b0,1; 20-21 c18 b0,1",
    "6-7 c17 b4,5; 8-9 c9 b4,5; 10 c2 b1; 11-17 light; 18-19 c3 b3,4; 20-21 c14 b4,5",
    "6-7 c17 b2,3; 8-9 c9 b2,3; 10-17 light; 18-19 c3 b1,2; 20-21 c14 b2,3",
    "6-7 c17 b0,1; 8-9 c9 b0,1; 10-18 light; 19 c3 b0; 20-21 c14 b0,1",
    "6 c8 b5; 7 dark; 8 c5 b5; 9-18 light; 19 c0 b5; 20-21 c8 b0,1",
    "6 c8 b4; 7 light; 8 dark; 9-19 light; 20 dark; 21 light",
    "6-7 c8 b2,3; 8 c5 b4; 9-18 light; 19 c0 b4; 20 dark; 21 c7 b5",
    "6-7 c16 b4,5; 8-9 c10 b4,5; 10-18 light; 19 c4 b3; 20-21 c15 b4,5",
    "6-7 c16 b2,3; 8-9 c10 b2,3; 10-17 light; 18-19 c4 b1,2; 20-21 c15 b2,3",
    "6-7 c16 b0,1; 8-9 c10 b0,1; 10 c2 b0; 11-17 light; 18 c3 b5; 19 c4 b0; 20-21 c15 b0,1",
    "8-9 c12 b4,5; 10 c5 b3; 11-16 light; 17 c1 b1; 18-19 c11 b4,5; 20-21 c19 b4,5",
    "8-9 c12 b2,3; 10 dark; 11 light; 12-13 c1 b4,5; 14-15 c5 b0,1; 16 c1 b0; 17 dark; 18-19 c11 b2,3; "
    "20-21 c19 b2,3",
    "8-9 c12 b0,1; 10 dark; 11 c5 b2; 12-13 c1 b2,3; 14-15 c4 b4,5; 16 light; 17 dark; 18-19 c11 b0,1; "
    "20-21 c19 b0,1",
};

// The three markers are negative so that they can share FinderCell::cw with real codeword numbers,
// which start at 0.
constexpr int kFree = -3;   // not part of the finder zone
constexpr int kLight = -2;  // fixed light
constexpr int kDark = -1;   // fixed dark

// One module of the finder zone: a codeword's bit, or fixed.
struct FinderCell {
    // Cells no table item mentions keep kFree, and MaxiBuildGrid then leaves the regular codeword
    // bits there alone.
    int cw = kFree;
    int bit = 0;
};

struct FinderZone {
    FinderCell cells[MAXI_ROWS][MAXI_COLUMNS];
};

// Expands kFinderRows into one cell per module by walking the items of each row. The text is
// trusted to be well formed, so an edit to the table must keep its syntax exactly.
FinderZone ParseFinderZone()
{
    FinderZone z;
    for (int r = 0; r < 15; ++r) {
        const std::string row = kFinderRows[r];
        size_t at = 0;
        while (at < row.size()) {
            size_t end = row.find(';', at);
            // The last item has no semicolon and runs to the end of the string; at then lands past
            // the end and stops the loop.
            if (end == std::string::npos) end = row.size();
            const std::string item = row.substr(at, end - at);
            at = end + 1;
            const char* p = item.c_str();
            while (*p == ' ') ++p;
            char* q = nullptr;
            const int first = static_cast<int>(strtol(p, &q, 10));
            int last = first;
            // strtol leaves q on the first character after the number. Without a '-' the item
            // covers one module and last stays equal to first.
            if (*q == '-') last = static_cast<int>(strtol(q + 1, &q, 10));
            while (*q == ' ') ++q;
            FinderCell* cell = &z.cells[kFinderFirstRow + r][0];
            if (*q == 'c') {
                const int cw = static_cast<int>(strtol(q + 1, &q, 10));
                // Moves past the 'b', then reads one bit number per module. "12-13 c2 b4,5" gives
                // module 12 bit 4 and module 13 bit 5 of codeword 2.
                q = strchr(q, 'b') + 1;
                for (int m = first; m <= last; ++m) {
                    cell[m].cw = cw;
                    cell[m].bit = static_cast<int>(strtol(q, &q, 10));
                    if (*q == ',') ++q;
                }
            } else {
                for (int m = first; m <= last; ++m) cell[m].cw = *q == 'd' ? kDark : kLight;
            }
        }
    }
    return z;
}

const FinderZone& Finder()
{
    // Parsed on the first call and kept for the life of the program; the language guarantees a
    // single initialization even with several threads.
    static const FinderZone zone = ParseFinderZone();
    return zone;
}

// Codewords per group of three rows, and the two-module slots a group
// uses (the slots between belong to the finder zone).
constexpr int kGroupWords[11] = {14, 14, 14, 7, 6, 6, 6, 7, 14, 14, 14};

// Lists the free slots of group g from left to right and returns their number. Slot s covers
// columns 2s and 2s + 1, so the 14 slots span columns 0-27. Groups 3-7 are grid rows 9-23, the
// rows of the finder table: group 3 loses slots 4-10 (columns 8-21) and keeps 7, group 4 loses
// slots 3-10 (columns 6-21) and keeps 6.
int GroupSlots(int g, int slots[14])
{
    int n = 0;
    for (int s = 0; s < 14; ++s) {
        const bool finder = (g == 3 || g == 7) ? (s >= 4 && s <= 10) : (g >= 4 && g <= 6) ? (s >= 3 && s <= 10) : false;
        if (!finder) slots[n++] = s;
    }
    return n;
}

// Where every bit of every codeword goes, worked out once: the grid of a
// symbol is then the fixed modules and one load and store per data module.
struct GridMap {
    // Bit `bit` of codeword cw into module `module`, or for a pair bits bit
    // and bit + 1 into it and its right neighbour: two neighbours that take
    // consecutive bits, as most do, are one two-byte store.
    struct Place {
        uint16_t module;  // row * MAXI_COLUMNS + column
        uint8_t cw, bit;
    };
    uint8_t fixed[MAXI_ROWS][MAXI_COLUMNS] = {};  // the fixed dark modules
    // Kept apart, so that the loops that place them do not branch.
    Place pairs[MAXI_ROWS * MAXI_COLUMNS] = {}, singles[MAXI_ROWS * MAXI_COLUMNS] = {};
    int nPairs = 0, nSingles = 0;
    BCRESULT status = BCE_OK;

    GridMap()
    {
        // Each module's source in the order of the placement, a later one
        // replacing an earlier: a codeword bit as cw * 8 + bit, or fixed.
        int source[MAXI_ROWS][MAXI_COLUMNS];
        for (auto& row : source)
            for (int& m : row) m = kLight;
        // Regular part: codewords 20-135 in groups of three rows.
        int next = 20;
        for (int g = 0; g < 11; ++g) {
            int slots[14];
            const int n = GroupSlots(g, slots);
            if (n != kGroupWords[g]) status = BCE_UNEXPECTED;
            for (int j = 0; j < n; ++j) {
                const int k = (g % 2 == 0) ? next + j : next + n - 1 - j;
                const int s = slots[j];
                for (int line = 0; line < 3; ++line) {
                    const int low = 4 - 2 * line;  // bits 4,5 / 2,3 / 0,1, the lower one left
                    source[3 * g + line][2 * s] = k * 8 + low;
                    source[3 * g + line][2 * s + 1] = k * 8 + low + 1;
                }
            }
            next += n;
        }
        if (next != 136) status = BCE_UNEXPECTED;
        // Right column: codewords 136-143, four rows each.
        source[0][28] = source[0][29] = kDark;
        for (int k = 0; k < 8; ++k) {
            const int c = (136 + k) * 8;
            source[4 * k + 1][28] = c + 5;
            source[4 * k + 2][28] = c + 3;
            source[4 * k + 2][29] = c + 4;
            source[4 * k + 3][28] = c + 2;
            source[4 * k + 4][28] = c + 0;
            source[4 * k + 4][29] = c + 1;
        }
        // Finder zone: the primary message and the orientation modules.
        const FinderZone& z = Finder();
        for (int r = 0; r < MAXI_ROWS; ++r)
            for (int m = 0; m < MAXI_COLUMNS; ++m) {
                const FinderCell& c = z.cells[r][m];
                if (c.cw != kFree) source[r][m] = c.cw < 0 ? c.cw : c.cw * 8 + c.bit;
            }
        for (int r = 0; r < MAXI_ROWS; ++r)
            for (int m = 0; m < MAXI_COLUMNS; ++m) {
                const int v = source[r][m];
                fixed[r][m] = v == kDark;
                if (v < 0) continue;
                const bool pair = m + 1 < MAXI_COLUMNS && v % 8 < 7 && source[r][m + 1] == v + 1;
                const Place place{static_cast<uint16_t>(r * MAXI_COLUMNS + m), static_cast<uint8_t>(v / 8),
                                  static_cast<uint8_t>(v % 8)};
                if (pair) {
                    pairs[nPairs++] = place;
                    ++m;
                } else {
                    singles[nSingles++] = place;
                }
            }
    }
};

}  // namespace

BCRESULT MaxiBuildGrid(const unsigned char* cw, uint8_t grid[MAXI_ROWS][MAXI_COLUMNS])
{
    static const GridMap map;
    if (map.status != BCE_OK) return map.status;
    memcpy(grid, map.fixed, sizeof map.fixed);
    uint8_t* g = &grid[0][0];
    // Two modules from two bits: bit 0 to the first byte, bit 1 to the second.
    static const uint8_t kPairs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < map.nPairs; ++i) {
        const GridMap::Place& p = map.pairs[i];
        memcpy(g + p.module, kPairs[(cw[p.cw] >> p.bit) & 3], 2);
    }
    for (int i = 0; i < map.nSingles; ++i) {
        const GridMap::Place& p = map.singles[i];
        g[p.module] = static_cast<uint8_t>((cw[p.cw] >> p.bit) & 1);
    }
    return BCE_OK;
}

namespace {

constexpr double kNominalModule = 25.5 / 29.0;  // mm: 0.8793103448275862
const double kRoot3 = std::sqrt(3.0);
// Inner and outer radius of three rings in turn, in millimetres at the nominal module width;
// dRingScale adapts them to another width.
constexpr double kRingRadius[6] = {0.51, 1.18, 1.86, 2.53, 3.20, 3.87};

// Geometry in symbol axes: u runs along a module row, v from row to row. The signs give each axis
// its device direction, and dFirstU and dFirstV are the centre of the first module of row 0.
struct tag_MaxiSize {
    double dFirstU = 0.0, dFirstV = 0.0;
    double dCentreX = 0.0, dCentreY = 0.0;
    double dModWidth = 0.0;
    double dHexHeight = 0.0;
    double dRowHeight = 0.0;
    double dSignU = 1.0, dSignV = 1.0;
    double dRingScale = 1.0;
    bool bAcross = false;  // 90 and 270 degrees: u is device y
};

// Derives all sizes from the module width. The rectangle supplies only the corner the symbol
// starts from: its extent is not fitted, and without a fixed width the nominal module is used.
BCRESULT ComputeSizes(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect, tag_MaxiSize* s)
{
    double m = GetModuleWidth(bc, ctx);
    if (m >= 0.0) {
        // A symbol of no size would scan as nothing at all.
        if (!(m > 0.0)) return BCE_INVALID_PARAMETER;
        s->dRingScale = m / kNominalModule;
    } else {
        m = kNominalModule;
        s->dRingScale = 1.0;
    }
    s->dModWidth = m;
    // A hexagon m wide between its flat sides is 2m/√3 high, and rows interlock at three quarters
    // of that. The nominal 0.8793 gives a height of 1.0153 and a row pitch of 0.7615.
    s->dHexHeight = 2.0 * m / kRoot3;
    s->dRowHeight = 1.5 * m / kRoot3;
    double uBase = 0.0, vBase = 0.0;
    // At 90 degrees u runs up from the bottom and rows advance to the right; at 270 u runs down
    // from the top and rows advance to the left. Both turned cases start slightly inside the
    // rectangle.
    switch (RotationOf(bc)) {
    case 0: s->dSignU = 1; s->dSignV = 1; uBase = rect.left; vBase = rect.top; break;
    case 90:
        s->dSignU = -1; s->dSignV = 1;
        uBase = rect.bottom - m / 5; vBase = rect.left + s->dHexHeight / 7;
        s->bAcross = true;
        break;
    case 180: s->dSignU = -1; s->dSignV = -1; uBase = rect.right; vBase = rect.bottom; break;
    case 270:
        s->dSignU = 1; s->dSignV = -1;
        uBase = rect.top + m / 5; vBase = rect.right - s->dHexHeight / 7;
        s->bAcross = true;
        break;
    default: return BCE_INVALID_PARAMETER;
    }
    // Modules are drawn about their centres, so the first one lies half a module and half a
    // hexagon height in from the base.
    s->dFirstU = uBase + s->dSignU * m / 2;
    s->dFirstV = vBase + s->dSignV * s->dHexHeight / 2;
    // The bull's-eye sits on module 14 of row 16, an even row without the half-module shift. With
    // m = 1 at the origin and no rotation this is 14.5 across and about 14.43 down.
    const double u = s->dFirstU + 14 * m * s->dSignU;
    const double v = s->dFirstV + 16 * s->dRowHeight * s->dSignV;
    s->dCentreX = s->bAcross ? v : u;
    s->dCentreY = s->bAcross ? u : v;
    return BCE_OK;
}

bool OnDeviceContext(tag_DrawContext* ctx) { return THasFormatProperty(ctx, FMTPROP_DEVICE_CONTEXT) && TGetWindowsDC(ctx); }

// The ring and hexagon callbacks receive HIMETRIC units on a Windows device context and plain
// millimetres otherwise.
double CallbackUnits(tag_DrawContext* ctx, double mm) { return OnDeviceContext(ctx) ? TMillimetersToHimetric(mm) : mm; }

BCRESULT DrawRing(tag_BarCode* bc, tag_DrawContext* ctx, double cx, double cy, double r1, double r2)
{
    if (!bc->pfnDrawRing) return TDrawRing(ctx, cx, cy, r1, r2);
    return bc->pfnDrawRing(bc->pCBData, TGetWindowsDC(ctx), CallbackUnits(ctx, cx), CallbackUnits(ctx, cy),
                           CallbackUnits(ctx, r1), CallbackUnits(ctx, r2));
}

BCRESULT DrawFinder(tag_BarCode* bc, tag_DrawContext* ctx, const tag_MaxiSize& s)
{
    BCRESULT hr = BCE_OK;
    // Goes from the outermost ring inwards, with radii 2 * ring and 2 * ring + 1: ring 2 uses 3.20
    // and 3.87. The first error ends it.
    for (int ring = 2; ring >= 0 && hr == BCE_OK; --ring)
        hr = DrawRing(bc, ctx, s.dCentreX, s.dCentreY, kRingRadius[2 * ring] * s.dRingScale,
                      kRingRadius[2 * ring + 1] * s.dRingScale);
    return hr;
}

BCRESULT DrawHexagon(tag_BarCode* bc, tag_DrawContext* ctx, const TPoint corners[6])
{
    if (!bc->pfnDrawHexagon) return TDrawHexagon(ctx, corners);
    // The callback takes separate x and y arrays; they live on this stack frame and are valid only
    // during the call.
    double x[6], y[6];
    for (int i = 0; i < 6; ++i) {
        x[i] = CallbackUnits(ctx, corners[i].x);
        y[i] = CallbackUnits(ctx, corners[i].y);
    }
    return bc->pfnDrawHexagon(bc->pCBData, TGetWindowsDC(ctx), x, y);
}

BCRESULT _MaxiPrintHexagon(tag_BarCode* bc, tag_DrawContext* ctx, const tag_MaxiSize& s, double x, double y)
{
    // -1: the default size; 0: no undercut, the full size.
    const int u = bc->maxi.nUnderCut;
    const double f = u == -1 ? 0.7 : u == 0 ? 1.0 : u / 100.0;
    const double W = f * s.dModWidth;
    const double H = f * s.dHexHeight;
    const double a = H / 2;
    const double b = f * s.dRowHeight - H / 2;
    TPoint c[6];
    if (!s.bAcross) {
        c[0] = {x, y - a}; c[1] = {x + W / 2, y - b}; c[2] = {x + W / 2, y + b};
        c[3] = {x, y + a}; c[4] = {x - W / 2, y + b}; c[5] = {x - W / 2, y - b};
    } else {
        c[0] = {x - a, y}; c[1] = {x - b, y + W / 2}; c[2] = {x + b, y + W / 2};
        c[3] = {x + a, y}; c[4] = {x + b, y - W / 2}; c[5] = {x - b, y - W / 2};
    }
    return DrawHexagon(bc, ctx, c);
}

BCRESULT _MaxiPrintRow(tag_BarCode* bc, tag_DrawContext* ctx, const tag_MaxiSize& s, const uint8_t* row, int r)
{
    const double v = s.dFirstV + r * s.dRowHeight * s.dSignV;
    double u = s.dFirstU;
    // Odd rows start half a module further along u and hold one module less, so their last grid
    // cell is not read.
    if (r % 2) u += s.dModWidth / 2 * s.dSignU;
    const int modules = r % 2 ? MAXI_COLUMNS - 1 : MAXI_COLUMNS;
    BCRESULT hr = BCE_OK;
    for (int i = 0; i < modules && hr == BCE_OK; ++i) {
        if (!row[i]) continue;
        const double ui = u + i * s.dModWidth * s.dSignU;
        hr = s.bAcross ? _MaxiPrintHexagon(bc, ctx, s, v, ui) : _MaxiPrintHexagon(bc, ctx, s, ui, v);
    }
    return hr;
}

// Measures on a byte copy, so the calculation cannot alter the fields of the caller's record. The
// empty rectangle is enough because the sizes do not depend on position. An invalid rotation or a
// zero module width yields 0.0.
double SizeOf(tag_BarCode* bc, tag_DrawContext* ctx, double (*pick)(const tag_MaxiSize&))
{
    tag_BarCode copy;
    memcpy(&copy, bc, sizeof copy);
    tag_MaxiSize s;
    if (ComputeSizes(&copy, ctx, TRectangle{0.0, 0.0, 0.0, 0.0}, &s) != BCE_OK) return 0.0;
    return pick(s);
}

}  // namespace

BCRESULT DrawMaxi(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect)
{
    bc->bPrintText = 0;
    bc->nBearerBarWidth = 0;
    tag_MaxiSize s;
    BCRESULT hr = ComputeSizes(bc, ctx, rect, &s);
    if (hr != BCE_OK) return hr;
    // Set once for the whole symbol, before the first ring is drawn.
    TSetColor(ctx, 0, bc->clrBarcode);
    TSetColor(ctx, 1, bc->clrBackground);
    TApplyColors(ctx);
    hr = DrawFinder(bc, ctx, s);
    // A record no MaxiCode create has filled draws an empty grid.
    static const uint8_t c_empty[MAXI_ROWS][MAXI_COLUMNS] = {};
    const auto& grid = bc->maxi.pGrid ? *bc->maxi.pGrid : c_empty;
    for (int r = 0; r < MAXI_ROWS && hr == BCE_OK; ++r) hr = _MaxiPrintRow(bc, ctx, s, grid[r], r);
    return hr;
}

double _GetMaxiModWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    return SizeOf(bc, ctx, [](const tag_MaxiSize& s) { return s.dModWidth; });
}

double _GetMaxiWidth(tag_BarCode* bc, tag_DrawContext* ctx)
{
    // Even rows are 30 modules wide and the shifted odd rows end within that; the nominal module
    // gives about 26.38 mm.
    return SizeOf(bc, ctx, [](const tag_MaxiSize& s) { return 30 * s.dModWidth; });
}

double _GetMaxiHeight(tag_BarCode* bc, tag_DrawContext* ctx)
{
    // Rows overlap, so the height is 32 row pitches plus one full hexagon: about 24.37 + 1.02 =
    // 25.38 mm at nominal size.
    return SizeOf(bc, ctx, [](const tag_MaxiSize& s) { return 32 * s.dRowHeight + s.dHexHeight; });
}
