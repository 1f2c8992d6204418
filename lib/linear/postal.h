// Check and create operations of the height-coded postal symbologies
// (PostNet, Planet, RM4SCC, KIX, Australia Post, DAFT, Japanese postal,
// USPS Intelligent Mail), the Korean postal authority code, the Pharmacodes
// and Flattermarken.
//
// The postal encoders write the pattern digits '0' to '3': one bar of width
// class A followed by a space of class a, drawn in a height state: '0' full,
// '1' ascender (the short bar of PostNet and Planet, the lower half of
// two-track Pharmacode), '2' descender (the upper half), '3' tracker.
#pragma once

#include <cstdint>

#include "core/barcstruct.h"
#include "core/typeregistry.h"

// ---- PostNet, Planet, RM4SCC, KIX, DAFT, Korean postal -----------------------

// Lenient 0: the count must be the type's catalogue length (check digit
// included). Every element a digit.
BCRESULT _CheckPostNet_Planet(tag_BarCode* bc, int lenient);
BCRESULT _CreatePostNet(tag_BarCode* bc);  // 40 to 45
BCRESULT _CreatePlanet(tag_BarCode* bc);   // 82, 83
BCRESULT _CreateRM4SCC(tag_BarCode* bc);   // 70 with start and stop, 90 (KIX) without
// Each element, made upper case, is D, A, F or T.
BCRESULT _CheckDAFT(tag_BarCode* bc);
BCRESULT _CreateDAFT(tag_BarCode* bc);
// Lenient 0: exactly seven elements (six digits and the check digit).
BCRESULT _CheckKoreanPostalAuth(tag_BarCode* bc, int lenient);
BCRESULT _CreateKoreanPostalAuth(tag_BarCode* bc);

// ---- Australia Post (63 to 68) ------------------------------------------------

BCRESULT _CheckAusPost(tag_BarCode* bc, int lenient);
BCRESULT _CreateAusPost(tag_BarCode* bc);
// Start, format control code, delivery point identifier, customer
// information and filler, as pattern digits (no parity, no stop).
BCRESULT _GenAusPost(tag_BarCode* bc, char* pattern, int size);
// Builds the GF(64) tables; safe to call from any thread, any number of times.
void RSInitialise();
// The four parity symbols of k data symbols (0..63), highest first.
void RSEncode(int k, const unsigned* symbols, unsigned parity[4]);
// Reads the data symbols after the start, writes the twelve parity bars
// after them; bars holds at least totalBars - 2 pattern digits.
void AppendRSParity(char* bars, int totalBars);

// ---- Pharmacode, Flattermarken -------------------------------------------------

BCRESULT _CheckPharma1(tag_BarCode* bc, int lenient);
BCRESULT _CreatePharma1(tag_BarCode* bc);  // 51
BCRESULT _CheckPharma2(tag_BarCode* bc, int lenient);
BCRESULT _CreatePharma2(tag_BarCode* bc);  // 53
BCRESULT _CreateFlattermarken(tag_BarCode* bc);  // 28

// ---- Japanese postal customer code (76) -----------------------------------------

BCRESULT _CheckJapanesePostal(tag_BarCode* bc, int lenient);
BCRESULT _CreateJapanesePostal(tag_BarCode* bc);
// Turns a Shift-JIS address in the internal data into the barcode form.
BCRESULT _ConvertJapanesePostal(tag_BarCode* bc);
int _IsCodePage0x88_0xEE(int byte);
int _GetDBCharCode(const tag_BarCode* bc, const unsigned char* data, int pos, int len);
int _GetChineseNumber(const tag_BarCode* bc, const unsigned char* data, int pos, int len);
int _IsSpecialJapaneseChar(const tag_BarCode* bc, const unsigned char* data, int pos, int len);

// ---- USPS Intelligent Mail (85) -------------------------------------------------

BCRESULT _CheckUSPSOneCode4CB(tag_BarCode* bc, int lenient);
BCRESULT _CreateUSPSOneCode4CB(tag_BarCode* bc);

// ---- Type descriptors -----------------------------------------------------------

// The check road's form of a check with a lenient flag.
template <BCRESULT (*Check)(tag_BarCode*, int)>
BCRESULT LenientCheck(tag_BarCode* bc)
{
    return Check(bc, 1);
}

// One bar and one space class of a module each.
extern const BCRatioClasses g_SingleModuleClasses;
// The four states of the 4-state codes: full bar, ascender, descender and
// tracker.
extern const BCHeightClasses g_FourStateHeights;

extern const BCTypeDescriptor g_PostNetType;         // 40, 42, 44: check digit optional
extern const BCTypeDescriptor g_PostNetFixedType;    // 41, 43, 45
extern const BCTypeDescriptor g_PlanetType;          // 82, 83
extern const BCTypeDescriptor g_RM4SCCType;          // 70
extern const BCTypeDescriptor g_KIXType;             // 90
extern const BCTypeDescriptor g_DAFTType;            // 93
extern const BCTypeDescriptor g_KoreanPostalType;    // 77
extern const BCTypeDescriptor g_AusPostType;         // 63 to 68
extern const BCTypeDescriptor g_PharmacodeType;      // 51
extern const BCTypeDescriptor g_Pharmacode2TrackType;  // 53
extern const BCTypeDescriptor g_FlattermarkenType;   // 28
extern const BCTypeDescriptor g_OneCodeType;         // 85
extern const BCTypeDescriptor g_JapanesePostalType;  // 76
