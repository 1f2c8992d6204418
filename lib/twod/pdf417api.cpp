// The exported properties of PDF417, Macro PDF417 and MicroPDF417 and the
// MicroPDF417 version-name lists.
#include <cstdlib>
#include <cstring>

#include "core/data.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "twod/pdf417.h"

namespace {

// Gives callers checked access to the PDF417 and MicroPDF417 settings held in the barcode record,
// and to two process-wide lists of version names. Setters pass a value, its range test and a
// member path to a shared helper; getters read the field back and answer 0 or null for a null
// record. Text is stored narrow: wide setters convert and call their narrow twin, and wide getters
// fill a cache slot in the record. The name lists are shared state, built whole on first request
// and released together, both under CS_STATICS.
constexpr int kVersionNames = MPDF_VERSION_COUNT + 1;
const char kAutoName[] = "Default (auto select)";

// Built on first use under CS_STATICS, freed by the library stop.
char** s_ppszNamesA = nullptr;
wchar_t** s_ppwszNamesW = nullptr;

// Also clears the caller's pointer, so a second call does nothing and a later getter builds again.
// It works on partly filled lists too: calloc left the unfilled entries null, and free ignores
// null.
template <typename T>
void FreeList(T**& list)
{
    if (!list) return;
    for (int i = 0; i < kVersionNames; ++i) free(list[i]);
    free(list);
    list = nullptr;
}

// Entry 0 is the automatic choice, so list indexes run one ahead of the version table: entry 1
// reads MPDFVersionInfo[0]. A row without a name yields an empty text, because the builders pass
// the result to strdup and strlen, which need a real string.
const char* NameOf(int i)
{
    if (i == 0) return kAutoName;
    const char* n = MPDFVersionInfo[i - 1].pszName;
    return n ? n : "";
}

}  // namespace

// Pointers handed out earlier by the name getters dangle after this call, so callers must have
// finished with them.
void DeletePDFVersionNames()
{
    qcl::CCSGuard guard(CS_STATICS);
    FreeList(s_ppszNamesA);
    FreeList(s_ppwszNamesW);
}

const char* const* _GetMicroPDFVersionNamesA(int* count)
{
    // Written before anything can fail, so the count is set even when the function returns null.
    if (count) *count = kVersionNames;
    qcl::CCSGuard guard(CS_STATICS);
    // Tested inside the guard, so two threads asking first at the same time cannot both build the
    // list.
    if (!s_ppszNamesA) {
        char** built = static_cast<char**>(calloc(kVersionNames, sizeof(char*)));
        if (!built) return nullptr;
        for (int i = 0; i < kVersionNames; ++i) {
            built[i] = strdup(NameOf(i));
            if (!built[i]) {
                // The static pointer is still null here, so a failed build leaves nothing behind
                // and the next call tries again.
                FreeList(built);
                return nullptr;
            }
        }
        // Published only once each entry is filled; no caller sees a partial list.
        s_ppszNamesA = built;
    }
    return s_ppszNamesA;
}

const wchar_t* const* _GetMicroPDFVersionNamesW(int* count)
{
    if (count) *count = kVersionNames;
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppwszNamesW) {
        wchar_t** built = static_cast<wchar_t**>(calloc(kVersionNames, sizeof(wchar_t*)));
        if (!built) return nullptr;
        for (int i = 0; i < kVersionNames; ++i) {
            int len = 0;
            const char* n = NameOf(i);
            // The length passed leaves out the terminator. Both the result code and the pointer
            // are tested, since a null entry must not reach the finished list. FreeList later
            // releases these buffers with free.
            if (ConvertAnsiToUnicode(n, static_cast<int>(strlen(n)), &built[i], &len) != BCE_OK || !built[i]) {
                FreeList(built);
                return nullptr;
            }
        }
        s_ppwszNamesW = built;
    }
    return s_ppwszNamesW;
}

// ---- PDF417 ------------------------------------------------------------------

BCRESULT BCSet_PDF417_Rows(tag_BarCode* bc, int v)
{
    // Checks this dimension alone. 90 rows and 30 columns each pass their own test, although 90 x
    // 30 = 2700 is far above PDF_SYMBOL_CODEWORDS (928).
    return SetChecked(bc, v, InRangeOrAuto(3, 90), &tag_BarCode::pdf417, &tagBCPDF417::nRows);
}
int BCGet_PDF417_Rows(tag_BarCode* bc) { return bc ? bc->pdf417.nRows : 0; }
BCRESULT BCSet_PDF417_Columns(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRangeOrAuto(1, 30), &tag_BarCode::pdf417, &tagBCPDF417::nColumns);
}
int BCGet_PDF417_Columns(tag_BarCode* bc) { return bc ? bc->pdf417.nColumns : 0; }
BCRESULT BCSet_PDF417_ECLevel(tag_BarCode* bc, int v)
{
    // Level 0 is a real level, with 2 check codewords, and each step doubles that up to 512 at
    // level 8. A 0 from the getter can therefore mean level 0 or a null record.
    return SetChecked(bc, v, InRangeOrAuto(0, 8), &tag_BarCode::pdf417, &tagBCPDF417::nECLevel);
}
int BCGet_PDF417_ECLevel(tag_BarCode* bc) { return bc ? bc->pdf417.nECLevel : 0; }
BCRESULT BCSet_PDF417_RowHeight(tag_BarCode* bc, int v)
{
    // The upper bound is the largest 32-bit int, so in effect only the lower bound restricts
    // explicit heights.
    return SetChecked(bc, v, InRangeOrAuto(1, 0x7FFFFFFF), &tag_BarCode::pdf417, &tagBCPDF417::nRowHeight);
}
int BCGet_PDF417_RowHeight(tag_BarCode* bc) { return bc ? bc->pdf417.nRowHeight : 0; }
BCRESULT BCSet_PDF417_EncodingMode(tag_BarCode* bc, int v)
{
    // Uses InRange without the separate automatic value, because PDFMODE_AUTO is itself the lower
    // end of the range.
    return SetChecked(bc, v, InRange(PDFMODE_AUTO, PDFMODE_BINARY), &tag_BarCode::pdf417, &tagBCPDF417::eEncodingMode);
}
int BCGet_PDF417_EncodingMode(tag_BarCode* bc) { return bc ? bc->pdf417.eEncodingMode : 0; }

BCRESULT BCSet_PDF417_RowColRatioA(tag_BarCode* bc, const char* ratio)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // Null and empty text both remove the ratio: the text goes and both numbers return to -1.0.
    if (!ratio || !*ratio) {
        free(bc->pdf417.pszRatio);
        bc->pdf417.pszRatio = nullptr;
        bc->pdf417.dRatioRows = -1.0;
        bc->pdf417.dRatioCols = -1.0;
        return BCE_OK;
    }
    // Parsing runs on a private copy, as _GetRatio takes a movable, writable cursor and the
    // caller's text is const.
    char* copy = strdup(ratio);
    if (!copy) return BCE_OUT_OF_MEMORY;
    char* cursor = copy;
    double rows = 0.0, cols = 0.0;
    BCRESULT hr = _GetRatio(&cursor, &rows);
    if (hr == BCE_OK) {
        bc->pdf417.dRatioRows = rows;
        // Continues from where the first call left the cursor, so rows must be read before
        // columns.
        hr = _GetRatio(&cursor, &cols);
    }
    if (hr == BCE_OK) {
        bc->pdf417.dRatioCols = cols;
        // The text as set, not the parser's working copy.
        strcpy(copy, ratio);
        // The old text is freed only after the new one is complete, so a caller may pass in the
        // pointer it got from the narrow getter. The strcpy fits because the copy was allocated
        // from this same text.
        free(bc->pdf417.pszRatio);
        bc->pdf417.pszRatio = copy;
    } else {
        free(copy);
    }
    return hr;
}
BCRESULT BCSet_PDF417_RowColRatioW(tag_BarCode* bc, const wchar_t* ratio)
{
    return SetWithCP1252(bc, ratio, BCSet_PDF417_RowColRatioA);
}
const char* BCGet_PDF417_RowColRatioA(tag_BarCode* bc) { return bc ? bc->pdf417.pszRatio : nullptr; }
const wchar_t* BCGet_PDF417_RowColRatioW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszPDFRowColRatio, bc->pdf417.pszRatio) : nullptr;
}
// Reads a count kept in the record itself, outside the pdf417 settings, and has no setter here.
int BCGet_PDF417_CodeWords(tag_BarCode* bc) { return bc ? bc->nPDFCodeWords : 0; }

// ---- Macro PDF417 ------------------------------------------------------------

#define ZV_MACRO_TEXT(Name, field, slot)                                                                               \
    BCRESULT BCSet_PDF417_##Name##A(tag_BarCode* bc, const char* text)                                                 \
    {                                                                                                                  \
        return SetOwnedText(bc, text, &tag_BarCode::pdf417, &tagBCPDF417::macro, &tagBCMacroPDF417::field);            \
    }                                                                                                                  \
    BCRESULT BCSet_PDF417_##Name##W(tag_BarCode* bc, const wchar_t* text)                                              \
    {                                                                                                                  \
        return SetWithCP1252(bc, text, BCSet_PDF417_##Name##A);                                                        \
    }                                                                                                                  \
    const char* BCGet_PDF417_##Name##A(tag_BarCode* bc) { return bc ? bc->pdf417.macro.field : nullptr; }              \
    const wchar_t* BCGet_PDF417_##Name##W(tag_BarCode* bc)                                                             \
    {                                                                                                                  \
        return bc ? CacheWideCopy(&bc->wideCache.slot, bc->pdf417.macro.field) : nullptr;                              \
    }

// Each use expands to a narrow and a wide setter and getter for one macro field. The last argument
// names that property's own wide cache slot, so reading one wide text does not replace another's.
ZV_MACRO_TEXT(FileID, pszFileID, pwszPDFFileID)
ZV_MACRO_TEXT(FileName, pszFileName, pwszPDFFileName)
ZV_MACRO_TEXT(Sender, pszSender, pwszPDFSender)
ZV_MACRO_TEXT(Addressee, pszAddressee, pwszPDFAddressee)
#undef ZV_MACRO_TEXT

BCRESULT BCSet_PDF417_SegIndex(tag_BarCode* bc, int v)
{
    // The index is not compared with the segment count: index 5 passes this test even when the
    // count is 3.
    return SetChecked(bc, v, InRangeOrAuto(1, 99999), &tag_BarCode::pdf417, &tagBCPDF417::macro,
                      &tagBCMacroPDF417::nSegIndex);
}
int BCGet_PDF417_SegIndex(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nSegIndex : 0; }
BCRESULT BCSet_PDF417_SegLast(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, AnyValue, &tag_BarCode::pdf417, &tagBCPDF417::macro, &tagBCMacroPDF417::bSegLast);
}
int BCGet_PDF417_SegLast(tag_BarCode* bc) { return bc ? bc->pdf417.macro.bSegLast : 0; }
BCRESULT BCSet_PDF417_SegCount(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRangeOrAuto(1, 99999), &tag_BarCode::pdf417, &tagBCPDF417::macro,
                      &tagBCMacroPDF417::nSegCount);
}
int BCGet_PDF417_SegCount(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nSegCount : 0; }
BCRESULT BCSet_PDF417_TimeStamp(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, AnyValue, &tag_BarCode::pdf417, &tagBCPDF417::macro, &tagBCMacroPDF417::nTimeStamp);
}
int BCGet_PDF417_TimeStamp(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nTimeStamp : 0; }
BCRESULT BCSet_PDF417_FileSize(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, AnyValue, &tag_BarCode::pdf417, &tagBCPDF417::macro, &tagBCMacroPDF417::nFileSize);
}
int BCGet_PDF417_FileSize(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nFileSize : 0; }
BCRESULT BCSet_PDF417_CheckSum(tag_BarCode* bc, int v)
{
    // The caller supplies the checksum; nothing here computes it from the data.
    return SetChecked(bc, v, AnyValue, &tag_BarCode::pdf417, &tagBCPDF417::macro, &tagBCMacroPDF417::nCheckSum);
}
int BCGet_PDF417_CheckSum(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nCheckSum : 0; }

// ---- MicroPDF417 -------------------------------------------------------------

BCRESULT BCSet_MPDF417_Mode(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(MPDFMODE_NONE, MPDFMODE_CC_B), &tag_BarCode::mpdf417, &tagBCMPDF417::eMode);
}
int BCGet_MPDF417_Mode(tag_BarCode* bc) { return bc ? bc->mpdf417.eMode : 0; }
BCRESULT BCSet_MPDF417_Version(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(MPDFVER_AUTO, MPDFVER_4X44), &tag_BarCode::mpdf417, &tagBCMPDF417::eVersion);
}
int BCGet_MPDF417_Version(tag_BarCode* bc) { return bc ? bc->mpdf417.eVersion : 0; }
// The array has no null entry at its end, so callers must bound their loop with
// BCGet_MPDF417_VersionCount. The library owns the list and its strings; callers must not free
// them, and must expect null when building failed.
const char* const* BCGet_MPDF417_VersionsA(void) { return _GetMicroPDFVersionNamesA(nullptr); }
const wchar_t* const* BCGet_MPDF417_VersionsW(void) { return _GetMicroPDFVersionNamesW(nullptr); }
int BCGet_MPDF417_VersionCount(void) { return kVersionNames; }
