// Australia Post 4-state customer barcodes with their Reed-Solomon parity
// over GF(64).
#include <cstring>
#include <mutex>

#include "bccatalog/BCCatalog.h"
#include "linear/linpriv.h"
#include "linear/postal.h"
#include "rslib/RSLib.h"

using namespace zvlin;

namespace {

// N table: digits 0..9 as two bars.
const char* const kN[10] = {"00", "01", "02", "10", "11", "12", "20", "21", "22", "30"};
// C table: three bars per character.
const char* const kCDigits[10] = {"222", "300", "301", "302", "310", "311", "312", "320", "321", "322"};
// Capitals count up in base 3 without using bar 3: A is 000, B is 001, Z is 221. The next value,
// 222, is the digit 0 in the table above.
const char* const kCUpper[26] = {"000", "001", "002", "010", "011", "012", "020", "021", "022",
                                 "100", "101", "102", "110", "111", "112", "120", "121", "122",
                                 "200", "201", "202", "210", "211", "212", "220", "221"};
// Together with the digits, the capitals, space (003) and # (013), these use each of the 64
// three-bar groups exactly once, so a changed entry would collide with another character.
const char* const kCLower[26] = {"023", "030", "031", "032", "033", "103", "113", "123", "130",
                                 "131", "132", "133", "203", "213", "223", "230", "231", "232",
                                 "233", "303", "313", "323", "330", "331", "332", "333"};

struct AusPostType {
    int fcc;
    int totalBars;  // the finished symbol
    // One or two bars more than the encoded data, because the data need not end on a three-bar
    // symbol boundary.
    int padTo;      // bars written before the parity, start included
};

// Returns null for a type outside this family; both the check and the generator rely on that to
// reject it.
const AusPostType* TypeOf(int type)
{
    static const AusPostType kStandard{11, 37, 23}, kCustomer2{59, 52, 39}, kCustomer3{62, 67, 54},
        kReplyPaid{45, 37, 23}, kRouting{87, 37, 23}, kRedirection{92, 37, 23};
    switch (type) {
    case BCT_AUSPOST_STANDARD: return &kStandard;
    case BCT_AUSPOST_CUSTOMER2: return &kCustomer2;
    case BCT_AUSPOST_CUSTOMER3: return &kCustomer3;
    case BCT_AUSPOST_REPLYPAID: return &kReplyPaid;
    case BCT_AUSPOST_ROUTING: return &kRouting;
    case BCT_AUSPOST_REDIRECTION: return &kRedirection;
    default: return nullptr;
    }
}

// Null means the C table cannot encode the character; _CheckAusPost uses this as its validity
// test.
const char* CBars(int c)
{
    if (IsDigit(c)) return kCDigits[c - '0'];
    if (c >= 'A' && c <= 'Z') return kCUpper[c - 'A'];
    if (c >= 'a' && c <= 'z') return kCLower[c - 'a'];
    if (c == ' ') return "003";
    if (c == '#') return "013";
    return nullptr;
}

// GF(64) with x^6 + x + 1; the generator has the roots alpha^1 .. alpha^4.
struct Field {
    int powers[64];
    int logs[64];
    int gen[5];
};

std::once_flag g_fieldOnce;
Field g_field;

// Read the tables through here: before RSInitialise has run, g_field holds only zeros.
const Field& TheField()
{
    RSInitialise();
    return g_field;
}

}  // namespace

void RSInitialise()
{
    std::call_once(g_fieldOnce, [] {
        // Coefficients run from the constant term upwards: 1 + x + x^6.
        static const int kPoly[7] = {1, 1, 0, 0, 0, 0, 1};
        _GenGalois(g_field.powers, g_field.logs, kPoly, 6);
        _GenGenPolynom(g_field.gen, g_field.powers, g_field.logs, 6, 4, 0);
    });
}

void RSEncode(int k, const unsigned* symbols, unsigned parity[4])
{
    const Field& f = TheField();
    unsigned char data[32] = {};
    unsigned char ec[4] = {};
    if (k < 0) k = 0;
    // The clamp keeps the copy inside data[32]; symbols past the 32nd would be ignored.
    if (k > 32) k = 32;
    for (int i = 0; i < k; ++i) data[i] = static_cast<unsigned char>(symbols[i] & 63);
    _ComputeRS(ec, 4, data, k, f.powers, f.logs, f.gen, 6, 1, 1);
    for (int i = 0; i < 4; ++i) parity[i] = ec[i];
}

void AppendRSParity(char* bars, int totalBars)
{
    // Takes off start and stop (4 bars), then the 4 parity symbols: 37 bars give 33 / 3 - 4 = 7
    // data symbols, 52 give 12 and 67 give 17.
    const int k = (totalBars - 4) / 3 - 4;
    if (k <= 0 || k > 32) return;
    unsigned symbols[32];
    for (int i = 0; i < k; ++i) {
        const char* s = bars + 2 + 3 * i;
        // Three bars are one base-4 number: "132" becomes 16 + 12 + 2 = 30. The loop below splits
        // parity values back the same way.
        symbols[i] = 16u * static_cast<unsigned>(s[0] - '0') + 4u * static_cast<unsigned>(s[1] - '0') +
                     static_cast<unsigned>(s[2] - '0');
    }
    unsigned parity[4];
    RSEncode(k, symbols, parity);
    // Parity starts right after the last whole data symbol, at bar 23 of a 37-bar symbol. No
    // terminator is written here, so the caller must set it.
    char* out = bars + 2 + 3 * k;
    for (int i = 0; i < 4; ++i) {
        *out++ = static_cast<char>('0' + parity[i] / 16);
        *out++ = static_cast<char>('0' + parity[i] / 4 % 4);
        *out++ = static_cast<char>('0' + parity[i] % 4);
    }
}

// A lenient call skips only the length rules; characters are still checked by position.
BCRESULT _CheckAusPost(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int n = bc->nIntDataLen;
    if (!TypeOf(bc->eBCType)) return BCE_INVALID_PARAMETER;
    if (!lenient) {
        if (n <= 7) return BCE_WRONG_LENGTH;
        switch (bc->eBCType) {
        case BCT_AUSPOST_CUSTOMER2:
            // At most 13 characters: 6 bars of start and format code, 16 for the eight digits and
            // 15 for five C characters make 37, within the 38 before the parity.
            if (n >= 14) return BCE_WRONG_LENGTH;
            break;
        case BCT_AUSPOST_CUSTOMER3:
            if (n >= 19) return BCE_WRONG_LENGTH;
            break;
        default:
            if (n != BCGetBCInfoByType(bc->eBCType)->nMaxLen) return BCE_WRONG_LENGTH;
            break;
        }
    }
    // The delivery point identifier, then the customer information.
    for (int i = 0; i < n; ++i) {
        const int c = El(bc, i);
        if (i < 8 ? !IsDigit(c) : !CBars(c)) return Refuse(bc, i);
    }
    return BCE_OK;
}

BCRESULT _GenAusPost(tag_BarCode* bc, char* pattern, int size)
{
    if (!bc || !pattern) return BCE_INVALID_PARAMETER;
    const AusPostType* t = TypeOf(bc->eBCType);
    if (!t) return BCE_INVALID_PARAMETER;
    int n = 0;
    auto put = [&](const char* s) {
        const int len = static_cast<int>(strlen(s));
        // Using >= keeps one byte for the terminator, so the pattern stays a valid string even
        // when an append is refused.
        if (n + len >= size) return false;
        memcpy(pattern + n, s, static_cast<size_t>(len));
        n += len;
        pattern[n] = 0;
        return true;
    };
    // Start bars, then the format code as two N digits: 59 gives "13", "12", "30".
    bool ok = put("13") && put(kN[t->fcc / 10]) && put(kN[t->fcc % 10]);
    for (int i = 0; ok && i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        const char* bars = i < 8 ? (IsDigit(c) ? kN[c - '0'] : nullptr) : CBars(c);
        if (bars) ok = put(bars);
    }
    if (!ok) return BCE_INPUT_TOO_LONG;
    // Data that would run into the parity is refused, never cut off.
    if (n > t->totalBars - 14) return BCE_WRONG_LENGTH;
    while (ok && n < t->padTo) ok = put("3");
    return ok ? BCE_OK : BCE_INPUT_TOO_LONG;
}

BCRESULT _CreateAusPost(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    if (hr == BCE_OK) hr = _CheckAusPost(bc, 0);
    // May be null, but the check has then already failed, so t is not used below.
    const AusPostType* t = TypeOf(bc->eBCType);
    char bars[80];
    if (hr == BCE_OK) hr = _GenAusPost(bc, bars, static_cast<int>(sizeof bars));
    if (hr != BCE_OK) return hr;
    // A filler beyond the data symbols is overwritten by the parity.
    AppendRSParity(bars, t->totalBars);
    // Ends the string after the parity, since the terminator from _GenAusPost was overwritten; the
    // stop bars follow.
    bars[t->totalBars - 2] = 0;
    hr = Cat(bc, bars, &off);
    if (hr == BCE_OK) hr = Cat(bc, "13", &off);
    return hr;
}

namespace {

// Columns follow bar values 0 to 3: full, ascender, descender and tracker. The second row offsets
// the shorter bars: 0.38 + 0.62 reaches the full height.
constexpr BCHeightClasses kAusPostHeights = {{1.0, 0.62, 0.62, 0.24}, {0.0, 0.0, 0.38, 0.38}};

}  // namespace

extern const BCTypeDescriptor g_AusPostType = {.create = _CreateAusPost,
                                               .check = LenientCheck<_CheckAusPost>,
                                               .ratio = &g_SingleModuleClasses,
                                               .heights = &kAusPostHeights};
