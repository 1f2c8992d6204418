// Check and create operations of the classic width-coded linear
// symbologies and of EAN/UPC.
//
// Checks work on the record's internal data (1-byte elements) and report a
// refused character as BCE_WRONG_CHARACTER with its 0-based position in
// nInvalidDataPos. Where a check takes `lenient`, 1 skips the length and
// structure tests and keeps the character tests; the create operations call
// their check with 0. Creates write width-class letters into pPattern:
// 'A'..'Z' bars and 'a'..'z' spaces of class 0..25; the print ratio gives the
// classes their widths.
#pragma once

#include "core/barcstruct.h"
#include "core/typeregistry.h"
#include "linear/linearcheck.h"

// The shared checks (_CheckNumeric and its kin) are in linear/linearcheck.h.

// ---- 2 of 5 family ---------------------------------------------------------

BCRESULT _Create2of5(tag_BarCode* bc);      // Matrix 2 of 5 (types 2, 5)
BCRESULT _Create2of5DL(tag_BarCode* bc);    // Data Logic (6)
BCRESULT _Create2of5IND(tag_BarCode* bc);   // Industrial (7)
BCRESULT _Create2of5IATA(tag_BarCode* bc);  // IATA (4)
BCRESULT _Create2of5IL(tag_BarCode* bc);    // Interleaved (3, 21, 22, 89, 94)

// ---- Code 11 ----------------------------------------------------------------

BCRESULT _CheckCode11(tag_BarCode* bc);
BCRESULT _CreateCode11(tag_BarCode* bc);

// ---- Code 39 ----------------------------------------------------------------

// Code 39 value of a character: '0'-'9' 0-9, 'A'-'Z' 10-35, '-' 36, '.' 37,
// ' ' 38, '*' 39, '$' 40, '/' 41, '+' 42, '%' 43; -1 for any other.
int Code39Value(int c);
// The 9-element pattern of a Code 39 value 0..43 (null otherwise).
const char* Code39Pattern(int value);
// Full ASCII: the one or two Code 39 values of c (0..127, after the Latin-1
// replacements); pair[1] = -1 for a single character. -1 when c has none.
int Code39FullAsciiPair(int c, int pair[2]);

BCRESULT _Check3of9(tag_BarCode* bc);
BCRESULT _CheckPZN(tag_BarCode* bc, int lenient);
BCRESULT _Create3of9(tag_BarCode* bc);      // 8, 50, 52, 99, 101
BCRESULT _Create3of9Ext(tag_BarCode* bc);   // 9

// ---- Code 93 ----------------------------------------------------------------

// Code 93 value: as Code 39 for '0'..'%' (with '$' 39, '/' 40, '+' 41,
// '%' 42), the shifts 43..46 for the bytes 17..20 and 200..203; else -1.
int Code93Value(int c);
const char* Code93Pattern(int value);      // 6 elements, value 0..46
// Full ASCII: the one or two Code 93 values of c; 200..203 give a shift alone.
int Code93FullAsciiPair(int c, int pair[2]);

BCRESULT _CheckCode93(tag_BarCode* bc);
BCRESULT _CheckCode93Ext(tag_BarCode* bc);
BCRESULT _CreateCode93(tag_BarCode* bc);     // 25
BCRESULT _CreateCode93Ext(tag_BarCode* bc);  // 62

// ---- Codabar, MSI, Plessey --------------------------------------------------

BCRESULT _CheckCodaBar2(tag_BarCode* bc);
BCRESULT _CreateCodaBar2(tag_BarCode* bc);  // 18
BCRESULT _CreateMSI(tag_BarCode* bc);       // 47
BCRESULT _CheckPlessey(tag_BarCode* bc);
BCRESULT _CreatePlessey(tag_BarCode* bc);   // 46, 86

// ---- Telepen ----------------------------------------------------------------

BCRESULT _CheckTelepen(tag_BarCode* bc);
BCRESULT _CreateTelepen(tag_BarCode* bc);       // numeric (87)
BCRESULT _CreateTelepenAlpha(tag_BarCode* bc);  // ASCII (32)
// dst receives the 8 bits ('0'/'1') of a codeword and a terminator (9 bytes).
void _Telepen_GenBitString(char* dst, unsigned value);
BCRESULT _Telepen_BitsToPattern(tag_BarCode* bc, const char* bits, long* offset);
BCRESULT _Telepen_CodewordToPattern(tag_BarCode* bc, unsigned value, long* offset);
BCRESULT _Telepen_AppendStartPattern(tag_BarCode* bc, long* offset);
BCRESULT _Telepen_AppendStopPattern(tag_BarCode* bc, long* offset);

// ---- BC412 ------------------------------------------------------------------

BCRESULT _CheckBC412(tag_BarCode* bc);
BCRESULT _CreateBC412(tag_BarCode* bc);

// ---- EAN / UPC ----------------------------------------------------------------

BCRESULT _CreateEAN13(tag_BarCode* bc);  // 13, 14, 15, 69
BCRESULT _CreateEAN8(tag_BarCode* bc);   // 10, 11, 12
BCRESULT _CreateUPCA(tag_BarCode* bc);   // 17, 34, 35, 36
BCRESULT _CheckUPCE(tag_BarCode* bc, int lenient);
BCRESULT _CreateUPCE(tag_BarCode* bc);   // 37, 38, 39
// Append a 2- or 5-digit add-on whose digits start at element pos to the end
// of the pattern already written.
BCRESULT _CreateP2(tag_BarCode* bc, int pos);
BCRESULT _CreateP5(tag_BarCode* bc, int pos);

// ---- Type descriptors ---------------------------------------------------------

// Width classes shared by several of these symbologies.
inline constexpr BCRatioClasses g_TwoWidthClasses = {"ABab", {1, 3}, {1, 3}};
inline constexpr BCRatioClasses g_FourModuleClasses = {"ABCDabcd", {1, 2, 3, 4}, {1, 2, 3, 4}};
// Check-digit method lists shared by several types (each ends with -1 and
// fits the five entries callers index).
inline constexpr int g_CheckListMod10[5] = {0, 1, 2, -1, -1};
inline constexpr int g_CheckListEAN14[5] = {0, 1, 22, -1, -1};
inline constexpr int g_CheckListHIBC[5] = {0, 1, 3, -1, -1};

// Each is defined beside its encoder; the comments name the types it serves.
extern const BCTypeDescriptor g_Code11Type;           // BCT_CODE11
extern const BCTypeDescriptor g_Code39Type;           // BCT_CODE39, BCT_LOGMARS
extern const BCTypeDescriptor g_Code39FullAsciiType;  // BCT_CODE39_FULLASCII
extern const BCTypeDescriptor g_PZNType;              // BCT_PZN
extern const BCTypeDescriptor g_HibcLic39Type;        // BCT_HIBC_LIC_39
extern const BCTypeDescriptor g_HibcPas39Type;        // BCT_HIBC_PAS_39
extern const BCTypeDescriptor g_Matrix2of5Type;       // BCT_2OF5_MATRIX, BCT_2OF5_MATRIX_ALT
extern const BCTypeDescriptor g_Interleaved2of5Type;  // BCT_2OF5_INTERLEAVED
extern const BCTypeDescriptor g_LeitcodeType;         // BCT_DP_LEITCODE
extern const BCTypeDescriptor g_IdentcodeType;        // BCT_DP_IDENTCODE
extern const BCTypeDescriptor g_ITF14Type;            // BCT_ITF14
extern const BCTypeDescriptor g_ItalianPostal2of5Type;  // BCT_ITALIAN_POSTAL_2OF5
extern const BCTypeDescriptor g_IATA2of5Type;         // BCT_2OF5_IATA
extern const BCTypeDescriptor g_DataLogic2of5Type;    // BCT_2OF5_DATALOGIC
extern const BCTypeDescriptor g_Industrial2of5Type;   // BCT_2OF5_INDUSTRIAL
extern const BCTypeDescriptor g_Code93Type;           // BCT_CODE93
extern const BCTypeDescriptor g_Code93FullAsciiType;  // BCT_CODE93_FULLASCII
extern const BCTypeDescriptor g_CodabarType;          // BCT_CODABAR
extern const BCTypeDescriptor g_TelepenType;          // BCT_TELEPEN
extern const BCTypeDescriptor g_TelepenNumericType;   // BCT_TELEPEN_NUMERIC
extern const BCTypeDescriptor g_PlesseyType;          // BCT_PLESSEY
extern const BCTypeDescriptor g_PlesseyBidiType;      // BCT_PLESSEY_BIDIRECTIONAL
extern const BCTypeDescriptor g_MSIType;              // BCT_MSI
extern const BCTypeDescriptor g_BC412Type;            // BCT_BC412: checked, not built
// EAN/UPC (which of them take a composite component is the composite
// table's to say); the check digit of those with an add-on goes before it.
extern const BCTypeDescriptor g_EAN8Type;       // BCT_EAN8
extern const BCTypeDescriptor g_EAN8AddOnType;  // BCT_EAN8_P2, BCT_EAN8_P5
extern const BCTypeDescriptor g_EAN13Type;      // BCT_EAN13
extern const BCTypeDescriptor g_EAN13AddOnType; // BCT_EAN13_P2, BCT_EAN13_P5, BCT_ISBN
extern const BCTypeDescriptor g_UPCAType;       // BCT_UPCA, BCT_UPCA_NOCC
extern const BCTypeDescriptor g_UPCAAddOnType;  // BCT_UPCA_P2, BCT_UPCA_P5
extern const BCTypeDescriptor g_UPCEType;       // BCT_UPCE
extern const BCTypeDescriptor g_UPCEAddOnType;  // BCT_UPCE_P2, BCT_UPCE_P5
