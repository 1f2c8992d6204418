// End to end: a Code 128 symbol written out by hand, drawn as PNG and as
// EPS (rendered by Ghostscript), must decode with zxing-cpp.
#include <ZXing/ReadBarcode.h>

#include "support/DrawTestUtil.h"

namespace {

using namespace drawtest;

// Takes the first channel as brightness, which is enough for black on white, whether the image has
// one channel or three. A symbol that is not found gives a marker text, so the failed comparison
// shows it.
std::string Decode(const Image& img)
{
    std::vector<uint8_t> grey(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = img.px[i * static_cast<size_t>(img.channels)];
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    const ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(grey.data(), img.width, img.height,
                                                                ZXing::ImageFormat::Lum),
                                               hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

// 10 modules of quiet zone each side, 3 pixels a module at 300 dpi.
constexpr double c_px = 25.4 / 300;

TEST(Decode, Code128FromPng)
{
    const std::string modules = Code128Modules();
    // The symbol has 90 modules: seven characters of 11 and a stop of 13. With the quiet zones
    // that is 110 modules, 330 pixels, 27.94 mm.
    const double width = static_cast<double>(modules.size() + 20) * 3 * c_px;
    Ctx ctx(DRAWFMT_IMAGE);
    std::vector<char> buf(1 << 20);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    TSetResolution(ctx, 300);
    TSetImageFormat(ctx, "png");
    TSetBoundingRect(ctx, TRectangle{0, 0, width, 12});
    TBeginDrawing(ctx);
    // The bars start at pixel 30 and each module is 3 pixels, so the edges fall on whole pixels.
    ASSERT_EQ(DrawModules(ctx, modules, 10 * 3 * c_px, 3 * c_px, 1, 11), BCE_OK);
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    Image img;
    // The buffer is far larger than the PNG; the size asked for after the end of the drawing tells
    // how much of it is the file.
    ASSERT_TRUE(ReadPng(std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx))), &img));
    EXPECT_EQ(Decode(img), Code128Text());
}

TEST(Decode, Code128FromEpsThroughGhostscript)
{
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript not installed";
    const std::string modules = Code128Modules();
    // 110 modules of 0.33 mm are 36.3 mm.
    const double width = static_cast<double>(modules.size() + 20) * 0.33;
    Ctx ctx(DRAWFMT_POSTSCRIPT);
    std::vector<char> buf(1 << 16);
    TSetOutputBuffer(ctx, OUTTARGET_MEMORY, buf.data(), static_cast<long>(buf.size()));
    TSetBoundingRect(ctx, TRectangle{0, 15, width, 0});
    TSetRelativePositioning(ctx, 1);
    TBeginDrawing(ctx);
    ASSERT_EQ(DrawModules(ctx, modules, 10 * 0.33, 0.33, 1, 10), BCE_OK);
    TSetHorizontalTextAlignment(ctx, 2);
    // Anchored at 10.5, half a millimetre from where the bars end, to test that the text does not
    // disturb decoding.
    TDrawTextExt(ctx, width / 2, 10.5, nullptr, Code128Text(), -1);
    ASSERT_EQ(TEndDrawing(ctx), BCE_OK);
    TempDir dir;
    WriteFile(dir.File("in.eps"), std::string(buf.data(), static_cast<size_t>(TGetRequiredMemorySize(ctx))));
    int st = -1;
    // The page is cropped to the EPS bounding box. At 300 dpi a module is about 3.9 pixels, so
    // unlike in the PNG the edges do not fit the pixel grid. Error output is joined in so that the
    // log explains a failure.
    const std::string log = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r300 -o '" +
                                    dir.File("out.png") + "' '" + dir.File("in.eps") + "' 2>&1",
                                &st);
    ASSERT_EQ(st, 0) << log;
    Image img;
    ASSERT_TRUE(ReadPng(ReadFile(dir.File("out.png")), &img));
    EXPECT_EQ(Decode(img), Code128Text());
}

}  // namespace
