// Data Matrix properties, the size-name lists and the size and capacity
// functions of the multiple-barcode layout.
#include <cstdlib>
#include <cstring>

#include "core/barcstruct.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "twod/datamatrix.h"

namespace {

// Built on first use under CS_STATICS, freed by the library stop.
char** s_ppszNamesA = nullptr;
wchar_t** s_ppwszNamesW = nullptr;

// Taking the pointer by reference lets it be reset to null, so a second call does nothing and a
// later getter builds the list afresh. Null entries are fine for free(), so a half-filled list can
// be passed too.
template <typename T>
void FreeList(T**& list)
{
    if (!list) return;
    for (int i = 0; i < DMSIZE_COUNT; ++i) free(list[i]);
    free(list);
    list = nullptr;
}

// All or nothing: the caller gets a list with all DMSIZE_COUNT entries set, or null. make must
// return malloc-compatible memory, because FreeList releases it with free().
template <typename T, typename Make>
T** BuildList(Make make)
{
    // The zero fill matters: if make fails at entry 5, FreeList still walks all 31 entries and
    // must find null in the unfilled ones.
    T** built = static_cast<T**>(calloc(DMSIZE_COUNT, sizeof(T*)));
    if (!built) return nullptr;
    for (int i = 0; i < DMSIZE_COUNT; ++i) {
        built[i] = make(GetDatamatrixSize(i)->pszName);
        if (!built[i]) {
            FreeList(built);
            return nullptr;
        }
    }
    return built;
}

}  // namespace

const char* const* _GetDataMatrixSizeNamesA()
{
    // Held over both the test and the build, so two first callers cannot each build a list. After
    // a failed build the pointer stays null and the next call tries again.
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppszNamesA) s_ppszNamesA = BuildList<char>([](const char* name) { return strdup(name); });
    return s_ppszNamesA;
}

const wchar_t* const* _GetDataMatrixSizeNamesW()
{
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppwszNamesW)
        s_ppwszNamesW = BuildList<wchar_t>([](const char* name) {
            wchar_t* w = nullptr;
            // A failed conversion becomes null, which makes BuildList drop the whole list.
            return ConvertAnsiToUnicode(name, static_cast<int>(strlen(name)), &w, nullptr) == BCE_OK ? w : nullptr;
        });
    return s_ppwszNamesW;
}

int _GetDataMatrixSizeCount() { return DMSIZE_COUNT; }

void DeleteDataMatrixSizes()
{
    // Pointers handed out by the getters dangle after this.
    qcl::CCSGuard guard(CS_STATICS);
    FreeList(s_ppszNamesA);
    FreeList(s_ppwszNamesW);
}

extern "C" {

ZV_API int32_t Datamatrix_GetSize(int index)
{
    const tagDMSize* s = GetDatamatrixSize(index);
    // Rows go in the high 16 bits, columns in the low: 144 x 144 gives 0x00900090.
    return static_cast<int32_t>((static_cast<uint32_t>(s->nRows & 0xFFFF) << 16) | (s->nCols & 0xFFFF));
}

ZV_API int Datamatrix_GetCapacity(int index, int saMode)
{
    // Automatic (0) and out-of-range indexes are measured as DMSIZE_144.
    const tagDMSize* s = GetDatamatrixSize(index <= 0 || index >= DMSIZE_COUNT ? DMSIZE_144 : index);
    // With 3 data words, saMode 0 leaves 1, while saMode 1 gives -3, returned as 0.
    const int capacity = s->nDataWords - ((saMode == 1 || saMode == 2) ? 6 : 2);
    return capacity < 0 ? 0 : capacity;
}

ZV_API int Datamatrix_GetRequiredVersion(int length, int saMode)
{
    // Returns the first index that fits, so the table order decides. Indexes 25 to 30 are not
    // tried.
    for (int i = 1; i <= DMSIZE_144; ++i)
        if (Datamatrix_GetCapacity(i, saMode) >= length) return i;
    return -1;
}

ZV_API BCRESULT BCSet_DM_Size(tag_BarCode* bc, int size)
{
    return SetChecked(bc, size, InRange(0, DMSIZE_COUNT - 1), &tag_BarCode::dm, &tagBCDM::eSize);
}
ZV_API int BCGet_DM_Size(tag_BarCode* bc) { return bc ? bc->dm.eSize : 0; }

ZV_API BCRESULT BCSet_DM_Rectangular(tag_BarCode* bc, int rectangular)
{
    return SetChecked(bc, rectangular, AnyValue, &tag_BarCode::dm, &tagBCDM::bRectangular);
}
ZV_API int BCGet_DM_Rectangular(tag_BarCode* bc) { return bc ? bc->dm.bRectangular : 0; }

ZV_API BCRESULT BCSet_DM_Format(tag_BarCode* bc, int format)
{
    return SetChecked(bc, format, InRange(DMFMT_NONE, DMFMT_READER_PROGRAMMING), &tag_BarCode::dm, &tagBCDM::eFormat);
}
ZV_API int BCGet_DM_Format(tag_BarCode* bc) { return bc ? bc->dm.eFormat : 0; }

ZV_API BCRESULT BCSet_DM_EnforceBinaryEncoding(tag_BarCode* bc, int enforce)
{
    return SetChecked(bc, enforce, AnyValue, &tag_BarCode::dm, &tagBCDM::bEnforceBinary);
}
ZV_API int BCGet_DM_EnforceBinaryEncoding(tag_BarCode* bc) { return bc ? bc->dm.bEnforceBinary : 0; }

ZV_API BCRESULT BCSet_DM_Append(tag_BarCode* bc, int total, int index, int fileID)
{
    // All checks come before the first store, so a rejected call leaves the record unchanged.
    if (!bc || !InRangeOrAuto(2, 16)(total) || !InRangeOrAuto(1, 16)(index)) return BCE_INVALID_PARAMETER;
    bc->dm.nAppendSum = total;
    bc->dm.nAppendIndex = index;
    bc->dm.nAppendFileID = fileID;
    return BCE_OK;
}
ZV_API int BCGet_DM_AppendSum(tag_BarCode* bc) { return bc ? bc->dm.nAppendSum : 0; }
ZV_API int BCGet_DM_AppendIndex(tag_BarCode* bc) { return bc ? bc->dm.nAppendIndex : 0; }
ZV_API int BCGet_DM_AppendFileID(tag_BarCode* bc) { return bc ? bc->dm.nAppendFileID : 0; }

ZV_API int BC_DM_IsAppendAllowed(int format) { return format == DMFMT_MACRO05 || format == DMFMT_MACRO06 ? 0 : 1; }

// The library owns the list and its strings; callers must not free them.
ZV_API const char* const* BCGetDataMatrixSizesA(void) { return _GetDataMatrixSizeNamesA(); }
ZV_API const wchar_t* const* BCGetDataMatrixSizesW(void) { return _GetDataMatrixSizeNamesW(); }
ZV_API int BCGetDataMatrixSizesCount(void) { return _GetDataMatrixSizeCount(); }

}  // extern "C"
