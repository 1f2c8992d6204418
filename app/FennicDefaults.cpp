/*
 * Fills unset fields of a barcode settings record from a table keyed by barcode type.
 * SetFennicDefaults runs its steps in a fixed order, because the PDF417 row height and the font
 * size are derived from the module width that the first step may have set. The single setters do
 * not look whether their field is already given; the conditions stand in SetFennicDefaults.
 */
#include "FennicDefaults.h"

#include <climits>
#include <cmath>

#include "Trace.h"

namespace Settings {

namespace {

// One row of the set: the module width and height in millimetres (-1.0:
// automatic, and no height is given) and the text position.
struct Defaults {
    double moduleWidth;
    double height;
    e_TextPos textPos;
};

bool IsPDF417Family(int type) { return SymbologyGroupOf(type) == SymbologyGroup::PDF417; }

Defaults ForType(int type)
{
    switch (type) {
    case BCT_2OF5_INTERLEAVED:
    case BCT_2OF5_MATRIX_ALT:
    case BCT_2OF5_INDUSTRIAL:
    case BCT_CODE39:
    case BCT_CODE39_FULLASCII:
    case BCT_CODABAR:
    case BCT_CODE128:
    case BCT_CODE93:
    case BCT_CODE128A:
    case BCT_CODE128B:
    case BCT_CODE128C:
    case BCT_CODE93_FULLASCII:
    case BCT_GS1_128:
    case BCT_GS1_128_NOCC:
    case BCT_MSI:
        return {0.254, 10.2, c_eTextPosBelow};
    case BCT_EAN8:
    case BCT_EAN8_P2:
    case BCT_EAN8_P5:
        return {0.339, 17.6, c_eTextPosHide};
    case BCT_EAN13:
    case BCT_EAN13_P2:
    case BCT_EAN13_P5:
        return {0.339, 21.9, c_eTextPosHide};
    case BCT_UPCA:
    case BCT_UPCA_P2:
    case BCT_UPCA_P5:
        return {0.339, 26.1, c_eTextPosHide};
    case BCT_UPCE:
    case BCT_UPCE_P2:
    case BCT_UPCE_P5:
        return {0.339, 10.2, c_eTextPosHide};
    case BCT_DP_LEITCODE:
    case BCT_DP_IDENTCODE:
        return {0.423, 25.4, c_eTextPosHide};
    case BCT_POSTNET5:
    case BCT_POSTNET10:
        return {0.423, 3.2, c_eTextPosBelow};
    case BCT_MAXICODE:
        return {0.87, -1.0, c_eTextPosBelow};
    case BCT_AUSPOST_STANDARD:
    case BCT_AUSPOST_CUSTOMER2:
    case BCT_AUSPOST_CUSTOMER3:
    case BCT_AUSPOST_REPLYPAID:
        return {0.47, 5.0, c_eTextPosBelow};
    default:
        if (IsPDF417Family(type)) return {0.254, -1.0, c_eTextPosBelow};
        return {-1.0, -1.0, c_eTextPosBelow};
    }
}

}  // namespace

void SetDefaultModWidth(BarcodeSettings* s) { s->m_dModuleWidth = ForType(s->m_eBCType).moduleWidth; }

void SetDefaultHeight(BarcodeSettings* s)
{
    // A negative module width means that none was set, as when only the overall width is given;
    // 0.762 is three times the family's default of 0.254.
    if (IsPDF417Family(s->m_eBCType)) {
        // The family is sized by its rows: three modules a row.
        s->m_pdf417.dRowHeight = s->m_dModuleWidth < 0 ? 0.762 : 3 * s->m_dModuleWidth;
        return;
    }
    const double height = ForType(s->m_eBCType).height;
    // The -1.0 of the table leaves the height field as it was.
    if (height > 0) s->m_dHeight = height;
}

void SetDefaultShowText(BarcodeSettings* s) { s->m_eTextPos = ForType(s->m_eBCType).textPos; }

void SetFennicDefaults(BarcodeSettings* s)
{
    Trace::g_trace().WriteLnExt("Settings DefaultSet.", Trace::c_eTraceLevelVerbose);
    // With an overall width given, a missing module width stays unset, and the font size below
    // then falls to 8.
    if (s->m_dWidth < 0 && s->m_dModuleWidth < 0) SetDefaultModWidth(s);
    if (s->m_dHeight < 0) SetDefaultHeight(s);
    if (s->m_eTextPos == c_eTextPosNone) SetDefaultShowText(s);
    if (s->m_nFontSize == -1) {
        if (s->m_dModuleWidth > 0) {
            // The text grows with the module: 10 points at 0.339 mm. A
            // module width no printer has stops at the largest size.
            const double points = std::trunc(s->m_dModuleWidth * 1000.0 / 339.0 * 10.0 + 0.5);
            // The comparison comes before the cast, since converting a double beyond the int range
            // is undefined. A module width of 0.87 mm gives 25.66 + 0.5, cut to 26 points.
            s->m_nFontSize = points < INT_MAX ? static_cast<int>(points) : INT_MAX;
        } else {
            s->m_nFontSize = 8;
        }
    }
    if (IsPDF417Family(s->m_eBCType) && s->m_pdf417.sRowColRatio.empty()) s->m_pdf417.sRowColRatio = "11:1";
}

}  // namespace Settings
