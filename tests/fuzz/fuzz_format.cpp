// Format strings and escape sequences over data, for the linear and the
// two-byte (2D) internal data.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zvfuzz::StartLibrary();
    zvfuzz::Reader in(data, size);
    static const int types[] = {BCT_CODE128, BCT_CODE39, BCT_EAN13, BCT_QRCODE, BCT_MICROQR, BCT_CODE93};
    tag_BarCode* bc = nullptr;
    if (BCAlloc(&bc) != BCE_OK) return 0;
    // The first byte picks the type modulo 6: a value of 8 gives index 2, BCT_EAN13.
    BCSetBCType(bc, types[in.Byte() % (sizeof types / sizeof types[0])]);
    BCSetTranslateEsc(bc, 1);
    // One byte gives the length, cut to 200 and to what is left. The format must be read first,
    // because Rest takes everything that remains.
    const std::string format = in.Text(200);
    BCSetFormatA(bc, format.c_str());
    const std::string text = in.Rest();
    if (BCSetTextA(bc, text.data(), static_cast<int>(text.size())) == BCE_OK && BCCreate(bc) == BCE_OK) {
        // The one-byte probe only drives the drawing code; its result is ignored.
        long n = 1;
        char probe[1];
        BCPostscriptToMemoryExt(bc, probe, &n, nullptr, 0);
        char cd[64];
        BCGetCheckDigitsA(bc, cd, sizeof cd);
    }
    BCFree(bc);
    return 0;
}
