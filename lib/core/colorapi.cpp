// Colours of bars, text and background, and the colour mode.
#include "SetChecked.h"
#include "core/barcstruct.h"

namespace {

// Each of the three selectors turns a null record into a null colour pointer. The helpers below
// therefore test only the pointer they receive, and the public functions can hand their record on
// without a test of their own.
TColor* Bars(tag_BarCode* bc) { return bc ? &bc->clrBarcode : nullptr; }
TColor* Text(tag_BarCode* bc) { return bc ? &bc->clrFont : nullptr; }
TColor* Back(tag_BarCode* bc) { return bc ? &bc->clrBackground : nullptr; }

void SetRgb(TColor* c, double r, double g, double b)
{
    if (c) TSetColorRgb(c, r, g, b);
}
// Reads nothing unless all three outputs are given: one null pointer leaves the other two
// untouched as well.
void GetRgb(const TColor* c, double* r, double* g, double* b)
{
    if (c && r && g && b) TGetColorRgb(c, r, g, b);
}
void SetCmyk(TColor* c, double cy, double m, double y, double k)
{
    if (c) TSetColorCmyk(c, cy, m, y, k);
}
// As with RGB, the four outputs are filled together or not at all.
void GetCmyk(const TColor* c, double* cy, double* m, double* y, double* k)
{
    if (c && cy && m && y && k) TGetColorCmyk(c, cy, m, y, k);
}
void SetGray(TColor* c, double gray)
{
    if (c) TSetColorGray(c, gray);
}
void GetGray(const TColor* c, double* gray)
{
    if (c && gray) TGetColorGray(c, gray);
}
void SetDword(TColor* c, unsigned v)
{
    if (c) TSetColorDword(c, v);
}
// With a null colour *v keeps the caller's value; DwordOf relies on this for its 0.
void GetDword(const TColor* c, unsigned* v)
{
    if (c && v) *v = TGetColorDword(c);
}

// Tests the record rather than the colour: c is taken from the same record by a selector, so it is
// null exactly when bc is null.
BCRESULT SetDwordChecked(tag_BarCode* bc, TColor* c, unsigned v)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    SetDword(c, v);
    return BCE_OK;
}

// A null record reads as black: the value a fresh record's bars have.
unsigned DwordOf(const TColor* c)
{
    // The preset is the result for a null record, because GetDword then writes nothing.
    unsigned v = 0;
    GetDword(c, &v);
    return v;
}

}  // namespace

// The void setters ignore a null record without a sign to the caller; of the setters, only the
// BCSetColorBC group reports one.
void BCSetBarcodeColorRGB(tag_BarCode* bc, double r, double g, double b) { SetRgb(Bars(bc), r, g, b); }
void BCGetBarcodeColorRGB(tag_BarCode* bc, double* r, double* g, double* b) { GetRgb(Bars(bc), r, g, b); }
void BCSetFontColorRGB(tag_BarCode* bc, double r, double g, double b) { SetRgb(Text(bc), r, g, b); }
void BCGetFontColorRGB(tag_BarCode* bc, double* r, double* g, double* b) { GetRgb(Text(bc), r, g, b); }
void BCSetBackgroundColorRGB(tag_BarCode* bc, double r, double g, double b) { SetRgb(Back(bc), r, g, b); }
void BCGetBackgroundColorRGB(tag_BarCode* bc, double* r, double* g, double* b) { GetRgb(Back(bc), r, g, b); }

void BCSetBarcodeColorCMYK(tag_BarCode* bc, double c, double m, double y, double k) { SetCmyk(Bars(bc), c, m, y, k); }
void BCGetBarcodeColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k)
{
    GetCmyk(Bars(bc), c, m, y, k);
}
void BCSetFontColorCMYK(tag_BarCode* bc, double c, double m, double y, double k) { SetCmyk(Text(bc), c, m, y, k); }
void BCGetFontColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k)
{
    GetCmyk(Text(bc), c, m, y, k);
}
void BCSetBackgroundColorCMYK(tag_BarCode* bc, double c, double m, double y, double k)
{
    SetCmyk(Back(bc), c, m, y, k);
}
void BCGetBackgroundColorCMYK(tag_BarCode* bc, double* c, double* m, double* y, double* k)
{
    GetCmyk(Back(bc), c, m, y, k);
}

void BCSetBarcodeColorGray(tag_BarCode* bc, double gray) { SetGray(Bars(bc), gray); }
void BCGetBarcodeColorGray(tag_BarCode* bc, double* gray) { GetGray(Bars(bc), gray); }
void BCSetFontColorGray(tag_BarCode* bc, double gray) { SetGray(Text(bc), gray); }
void BCGetFontColorGray(tag_BarCode* bc, double* gray) { GetGray(Text(bc), gray); }
void BCSetBackgroundColorGray(tag_BarCode* bc, double gray) { SetGray(Back(bc), gray); }
void BCGetBackgroundColorGray(tag_BarCode* bc, double* gray) { GetGray(Back(bc), gray); }

// Stores into the same colour field as BCSetColorBC does, but without a result code.
void BCSetBarcodeColorGDI(tag_BarCode* bc, unsigned colour) { SetDword(Bars(bc), colour); }
void BCGetBarcodeColorGDI(tag_BarCode* bc, unsigned* colour) { GetDword(Bars(bc), colour); }
void BCSetFontColorGDI(tag_BarCode* bc, unsigned colour) { SetDword(Text(bc), colour); }
void BCGetFontColorGDI(tag_BarCode* bc, unsigned* colour) { GetDword(Text(bc), colour); }
void BCSetBackgroundColorGDI(tag_BarCode* bc, unsigned colour) { SetDword(Back(bc), colour); }
void BCGetBackgroundColorGDI(tag_BarCode* bc, unsigned* colour) { GetDword(Back(bc), colour); }

// Bars(bc) is evaluated before SetDwordChecked can test the record, so the selector itself has to
// accept null.
BCRESULT BCSetColorBC(tag_BarCode* bc, unsigned colour) { return SetDwordChecked(bc, Bars(bc), colour); }
BCRESULT BCSetColorFont(tag_BarCode* bc, unsigned colour) { return SetDwordChecked(bc, Text(bc), colour); }
BCRESULT BCSetColorBk(tag_BarCode* bc, unsigned colour) { return SetDwordChecked(bc, Back(bc), colour); }

// Returns the value directly, so a null record gives 0, where BCGetBarcodeColorGDI would leave its
// output unchanged. A 0 alone does not tell a null record from a colour whose value is 0.
unsigned BCGetColorBC(tag_BarCode* bc) { return DwordOf(Bars(bc)); }
unsigned BCGetColorFont(tag_BarCode* bc) { return DwordOf(Text(bc)); }
unsigned BCGetColorBk(tag_BarCode* bc) { return DwordOf(Back(bc)); }

// The allowed modes are stated as one range from COLORMODE_RGB to COLORMODE_CMYK, so a mode
// outside these two ends needs the range changed here.
void BCSetColorMode(tag_BarCode* bc, int mode)
{
    SetChecked(bc, mode, InRange(COLORMODE_RGB, COLORMODE_CMYK), &tag_BarCode::eColorMode);
}

// A null record gives 0, with nothing to mark it as an error.
int BCGetColorMode(tag_BarCode* bc) { return bc ? bc->eColorMode : 0; }
