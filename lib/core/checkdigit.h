// Check-digit calculation and verification, and the Code 39 / Code 93
// character values that the check-digit functions share with the encoders.
#pragma once

#include "core/barcstruct.h"

// Computes the check characters of len bytes of data with the method (or
// verifies the check digit that fixed-length data already holds) and stores
// them in the record's nCheckDigits/arrnCheckDigits.
BCRESULT _BCCalcCD(tag_BarCode* bc, int method, const char* data, int len);

// Code 39 value of a character: '0'-'9' 0-9, 'A'-'Z' 10-35, '-' 36, '.' 37,
// ' ' 38, '*' 39, '$' 40, '/' 41, '+' 42, '%' 43; -1 for any other.
// The German letters that label printers map onto the national-use
// positions of ISO 646 before the Full ASCII tables are read; others as they are.
int FoldLatin1(int c);
int _AsciiToCode39(int c);
// The Code 39 Full ASCII pair of c (ISO/IEC 16388 Annex, DEL as %T) in
// _AsciiToCode39 values; pair[1] is -1 for a single character. The German
// Latin-1 letters are first folded onto their ISO 646 DE positions. A byte
// above 127 without such a folding has no pair: both entries -1, result -1.
// Returns pair[0].
int _AsciiToCode39Ext(int c, int pair[2]);
// Code 93 value: '0'-'9' 0-9, 'A'-'Z' 10-35, '-' 36, '.' 37, ' ' 38, '$' 39,
// '/' 40, '+' 41, '%' 42; the shifts ($) (%) (/) (+) 43-46 from the bytes
// 17-20 and 200-203; -1 for any other.
int _AsciiToCode93(int c);
// The Code 93 Full ASCII pair of c, shifts as 43-46; the bytes 200-203 give
// their shift alone. Any other byte above 127 has no pair (both -1) and is
// returned unchanged. Returns pair[0] when c has a pair.
int _AsciiToCode93Ext(int c, int pair[2]);

// The check functions. Each works on k characters and returns the check
// character's code (0-255).
int _CDMod10(const char* data, int k);     // weights 3, 1, 3 ... from the right
int _CDEAN(const char* data, int k);       // the same, for EAN/UPC/EAN-14
// Seven characters expanded to UPC-A; characters missing below k = 7 count '0'.
int _CDUPCE(const char* data, int k);
int _CDMod10Std(const char* data, int k);  // plain digit sum
int _CDPostNet(const char* data, int k);
int _CDMod10ItlPost25(const char* data, int k);
int _CDDeutschePost(const char* data, int k);
int _CDMod11_Cd11(const char* data, int k, int kind);  // Code 11 C (kind 1), K (kind 2)
int _CDMod11(const char* data, int k, int maxWeight);
int _CDMod11_PZN(const char* data, int k);
int _CDMSI(const char* data, int k);
int _CDMod43(const char* data, int k);
int _CDMod43Ext(const char* data, int k);
// Code 93: which 1 gives C; which 2 gives K, c being the C character.
int _CDMod47(const char* data, int k, int which, int c);
int _CDMod47Ext(const char* data, int k, int which, int c);
int _CDMod16(const char* data, int k);  // Codabar
int _CDMod36(const char* data, int k);  // ISO/IEC 7064 MOD 37,36
int _CDRM4SCC(const char* data, int k);
// Plessey CRC: writes the two check characters.
void _CDPlessey(const char* data, int k, int out[2]);

