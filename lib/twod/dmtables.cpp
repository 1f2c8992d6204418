// The Data Matrix ECC 200 tables: symbol attributes (ISO/IEC 16022
// Table 7) and the C40, Text and X12 character sets (Annex C, 5.2.7).
#include "twod/datamatrix.h"

namespace {

// nDataWords, nECWords, nRows, nCols, nBlocks, nRegionRows, nRegionCols,
// nRegionsH, name.
constexpr tagDMSize s_tDMSizes[DMSIZE_COUNT] = {
    {-1, -1, -1, -1, -1, -1, -1, 1, "Default"},
    {3, 5, 10, 10, 1, 8, 8, 1, "10  x 10"},
    {5, 7, 12, 12, 1, 10, 10, 1, "12  x 12"},
    {8, 10, 14, 14, 1, 12, 12, 1, "14  x 14"},
    {12, 12, 16, 16, 1, 14, 14, 1, "16  x 16"},
    {18, 14, 18, 18, 1, 16, 16, 1, "18  x 18"},
    {22, 18, 20, 20, 1, 18, 18, 1, "20  x 20"},
    {30, 20, 22, 22, 1, 20, 20, 1, "22  x 22"},
    {36, 24, 24, 24, 1, 22, 22, 1, "24  x 24"},
    {44, 28, 26, 26, 1, 24, 24, 1, "26  x 26"},
    {62, 36, 32, 32, 1, 14, 14, 2, "32  x 32"},
    {86, 42, 36, 36, 1, 16, 16, 2, "36  x 36"},
    {114, 48, 40, 40, 1, 18, 18, 2, "40  x 40"},
    {144, 56, 44, 44, 1, 20, 20, 2, "44  x 44"},
    {174, 68, 48, 48, 1, 22, 22, 2, "48  x 48"},
    {204, 84, 52, 52, 2, 24, 24, 2, "52  x 52"},
    {280, 112, 64, 64, 2, 14, 14, 4, "64  x 64"},
    {368, 144, 72, 72, 4, 16, 16, 4, "72  x 72"},
    {456, 192, 80, 80, 4, 18, 18, 4, "80  x 80"},
    {576, 224, 88, 88, 4, 20, 20, 4, "88  x 88"},
    {696, 272, 96, 96, 4, 22, 22, 4, "96  x 96"},
    {816, 336, 104, 104, 6, 24, 24, 4, "104 x 104"},
    {1050, 408, 120, 120, 6, 18, 18, 6, "120 x 120"},
    {1304, 496, 132, 132, 8, 20, 20, 6, "132 x 132"},
    {1558, 620, 144, 144, 10, 22, 22, 6, "144 x 144"},
    {5, 7, 8, 18, 1, 6, 16, 1, "8   x 18"},
    {10, 11, 8, 32, 1, 6, 14, 2, "8   x 32"},
    {16, 14, 12, 26, 1, 10, 24, 1, "12  x 26"},
    {22, 18, 12, 36, 1, 10, 16, 2, "12  x 36"},
    {32, 24, 16, 36, 1, 14, 16, 2, "16  x 36"},
    {49, 28, 16, 48, 1, 14, 22, 2, "16  x 48"},
};

}  // namespace

const tagDMSize* GetDatamatrixSize(int index)
{
    return &s_tDMSizes[(index < 0 || index >= DMSIZE_COUNT) ? 0 : index];
}

bool _DMIsRectangle(int index) { return index > DMSIZE_144 && index < DMSIZE_COUNT; }

int _GetDataRows(int index)
{
    const tagDMSize* s = GetDatamatrixSize(index);
    return _DMIsRectangle(index) ? s->nRegionRows : s->nRegionRows * s->nRegionsH;
}

int _GetDataCols(int index)
{
    const tagDMSize* s = GetDatamatrixSize(index);
    return s->nRegionCols * s->nRegionsH;
}

