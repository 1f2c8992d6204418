// Process-wide lists and caches that modules build on first use. The library
// stop releases them all, so that a later start builds them anew.
#pragma once

// The symbologies' releases; they live above the core, so the registry hands
// them to it when the library starts (_SetStaticsReleases).
void _DeInitGeneratorPolynomsPDF417();
void DeletePDFVersionNames();
void DeleteDataMatrixSizes();
void DeleteAztecSizes();
void DeleteQRCodeVersions();

using BCStaticsRelease = void (*)();
// The releases the library stop runs: first, before everything else; lists,
// after the catalogue's lists, in their order (null-terminated, at most 15).
void _SetStaticsReleases(BCStaticsRelease first, const BCStaticsRelease* lists);

// Releases every lazily built list, in a fixed order, each under its lock.
void _DeInitStatics();
