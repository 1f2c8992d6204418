/*
 * Splits data over a grid of barcodes and works out the rows, columns, data per symbol, gaps and
 * used size. MultiBC_CalculateLayout clears the layout and, by size mode, either fits a grid to
 * the rectangle's proportions or optimizes it for the module width of a device; the type's family
 * then selects linear, PDF417 or matrix rules. The steps share the layout record and depend on
 * order: rectangle, module width and gaps must be in it before cells can be counted. The device
 * path also changes the barcode record, namely its size mode and, for PDF417, row height and
 * columns.
 */
#include "registry/multilayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/data.h"
#include "core/typeregistry.h"
#include "render/sizeapi.h"
#include "zorvanta.h"

namespace {

// ceil(a / b) for positive b, in 64 bits so that counts times limits
// cannot overflow.
int CeilDiv(int64_t a, int64_t b)
{
    // Adding b - 1 makes the division round up: 25 over 10 is 34 / 10 = 3, and 0 stays 0. Results
    // beyond an int are capped.
    const int64_t q = (a + b - 1) / b;
    return q > INT32_MAX ? INT32_MAX : static_cast<int>(q);
}

// Grid counts from a double, kept inside an int.
int CountOf(double x)
{
    // Written as a negation so that a NaN also gives 0. Fractions are cut off, because a cell that
    // fits only in part does not count.
    if (!(x > 0.0)) return 0;
    return x >= INT32_MAX ? INT32_MAX : static_cast<int>(x);
}

// Zero or a negative limit in the record means that the user has set none.
int UserLimit(const tag_BarCode* bc) { return bc->multiBC.nDataLimit > 0 ? bc->multiBC.nDataLimit : MULTIBC_NO_LIMIT; }

// The record's distances where it has them, else the family's recommended
// one on whole device pixels.
void SetDistances(tag_BarCode* bc, tag_DrawContext* ctx, tagMultiBarcodeLayout* l, double recommended)
{
    // The two gaps are chosen separately, so a record may fix one and leave the other to the
    // recommendation.
    const double adjusted = AdjustToResolution(bc, ctx, recommended);
    l->dHDist = bc->multiBC.dHDist > 0.0 ? bc->multiBC.dHDist : adjusted;
    l->dVDist = bc->multiBC.dVDist > 0.0 ? bc->multiBC.dVDist : adjusted;
}

// Tells whether rows * columns * limit reaches the data length: 3 by 4 cells of 50 hold 600 but
// not 601. Without a limit any grid with at least one cell will do. A grid with no rows or columns
// holds nothing, not even empty data.
bool GridHolds(const tagMultiBarcodeLayout* l, int length)
{
    if (l->nRows <= 0 || l->nColumns <= 0) return false;
    if (l->nDataLimit <= 0 || l->nDataLimit == MULTIBC_NO_LIMIT) return true;
    return static_cast<int64_t>(l->nRows) * l->nColumns * l->nDataLimit >= length;
}

// Every cell at least 1 mm wide and high.
bool CellsAtLeastOneMM(const tagMultiBarcodeLayout* l)
{
    // The right side is the width left for cells once the gaps are taken off. With 10 columns on
    // 100 mm and gaps of 6.35 mm, 42.85 mm remain, which is enough for 10 cells of 1 mm.
    return l->nColumns <= l->dWidth - (l->nColumns - 1) * l->dHDist &&
           l->nRows <= l->dHeight - (l->nRows - 1) * l->dVDist;
}

// Rows and columns from the data when the record fixes neither or one of
// them; aspect weighs the rectangle's height against its width.
BCRESULT RowsAndColumnsFromData(const tag_BarCode* bc, tagMultiBarcodeLayout* l, double aspect)
{
    // Counts fixed in the record win. If one is fixed, the other follows from the data;
    // CalculateRowsFromData serves both directions, as it merely divides by lines times limit.
    const int rows = bc->multiBC.nRows, cols = bc->multiBC.nColumns, len = bc->nDataLen;
    const int limit = l->nDataLimit;
    if (limit <= 0) return BCE_INPUT_TOO_LONG;  // no grid divides by it
    if (rows > 0 && cols > 0) {
        l->nRows = rows;
        l->nColumns = cols;
    } else if (rows > 0) {
        l->nRows = rows;
        l->nColumns = CalculateRowsFromData(rows, limit, len);
    } else if (cols > 0) {
        l->nColumns = cols;
        l->nRows = CalculateRowsFromData(cols, limit, len);
    } else {
        // n is the number of symbols needed. Taking the root of n * aspect as rows gives the grid
        // the shape of the rectangle: 8 symbols with aspect 0.5 make ceil(sqrt(4)) = 2 rows and 4
        // columns. Without a width the symbols stack in one column. Empty data makes n 0 and
        // leaves no columns.
        const int n = limit == MULTIBC_NO_LIMIT ? 1 : CeilDiv(len, limit);
        const double q = l->dWidth > 0.0 ? std::ceil(std::sqrt(n * aspect)) : n;
        l->nRows = std::max(1, CountOf(q));
        l->nColumns = CeilDiv(n, l->nRows);
    }
    return BCE_OK;
}

// ---- linear family ----------------------------------------------------------

BCRESULT Linear_FitIntoBoundingRect(tag_BarCode* bc, tagMultiBarcodeLayout* l)
{
    l->nDataLimit = UserLimit(bc);
    // Halving the width asks for cells twice as wide as high. A square of 100 by 100 with 8
    // symbols has aspect 2, hence 4 rows and 2 columns with cells of 50 by 25.
    return RowsAndColumnsFromData(bc, l, l->dWidth > 0.0 ? l->dHeight / (0.5 * l->dWidth) : 0.0);
}

// Uses the counts of the record, or derives the missing one from the data; with neither fixed, the
// symbols stack in one column. The grid must then hold all data in cells of at least 1 mm, or the
// result is BCE_DOES_NOT_FIT.
BCRESULT Linear_OptimizeForDevice(tag_BarCode* bc, tag_DrawContext* ctx, tagMultiBarcodeLayout* l)
{
    l->nDataLimit = UserLimit(bc);
    // The recommended gap is ten modules but at least 6.35: a module of 0.8 gives 8, one of 0.5
    // gives 6.35.
    const double ten = 10.0 * l->dModuleWidth;
    SetDistances(bc, ctx, l, ten > 6.35 ? ten : 6.35);
    const int rows = bc->multiBC.nRows, cols = bc->multiBC.nColumns, len = bc->nDataLen;
    if (rows > 0 && cols > 0) {
        l->nRows = rows;
        l->nColumns = cols;
    } else if (cols > 0) {
        l->nColumns = cols;
        l->nRows = CalculateRowsFromData(cols, l->nDataLimit, len);
    } else if (rows > 0) {
        l->nRows = rows;
        l->nColumns = CalculateRowsFromData(rows, l->nDataLimit, len);
    } else {
        l->nColumns = 1;
        l->nRows = CalculateRowsFromData(1, l->nDataLimit, len);
    }
    if (l->nColumns > l->dWidth - (l->nColumns - 1) * l->dHDist && l->nRows > l->dHeight - (l->nRows - 1) * l->dVDist) {
        l->bSettled = 1;
        l->dUsedWidth = 0.0;
        l->dUsedHeight = 0.0;
    }
    return GridHolds(l, len) && CellsAtLeastOneMM(l) ? BCE_OK : BCE_DOES_NOT_FIT;
}

// ---- PDF417 family ----------------------------------------------------------

BCRESULT PDF417_FitIntoBoundingRect(tag_BarCode* bc, tagMultiBarcodeLayout* l)
{
    // A limit in the record is taken as it is. Otherwise the limit is the estimated capacity of
    // the symbol; -1 marks a dimension that is not set, and that one is assumed as large as the
    // other allows, up to 90 rows or 30 columns.
    int limit = UserLimit(bc);
    if (limit == MULTIBC_NO_LIMIT) {
        const int r = bc->pdf417.nRows, c = bc->pdf417.nColumns;
        if (r != -1 && c != -1)
            limit = PDF417_EstimateCapacity(bc, r, c);
        else if (c != -1)
            limit = PDF417_EstimateCapacity(bc, std::min(PDF417_MaxRowsFromColumns(c), 90), c);
        else if (r != -1)
            limit = PDF417_EstimateCapacity(bc, r, std::min(PDF417_MaxColumnsFromRows(r), 30));
        else
            limit = 584;
    }
    l->nDataLimit = limit;
    return RowsAndColumnsFromData(bc, l, l->dWidth > 0.0 ? l->dHeight / l->dWidth : 0.0);
}

// The size of one symbol, counted in modules.
struct ModuleSize {
    int width;
    int height;
};

// The low 16 bits are the width, the high 16 bits the height: 0x00200040 is 64 wide and 32 high.
ModuleSize Unpack(uint32_t packed)
{
    return {static_cast<int>(packed & 0xFFFFu), static_cast<int>(packed >> 16)};
}

// Settles the row height first, then symbol columns and rows, then how many symbols fit the
// rectangle. If that grid is too small for the data, the dynamic direction decides whether symbols
// grow or more are added. l->nRows and l->nColumns count symbols in the grid, while r and c count
// rows and columns inside one symbol.
BCRESULT PDF417_OptimizeForDevice(tag_BarCode* bc, tag_DrawContext* ctx, tagMultiBarcodeLayout* l)
{
    const double mw = l->dModuleWidth;
    const BCMultiTraits& multi = BCMultiOf(bc->eBCType);
    const int truncated = multi.truncated;
    const int len = bc->nDataLen;
    const int L = UserLimit(bc);
    SetDistances(bc, ctx, l, multi.distance * mw);

    double h;
    if (bc->pdf417.nRowHeight != -1) {
        h = bc->pdf417.nRowHeight / 1000.0;
        // The height written back is a whole number of modules and at least 3. With a module of
        // 0.25 a stored 600 is 2.4 modules, rounds to 2, is raised to 3 and is written as 750.
        int m = RoundToInt(h / mw);
        if (m <= 2) m = 3;
        BCSet_PDF417_RowHeight(bc, RoundToInt(m * mw * 1000.0));
    } else {
        h = 3.0 * mw;
        BCSet_PDF417_RowHeight(bc, static_cast<int>(RoundToLong(h * 1000.0)));
    }

    // A count that is not fixed starts as 1, so that mx and my measure the room for a single
    // symbol along that direction. Both functions read these counts from the layout, so they must
    // be set first.
    const bool autoRows = bc->multiBC.nRows <= 0, autoCols = bc->multiBC.nColumns <= 0;
    l->nRows = autoRows ? 1 : bc->multiBC.nRows;
    l->nColumns = autoCols ? 1 : bc->multiBC.nColumns;
    const int mx = MultiBC_MaxModulesX(l), my = MultiBC_MaxModulesY(l);

    const bool colsSet = bc->pdf417.nColumns != -1, rowsSet = bc->pdf417.nRows != -1;
    // Columns come before rows, because the row estimate needs c. Rows take the smaller of what
    // the space allows and what the data needs, so short data does not fill the whole height.
    int c = colsSet ? bc->pdf417.nColumns : std::clamp(PDF417_MaxColumnsBySpace(mx, truncated), 1, 30);
    int r = rowsSet ? bc->pdf417.nRows
                    : std::clamp(std::min(PDF417_MaxRowsBySpace(bc, my, mw), PDF417_EstimateRows(bc, std::min(len, L), c)),
                                 3, 90);
    // Many rows and many columns exclude each other in PDF417, so a dimension the record leaves
    // open is lowered to suit the other one.
    if (rowsSet && !colsSet) c = std::min(c, PDF417_MaxColumnsFromRows(r));
    if (!rowsSet) r = std::min(r, PDF417_MaxRowsFromColumns(c));
    ModuleSize s = Unpack(PDF417_GetSize(r, c, mw, h, truncated));

    // n cells have n - 1 gaps, so one gap is added to the height before dividing by cell plus gap.
    // A height of 100 with cells of 30 and gaps of 5 gives 105 / 35 = 3. At least one is kept even
    // when the symbol is too large.
    if (autoRows) l->nRows = std::max(1, CountOf((l->dHeight + l->dVDist) / (l->dVDist + s.height * mw)));
    if (autoCols) l->nColumns = std::max(1, CountOf((l->dWidth + l->dHDist) / (l->dHDist + s.width * mw)));
    l->nDataLimit = std::min(PDF417_EstimateCapacity(bc, r, c), L);

    if (static_cast<int64_t>(l->nDataLimit) * l->nColumns * l->nRows < len) {
        // The share of each symbol if the grid stays as it is: 1000 characters on 2 by 2 symbols
        // need 250 each.
        const int need = CeilDiv(len, static_cast<int64_t>(l->nRows) * l->nColumns);
        if (bc->multiBC.eDynamicRect == DYNRECT_HORIZONTAL) {
            // With fixed symbol columns the symbol cannot get wider, so the grid gets more
            // columns, unless the record fixes these too. Otherwise each symbol is widened to hold
            // its share, provided that the user's limit permits that much.
            if (colsSet) {
                if (autoCols) {
                    // The limit becomes a divisor in the next step and must not be 0.
                    if (l->nDataLimit <= 0) return BCE_INPUT_TOO_LONG;
                    l->nColumns = CeilDiv(len, static_cast<int64_t>(l->nDataLimit) * l->nRows);
                }
            } else if (need <= L) {
                c = std::min(PDF417_EstimateColumns(bc, need, r), std::min(PDF417_MaxColumnsFromRows(r), 30));
                l->nDataLimit = PDF417_EstimateCapacity(bc, r, c);
                s = Unpack(PDF417_GetSize(r, c, mw, h, truncated));
            }
        } else if (bc->multiBC.eDynamicRect == DYNRECT_VERTICAL) {
            if (rowsSet) {
                if (autoRows) {
                    if (l->nDataLimit <= 0) return BCE_INPUT_TOO_LONG;
                    l->nRows = CeilDiv(len, static_cast<int64_t>(l->nDataLimit) * l->nColumns);
                }
            } else {
                // Makes each symbol taller first. Once the row count reaches its cap, the symbols
                // stay at that height and the grid gets more rows.
                const int e = PDF417_EstimateRows(bc, std::min(need, L), c);
                const int cap = std::min(PDF417_MaxRowsFromColumns(c), 90);
                if (e <= cap) {
                    r = e;
                    l->nDataLimit = PDF417_EstimateCapacity(bc, r, c);
                } else {
                    r = cap;
                    l->nDataLimit = PDF417_EstimateCapacity(bc, r, c);
                    if (l->nDataLimit <= 0) return BCE_INPUT_TOO_LONG;
                    l->nRows = CeilDiv(len, static_cast<int64_t>(l->nDataLimit) * l->nColumns);
                }
            }
            s = Unpack(PDF417_GetSize(r, c, mw, h, truncated));
        } else {
            l->nDataLimit = L;
        }
    }

    // Goes into the barcode record, so that the symbols are built with the columns assumed here.
    BCSet_PDF417_Columns(bc, c);
    bc->pdf417.nColumnsUsed = c;
    // Gaps lie between symbols only, hence one fewer than there are symbols in each direction.
    l->dUsedWidth = s.width * mw * l->nColumns + (l->nColumns - 1) * l->dHDist;
    l->dUsedHeight = s.height * mw * l->nRows + (l->nRows - 1) * l->dVDist;
    return GridHolds(l, len) ? BCE_OK : BCE_DOES_NOT_FIT;
}

// ---- matrix family ----------------------------------------------------------

class Matrix {
public:
    // The type's size functions come all together or not at all; without
    // them it answers the neutral values (version 0, no limit, one module).
    Matrix(tag_BarCode* bc, tagMultiBarcodeLayout* l) : m_bc(bc), m_l(l), m_t(BCMultiOf(bc->eBCType))
    {
        m_sized = m_t.version && m_t.capacity && m_t.requiredVersion && m_t.moduleSize;
    }

    // Version 0 stands for a version that is still to be chosen.
    int Current() const { return m_sized ? m_t.version(m_bc) : 0; }
    int Capacity(int v) const { return m_sized ? m_t.capacity(m_bc, v) : MULTIBC_NO_LIMIT; }
    int Required(int n) const { return m_sized ? m_t.requiredVersion(m_bc, n) : 0; }
    // False for a type without size functions, although Current() is 0 there. Such types therefore
    // skip the search for a version and are not rejected at the end for having none.
    bool IsDefault(int v) const { return m_sized && v == 0; }
    ModuleSize Size(int v) const { return m_sized ? Unpack(m_t.moduleSize(v)) : ModuleSize{1, 1}; }
    double Distance() const { return m_t.distance; }
    int EstimateMaxCapacity() const { return Capacity(Current()); }

    int ColumnsFromSpace(int v) const
    {
        // The same count as for PDF417: one gap is added to the space, then divided by cell plus
        // gap. Unlike there, the result may be 0 when not even one symbol fits.
        return CountOf((m_l->dWidth + m_l->dHDist) / (m_l->dHDist + Size(v).width * m_l->dModuleWidth));
    }
    int RowsFromSpace(int v) const
    {
        return CountOf((m_l->dHeight + m_l->dVDist) / (m_l->dVDist + Size(v).height * m_l->dModuleWidth));
    }

    // The limit of the requested version, lowered to the record's own.
    int InitialLimit() const
    {
        // A limit in the record can lower the capacity but never raise it.
        int limit = EstimateMaxCapacity();
        const int own = m_bc->multiBC.nDataLimit;
        if (own > 0 && own < limit) limit = own;
        return limit;
    }

    // Reads m_l->nVersion, so the version has to be stored first and the call repeated after a
    // change. limit is passed in and out and can only fall, here to the capacity of that version.
    void SetRowsAndColumns(int& limit) const
    {
        limit = std::min(Capacity(m_l->nVersion), limit);
        const int rows = m_bc->multiBC.nRows, cols = m_bc->multiBC.nColumns;
        m_l->nRows = rows > 0 ? rows : RowsFromSpace(m_l->nVersion);
        m_l->nColumns = cols > 0 ? cols : ColumnsFromSpace(m_l->nVersion);
        m_l->nDataLimit = limit;
    }

    // Tries the versions from q down to 1 and takes the one whose full grid holds the most data.
    // If version 5 fits 2 by 2 at 100 characters and version 3 fits 4 by 4 at 40, 640 beats 400
    // and 3 wins. On a tie the larger version stays, and if nothing fits, q is returned.
    int FindOptimalVersion(int q) const
    {
        int best = q;
        int64_t most = 0;
        for (int v = q; v >= 1; --v) {
            const int64_t total = static_cast<int64_t>(RowsFromSpace(v)) * ColumnsFromSpace(v) * Capacity(v);
            if (total > most) {
                most = total;
                best = v;
            }
        }
        return best;
    }

private:
    tag_BarCode* m_bc;
    tagMultiBarcodeLayout* m_l;
    const BCMultiTraits& m_t;
    bool m_sized = false;
};

// Looks at proportions only, with no module width: the limit gives the version, the data and the
// limit give the number of symbols, and the rectangle's shape spreads them over rows and columns.
BCRESULT BC2D_FitIntoBoundingRect(tag_BarCode* bc, tagMultiBarcodeLayout* l)
{
    const Matrix m(bc, l);
    l->nVersion = 0;
    l->nDataLimit = m.InitialLimit();
    l->nVersion = m.Required(l->nDataLimit);
    const BCRESULT hr = RowsAndColumnsFromData(bc, l, l->dWidth > 0.0 ? l->dHeight / l->dWidth : 0.0);
    if (hr != BCE_OK) return hr;
    return GridHolds(l, bc->nDataLen) ? BCE_OK : BCE_DOES_NOT_FIT;
}

// Chooses a version unless the record has one, fills the rectangle with it and compares the result
// with the data. If that falls short, the grid either grows in the dynamic direction or is tried
// again with a smaller version.
BCRESULT BC2D_OptimizeForDevice(tag_BarCode* bc, tag_DrawContext* ctx, tagMultiBarcodeLayout* l)
{
    const Matrix m(bc, l);
    const int len = bc->nDataLen;
    l->nVersion = 0;
    int limit = m.InitialLimit();
    l->nDataLimit = limit;
    SetDistances(bc, ctx, l, m.Distance() * l->dModuleWidth);

    const bool autoRows = bc->multiBC.nRows <= 0, autoCols = bc->multiBC.nColumns <= 0;
    // A direction can grow only if the record leaves its count open.
    const bool growDown = bc->multiBC.eDynamicRect == DYNRECT_VERTICAL && autoRows;
    const bool growAcross = bc->multiBC.eDynamicRect == DYNRECT_HORIZONTAL && autoCols;
    const int q = m.Current();
    bool done = false;
    if (m.IsDefault(q)) {
        // The largest version that fits one cell of the smallest grid.
        l->nRows = autoRows ? 1 : bc->multiBC.nRows;
        l->nColumns = autoCols ? 1 : bc->multiBC.nColumns;
        const int mx = MultiBC_MaxModulesX(l), my = MultiBC_MaxModulesY(l);
        // Starts from the version the data needs, capped by the limit, and goes down until the
        // symbol fits. The direction in which the grid may grow is not tested, as its length is
        // not bound to the rectangle.
        int v = m.Required(std::min(len, limit));
        auto fits = [&](int version) {
            const ModuleSize s = m.Size(version);
            if (growDown) return s.width <= mx;
            if (growAcross) return s.height <= my;
            return s.width <= mx && s.height <= my;
        };
        while (v > 0 && !fits(v)) --v;
        // Not even the smallest version fits. nVersion stays 0, which the last test turns into
        // BCE_DOES_NOT_FIT.
        if (v <= 0) {
            l->bSettled = 1;
            done = true;
        } else {
            l->nVersion = v;
            // A version reduced to fit holds less, so the limit has to follow it.
            limit = std::min(m.Capacity(v), limit);
        }
    } else {
        l->nVersion = q;
    }

    if (!done) {
        m.SetRowsAndColumns(limit);
        if (growDown || growAcross) {
            // limit is a divisor below.
            if (limit <= 0) return BCE_INPUT_TOO_LONG;
            // Replaces the count taken from the space by the one the data needs: 1000 characters
            // at 100 per symbol in 3 columns make ceil(1000 / 300) = 4 rows. The used size
            // computed next may therefore be larger or smaller than the rectangle.
            if (growDown)
                l->nRows = CeilDiv(len, static_cast<int64_t>(limit) * l->nColumns);
            else
                l->nColumns = CeilDiv(len, static_cast<int64_t>(limit) * l->nRows);
            const ModuleSize s = m.Size(l->nVersion);
            l->dUsedWidth = s.width * l->dModuleWidth * l->nColumns + (l->nColumns - 1) * l->dHDist;
            l->dUsedHeight = s.height * l->dModuleWidth * l->nRows + (l->nRows - 1) * l->dVDist;
        } else if (!GridHolds(l, len)) {
            l->nVersion = m.FindOptimalVersion(q);
            // The counts still belong to the previous version and must be taken again.
            m.SetRowsAndColumns(limit);
            if (!GridHolds(l, len)) {
                l->bSettled = 1;
                l->dUsedWidth = 0.0;
                l->dUsedHeight = 0.0;
            }
        }
    }
    const bool versionValid = !m.IsDefault(l->nVersion);
    return versionValid && GridHolds(l, len) ? BCE_OK : BCE_DOES_NOT_FIT;
}

// Expects right and bottom to be the larger coordinates.
void Begin(tagMultiBarcodeLayout* l, TRectangle rect)
{
    l->dWidth = rect.right - rect.left;
    l->dHeight = rect.bottom - rect.top;
}

}  // namespace

// lines is the count already fixed, rows or columns, and the result is the other one: 95
// characters on 3 lines at 10 each need ceil(95 / 30) = 4. Without a limit one is enough. A limit
// or line count of 0 or less gives 0, which GridHolds rejects.
int CalculateRowsFromData(int lines, int limit, int length)
{
    if (limit == MULTIBC_NO_LIMIT) return 1;
    if (limit <= 0 || lines <= 0) return 0;
    return CeilDiv(length, static_cast<int64_t>(lines) * limit);
}

// Takes the gaps off the width and shares the rest among the columns: 100 wide with 2 columns, a
// gap of 10 and a module of 0.5 leaves 45 each, or 90 modules. It returns 0 if the columns or the
// module width are not set yet.
int MultiBC_MaxModulesX(const tagMultiBarcodeLayout* l)
{
    if (l->nColumns <= 0 || !(l->dModuleWidth > 0.0)) return 0;
    return CountOf((l->dWidth - (l->nColumns - 1) * l->dHDist) / l->nColumns / l->dModuleWidth);
}

int MultiBC_MaxModulesY(const tagMultiBarcodeLayout* l)
{
    if (l->nRows <= 0 || !(l->dModuleWidth > 0.0)) return 0;
    return CountOf((l->dHeight - (l->nRows - 1) * l->dVDist) / l->nRows / l->dModuleWidth);
}

// Sets no module width; the layout rests on the shape of the rectangle and the amount of data. The
// family functions then replace the limit set here.
BCRESULT MultiBC_FitBoundingRectangle(tag_BarCode* bc, tagMultiBarcodeLayout* l, tag_DrawContext* ctx, TRectangle rect)
{
    Begin(l, rect);
    SetDistances(bc, ctx, l, 6.35);
    l->nDataLimit = MULTIBC_NO_LIMIT;
    switch (BCMultiOf(bc->eBCType).family) {
    case BCMULTI_PDF417: return PDF417_FitIntoBoundingRect(bc, l);
    case BCMULTI_MATRIX: return BC2D_FitIntoBoundingRect(bc, l);
    default: return Linear_FitIntoBoundingRect(bc, l);
    }
}

BCRESULT MultiBC_OptimizeForDevice(tag_BarCode* bc, tagMultiBarcodeLayout* l, tag_DrawContext* ctx, TRectangle rect)
{
    Begin(l, rect);
    l->bSettled = 0;
    // The full rectangle is the starting value for the used size; the family functions overwrite
    // it where they compute their own.
    l->dUsedWidth = l->dWidth;
    l->dUsedHeight = l->dHeight;
    const double own = GetModuleWidth(bc, ctx);
    // Keeps a module width the user has chosen. In other cases the best one for the device is
    // taken and the record is switched to module mode, a change that lasts beyond this call.
    if (bc->sizeMode.eSizeMode == SIZEMODE_MODULE && own > 0.0) {
        l->dModuleWidth = own;
    } else {
        l->dModuleWidth = GetOptimalModuleWidth(bc, ctx);
        BCSetSizeMode(bc, SIZEMODE_MODULE);
    }
    switch (BCMultiOf(bc->eBCType).family) {
    case BCMULTI_PDF417: return PDF417_OptimizeForDevice(bc, ctx, l);
    case BCMULTI_MATRIX: return BC2D_OptimizeForDevice(bc, ctx, l);
    default: return Linear_OptimizeForDevice(bc, ctx, l);
    }
}

// The entry point that tests its pointers; the two functions it calls use them at once. Clearing
// the layout first means that fields a path does not set read as 0.
BCRESULT MultiBC_CalculateLayout(tag_BarCode* bc, tagMultiBarcodeLayout* l, tag_DrawContext* ctx, TRectangle rect)
{
    if (!bc || !l || !ctx) return BCE_INVALID_PARAMETER;
    memset(l, 0, sizeof *l);
    const int mode = bc->sizeMode.eSizeMode;
    if (mode == SIZEMODE_MODULE || mode == SIZEMODE_MINIMAL) return MultiBC_OptimizeForDevice(bc, l, ctx, rect);
    return MultiBC_FitBoundingRectangle(bc, l, ctx, rect);
}
