// Human-readable text. Symbols are drawn without their text line for now:
// the text area takes no room and nothing is written.
#include <cstdlib>

#include "drawlib/DrawLib.h"
#include "render/bctext.h"

LOGFONTA GenLogFont(tag_BarCode* bc, tag_DrawContext* ctx)
{
    (void)ctx;
    LOGFONTA font = bc->lfFont;
    // Points to HIMETRIC: 1 pt = 2540 / 72 hundredths of a millimetre.
    font.lfHeight = -static_cast<int32_t>(std::abs(bc->lfFont.lfHeight) * 2540 / 72);
    return font;
}

BCRESULT _PrepareText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, LOGFONTA* font)
{
    *font = GenLogFont(bc, ctx);
    (void)textPos;
    sizes->dTextArea = 0.0;
    return BCE_OK;
}

BCRESULT _CalcTextPos(tag_BarCode* bc, tagTextPos* textPos)
{
    (void)bc;
    (void)textPos;
    return BCE_OK;
}

BCRESULT _DrawStandardText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes, int align)
{
    (void)bc;
    (void)textPos;
    (void)sizes;
    (void)align;
    return TFontSizeBugWorkAround(ctx);
}

BCRESULT _DrawPartitionText(tag_BarCode* bc, tag_DrawContext* ctx, tagTextPos* textPos, tagBCSize* sizes)
{
    return _DrawStandardText(bc, ctx, textPos, sizes, 2);
}
