// The exported properties of PDF417, Macro PDF417 and MicroPDF417 and the
// MicroPDF417 version-name lists.
#include <cstdlib>
#include <cstring>

#include "core/data.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "core/statics.h"
#include "twod/pdf417.h"

namespace {

constexpr int kVersionNames = MPDF_VERSION_COUNT + 1;
const char kAutoName[] = "Default (auto select)";

// Built on first use under CS_STATICS, freed by the library stop.
char** s_ppszNamesA = nullptr;
wchar_t** s_ppwszNamesW = nullptr;

template <typename T>
void FreeList(T**& list)
{
    if (!list) return;
    for (int i = 0; i < kVersionNames; ++i) free(list[i]);
    free(list);
    list = nullptr;
}

const char* NameOf(int i)
{
    if (i == 0) return kAutoName;
    const char* n = MPDFVersionInfo[i - 1].pszName;
    return n ? n : "";
}

BCRESULT Store(tag_BarCode* bc, int32_t& field, int value, int lo, int hi, bool allowAuto)
{
    if (!bc || ((value < lo || value > hi) && !(allowAuto && value == -1))) return BCE_INVALID_PARAMETER;
    field = value;
    return BCE_OK;
}

BCRESULT StoreAny(tag_BarCode* bc, int32_t& field, int value)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    field = value;
    return BCE_OK;
}

BCRESULT StoreText(tag_BarCode* bc, char** field, const char* text)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return ReplaceOwnedText(field, text);
}

}  // namespace

void DeletePDFVersionNames()
{
    qcl::CCSGuard guard(CS_STATICS);
    FreeList(s_ppszNamesA);
    FreeList(s_ppwszNamesW);
}

const char* const* _GetMicroPDFVersionNamesA(int* count)
{
    if (count) *count = kVersionNames;
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppszNamesA) {
        char** built = static_cast<char**>(calloc(kVersionNames, sizeof(char*)));
        if (!built) return nullptr;
        for (int i = 0; i < kVersionNames; ++i) {
            built[i] = strdup(NameOf(i));
            if (!built[i]) {
                FreeList(built);
                return nullptr;
            }
        }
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

BCRESULT BCSet_PDF417_Rows(tag_BarCode* bc, int v) { return bc ? Store(bc, bc->pdf417.nRows, v, 3, 90, true) : BCE_INVALID_PARAMETER; }
int BCGet_PDF417_Rows(tag_BarCode* bc) { return bc ? bc->pdf417.nRows : 0; }
BCRESULT BCSet_PDF417_Columns(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.nColumns, v, 1, 30, true) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_Columns(tag_BarCode* bc) { return bc ? bc->pdf417.nColumns : 0; }
BCRESULT BCSet_PDF417_ECLevel(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.nECLevel, v, 0, 8, true) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_ECLevel(tag_BarCode* bc) { return bc ? bc->pdf417.nECLevel : 0; }
BCRESULT BCSet_PDF417_RowHeight(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.nRowHeight, v, 1, 0x7FFFFFFF, true) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_RowHeight(tag_BarCode* bc) { return bc ? bc->pdf417.nRowHeight : 0; }
BCRESULT BCSet_PDF417_EncodingMode(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.eEncodingMode, v, PDFMODE_AUTO, PDFMODE_BINARY, false) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_EncodingMode(tag_BarCode* bc) { return bc ? bc->pdf417.eEncodingMode : 0; }

BCRESULT BCSet_PDF417_RowColRatioA(tag_BarCode* bc, const char* ratio)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!ratio || !*ratio) {
        free(bc->pdf417.pszRatio);
        bc->pdf417.pszRatio = nullptr;
        bc->pdf417.dRatioRows = -1.0;
        bc->pdf417.dRatioCols = -1.0;
        return BCE_OK;
    }
    char* copy = strdup(ratio);
    if (!copy) return BCE_OUT_OF_MEMORY;
    char* cursor = copy;
    double rows = 0.0, cols = 0.0;
    BCRESULT hr = _GetRatio(&cursor, &rows);
    if (hr == BCE_OK) {
        bc->pdf417.dRatioRows = rows;
        hr = _GetRatio(&cursor, &cols);
    }
    if (hr == BCE_OK) {
        bc->pdf417.dRatioCols = cols;
        // The text as set, not the parser's working copy.
        strcpy(copy, ratio);
        free(bc->pdf417.pszRatio);
        bc->pdf417.pszRatio = copy;
    } else {
        free(copy);
    }
    return hr;
}
BCRESULT BCSet_PDF417_RowColRatioW(tag_BarCode* bc, const wchar_t* ratio)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    return CallWithCP1252(ratio, [&](const char* r) { return BCSet_PDF417_RowColRatioA(bc, r); });
}
const char* BCGet_PDF417_RowColRatioA(tag_BarCode* bc) { return bc ? bc->pdf417.pszRatio : nullptr; }
const wchar_t* BCGet_PDF417_RowColRatioW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszPDFRowColRatio, bc->pdf417.pszRatio) : nullptr;
}
int BCGet_PDF417_CodeWords(tag_BarCode* bc) { return bc ? bc->nPDFCodeWords : 0; }

// ---- Macro PDF417 ------------------------------------------------------------

#define ZV_MACRO_TEXT(Name, field, slot)                                                                  \
    BCRESULT BCSet_PDF417_##Name##A(tag_BarCode* bc, const char* text)                                    \
    {                                                                                                     \
        return bc ? StoreText(bc, &bc->pdf417.macro.field, text) : BCE_INVALID_PARAMETER;                 \
    }                                                                                                     \
    BCRESULT BCSet_PDF417_##Name##W(tag_BarCode* bc, const wchar_t* text)                                 \
    {                                                                                                     \
        if (!bc) return BCE_INVALID_PARAMETER;                                                            \
        return CallWithCP1252(text, [&](const char* t) { return BCSet_PDF417_##Name##A(bc, t); });       \
    }                                                                                                     \
    const char* BCGet_PDF417_##Name##A(tag_BarCode* bc) { return bc ? bc->pdf417.macro.field : nullptr; } \
    const wchar_t* BCGet_PDF417_##Name##W(tag_BarCode* bc)                                                \
    {                                                                                                     \
        return bc ? CacheWideCopy(&bc->wideCache.slot, bc->pdf417.macro.field) : nullptr;                 \
    }

ZV_MACRO_TEXT(FileID, pszFileID, pwszPDFFileID)
ZV_MACRO_TEXT(FileName, pszFileName, pwszPDFFileName)
ZV_MACRO_TEXT(Sender, pszSender, pwszPDFSender)
ZV_MACRO_TEXT(Addressee, pszAddressee, pwszPDFAddressee)
#undef ZV_MACRO_TEXT

BCRESULT BCSet_PDF417_SegIndex(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.macro.nSegIndex, v, 1, 99999, true) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_SegIndex(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nSegIndex : 0; }
BCRESULT BCSet_PDF417_SegLast(tag_BarCode* bc, int v) { return bc ? StoreAny(bc, bc->pdf417.macro.bSegLast, v) : BCE_INVALID_PARAMETER; }
int BCGet_PDF417_SegLast(tag_BarCode* bc) { return bc ? bc->pdf417.macro.bSegLast : 0; }
BCRESULT BCSet_PDF417_SegCount(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->pdf417.macro.nSegCount, v, 1, 99999, true) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_SegCount(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nSegCount : 0; }
BCRESULT BCSet_PDF417_TimeStamp(tag_BarCode* bc, int v)
{
    return bc ? StoreAny(bc, bc->pdf417.macro.nTimeStamp, v) : BCE_INVALID_PARAMETER;
}
int BCGet_PDF417_TimeStamp(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nTimeStamp : 0; }
BCRESULT BCSet_PDF417_FileSize(tag_BarCode* bc, int v) { return bc ? StoreAny(bc, bc->pdf417.macro.nFileSize, v) : BCE_INVALID_PARAMETER; }
int BCGet_PDF417_FileSize(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nFileSize : 0; }
BCRESULT BCSet_PDF417_CheckSum(tag_BarCode* bc, int v) { return bc ? StoreAny(bc, bc->pdf417.macro.nCheckSum, v) : BCE_INVALID_PARAMETER; }
int BCGet_PDF417_CheckSum(tag_BarCode* bc) { return bc ? bc->pdf417.macro.nCheckSum : 0; }

// ---- MicroPDF417 -------------------------------------------------------------

BCRESULT BCSet_MPDF417_Mode(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->mpdf417.eMode, v, MPDFMODE_NONE, MPDFMODE_CC_B, false) : BCE_INVALID_PARAMETER;
}
int BCGet_MPDF417_Mode(tag_BarCode* bc) { return bc ? bc->mpdf417.eMode : 0; }
BCRESULT BCSet_MPDF417_Version(tag_BarCode* bc, int v)
{
    return bc ? Store(bc, bc->mpdf417.eVersion, v, MPDFVER_AUTO, MPDFVER_4X44, false) : BCE_INVALID_PARAMETER;
}
int BCGet_MPDF417_Version(tag_BarCode* bc) { return bc ? bc->mpdf417.eVersion : 0; }
const char* const* BCGet_MPDF417_VersionsA(void) { return _GetMicroPDFVersionNamesA(nullptr); }
const wchar_t* const* BCGet_MPDF417_VersionsW(void) { return _GetMicroPDFVersionNamesW(nullptr); }
int BCGet_MPDF417_VersionCount(void) { return kVersionNames; }
