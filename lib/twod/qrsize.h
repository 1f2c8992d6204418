// QR Code capacities and sizes (ISO/IEC 18004 Tables 1 and 7) for the
// layout of multiple barcodes.
#pragma once

// Data bytes (8-bit byte mode, ISO/IEC 18004 Table 7) of a QR version 1..40
// at level 0..3 (L, M, Q, H), less the structured-append overhead of mode 1
// (the symbol's own 20-bit header) or mode 2 (a 4-byte data header); never
// below 0. Version 0 answers for version 40. 0 for an unknown version or
// level.
int QR_GetCapacity(int version, int level, int structAppMode);
// Modules per side of version 1..40 (version 0 counts as 40), 0 otherwise.
int QR_GetModules(int version);
// The smallest version 1..40 whose capacity holds length bytes, -1 when none.
int QR_GetRequiredVersion(int length, int level, int structAppMode);
