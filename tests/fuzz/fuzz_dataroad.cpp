// Any type with any data: escapes on or off, any code page and encoding
// mode, compression, check-digit method; create, then every output.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zvfuzz::StartLibrary();
    zvfuzz::Reader in(data, size);
    tag_BarCode* bc = nullptr;
    if (BCAlloc(&bc) != BCE_OK) return 0;
    BCSetBCType(bc, in.Byte() % BCT_COUNT);
    const uint8_t flags = in.Byte();
    BCSetTranslateEsc(bc, flags & 1);
    BCSetAutoCorrect(bc, (flags >> 1) & 1);
    BCSetCompression(bc, (flags >> 2) & 3);
    BCSetEncodingMode(bc, (flags >> 4) & 3);
    BCSetCodePage(bc, in.Byte() % 16);
    BCSetCDMethod(bc, in.Byte() % 28);
    BCSetRotation(bc, in.Byte() % 4);
    const std::string text = in.Rest();
    if (BCSetTextA(bc, text.data(), static_cast<int>(text.size())) == BCE_OK && BCCreate(bc) == BCE_OK)
        zvfuzz::EveryOutput(bc, tagRECT{0, 0, 80000, 30000});
    BCFree(bc);
    return 0;
}
