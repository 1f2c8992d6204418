// QR Code and Micro QR Code properties, version-name lists and the
// structured append parity.
#include <cstdlib>
#include <cstring>

#include "core/barcstruct.h"
#include "core/encoding.h"
#include "core/libstate.h"
#include "twod/qrcode.h"

namespace {

// Built on first use under CS_STATICS, freed by the library stop.
char** s_ppszQRNamesA = nullptr;
char** s_ppszMQRNamesA = nullptr;
wchar_t** s_ppwszQRNamesW = nullptr;
wchar_t** s_ppwszMQRNamesW = nullptr;

// Takes the list by reference so that it can null the caller's pointer: a second call then does
// nothing, and a freed static list is rebuilt by the next getter. Null entries are fine, as free
// ignores them, so a partly built list can be passed with its full count.
void FreeQRVersionsA(char**& list, int count)
{
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        free(list[i]);
    free(list);
    list = nullptr;
}

void FreeQRVersionsW(wchar_t**& list, int count)
{
    if (!list)
        return;
    for (int i = 0; i < count; ++i)
        free(list[i]);
    free(list);
    list = nullptr;
}

}  // namespace

// The returned array belongs to the library and stays valid until DeleteQRCodeVersions. Entry i
// names version i, and no null entry ends the array, so callers need GetCount for the same type.
const char* const* CQRVersionInfo::GetVersionNamesA(int type)
{
    // Held over both the check and the build, so two threads asking first at the same time cannot
    // each build a list.
    qcl::CCSGuard guard(CS_STATICS);
    // A reference to the static pointer itself, so the assignment after the loop fills the cache
    // and not a local copy.
    char**& list = _IsMicroQR(type) ? s_ppszMQRNamesA : s_ppszQRNamesA;
    if (!list) {
        const int count = GetCount(type);
        // The zero fill matters: if a strdup fails midway, the entries not reached yet are null
        // and the cleanup can run over the full count.
        char** built = static_cast<char**>(calloc(static_cast<size_t>(count), sizeof(char*)));
        if (!built)
            return nullptr;
        for (int i = 0; i < count; ++i) {
            built[i] = strdup(GetQRVersionInfo(i, type)->GetName());
            if (!built[i]) {
                FreeQRVersionsA(built, count);
                return nullptr;
            }
        }
        // Stored only once complete. After a failed build the static stays null and the next call
        // tries again.
        list = built;
    }
    return list;
}

const wchar_t* const* CQRVersionInfo::GetVersionNamesW(int type)
{
    qcl::CCSGuard guard(CS_STATICS);
    wchar_t**& list = _IsMicroQR(type) ? s_ppwszMQRNamesW : s_ppwszQRNamesW;
    if (!list) {
        const int count = GetCount(type);
        wchar_t** built = static_cast<wchar_t**>(calloc(static_cast<size_t>(count), sizeof(wchar_t*)));
        if (!built)
            return nullptr;
        for (int i = 0; i < count; ++i) {
            const char* name = GetQRVersionInfo(i, type)->GetName();
            // Allocates the wide string into built[i]; the list later releases it with free, like
            // the array itself.
            if (ConvertAnsiToUnicode(name, static_cast<int>(strlen(name)), &built[i], nullptr) != BCE_OK) {
                FreeQRVersionsW(built, count);
                return nullptr;
            }
        }
        list = built;
    }
    return list;
}

// Invalidates every pointer the name getters have returned. The counts must be those the lists
// were built with, hence the same GetCount call with the same type.
void DeleteQRCodeVersions()
{
    qcl::CCSGuard guard(CS_STATICS);
    FreeQRVersionsA(s_ppszQRNamesA, CQRVersionInfo::GetCount(BCT_QRCODE));
    FreeQRVersionsA(s_ppszMQRNamesA, CQRVersionInfo::GetCount(BCT_MICROQR));
    FreeQRVersionsW(s_ppwszQRNamesW, CQRVersionInfo::GetCount(BCT_QRCODE));
    FreeQRVersionsW(s_ppwszMQRNamesW, CQRVersionInfo::GetCount(BCT_MICROQR));
}

const char* const* _GetQRVersionNamesA() { return CQRVersionInfo::GetVersionNamesA(BCT_QRCODE); }
const wchar_t* const* _GetQRVersionNamesW() { return CQRVersionInfo::GetVersionNamesW(BCT_QRCODE); }
int _GetQRVersionCount() { return CQRVersionInfo::GetCount(BCT_QRCODE); }
const char* const* _GetMQRVersionNamesA() { return CQRVersionInfo::GetVersionNamesA(BCT_MICROQR); }
const wchar_t* const* _GetMQRVersionNamesW() { return CQRVersionInfo::GetVersionNamesW(BCT_MICROQR); }
int _GetMQRVersionCount() { return CQRVersionInfo::GetCount(BCT_MICROQR); }

extern "C" {

ZV_API const char* const* BCGetQRCodeVersionsA(void) { return _GetQRVersionNamesA(); }
ZV_API const wchar_t* const* BCGetQRCodeVersionsW(void) { return _GetQRVersionNamesW(); }
ZV_API int BCGetQRCodeVersionCount(void) { return _GetQRVersionCount(); }
ZV_API const char* const* BCGetMQRCodeVersionsA(void) { return _GetMQRVersionNamesA(); }
ZV_API const wchar_t* const* BCGetMQRCodeVersionsW(void) { return _GetMQRVersionNamesW(); }
ZV_API int BCGetMQRCodeVersionCount(void) { return _GetMQRVersionCount(); }

ZV_API BCRESULT BCSet_QR_Version(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(0, 40), &tag_BarCode::qr, &tagBCQR::eVersion);
}
ZV_API int BCGet_QR_Version(tag_BarCode* bc) { return bc ? bc->qr.eVersion : 0; }
ZV_API BCRESULT BCSet_QR_Format(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(0, 2), &tag_BarCode::qr, &tagBCQR::eFormat);
}
ZV_API int BCGet_QR_Format(tag_BarCode* bc) { return bc ? bc->qr.eFormat : 0; }
ZV_API BCRESULT BCSet_QR_ECLevel(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(0, 3), &tag_BarCode::qr, &tagBCQR::eECLevel);
}
ZV_API int BCGet_QR_ECLevel(tag_BarCode* bc) { return bc ? bc->qr.eECLevel : 0; }
ZV_API BCRESULT BCSet_QR_Mask(tag_BarCode* bc, int v)
{
    // -1 leaves the mask choice to the encoder; 0 to 7 force one of the QR masks.
    return SetChecked(bc, v, InRange(-1, 7), &tag_BarCode::qr, &tagBCQR::eMask);
}
ZV_API int BCGet_QR_Mask(tag_BarCode* bc) { return bc ? bc->qr.eMask : -1; }
ZV_API BCRESULT BCSet_QR_KanjiChineseCompaction(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(-1, 2), &tag_BarCode::qr, &tagBCQR::eMBCompaction);
}
ZV_API int BCGet_QR_KanjiChineseCompaction(tag_BarCode* bc) { return bc ? bc->qr.eMBCompaction : 0; }
ZV_API BCRESULT BCSet_MQR_Version(tag_BarCode* bc, int v)
{
    return SetChecked(bc, v, InRange(0, 4), &tag_BarCode::mqr, &tagBCMQR::eVersion);
}
ZV_API int BCGet_MQR_Version(tag_BarCode* bc) { return bc ? bc->mqr.eVersion : 0; }
ZV_API BCRESULT BCSet_MQR_Mask(tag_BarCode* bc, int v)
{
    // Micro QR has only four masks, so the upper limit is 3 here; -1 is again automatic.
    return SetChecked(bc, v, InRange(-1, 3), &tag_BarCode::mqr, &tagBCMQR::eMask);
}
ZV_API int BCGet_MQR_Mask(tag_BarCode* bc) { return bc ? bc->mqr.eMask : -1; }

ZV_API BCRESULT BCSet_QR_Append(tag_BarCode* bc, int total, int index, int parity)
{
    // Both numbers are checked before anything is stored, so a rejected call leaves the earlier
    // settings intact.
    if (!bc || !InRangeOrAuto(2, 16)(total) || !InRangeOrAuto(1, 16)(index)) return BCE_INVALID_PARAMETER;
    bc->qr.nAppendSum = total;
    bc->qr.nAppendIndex = index;
    // Only the low byte is kept: 0x1A5 is stored as 0xA5, and -1 as 255.
    bc->qr.nAppendParity = static_cast<uint8_t>(parity & 0xFF);
    return BCE_OK;
}
ZV_API int BCGet_QR_AppendSum(tag_BarCode* bc) { return bc ? bc->qr.nAppendSum : 0; }
ZV_API int BCGet_QR_AppendIndex(tag_BarCode* bc) { return bc ? bc->qr.nAppendIndex : 0; }
ZV_API int BCGet_QR_AppendParity(tag_BarCode* bc) { return bc ? bc->qr.nAppendParity : 0; }

// Accepts an empty text, one or two digits, or a single ASCII letter, and stores both a numeric
// code and the text itself. Digits give 0 to 99, letters their character code plus 100 ("A" is
// 165, "z" is 222) and empty text 255, so the three kinds never collide.
ZV_API BCRESULT BCSet_QR_FmtAppIndicatorA(tag_BarCode* bc, const char* text)
{
    if (!bc || !text)
        return BCE_INVALID_PARAMETER;
    const size_t len = strlen(text);
    int value;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (len == 0)
        value = 255;
    else if (len <= 2 && isDigit(text[0])) {
        // Rejects a digit followed by something else, such as "5A".
        if (len == 2 && !isDigit(text[1]))
            return BCE_INVALID_PARAMETER;
        // "7" and "07" both give 7; only the stored text keeps them apart.
        value = len == 2 ? (text[0] - '0') * 10 + (text[1] - '0') : text[0] - '0';
    } else if (len == 1 && isLetter(text[0]))
        value = static_cast<unsigned char>(text[0]) + 100;
    else
        return BCE_INVALID_PARAMETER;
    bc->qr.nAppIndicator = static_cast<uint8_t>(value);
    // Cleared first so that a shorter text leaves nothing of a longer one: "5" after "42" must not
    // read back as "52". By now len is at most 2.
    memset(bc->qr.szAppIndicator, 0, sizeof bc->qr.szAppIndicator);
    memcpy(bc->qr.szAppIndicator, text, len);
    return BCE_OK;
}

ZV_API BCRESULT BCSet_QR_FmtAppIndicatorW(tag_BarCode* bc, const wchar_t* text)
{
    // Goes through the narrow setter, so the same rules and codes apply to wide text.
    return CallWithCP1252(text, [bc](const char* t) { return BCSet_QR_FmtAppIndicatorA(bc, t); });
}

ZV_API const char* BCGet_QR_FmtAppIndicatorA(tag_BarCode* bc) { return bc ? bc->qr.szAppIndicator : nullptr; }

ZV_API const wchar_t* BCGet_QR_FmtAppIndicatorW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszQRAppIndicator, bc->qr.szAppIndicator) : nullptr;
}

ZV_API int BCCalcStructApp_ParityA(const char* data, int len)
{
    if (!data || len <= 0)
        return 0;
    uint16_t* copy = static_cast<uint16_t*>(malloc(sizeof(uint16_t) * static_cast<size_t>(len)));
    if (!copy)
        return 0;
    // The cast to unsigned char prevents sign extension. Where char is signed, byte 0xE9 would
    // otherwise become 0xFFE9, and _CalcSAParity would XOR in an extra 0xFF for the high byte.
    for (int i = 0; i < len; ++i)
        copy[i] = static_cast<unsigned char>(data[i]);
    const int parity = _CalcSAParity(copy, len);
    free(copy);
    return parity;
}

ZV_API int BCCalcStructApp_ParityW(const uint16_t* data, int len)
{
    if (!data || len <= 0)
        return 0;
    // Elements are passed on unchanged, so one of 256 or more counts as two bytes: 0x1234 alone
    // gives 0x12 XOR 0x34, which is 0x26.
    return _CalcSAParity(data, len);
}

}  // extern "C"
