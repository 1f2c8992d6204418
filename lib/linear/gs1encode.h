// GS1 element strings as one bit string: the compressed methods of DataBar
// Expanded (ISO/IEC 24724) and of the composite components (ISO/IEC 24723),
// general-purpose compaction in numeric, alphanumeric and ISO/IEC 646 modes,
// pad bits. The data is an element string without parentheses; a
// variable-length field ends with FNC1 (the byte 210).
#pragma once

#include "core/barcstruct.h"

inline constexpr int GS1_MAX_BITS = 8264;
inline constexpr int GS1_BUFFER_BYTES = GS1_MAX_BITS / 8 + 1;

enum tag_eEncMode : int {
    ENCT_NUMERIC = 1,
    ENCT_ALNUM = 2,
    ENCT_ISO646 = 3,
    ENCT_AI90ALPHA = 4,
    ENCT_END = 5,
    ENCT_ERROR = 6
};

enum tag_eEncTarget : unsigned { ENCTGT_EXPANDED = 0, ENCTGT_CC_A = 1, ENCTGT_CC_B = 2, ENCTGT_CC_C = 3 };

// The state of one encodation.
struct encodeT {
    unsigned char* pszData;  // NUL-terminated; changed in place where the methods say
    int nPos;
    unsigned char* pbBuffer;  // bit 0 is the most significant bit of byte 0
    int nBits;
    int eMode;
    int nFollowAI;   // 0 none, 2 AI 21, 3 AI 8004 after the AI 90 data
    int nDINumber;   // -1: no AI 90 data identifier
    int nDILetter;
    unsigned nParam;  // segments per row (Expanded Stacked), CC-A/CC-B data columns
    unsigned eTarget;
    tag_BarCode* pBarCode;
};

// The room a composite component offers: bits still free in the smallest
// symbol of the target that holds `bits` bits (-1 when none does), *result
// receiving the version index (CC-A, CC-B) or 1 (CC-C). The composite
// builder, which owns the component sizes, installs it; without one the
// component targets have no room.
using GS1ComponentCapacityFn = int (*)(encodeT* e, int bits, int* result, int param, int target);
GS1ComponentCapacityFn GS1SetComponentCapacity(GS1ComponentCapacityFn fn);

// Character classes of the bytes: 0x01 numeric (digits and FNC1), 0x02 FNC1,
// 0x04 alphanumeric set, 0x08 ISO/IEC 646 set, 0x80 end of data.
extern const unsigned char iswhat[256];

// 1 when the len bytes are all in the GS1 set ('\' too when allowBackslash);
// else 0 with *position (when given) the index of the first refused byte.
// A zero byte is refused like any other byte outside the set.
int _checkISO646data(const unsigned char* data, int len, int allowBackslash, int* position);

// Encodes the NUL-terminated data (changed in place) into buffer (at least
// GS1_BUFFER_BYTES bytes): the number of 12-bit words for DataBar Expanded,
// the version index for CC-A and CC-B, the byte count for CC-C; -1 when the
// data does not fit or cannot be encoded. For DataBar Expanded bit 0 is the
// linkage flag, which the caller sets.
int _packData(tag_BarCode* bc, unsigned char* data, unsigned char* buffer, int param, int target);

// DataBar Expanded: the data words of the record's internal data into
// rss.pwDataWords / rss.nDataWords; segments is the row length of a stacked
// symbol, 0 for one row.
BCRESULT _GenDataWordsRSSExp(tag_BarCode* bc, int segments);

int getUnusedBitCnt(encodeT* e, int bitsUsed, int* result, int param, int target);
BCRESULT putBits(unsigned char* buffer, int position, int n, unsigned value);
int getVal12(const unsigned char* buffer, int i);
int yymmdd(const unsigned char* digits);
