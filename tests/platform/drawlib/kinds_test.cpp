// What each output kind is, as the render layer asks it: the layout and the
// context set-up depend on these answers instead of on kind numbers.
#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;

TEST(DrawKinds, PropertiesOfEachKind)
{
    struct Case {
        int kind;
        uint32_t props;
    };
    const Case cases[] = {
        {DRAWFMT_DC, FMTPROP_DEVICE_CONTEXT},
        {DRAWFMT_POSTSCRIPT, FMTPROP_VECTOR | FMTPROP_Y_UP},
        {DRAWFMT_PCL, FMTPROP_VECTOR | FMTPROP_OVERLAY},
        {DRAWFMT_PDF, FMTPROP_VECTOR | FMTPROP_Y_UP},
        {DRAWFMT_IMAGE, FMTPROP_IMAGE_FILE},
    };
    const uint32_t all[] = {FMTPROP_VECTOR, FMTPROP_Y_UP, FMTPROP_DEVICE_CONTEXT, FMTPROP_IMAGE_FILE, FMTPROP_OVERLAY};
    for (const Case& t : cases) {
        EXPECT_EQ(TGetFormatProperties(t.kind), t.props) << t.kind;
        Ctx c(t.kind);
        EXPECT_EQ(TGetFormat(c), t.kind);
        for (uint32_t p : all) EXPECT_EQ(THasFormatProperty(c, p), (t.props & p) ? 1 : 0) << t.kind << " " << p;
        // Several properties asked at once must all hold.
        EXPECT_EQ(THasFormatProperty(c, FMTPROP_VECTOR | FMTPROP_Y_UP),
                  (t.props & (FMTPROP_VECTOR | FMTPROP_Y_UP)) == (FMTPROP_VECTOR | FMTPROP_Y_UP) ? 1 : 0);
        // The macro header belongs to PostScript alone.
        EXPECT_EQ(TGetMacroHeaderLength(t.kind) > 0, t.kind == DRAWFMT_POSTSCRIPT) << t.kind;
    }
    for (int kind : {-1, 5, 1000}) {
        EXPECT_EQ(TGetFormatProperties(kind), 0u) << kind;
        EXPECT_EQ(TGetMacroHeaderLength(kind), 0) << kind;
        tag_DrawContext* c = reinterpret_cast<tag_DrawContext*>(1);
        EXPECT_EQ(TCreateDrawContext(kind, &c), BCE_INVALID_PARAMETER);
        EXPECT_EQ(c, nullptr);
    }
    EXPECT_EQ(THasFormatProperty(nullptr, FMTPROP_VECTOR), 0);
}

}  // namespace
