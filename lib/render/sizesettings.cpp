// The record's size settings: resolution, module width, size mode, decoder,
// pixel optimisation, must-fit, bar width reduction.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "SetChecked.h"
#include "core/barcstruct.h"
#include "core/encoding.h"
#include "zorvanta.h"

double BCGetDPIHorz(tag_BarCode* bc) { return bc ? bc->dDPIHorz : 0.0; }
double BCGetDPIVert(tag_BarCode* bc) { return bc ? bc->dDPIVert : 0.0; }

BCRESULT BCSetDPI(tag_BarCode* bc, double horizontal, double vertical)
{
    // Zero or less means "the device's". Outside 1 to 100000 dpi no output
    // can be made (a pixel of a thousand kilometres, or of a quarter
    // micrometre), and NaN or infinity would reach integer conversions.
    auto usable = [](double dpi) { return std::isfinite(dpi) && (dpi <= 0.0 || (dpi >= 1.0 && dpi <= 100000.0)); };
    if (!bc || !usable(horizontal) || !usable(vertical)) return BCE_INVALID_PARAMETER;
    bc->dDPIHorz = horizontal;
    bc->dDPIVert = vertical;
    return BCE_OK;
}

int BCGetMustFit(tag_BarCode* bc) { return bc ? bc->bMustFit : 0; }

BCRESULT BCSetMustFit(tag_BarCode* bc, int on) { return SetChecked(bc, on, AnyValue, &tag_BarCode::bMustFit); }

int BCGetOptResolution(tag_BarCode* bc) { return bc ? bc->bOptResolution : 0; }

BCRESULT BCSetOptResolution(tag_BarCode* bc, int on)
{
    return SetChecked(bc, on, AnyValue, &tag_BarCode::bOptResolution);
}

int BCGetIgnoreDpiFromDC(tag_BarCode* bc) { return bc ? bc->bIgnoreDpiFromDC : 0; }

BCRESULT BCSetIgnoreDpiFromDC(tag_BarCode* bc, int on)
{
    return SetChecked(bc, on, AnyValue, &tag_BarCode::bIgnoreDpiFromDC);
}

int BCGetSizeMode(tag_BarCode* bc) { return bc ? bc->sizeMode.eSizeMode : SIZEMODE_DEFAULT; }

BCRESULT BCSetSizeMode(tag_BarCode* bc, int mode)
{
    return SetChecked(bc, mode, InRange(SIZEMODE_DEFAULT, SIZEMODE_MINIMAL), &tag_BarCode::sizeMode,
                      &tagBCSizeMode::eSizeMode);
}

int BCGetDecoder(tag_BarCode* bc) { return bc ? bc->sizeMode.eDecoder : DECODER_HARDWARE; }

BCRESULT BCSetDecoder(tag_BarCode* bc, int decoder)
{
    // Unknown kinds are kept; the width rule reads them as DECODER_ANY.
    return SetChecked(bc, decoder, AnyValue, &tag_BarCode::sizeMode, &tagBCSizeMode::eDecoder);
}

const char* BCGetModWidthA(tag_BarCode* bc) { return bc ? bc->pszModWidth : nullptr; }

const wchar_t* BCGetModWidthW(tag_BarCode* bc)
{
    return bc ? CacheWideCopy(&bc->wideCache.pwszModWidth, bc->pszModWidth) : nullptr;
}

BCRESULT BCSetModWidthA(tag_BarCode* bc, const char* micrometres)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    free(bc->pszModWidth);
    bc->pszModWidth = nullptr;
    bc->dModWidth = -1.0;
    if (!micrometres) return BCE_OK;
    bc->pszModWidth = strdup(micrometres);
    if (!bc->pszModWidth) return BCE_OUT_OF_MEMORY;
    if (*micrometres) bc->dModWidth = strtod(micrometres, nullptr) / 1000.0;
    return BCE_OK;
}

BCRESULT BCSetModWidthW(tag_BarCode* bc, const wchar_t* micrometres)
{
    return CallWithCP1252(micrometres, [bc](const char* t) { return BCSetModWidthA(bc, t); });
}

int BCGetModWidthN(tag_BarCode* bc)
{
    if (!bc) return 0;
    return bc->dModWidth >= 0.0 ? static_cast<int>(bc->dModWidth * 1000.0) : -1;
}

BCRESULT BCSetModWidthN(tag_BarCode* bc, int micrometres)
{
    return SetChecked(bc, micrometres < 0 ? -1.0 : micrometres / 1000.0, AnyValue, &tag_BarCode::dModWidth);
}

double BCGetBarWidthReduction(tag_BarCode* bc) { return bc ? bc->dBarWidthReduction : 0.0; }
int BCGetBarWidthReductionUnit(tag_BarCode* bc) { return bc ? bc->eBarWidthReductionUnit : MU_PERCENT; }

BCRESULT BCSetBarWidthReduction(tag_BarCode* bc, double value, int unit)
{
    // A reduction in pixels or modules has no meaning before the device is known.
    if (!bc || unit == MU_PIXEL || unit == MU_MODULE || !std::isfinite(value) || std::fabs(value) > 1e6)
        return BCE_INVALID_PARAMETER;
    bc->dBarWidthReduction = value;
    bc->eBarWidthReductionUnit = unit;
    return BCE_OK;
}
