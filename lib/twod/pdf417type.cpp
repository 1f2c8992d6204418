// The type descriptors of the PDF417 family: PDF417 (also its HIBC types),
// truncated PDF417, MicroPDF417 and HIBC MicroPDF417.
#include "core/typeregistry.h"
#include "render/barcsize.h"
#include "twod/pdf417.h"

namespace {

// The eight capitals go with the first list and the six small letters with the second. MicroPDF417
// has no element wider than 6 modules, so its first list stops there.
constexpr BCRatioClasses kPDF417Widths = {"ABCDEFGHabcdef", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}};
constexpr BCRatioClasses kMicroPDF417Widths = {"ABCDEFabcdef", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
constexpr uint32_t kStackedFlags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK;

// Module rows: three a row for PDF417, two for MicroPDF417 (ISO/IEC 15438
// 5.8.2, ISO/IEC 24728 5.8).
int Columns(tag_BarCode* bc) { return PDF417_GetNumberOfModulesPerRow(bc); }
int ModuleRows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed * 3; }
int MicroModuleRows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed * 2; }
// Counts over symbol rows, not module rows: the height of a row does not change the number of
// modules encoded in it.
double Modules(tag_BarCode* bc) { return static_cast<double>(PDF417_GetNumberOfModulesPerRow(bc)) * bc->pdf417.nRowsUsed; }
int Rows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed; }
// A fixed row height must be kept, so only the automatic one (-1) lets the symbol grow.
int CanGrow(const tag_BarCode* bc) { return bc->pdf417.nRowHeight == -1; }

// Base of the other three descriptors, which copy it and change single fields. A change made here
// therefore reaches them all, unless they override that field.
constexpr BCTypeDescriptor kPDF417 = {.create = _CreatePDF417,
                                      .draw = DrawPDF417Symbol,
                                      .canGrowVertical = CanGrow,
                                      .columns = Columns,
                                      .rows = ModuleRows,
                                      .countModules = Modules,
                                      .countRows = Rows,
                                      .ratio = &kPDF417Widths,
                                      .elementSize = 2,
                                      .defaultCodePage = "CP437",
                                      .fnc1 = BCFNC1_GS,
                                      .flags = kStackedFlags,
                                      .symbolSize = SizeOfPDF417};

}  // namespace

// extern gives the object external linkage, which a const at namespace scope lacks by default.
extern const BCTypeDescriptor g_PDF417Type = kPDF417;

extern const BCTypeDescriptor g_PDF417TruncatedType = [] {
    BCTypeDescriptor d = kPDF417;
    d.defaultCodePage = nullptr;
    return d;
}();

extern const BCTypeDescriptor g_MicroPDF417Type = [] {
    BCTypeDescriptor d = kPDF417;
    d.rows = MicroModuleRows;
    d.ratio = &kMicroPDF417Widths;
    d.fnc1 = BCFNC1_MICROPDF_MODE;
    d.flags = kStackedFlags | BCF_ESC_SEPARATOR;
    return d;
}();

// Copies g_MicroPDF417Type, so it has to stay below it: objects in one file are initialised in the
// order of their definition. Only the separator escape flag is dropped.
extern const BCTypeDescriptor g_HibcMicroPDF417Type = [] {
    BCTypeDescriptor d = g_MicroPDF417Type;
    d.flags = kStackedFlags;
    return d;
}();
