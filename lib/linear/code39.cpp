// Code 39 (ISO/IEC 16388) with PZN, HIBC and Full ASCII.
#include "linear/linear.h"
#include "core/checkdigit.h"
#include "linear/linpriv.h"
#include "render/textformat.h"

// The HIBC structure checks live with Code 128.
#include "linear/code128.h"

using namespace zvlin;

namespace {

// ISO/IEC 16388 Table 1 in value order; 'A'/'a' narrow, 'B'/'b' wide.
const char* const kCode39[44] = {
    "AaAbBaBaA", // 0 0
    "BaAbAaAaB", // 1 1
    "AaBbAaAaB", // 2 2
    "BaBbAaAaA", // 3 3
    "AaAbBaAaB", // 4 4
    "BaAbBaAaA", // 5 5
    "AaBbBaAaA", // 6 6
    "AaAbAaBaB", // 7 7
    "BaAbAaBaA", // 8 8
    "AaBbAaBaA", // 9 9
    "BaAaAbAaB", // 10 A
    "AaBaAbAaB", // 11 B
    "BaBaAbAaA", // 12 C
    "AaAaBbAaB", // 13 D
    "BaAaBbAaA", // 14 E
    "AaBaBbAaA", // 15 F
    "AaAaAbBaB", // 16 G
    "BaAaAbBaA", // 17 H
    "AaBaAbBaA", // 18 I
    "AaAaBbBaA", // 19 J
    "BaAaAaAbB", // 20 K
    "AaBaAaAbB", // 21 L
    "BaBaAaAbA", // 22 M
    "AaAaBaAbB", // 23 N
    "BaAaBaAbA", // 24 O
    "AaBaBaAbA", // 25 P
    "AaAaAaBbB", // 26 Q
    "BaAaAaBbA", // 27 R
    "AaBaAaBbA", // 28 S
    "AaAaBaBbA", // 29 T
    "BbAaAaAaB", // 30 U
    "AbBaAaAaB", // 31 V
    "BbBaAaAaA", // 32 W
    "AbAaBaAaB", // 33 X
    "BbAaBaAaA", // 34 Y
    "AbBaBaAaA", // 35 Z
    "AbAaAaBaB", // 36 -
    "BbAaAaBaA", // 37 .
    "AbBaAaBaA", // 38 SP
    "AbAaBaBaA", // 39 *
    "AbAbAbAaA", // 40 $
    "AbAbAaAbA", // 41 /
    "AbAaAbAbA", // 42 +
    "AaAbAbAbA", // 43 %
};

// ISO/IEC 16388 Annex A (full ASCII), DEL as %T: the Code 39 values of each
// character 0..127; -1 where a character needs only one.
const signed char kCode39Ext[128][2] = {
    {43, 30}, {40, 10}, {40, 11}, {40, 12}, {40, 13}, {40, 14}, {40, 15}, {40, 16},  // 0-7
    {40, 17}, {40, 18}, {40, 19}, {40, 20}, {40, 21}, {40, 22}, {40, 23}, {40, 24},  // 8-15
    {40, 25}, {40, 26}, {40, 27}, {40, 28}, {40, 29}, {40, 30}, {40, 31}, {40, 32},  // 16-23
    {40, 33}, {40, 34}, {40, 35}, {43, 10}, {43, 11}, {43, 12}, {43, 13}, {43, 14},  // 24-31
    {38, -1}, {41, 10}, {41, 11}, {41, 12}, {41, 13}, {41, 14}, {41, 15}, {41, 16},  // 32-39
    {41, 17}, {41, 18}, {41, 19}, {41, 20}, {41, 21}, {36, -1}, {37, -1}, {41, 24},  // 40-47
    {0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1},  // 48-55
    {8, -1}, {9, -1}, {41, 35}, {43, 15}, {43, 16}, {43, 17}, {43, 18}, {43, 19},  // 56-63
    {43, 31}, {10, -1}, {11, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1}, {16, -1},  // 64-71
    {17, -1}, {18, -1}, {19, -1}, {20, -1}, {21, -1}, {22, -1}, {23, -1}, {24, -1},  // 72-79
    {25, -1}, {26, -1}, {27, -1}, {28, -1}, {29, -1}, {30, -1}, {31, -1}, {32, -1},  // 80-87
    {33, -1}, {34, -1}, {35, -1}, {43, 20}, {43, 21}, {43, 22}, {43, 23}, {43, 24},  // 88-95
    {43, 32}, {42, 10}, {42, 11}, {42, 12}, {42, 13}, {42, 14}, {42, 15}, {42, 16},  // 96-103
    {42, 17}, {42, 18}, {42, 19}, {42, 20}, {42, 21}, {42, 22}, {42, 23}, {42, 24},  // 104-111
    {42, 25}, {42, 26}, {42, 27}, {42, 28}, {42, 29}, {42, 30}, {42, 31}, {42, 32},  // 112-119
    {42, 33}, {42, 34}, {42, 35}, {43, 25}, {43, 26}, {43, 27}, {43, 28}, {43, 29},  // 120-127
};

// Index in kCode39 of the start/stop character, which data of _Create3of9 must not contain.
const int kStar = 39;

}  // namespace

// A negative value means the character has no pattern, so test for it before indexing kCode39.
int Code39Value(int c) { return _AsciiToCode39(c); }

// Gives nullptr outside 0..43, unlike CatValue, which indexes the table unchecked.
const char* Code39Pattern(int value)
{
    return value >= 0 && value < 44 ? kCode39[value] : nullptr;
}

// Splits a character into one or two Code 39 values and returns the first, or -1 if there is none.
// 'a' (97) gives {42, 10}, that is "+A"; 'A' gives {10, -1}.
int Code39FullAsciiPair(int c, int pair[2])
{
    // Folding comes before the range test, so a character above 127 that folds into ASCII still
    // gets its values.
    c = FoldLatin1(c);
    // Both entries are set before the early return, so a caller never reads them uninitialised.
    pair[0] = pair[1] = -1;
    if (c < 0 || c > 127) return -1;
    pair[0] = kCode39Ext[c][0];
    pair[1] = kCode39Ext[c][1];
    return pair[0];
}

// Refuses only characters without a value. The value kStar passes here; _Create3of9 refuses it
// where it is left in the data.
BCRESULT _Check3of9(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (Code39Value(El(bc, i)) < 0) return Refuse(bc, i);
    return BCE_OK;
}

// The data is the seven digits alone; the '-' in front of them is added by _Create3of9. A non-zero
// lenient drops the length test, but the digits are still checked.
BCRESULT _CheckPZN(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!lenient && bc->nIntDataLen != 7) return BCE_WRONG_LENGTH;
    return _CheckNumeric(bc, 0);
}

namespace {

// Writes one character and the narrow space after it, needed because patterns start and end with a
// bar. The value must be 0..43; there is no range check.
BCRESULT CatValue(tag_BarCode* bc, int value, int* off)
{
    BCRESULT hr = Cat(bc, kCode39[value], off);
    if (hr == BCE_OK) hr = Cat(bc, "a", off);
    return hr;
}

}  // namespace

// Serves plain Code 39, PZN and both HIBC types, told apart by eBCType. Plain data gets no check
// up front: the loop refuses a bad character when it reaches it, so the pattern may then be partly
// written.
BCRESULT _Create3of9(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr != BCE_OK) return hr;

    // Number of '*' trimmed in front, added to the positions reported later. In "**AB*C" the inner
    // '*' is at index 2 after trimming and is reported as 4.
    long lead = 0;
    if (bc->bAutoCorrect) {
        hr = _TrimLeadingTrailing(bc, '*', &lead, nullptr);
        if (hr != BCE_OK) return hr;
    }
    const int type = bc->eBCType;
    // The structure checks see the trimmed data, so with auto-correction surrounding '*' do not
    // count towards the seven PZN digits.
    if (type == BCT_PZN) {
        hr = _CheckPZN(bc, 0);
    } else if (type == BCT_HIBC_LIC_39 || type == BCT_HIBC_PAS_39) {
        hr = type == BCT_HIBC_LIC_39 ? _CheckHibcLic(bc, 0) : _CheckHibcPas(bc, 0);
    }
    // A negative position names no element and must not be shifted. Plain Code 39 arrives here
    // with BCE_OK.
    if (hr != BCE_OK) {
        // Positions refer to the caller's data, '*' removed in front included.
        if (bc->nInvalidDataPos >= 0) bc->nInvalidDataPos += static_cast<int>(lead);
        return hr;
    }

    hr = CatValue(bc, kStar, &off);
    // The PZN prefix comes from here, not from the data: "1234567" is drawn as *-1234567*, ten
    // characters in all.
    if (hr == BCE_OK && type == BCT_PZN) hr = CatValue(bc, Code39Value('-'), &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        const int v = Code39Value(El(bc, i));
        // A '*' inside the data would end the symbol for every reader.
        if (v < 0 || v == kStar) return Refuse(bc, i + static_cast<int>(lead));
        hr = CatValue(bc, v, &off);
    }
    // The stop character goes through Cat, not CatValue, so that no space follows the last bar.
    if (hr == BCE_OK) hr = Cat(bc, kCode39[kStar], &off);
    return hr;
}

// Writes the data as Full ASCII pairs between the start and stop characters. Unlike in
// _Create3of9, a '*' left inside the data is harmless: it is encoded as {41, 19}, "/J", and never
// as the stop pattern.
BCRESULT _Create3of9Ext(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    // Runs before the trimming, on the data as it came in, so no count of removed '*' is kept
    // here.
    if (hr == BCE_OK) hr = _CheckASCII(bc);
    if (hr == BCE_OK && bc->bAutoCorrect) hr = _TrimLeadingTrailing(bc, '*', nullptr, nullptr);
    if (hr != BCE_OK) return hr;

    hr = CatValue(bc, kStar, &off);
    for (int i = 0; hr == BCE_OK && i < bc->nIntDataLen; ++i) {
        int pair[2];
        Code39FullAsciiPair(El(bc, i), pair);
        // CatValue does not test its value, so any character that _CheckASCII lets through must
        // have an entry in pair[0].
        hr = CatValue(bc, pair[0], &off);
        // The second value is -1 for characters that need only one: "aB" becomes "+AB", three
        // symbol characters.
        if (hr == BCE_OK && pair[1] >= 0) hr = CatValue(bc, pair[1], &off);
    }
    if (hr == BCE_OK) hr = Cat(bc, kCode39[kStar], &off);
    return hr;
}

namespace {

constexpr int kCode39Checks[5] = {0, 1, 3, 21, -1};
constexpr int kPZNChecks[5] = {0, 1, 20, -1, -1};
// Wide elements are 2.5 times the narrow ones. Each Code 39 pattern has six narrow and three wide
// elements, so a character takes 6 + 3 x 2.5 = 13.5 narrow widths, and 14.5 with its space.
constexpr BCRatioClasses kPZNWidths = {"ABab", {1, 2.5}, {1, 2.5}};

// Also the base of g_Code39FullAsciiType, so a change here reaches that type unless it is
// overridden there.
constexpr BCTypeDescriptor kCode39Desc = {
    .create = _Create3of9, .check = _Check3of9, .ratio = &g_TwoWidthClasses, .checkDigitMethods = kCode39Checks};
// HIBC: the structure is checked, the symbol is plain Code 39.
constexpr BCTypeDescriptor kHibcLic39 = {.create = _Create3of9,
                                         .check = BCCheckWith<_CheckHibcLic, 1>,
                                         .formatText = FormatHIBCText,
                                         .ratio = &g_TwoWidthClasses,
                                         .checkDigitMethods = g_CheckListHIBC};

}  // namespace

extern const BCTypeDescriptor g_Code39Type = kCode39Desc;
// Create and check are replaced together: lower-case letters, for one, need the pairs that only
// _Create3of9Ext writes.
extern const BCTypeDescriptor g_Code39FullAsciiType = BCLike(kCode39Desc, [](BCTypeDescriptor& d) {
    d.create = _Create3of9Ext;
    d.check = _CheckASCII;
    d.flags = BCF_CD_MOD43_FULLASCII;
});
// This check passes lenient 1 and so accepts any length; exactly seven digits are demanded only
// when _Create3of9 runs.
extern const BCTypeDescriptor g_PZNType = {.create = _Create3of9,
                                           .check = BCCheckWith<_CheckPZN, 1>,
                                           .formatText = FormatPZNText,
                                           .ratio = &kPZNWidths,
                                           .flags = BCF_CD_VERIFIED,
                                           .checkDigitMethods = kPZNChecks};
extern const BCTypeDescriptor g_HibcLic39Type = kHibcLic39;
// Only the check differs from LIC. The shared _Create3of9 chooses its own structure check by
// eBCType, so the two choices must be kept in step.
extern const BCTypeDescriptor g_HibcPas39Type =
    BCLike(kHibcLic39, [](BCTypeDescriptor& d) { d.check = BCCheckWith<_CheckHibcPas, 1>; });
