// The pieces of the USPS Intelligent Mail barcode encoder (USPS-B-3200):
// 104-bit big-endian arithmetic, the CRC-11 frame check sequence, the
// 5-of-13 and 2-of-13 character tables and the bar-to-character table.
#pragma once

#include <string>

#include "core/barcstruct.h"

namespace zvimb {

// Arithmetic on a big-endian number of len bytes (len >= 13 for the
// barcode's 102 bits). Each returns 1, or 0 for a null buffer, a length
// below 1 or a divisor 0.
int MultiplyBytesByShort(unsigned char* buf, int len, unsigned short factor);
int AddShortToBytes(unsigned char* buf, int len, unsigned short value);
int DivideBytesByShort(unsigned char* buf, int len, unsigned short divisor, unsigned short* remainder);

// One digit of a mixed-radix number, most significant pair first.
struct BaseDigit {
    unsigned short base;
    unsigned short digit;
};
int ConvertFromMultiBaseToBytes(const BaseDigit* pairs, int count, unsigned char* buf, int len);
// Fills the digits from the last pair backwards by repeated division; buf
// is consumed.
int ConvertFromBytesToMultiBase(unsigned char* buf, int len, BaseDigit* pairs, int count);

unsigned short ReverseShort(unsigned short v);  // all 16 bits
// The n-of-13 table in USPS-B-3200 order (size entries).
void InitializeNof13Table(int* table, int n, int size);
// The 5-of-13 (1287 entries) or 2-of-13 (78) table, built once on first
// use; 0 for another n.
int GetNof13Table(int n, const int** table, int* size);

// USPS-B-3200 CRC-11 over the low 6 bits of bytes13[0] and bytes 1 to 12.
unsigned GenerateCRC11FrameCheckSequence(const unsigned char* bytes13);

// Bar i (0..64): its ascender is bit BarTopCharacterShiftArray[i] of
// character BarTopCharacterIndexArray[i] (A = 0), its descender likewise.
extern const int BarTopCharacterIndexArray[65];
extern const int BarTopCharacterShiftArray[65];
extern const int BarBottomCharacterIndexArray[65];
extern const int BarBottomCharacterShiftArray[65];

// The tracking code (the first 20 elements) and the routing code (the rest).
void InitTrackRouteStrings(const tag_BarCode* bc, std::string* tracking, std::string* routing);
BCRESULT Check(const char* tracking, const char* routing, int* invalidPos, int lenient);
// 65 pattern digits and a terminator into out (66 bytes).
BCRESULT Encode(const char* tracking, const char* routing, char* out);

}  // namespace zvimb
