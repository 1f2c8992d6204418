#include "core/statics.h"

// Releases the MicroPDF417 version-name lists; nothing is built yet.
void DeletePDFVersionNames() {}
