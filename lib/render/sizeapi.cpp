#include "render/sizeapi.h"

void InitializeSizeMode(tag_BarCode* bc)
{
    bc->sizeMode.eSizeMode = SIZEMODE_DEFAULT;
    bc->sizeMode.eDecoder = DECODER_HARDWARE;
}
