// Human-readable text settings and font.
#include <cstdlib>
#include <cstring>

#include "SetChecked.h"
#include "core/barcstruct.h"
#include "core/encoding.h"

BCRESULT BCSetPrintText(tag_BarCode* bc, int print, int above)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    bc->bPrintText = print;
    bc->bTextAbove = above;
    return BCE_OK;
}

int BCGetPrintText(tag_BarCode* bc) { return bc ? bc->bPrintText : 0; }
int BCGetTextAbove(tag_BarCode* bc) { return bc ? bc->bTextAbove : 0; }

BCRESULT BCSetTextAlignment(tag_BarCode* bc, int align)
{
    return SetChecked(bc, align, InRange(ALIGN_DEFAULT, ALIGN_CENTER), &tag_BarCode::eTextAlignment);
}

int BCGetTextAlignment(tag_BarCode* bc) { return bc ? bc->eTextAlignment : 0; }

BCRESULT BCSetTextDist(tag_BarCode* bc, int dist) { return SetChecked(bc, dist, AnyValue, &tag_BarCode::nTextDist); }

int BCGetTextDist(tag_BarCode* bc) { return bc ? bc->nTextDist : 0; }

namespace {
// A million points is 350 m; the size in the drawing layer's units
// (hundredths of a millimetre) then still fits an int, and its absolute
// value always exists.
constexpr int c_nMaxFontPoints = 1000000;
bool IsUsableFontHeight(int points) { return points >= -c_nMaxFontPoints && points <= c_nMaxFontPoints; }
}  // namespace

BCRESULT BCSetFontHeight(tag_BarCode* bc, int points)
{
    return SetChecked(bc, points, IsUsableFontHeight, &tag_BarCode::lfFont, &LOGFONTA::lfHeight);
}

int BCGetFontHeight(tag_BarCode* bc) { return bc ? bc->lfFont.lfHeight : 0; }

BCRESULT BCSetFontNameA(tag_BarCode* bc, const char* name)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // Null clears the face name; a longer name is cut to the 31 characters
    // the face name holds, always terminated.
    char* face = bc->lfFont.lfFaceName;
    memset(face, 0, LF_FACESIZE);
    if (name) strncpy(face, name, LF_FACESIZE - 1);
    return BCE_OK;
}

const char* BCGetFontNameA(tag_BarCode* bc) { return bc ? bc->lfFont.lfFaceName : nullptr; }

BCRESULT BCSetFontNameW(tag_BarCode* bc, const wchar_t* name) { return SetWithCP1252(bc, name, BCSetFontNameA); }

const wchar_t* BCGetFontNameW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszFontName, bc->lfFont.lfFaceName) : nullptr;
}

BCRESULT BCSetLogFont(tag_BarCode* bc, const LOGFONTA* font)
{
    if (!bc || !font || !IsUsableFontHeight(font->lfHeight)) return BCE_INVALID_PARAMETER;
    bc->lfFont = *font;
    bc->lfFont.lfFaceName[LF_FACESIZE - 1] = 0;  // the face name stays a terminated text
    return BCE_OK;
}

const LOGFONTA* BCGetLogFont(tag_BarCode* bc) { return bc ? &bc->lfFont : nullptr; }

// Replaces an owned text with a copy of text (null clears it).
BCRESULT ReplaceOwnedText(char** field, const char* text)
{
    char* copy = nullptr;
    if (text) {
        copy = strdup(text);
        if (!copy) return BCE_OUT_OF_MEMORY;
    }
    free(*field);
    *field = copy;
    return BCE_OK;
}

BCRESULT BCSetDisplayTextA(tag_BarCode* bc, const char* text)
{
    return SetOwnedText(bc, text, &tag_BarCode::pszDisplayText);
}

const char* BCGetDisplayTextA(tag_BarCode* bc) { return bc ? bc->pszDisplayText : nullptr; }

BCRESULT BCSetDisplayTextW(tag_BarCode* bc, const wchar_t* text) { return SetWithCP1252(bc, text, BCSetDisplayTextA); }

const wchar_t* BCGetDisplayTextW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszDisplayText, bc->pszDisplayText) : nullptr;
}
