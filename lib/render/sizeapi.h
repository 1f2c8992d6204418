// Module width, resolution, decoder and size interface.
#pragma once

#include "core/barcstruct.h"
#include "render/drawcontext.h"

struct tag_DrawContext;

// The module width in mm that drawing starts from; -1.0: fit to the rectangle.
double GetModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx);
// The smallest module width the record's decoder kind reads at the device resolution.
double GetOptimalModuleWidth(tag_BarCode* bc, tag_DrawContext* ctx);
// A length rounded to whole device pixels, at least one.
double AdjustToResolution(tag_BarCode* bc, tag_DrawContext* ctx, double mm);

// The size queries measure without drawing: a context on the caller's device
// context, or PostScript into a one-byte buffer that is never written.
class MeasuringContext {
public:
    // placeSymbol: the rectangle becomes the record's symbol rectangle, as
    // drawing would place it; else it stays the context's whole rectangle.
    MeasuringContext(tag_BarCode* bc, HDC hdc, const tagRECT* rect, bool placeSymbol = true)
    {
        const auto open = placeSymbol ? OpenDrawingContext : OpenContextRectangle;
        m_status = open(bc, hdc ? DRAWFMT_DC : DRAWFMT_POSTSCRIPT, hdc, OUTTARGET_MEMORY, nullptr, m_byte, 1, rect,
                        nullptr, 1, 1, &m_ctx, &m_rect);
    }
    ~MeasuringContext() { CloseDrawingContext(m_ctx); }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    bool Ok() const { return m_status == BCE_OK; }
    BCRESULT Status() const { return m_status; }
    tag_DrawContext* Ctx() const { return m_ctx; }
    TRectangle Rect() const { return m_rect; }

private:
    char m_byte[1] = {0};
    tag_DrawContext* m_ctx = nullptr;
    TRectangle m_rect{};
    BCRESULT m_status = BCE_UNEXPECTED;
};
