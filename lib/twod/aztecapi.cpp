// Aztec Code properties, size-name lists and the size and capacity queries.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/barcstruct.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "twod/aztec.h"

namespace {

// Built on first use under CS_STATICS, freed by the library stop.
char** s_ppszAztecSizesA = nullptr;
wchar_t** s_ppwszAztecSizesW = nullptr;

// Taking the pointer by reference lets the list be set to null here, which makes the next getter
// call build it again. Null entries do no harm to free, so a half-filled list can be released the
// same way.
template <typename T>
void FreeList(T**& list)
{
    if (!list) return;
    for (int i = 0; i < _GetAztecSizeCount(); ++i) free(list[i]);
    free(list);
    list = nullptr;
}

// The converter must return memory that free can release, since FreeList does so for each entry.
// The array has exactly as many entries as there are sizes and no closing null, so a caller needs
// BCGetAztecSizesCount to walk it.
template <typename T, typename Convert>
T** BuildList(Convert convert)
{
    const int count = _GetAztecSizeCount();
    // Zeroed memory matters here: if a conversion fails midway, FreeList runs over the whole array
    // and must find null in the slots not yet filled.
    T** list = static_cast<T**>(calloc(static_cast<size_t>(count), sizeof(T*)));
    if (!list) return nullptr;
    for (int i = 0; i < count; ++i) {
        list[i] = convert(GetAztecSize(i).pszName);
        if (!list[i]) {
            FreeList(list);
            return nullptr;
        }
    }
    return list;
}

// Besides A to Z the byte value 255 is accepted; lower-case letters are not.
bool IsAppendLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == 255; }

// The first byte of a wide character in the locale's multibyte encoding.
char Narrow(wchar_t c)
{
    // One wide character may need up to MB_LEN_MAX bytes, although the first alone is returned.
    // One the locale can't express becomes 0, which IsAppendLetter then refuses.
    char buf[MB_LEN_MAX] = {};
    std::mbstate_t state{};
    return wcrtomb(buf, c, &state) == static_cast<size_t>(-1) ? '\0' : buf[0];
}

// A byte that is no complete character in the locale keeps its number as a wide character; 255 in
// a UTF-8 locale thus comes back as 255.
wchar_t Widen(unsigned char c)
{
    wchar_t w = 0;
    const char s[2] = {static_cast<char>(c), 0};
    std::mbstate_t state{};
    const size_t n = mbrtowc(&w, s, 1, &state);
    return n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) ? static_cast<wchar_t>(c) : w;
}

}  // namespace

void DeleteAztecSizes()
{
    // The getters take the same lock, so no list is freed while it is being built. Pointers they
    // returned earlier are invalid after this.
    qcl::CCSGuard guard(CS_STATICS);
    FreeList(s_ppszAztecSizesA);
    FreeList(s_ppwszAztecSizesW);
}

extern "C" {

// The library keeps ownership of the list, which stays valid until DeleteAztecSizes. Null means
// the build failed; nothing is stored then, so a later call tries again.
ZV_API const char* const* BCGetAztecSizesA(void)
{
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppszAztecSizesA) s_ppszAztecSizesA = BuildList<char>([](const char* name) { return strdup(name); });
    return s_ppszAztecSizesA;
}

ZV_API const wchar_t* const* BCGetAztecSizesW(void)
{
    qcl::CCSGuard guard(CS_STATICS);
    if (!s_ppwszAztecSizesW)
        s_ppwszAztecSizesW = BuildList<wchar_t>([](const char* name) {
            wchar_t* w = nullptr;
            // Null makes BuildList drop the whole list, so a caller gets either all names or none.
            return ConvertAnsiToUnicode(name, static_cast<int>(strlen(name)), &w, nullptr) == BCE_OK ? w : nullptr;
        });
    return s_ppwszAztecSizesW;
}

ZV_API int BCGetAztecSizesCount(void) { return _GetAztecSizeCount(); }

ZV_API int32_t Aztec_GetSize(int index)
{
    // The side goes into both halves of the result: 15 modules give 0x000F000F. Shifting an
    // unsigned value keeps large sides from overflowing a signed one.
    const uint32_t side = static_cast<uint32_t>(GetAztecSize(index).nSide) & 0xFFFF;
    return static_cast<int32_t>((side << 16) | side);
}

ZV_API int Aztec_GetCapacity(int index, int saMode)
{
    // An index outside the record table is treated as size 0. Modes 1 and 2 take 4 bytes from the
    // capacity, and a result below zero becomes 0.
    const int capacity = _AztecCapacity(index >= 0 && index < AZTEC_SIZE_RECORDS ? index : 0) -
                         ((saMode == 1 || saMode == 2) ? 4 : 0);
    return capacity < 0 ? 0 : capacity;
}

ZV_API int Aztec_GetRequiredVersion(int length, int saMode)
{
    // Returns the first index from 1 to 33 that holds the length, in index order; higher indexes
    // are not tried. A length of 0 gives 1.
    for (int i = 1; i <= 33; ++i)
        if (Aztec_GetCapacity(i, saMode) >= length) return i;
    return -1;
}

ZV_API BCRESULT BCSet_Aztec_Size(tag_BarCode* bc, int size)
{
    // The rune's size, 37, lies outside this range; BCSet_Aztec_RuneMode is the call for runes.
    return SetChecked(bc, size, InRange(0, 36), &tag_BarCode::aztec, &tagBCAztec::eSize);
}
ZV_API int BCGet_Aztec_Size(tag_BarCode* bc) { return bc ? bc->aztec.eSize : 0; }

ZV_API BCRESULT BCSet_Aztec_EnforceBinaryEncoding(tag_BarCode* bc, int enforce)
{
    return SetChecked(bc, enforce, AnyValue, &tag_BarCode::aztec, &tagBCAztec::bEnforceBinary);
}
ZV_API int BCGet_Aztec_EnforceBinaryEncoding(tag_BarCode* bc) { return bc ? bc->aztec.bEnforceBinary : 0; }

ZV_API BCRESULT BCSet_Aztec_RuneMode(tag_BarCode* bc, int rune)
{
    return SetChecked(bc, rune, AnyValue, &tag_BarCode::aztec, &tagBCAztec::bRuneMode);
}
ZV_API int BCGet_Aztec_RuneMode(tag_BarCode* bc) { return bc ? bc->aztec.bRuneMode : 0; }

ZV_API BCRESULT BCSet_Aztec_ErrorCorrection(tag_BarCode* bc, int percent)
{
    return SetChecked(bc, percent, InRange(-1, 89), &tag_BarCode::aztec, &tagBCAztec::nECPercent);
}
ZV_API int BCGet_Aztec_ErrorCorrection(tag_BarCode* bc) { return bc ? bc->aztec.nECPercent : 0; }

ZV_API int BCGet_Aztec_Format(tag_BarCode* bc) { return bc ? bc->aztec.eFormat : 0; }

ZV_API const char* BCGet_Aztec_FormatSpecifierA(tag_BarCode* bc) { return bc ? bc->aztec.szFormatSpecifier : ""; }

ZV_API const wchar_t* BCGet_Aztec_FormatSpecifierW(tag_BarCode* bc)
{
    // A null record gives null here, whereas the narrow getter gives an empty text.
    return bc ? CacheWideCopy(&bc->wideCache.pwszAztecFormatSpecifier, bc->aztec.szFormatSpecifier) : nullptr;
}

// Format 2 takes its application indicator: one letter or two digits; an
// empty one clears it (the create then asks for one).
ZV_API BCRESULT BCSet_Aztec_FormatA(tag_BarCode* bc, int format, const char* specifier)
{
    if (!bc || format < 0 || format > 2) return BCE_INVALID_PARAMETER;
    tagBCAztec& a = bc->aztec;
    a.eFormat = format;
    // The other formats have no indicator, so the stored one is cleared and the argument is
    // ignored, even when null.
    if (format != 2) {
        memset(a.szFormatSpecifier, 0, sizeof a.szFormatSpecifier);
        return BCE_OK;
    }
    if (!specifier) return BCE_INVALID_PARAMETER;
    const size_t n = strlen(specifier);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // "A" and "07" pass, while "7", "A1" and "AB" are refused.
    const bool ok = n == 0 || (n == 1 && letter(specifier[0])) || (n == 2 && digit(specifier[0]) && digit(specifier[1]));
    if (!ok) return BCE_INVALID_PARAMETER;
    // The copy below brings no terminating zero, so clearing the array first supplies it and
    // removes the rest of a longer old text.
    memset(a.szFormatSpecifier, 0, sizeof a.szFormatSpecifier);
    memcpy(a.szFormatSpecifier, specifier, n);
    return BCE_OK;
}

ZV_API BCRESULT BCSet_Aztec_FormatW(tag_BarCode* bc, int format, const wchar_t* specifier)
{
    return CallWithCP1252(specifier, [bc, format](const char* s) { return BCSet_Aztec_FormatA(bc, format, s); });
}

ZV_API BCRESULT BCSet_Aztec_AppendActive(tag_BarCode* bc, int active)
{
    return SetChecked(bc, active, AnyValue, &tag_BarCode::aztec, &tagBCAztec::bAppendActive);
}
ZV_API int BCGet_Aztec_AppendActive(tag_BarCode* bc) { return bc ? bc->aztec.bAppendActive : 0; }

ZV_API int BCGet_Aztec_AppendTotalA(tag_BarCode* bc) { return bc ? bc->aztec.cAppendTotal : 'A'; }
ZV_API int BCGet_Aztec_AppendIndexA(tag_BarCode* bc) { return bc ? bc->aztec.cAppendIndex : 'A'; }
ZV_API wchar_t BCGet_Aztec_AppendTotalW(tag_BarCode* bc) { return Widen(bc ? bc->aztec.cAppendTotal : 'A'); }
ZV_API wchar_t BCGet_Aztec_AppendIndexW(tag_BarCode* bc) { return Widen(bc ? bc->aztec.cAppendIndex : 'A'); }

ZV_API const char* BCGet_Aztec_AppendMessageIDA(tag_BarCode* bc)
{
    return bc && bc->aztec.pszMessageID ? bc->aztec.pszMessageID : "";
}

ZV_API const wchar_t* BCGet_Aztec_AppendMessageIDW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszAztecMessageID, bc->aztec.pszMessageID ? bc->aztec.pszMessageID : "")
              : nullptr;
}

ZV_API BCRESULT BCSet_Aztec_AppendDataA(tag_BarCode* bc, char total, char index, const char* messageID)
{
    const unsigned char t = static_cast<unsigned char>(total), i = static_cast<unsigned char>(index);
    if (!bc || !IsAppendLetter(t) || !IsAppendLetter(i)) return BCE_INVALID_PARAMETER;
    // A null ID leaves the stored one as it is, while an empty text replaces it. The ID goes first
    // because it is the one step that can fail; total and index then keep their old values.
    if (messageID) {
        const BCRESULT hr = ReplaceOwnedText(&bc->aztec.pszMessageID, messageID);
        if (hr != BCE_OK) return hr;
    }
    bc->aztec.cAppendTotal = t;
    bc->aztec.cAppendIndex = i;
    return BCE_OK;
}

ZV_API BCRESULT BCSet_Aztec_AppendDataW(tag_BarCode* bc, wchar_t total, wchar_t index, const wchar_t* messageID)
{
    const char t = Narrow(total), i = Narrow(index);
    return CallWithCP1252(messageID, [bc, t, i](const char* id) { return BCSet_Aztec_AppendDataA(bc, t, i, id); });
}

}  // extern "C"
