#include "core/statics.h"

// Releases the PDF417 and MicroPDF417 generator-polynomial caches; nothing is built yet.
void _DeInitGeneratorPolynomsPDF417() {}
