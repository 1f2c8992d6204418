#include "core/statics.h"

// Releases the Aztec size-name lists; nothing is built yet.
void DeleteAztecSizes() {}
