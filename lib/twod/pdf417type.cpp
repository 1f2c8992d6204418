// The type descriptors of the PDF417 family: PDF417, its HIBC types,
// truncated PDF417, MicroPDF417 and HIBC MicroPDF417.
#include "core/typeregistry.h"
#include "render/barcsize.h"
#include "twod/pdf417.h"
#include "zorvanta.h"

namespace {

// Builds the type descriptors through which the library handles the PDF417 family. kPDF417 is the
// base entry: it ties creation, drawing, size queries, the multiple-barcode traits, the owned
// buffers and the record defaults together as function pointers and table addresses. The other
// descriptors copy it and replace only the fields in which they differ, so a change to kPDF417
// reaches them unless they override that field. The HIBC MicroPDF417 entry copies
// g_MicroPDF417Type and so has to stay below it, because objects of one source file are
// initialised in order of definition.
constexpr BCRatioClasses kPDF417Widths = {"ABCDEFGHabcdef", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6}};
constexpr BCRatioClasses kMicroPDF417Widths = {"ABCDEFabcdef", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
constexpr uint32_t kStackedFlags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK;

// Module rows: three a row for PDF417, two for MicroPDF417 (ISO/IEC 15438
// 5.8.2, ISO/IEC 24728 5.8).
int Columns(tag_BarCode* bc) { return PDF417_GetNumberOfModulesPerRow(bc); }
// InitPDF417 sets nRowsUsed to 0, so the row callbacks return 0 until a symbol has been encoded.
// With 10 rows used this gives 30, MicroModuleRows 20 and Rows 10.
int ModuleRows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed * 3; }
int MicroModuleRows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed * 2; }
// One factor is cast before the multiplication, so the product is formed in double and cannot
// overflow an int.
double Modules(tag_BarCode* bc) { return static_cast<double>(PDF417_GetNumberOfModulesPerRow(bc)) * bc->pdf417.nRowsUsed; }
int Rows(tag_BarCode* bc) { return bc->pdf417.nRowsUsed; }

// Modules of a row: 17 a codeword column, plus the start pattern, the left
// and right row indicators and the 18-module stop pattern; truncated PDF417
// drops the right row indicator and stops with one module.
int RowModules(const tag_BarCode*, int c) { return 17 * c + 69; }
// For three columns this gives 86 modules, against 120 from RowModules.
int TruncatedRowModules(const tag_BarCode*, int c) { return 17 * c + 35; }
// MicroPDF417: 17 a column, 21 for the left and right row address patterns
// and the stop module, 10 more for the centre row address pattern of the
// wider rows, whose threshold depends on the composite component.
int MicroRowModules(const tag_BarCode* bc, int c)
{
    if (!bc) return 0;
    // Three columns take 17 * 3 + 31 = 82 modules as a rule, but 17 * 3 + 21 = 72 when nCCTypeUsed
    // is 2.
    const int threshold = bc->compSym.nCCTypeUsed == 2 ? 3 : 2;
    return c > threshold ? 17 * c + 31 : 17 * c + 21;
}
// A row height of -1 is the unset value from InitPDF417; once a height is set, the symbol may no
// longer stretch.
int CanGrow(const tag_BarCode* bc) { return bc->pdf417.nRowHeight == -1; }

// Macro PDF417 (ISO/IEC 15438 Annex H): segment index, count and file ID,
// and none of the optional fields.
BCRESULT SetMacro(tag_BarCode* bc, int i, int n, const char* id)
{
    // The setters form a chain: the first failure skips the rest and is returned, while fields
    // already set keep their new values.
    BCRESULT hr = BCE_OK;
    // A file ID already in the record wins over the id passed in.
    if (!bc->pdf417.macro.pszFileID) hr = BCSet_PDF417_FileIDA(bc, id);
    // i counts from 0, the stored index from 1. With n = 3, i = 0 gives segment 1 and last flag 0,
    // i = 2 gives segment 3 and last flag 1.
    if (hr == BCE_OK) hr = BCSet_PDF417_SegIndex(bc, i + 1);
    if (hr == BCE_OK) hr = BCSet_PDF417_SegLast(bc, n == i + 1 ? 1 : 0);
    if (hr == BCE_OK) hr = BCSet_PDF417_SegCount(bc, n);
    if (hr == BCE_OK) hr = BCSet_PDF417_AddresseeA(bc, nullptr);
    if (hr == BCE_OK) hr = BCSet_PDF417_CheckSum(bc, -1);
    if (hr == BCE_OK) hr = BCSet_PDF417_FileNameA(bc, nullptr);
    if (hr == BCE_OK) hr = BCSet_PDF417_FileSize(bc, -1);
    if (hr == BCE_OK) hr = BCSet_PDF417_SenderA(bc, nullptr);
    if (hr == BCE_OK) hr = BCSet_PDF417_TimeStamp(bc, -1);
    return hr;
}

constexpr BCMultiTraits kPDF417Multi = {.family = BCMULTI_PDF417, .setAppend = SetMacro};
// No setAppend here, so HIBC PDF417 gets no Macro PDF417 fields from SetMacro.
constexpr BCMultiTraits kHibcPDF417Multi = {.family = BCMULTI_PDF417};
constexpr BCMultiTraits kTruncatedMulti = {.family = BCMULTI_PDF417, .truncated = 1, .setAppend = SetMacro};
constexpr BCMultiTraits kMicroPDF417Multi = {
    .family = BCMULTI_MATRIX,
    .version = [](const tag_BarCode* bc) { return static_cast<int>(bc->mpdf417.eVersion); },
    .capacity = [](const tag_BarCode* bc, int v) { return MicroPDF_GetCapacity(v, bc->multiBC.eStructApp); },
    .requiredVersion = [](const tag_BarCode* bc,
                          int n) { return MicroPDF_GetRequiredVersion(n, bc->multiBC.eStructApp); },
    .moduleSize = MicroPDF_GetSize,
    .useVersion = [](tag_BarCode* bc, int v) { bc->mpdf417.eVersion = v; },
    .setAppend = SetMacro};

size_t CodewordBytes(const tag_BarCode*, const void*) { return PDF_CODEWORDS_BYTES; }

// The descriptor holds only the address of this table and no count, so the empty entry at the end
// must stay last.
constexpr BCOwnedBuffer kOwned[] = {{offsetof(tag_BarCode, pwPDFCodeWords), CodewordBytes},
                                    {offsetof(tag_BarCode, pdf417.pszRatio), BCOwnedTextBytes},
                                    {offsetof(tag_BarCode, pdf417.macro.pszFileID), BCOwnedTextBytes},
                                    {offsetof(tag_BarCode, pdf417.macro.pszFileName), BCOwnedTextBytes},
                                    {offsetof(tag_BarCode, pdf417.macro.pszSender), BCOwnedTextBytes},
                                    {offsetof(tag_BarCode, pdf417.macro.pszAddressee), BCOwnedTextBytes},
                                    {}};

// -1 marks a setting as not given, while the "Used" fields start at 0. Pointers are overwritten
// without being freed, so the record must not own any strings yet.
void InitPDF417(tagBCPDF417& p)
{
    p.nRows = -1;
    p.nColumns = -1;
    p.nRowsUsed = 0;
    p.nColumnsUsed = 0;
    p.nECLevel = -1;
    p.nECLevelUsed = 0;
    p.nRowHeight = -1;
    p.dRatioRows = -1.0;
    p.dRatioCols = -1.0;
    p.pszRatio = nullptr;
    p.eEncodingMode = 0;
    tagBCMacroPDF417& m = p.macro;
    m.nSegIndex = -1;
    m.pszFileID = nullptr;
    m.bSegLast = 0;
    m.pszFileName = nullptr;
    m.nSegCount = -1;
    m.nTimeStamp = -1;
    m.pszSender = nullptr;
    m.pszAddressee = nullptr;
    m.nFileSize = -1;
    m.nCheckSum = -1;
}

void InitRecord(tag_BarCode* bc) { InitPDF417(bc->pdf417); }

void ReleaseStatics()
{
    _DeInitGeneratorPolynomsPDF417();
    DeletePDFVersionNames();
}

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
                                      .symbolSize = SizeOfPDF417,
                                      .multi = &kPDF417Multi,
                                      .owned = kOwned,
                                      .initRecord = InitRecord,
                                      .releaseStatics = ReleaseStatics,
                                      .rowModules = RowModules};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes the descriptor
// visible to other source files.
extern const BCTypeDescriptor g_PDF417Type = kPDF417;

// Without a Macro PDF417 of their own in multiple barcodes.
extern const BCTypeDescriptor g_HibcPDF417Type =
    BCLike(kPDF417, [](BCTypeDescriptor& d) { d.multi = &kHibcPDF417Multi; });

extern const BCTypeDescriptor g_PDF417TruncatedType = [] {
    BCTypeDescriptor d = kPDF417;
    d.defaultCodePage = nullptr;
    d.multi = &kTruncatedMulti;
    d.rowModules = TruncatedRowModules;
    return d;
}();

extern const BCTypeDescriptor g_MicroPDF417Type = [] {
    BCTypeDescriptor d = kPDF417;
    d.rows = MicroModuleRows;
    d.ratio = &kMicroPDF417Widths;
    d.fnc1 = BCFNC1_MICROPDF_MODE;
    d.flags = kStackedFlags | BCF_ESC_SEPARATOR;
    d.multi = &kMicroPDF417Multi;
    d.rowModules = MicroRowModules;
    return d;
}();

extern const BCTypeDescriptor g_HibcMicroPDF417Type = [] {
    BCTypeDescriptor d = g_MicroPDF417Type;
    // Assigning the flags afresh drops the BCF_ESC_SEPARATOR inherited from g_MicroPDF417Type.
    d.flags = kStackedFlags;
    d.multi = &g_BCMultiMatrixOnly;
    return d;
}();
