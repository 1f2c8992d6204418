// Process-wide lists and caches that modules build on first use. The library
// stop releases them all, so that a later start builds them anew.
#pragma once

void _DeInitGeneratorPolynomsPDF417();
void DeletePDFVersionNames();
void DeleteDataMatrixSizes();
void DeleteAztecSizes();
void DeleteQRCodeVersions();

// Releases every lazily built list, in a fixed order, each under its lock.
void _DeInitStatics();
