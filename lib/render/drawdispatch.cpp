// Which drawer serves which stacked or matrix barcode type.
#include "render/bcdraw.h"

DrawOp DrawerOf(int type)
{
    switch (type) {
    default: return nullptr;
    }
}
