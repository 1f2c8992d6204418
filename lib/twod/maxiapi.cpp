// MaxiCode settings: mode, structured append, hexagon size, the transport
// preamble and the structured carrier message of modes 2 and 3.
#include <cstring>

#include "core/barcstruct.h"
#include "core/encoding.h"

namespace {

// Copies at most max characters of text (none for null) into a field of
// max + 1 bytes.
void CopyField(char* field, const char* text, size_t max)
{
    // Clearing all max + 1 bytes first supplies the terminator, as memcpy copies none. Longer text
    // is cut: "12345" with max 3 is stored as "123".
    memset(field, 0, max + 1);
    if (text) memcpy(field, text, strnlen(text, max));
}

}  // namespace

extern "C" {

ZV_API BCRESULT BCSet_Maxi_Mode(tag_BarCode* bc, int mode)
{
    return SetChecked(bc, mode, InRange(2, 5), &tag_BarCode::maxi, &tagBCMaxi::nMode);
}
// The value can differ from the one set: creating a symbol in mode 2 or 3 switches to 3 for a
// postal code with a non-digit, and to 2 for one of more than six digits. A null record gives 0,
// which is no valid mode.
ZV_API int BCGet_Maxi_Mode(tag_BarCode* bc) { return bc ? bc->maxi.nMode : 0; }

ZV_API BCRESULT BCSet_Maxi_Append(tag_BarCode* bc, int total, int index)
{
    // Both values are checked before either is stored, so a refused call leaves the old pair. The
    // encoder writes an append only when neither is -1; index 3 of 5 becomes the codeword (3 - 1)
    // * 8 + (5 - 1) = 20.
    if (!bc || !InRangeOrAuto(2, 8)(total) || !InRangeOrAuto(1, 8)(index)) return BCE_INVALID_PARAMETER;
    bc->maxi.nAppendSum = total;
    bc->maxi.nAppendIndex = index;
    return BCE_OK;
}
ZV_API int BCGet_Maxi_AppendSum(tag_BarCode* bc) { return bc ? bc->maxi.nAppendSum : 0; }
ZV_API int BCGet_Maxi_AppendIndex(tag_BarCode* bc) { return bc ? bc->maxi.nAppendIndex : 0; }

// 0 is no undercut: the hexagons at full size, as 100.
ZV_API BCRESULT BCSet_Maxi_UnderCut(tag_BarCode* bc, int percent)
{
    return SetChecked(bc, percent, InRangeOrAuto(0, 100), &tag_BarCode::maxi, &tagBCMaxi::nUnderCut);
}
ZV_API int BCGet_Maxi_UnderCut(tag_BarCode* bc) { return bc ? bc->maxi.nUnderCut : 0; }

// The year is two characters: a shorter one is refused, as the symbol
// would carry NUL bytes for the missing ones; null keeps the stored year.
ZV_API BCRESULT BCSet_Maxi_UsePreambleA(tag_BarCode* bc, int use, const char* date)
{
    // The check comes before the flag is stored, so a refused date changes nothing. Only the first
    // two characters are kept: "1996" stores "19".
    if (!bc || (date && strnlen(date, 2) < 2)) return BCE_INVALID_PARAMETER;
    bc->maxi.bUsePreamble = use;
    if (date) CopyField(bc->maxi.szPreambleDate, date, 2);
    return BCE_OK;
}
ZV_API BCRESULT BCSet_Maxi_UsePreambleW(tag_BarCode* bc, int use, const wchar_t* date)
{
    return CallWithCP1252(date, [bc, use](const char* d) { return BCSet_Maxi_UsePreambleA(bc, use, d); });
}
ZV_API int BCGet_Maxi_UsePreamble(tag_BarCode* bc) { return bc ? bc->maxi.bUsePreamble : 0; }
// This points into the record, not to a copy, so a later set, or a create that finds a preamble in
// the data, changes the text behind it.
ZV_API const char* BCGet_Maxi_PreambleDateA(tag_BarCode* bc) { return bc ? bc->maxi.szPreambleDate : nullptr; }
ZV_API const wchar_t* BCGet_Maxi_PreambleDateW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszMaxiPreambleDate, bc->maxi.szPreambleDate) : nullptr;
}

ZV_API BCRESULT BCSet_Maxi_SCMA(tag_BarCode* bc, const char* serviceClass, const char* countryCode,
                                const char* postalCode)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // Null empties a field here, where a null year keeps the old one. Digits are not checked until
    // the symbol is created, which refuses a service class or country code with any other
    // character.
    CopyField(bc->maxi.szSCMServClass, serviceClass, 3);
    CopyField(bc->maxi.szSCMCountryCode, countryCode, 3);
    CopyField(bc->maxi.szSCMPostalCode, postalCode, 9);
    return BCE_OK;
}
ZV_API BCRESULT BCSet_Maxi_SCMW(tag_BarCode* bc, const wchar_t* serviceClass, const wchar_t* countryCode,
                                const wchar_t* postalCode)
{
    // The calls are nested so that all three converted texts are in scope together when the narrow
    // setter copies them.
    return CallWithCP1252(serviceClass, [&](const char* s) {
        return CallWithCP1252(countryCode, [&](const char* c) {
            return CallWithCP1252(postalCode, [&](const char* p) { return BCSet_Maxi_SCMA(bc, s, c, p); });
        });
    });
}
// After a create that read the carrier message from the data, these getters return the fields
// found there, as the scan overwrites the ones set.
ZV_API const char* BCGet_Maxi_SCMServClassA(tag_BarCode* bc) { return bc ? bc->maxi.szSCMServClass : nullptr; }
ZV_API const char* BCGet_Maxi_SCMCountryCodeA(tag_BarCode* bc) { return bc ? bc->maxi.szSCMCountryCode : nullptr; }
ZV_API const char* BCGet_Maxi_SCMPostalCodeA(tag_BarCode* bc) { return bc ? bc->maxi.szSCMPostalCode : nullptr; }
ZV_API const wchar_t* BCGet_Maxi_SCMServClassW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszMaxiSCMServClass, bc->maxi.szSCMServClass) : nullptr;
}
ZV_API const wchar_t* BCGet_Maxi_SCMCountryCodeW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszMaxiSCMCountryCode, bc->maxi.szSCMCountryCode) : nullptr;
}
ZV_API const wchar_t* BCGet_Maxi_SCMPostalCodeW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszMaxiSCMPostalCode, bc->maxi.szSCMPostalCode) : nullptr;
}

}  // extern "C"
