// Setters with extreme values (NaN, infinities, the ends of the int range),
// then the size queries and every output.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zvfuzz::StartLibrary();
    zvfuzz::Reader in(data, size);
    static const int types[] = {BCT_CODE128, BCT_EAN13, BCT_QRCODE, BCT_CODE39, BCT_2OF5_INTERLEAVED};
    tag_BarCode* bc = nullptr;
    if (BCAlloc(&bc) != BCE_OK) return 0;
    const int type = types[in.Byte() % (sizeof types / sizeof types[0])];
    BCSetBCType(bc, type);
    // Doubles are built from eight raw input bytes, so 7F F0 and six zero bytes arrive as
    // infinity. Once the input has run out, the values are 0.
    BCSetDPI(bc, in.Double(), in.Double());
    BCSetFontHeight(bc, in.Int());
    // A braced list is evaluated from left to right, so the four values take 32 input bytes in a
    // fixed order.
    const double qz[4] = {in.Double(), in.Double(), in.Double(), in.Double()};
    BCSetQuietZone(bc, qz, in.Byte() % 7);
    BCSetBarWidthReduction(bc, in.Double(), in.Byte() % 7);
    BCSetTextDist(bc, in.Int());
    BCSetBearerBarType(bc, in.Byte() % 5);
    BCSetBearerBarWidth(bc, in.Int());
    BCSetNotchHeight(bc, in.Int());
    BCSetRotation(bc, in.Byte() % 4);
    BCSetModWidthN(bc, in.Int());
    BCSetOptResolution(bc, in.Byte() & 1);
    BCSetSizeMode(bc, in.Byte() % 4);
    BCSetPrintText(bc, in.Byte() & 1, in.Byte() & 1);
    const std::string ratio = in.Text(40);
    BCSetRatioA(bc, ratio.c_str());
    const tagRECT rect{in.Int(), in.Int(), in.Int(), in.Int()};
    // The text is fixed so that failures come from the settings. The two numeric types need
    // digits: 12 for EAN-13, and an even count for Interleaved 2 of 5.
    const char* sample = type == BCT_EAN13 ? "400638133393" : type == BCT_2OF5_INTERLEAVED ? "1234567890" : "ZV-42";
    if (BCSetTextA(bc, sample, static_cast<int>(std::strlen(sample))) == BCE_OK && BCCreate(bc) == BCE_OK) {
        // The size query takes a pointer it may write through, so it gets a copy and rect stays as
        // read.
        tagRECT r = rect;
        BCGetOptimalBitmapSize(bc, &r, in.Int(), in.Int());
        BCGetQuality(bc, nullptr, &rect);
        // Rectangles from the input may be absurd: keep them, the outputs must refuse.
        zvfuzz::EveryOutput(bc, rect);
    }
    BCFree(bc);
    return 0;
}
