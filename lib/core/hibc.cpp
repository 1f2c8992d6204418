// HIBC (Health Industry Bar Code) data structures, LIC and PAS: the checks
// that the Code 39, Code 128 and two-dimensional HIBC types share.
#include "core/hibc.h"

#include <cstdlib>

#include "core/checkdigit.h"

namespace {

// The three tests take an int so that the -1 that the at() lambdas give for a position outside the
// data fails each of them.
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
inline bool IsUpperOrDigit(int c) { return IsUpper(c) || IsDigit(c); }
// Characters that Code 39 can encode (HIBC data is limited to them).
bool IsCode39Char(int c) { return _AsciiToCode39(c) >= 0; }

// Stores the index of the offending character and hands back the error, so that a check can fail
// in one return statement.
BCRESULT FailFormat(tag_BarCode* bc, long pos)
{
    bc->nInvalidDataPos = static_cast<int32_t>(pos);
    return BCE_INVALID_FORMAT;
}

// The lenient check: empty data passes because the loop does not run, and a failure is
// BCE_WRONG_CHARACTER, where the structure checks mostly answer BCE_INVALID_FORMAT.
BCRESULT CheckCode39Chars(tag_BarCode* bc)
{
    const unsigned char* d = static_cast<const unsigned char*>(bc->pIntData);
    for (int i = 0; i < bc->nIntDataLen; ++i)
        if (!IsCode39Char(d[i])) {
            bc->nInvalidDataPos = i;
            return BCE_WRONG_CHARACTER;
        }
    return BCE_OK;
}

// Narrows 16-bit elements to a temporary byte string and runs Check on it. Each element becomes
// one byte, so a position Check stores in nInvalidDataPos is also the index of the 16-bit element.
template <BCRESULT (*Check)(tag_BarCode*, const char*, long)>
BCRESULT CheckWide(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int n = bc->nIntDataLen > 0 ? bc->nIntDataLen : 0;
    const uint16_t* d = static_cast<const uint16_t*>(bc->pIntData);
    // The extra byte holds the terminator and keeps the request above zero for empty data, so a
    // null result means out of memory.
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!buf) return BCE_OUT_OF_MEMORY;
    for (int i = 0; i < n; ++i) {
        // Codes from 256 up are function characters; a plain cast would cut them to an unrelated
        // byte that might pass the check.
        if (d[i] >= 256) {
            std::free(buf);
            return FailFormat(bc, i);
        }
        buf[i] = static_cast<char>(d[i]);
    }
    buf[n] = 0;
    const BCRESULT r = Check(bc, buf, n);
    std::free(buf);
    return r;
}

}  // namespace

BCRESULT _CheckHibcLic(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (lenient) return CheckCode39Chars(bc);
    // Without data the length goes in as 0, and the structure check rejects it before reading.
    return _CheckHibcLicInt(bc, static_cast<const char*>(bc->pIntData), bc->pIntData ? bc->nIntDataLen : 0);
}

BCRESULT _CheckHibcPas(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (lenient) return CheckCode39Chars(bc);
    return _CheckHibcPasInt(bc, static_cast<const char*>(bc->pIntData), bc->pIntData ? bc->nIntDataLen : 0);
}

BCRESULT _CheckHibcLicInt(tag_BarCode* bc, const char* s, long len)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!s || len < 8) return BCE_INVALID_FORMAT;
    if (s[0] != '+') return FailFormat(bc, 1);
    const int c = static_cast<unsigned char>(s[1]);
    // The character after '+' decides the structure: a letter begins a labeler code, so primary
    // data; a digit or '$' begins secondary data standing alone, hence linked 0.
    if (IsUpper(c)) return _CheckHibcLicPrimary(bc, s, len, 1);
    if (IsDigit(c) || c == '$') return _CheckHibcLicSecondary(bc, s, len, 1, 0);
    return FailFormat(bc, 1);
}

// Checks primary data from pos, the first labeler character. In "+A123AB451K" start is 5 and count
// 6, so the product code is the 4 characters AB45, the unit '1' is at 9 and the check character
// 'K' at 10. The check character is only tested for being encodable; its value is not computed
// here.
BCRESULT _CheckHibcLicPrimary(tag_BarCode* bc, const char* s, long len, long pos)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    auto at = [s, len](long i) { return i >= 0 && i < len ? static_cast<int>(static_cast<unsigned char>(s[i])) : -1; };
    // Labeler identification code: a letter, then three letters or digits.
    if (!IsUpper(at(pos))) return FailFormat(bc, pos);
    for (long p = pos + 1; p < pos + 4; ++p)
        if (!IsUpperOrDigit(at(p))) return FailFormat(bc, p);
    const long start = pos + 4;
    // A '/' in the last place is the check character, which Code 39 allows to be '/', so the
    // search stops only at an earlier one.
    long p = start;
    while (p < len && (at(p) != '/' || p == len - 1)) ++p;
    const long count = p - start;

    // Primary data alone: product code, unit of measure, check character.
    // Followed by '/': product code, unit of measure, then the linked
    // secondary data.
    const bool alone = p >= len;
    // Alone, the unit and the check character follow the code; before a '/' only the unit does,
    // since the check character then ends the secondary data.
    const long codeLen = count - (alone ? 2 : 1);
    if (codeLen < 1) return FailFormat(bc, p);
    // The position reported is that of the first character beyond the 13 allowed.
    if (codeLen > 13) return FailFormat(bc, start + 13);
    for (long q = start; q < start + codeLen; ++q)
        if (!IsUpperOrDigit(at(q))) return FailFormat(bc, q);
    const long unit = start + codeLen;
    if (!IsDigit(at(unit))) return FailFormat(bc, unit);
    if (!alone) return _CheckHibcLicSecondary(bc, s, len, p + 1, 1);
    if (!IsCode39Char(at(len - 1))) return FailFormat(bc, len - 1);
    return BCE_OK;
}

// Reads the secondary data from pos: an optional quantity and date, then the lot or serial number,
// then the tail. The cursor p moves only over characters already accepted, apart from the '$'
// prefixes.
BCRESULT _CheckHibcLicSecondary(tag_BarCode* bc, const char* s, long len, long pos, int linked)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (len - pos > 33) return BCE_WRONG_LENGTH;
    auto at = [s, len](long i) { return i >= 0 && i < len ? static_cast<int>(static_cast<unsigned char>(s[i])) : -1; };
    // Linked data ends with the check character alone; data standing alone has a link character
    // before it.
    const long end = len - (linked ? 1 : 2);  // where the tail begins
    // Answers the first position in the run that is no digit or already belongs to the tail, or -1
    // when all count characters are digits.
    auto digits = [&](long from, long count) -> long {
        for (long q = from; q < from + count; ++q)
            if (q >= end || !IsDigit(at(q))) return q;
        return -1;
    };

    long p = pos;
    if (at(p) == '$' && at(p + 1) == '$') {
        p += 2;
        // Quantity: '8' and 2 digits, '9' and 5 digits; '0' to '7' are the
        // date flag that follows when there is no quantity.
        if (p < end) {
            const int q = at(p);
            // For '0' to '7' n stays -1 and p does not move, because the same character is read
            // again below as the date flag.
            long n = -1;
            if (q == '8') n = 2;
            else if (q == '9') n = 5;
            else if (q < '0' || q > '7') return FailFormat(bc, p);
            if (n > 0) {
                const long bad = digits(p + 1, n);
                if (bad >= 0) return FailFormat(bc, bad);
                p += 1 + n;
            }
        }
        // A quantity may end the data; if anything follows it, it must begin with a date flag. In
        // "$$8051226AB" the quantity is 05, flag '1' starts the date 1226 and AB is the lot.
        if (p < end) {
            long n;
            switch (at(p)) {
            case '0': case '1': n = 3; break;  // MMYY, the flag being its first digit
            case '2': case '3': n = 6; break;  // MMDDYY, YYMMDD
            case '4': n = 8; break;            // YYMMDDHH
            case '5': n = 5; break;            // YYJJJ
            case '6': n = 7; break;            // YYJJJHH
            case '7': n = 0; break;            // no date
            default: return FailFormat(bc, p);
            }
            const long bad = digits(p + 1, n);
            if (bad >= 0) return FailFormat(bc, bad);
            p += 1 + n;
        }
    } else if (at(p) == '$') {
        // Lot number, whose first character follows.
        if (p + 1 >= end || !IsUpperOrDigit(at(p + 1))) return FailFormat(bc, p + 1);
        // Only the '$' is passed; the loop below takes the lot from its first character. This form
        // needs at least one lot character, while after a date the lot may be empty.
        p += 1;
    } else {
        // Julian date YYJJJ.
        const long bad = digits(p, 5);
        if (bad >= 0) return FailFormat(bc, bad);
        p += 5;
    }
    // Lot or serial number up to the tail.
    for (; p < end; ++p)
        if (!IsUpperOrDigit(at(p))) return FailFormat(bc, p);
    // The '$$' prefix can step past the tail: linked data of just "$$" leaves p at len while end
    // is len - 1.
    if (p != end) return FailFormat(bc, p);
    if (!linked && !IsCode39Char(at(len - 2))) return FailFormat(bc, len - 2);
    if (!IsCode39Char(at(len - 1))) return FailFormat(bc, len - 1);
    return BCE_OK;
}

// Checks '+', '/', an optional flag and then the segments, separated by '/'. In "+/EAB12/ZCD34K"
// the identifiers are E and Z, the data AB12 and CD34, and K is the check character.
BCRESULT _CheckHibcPasInt(tag_BarCode* bc, const char* s, long len)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!s || len < 6) return BCE_WRONG_LENGTH;
    auto at = [s, len](long i) { return i >= 0 && i < len ? static_cast<int>(static_cast<unsigned char>(s[i])) : -1; };
    if (at(0) != '+') return FailFormat(bc, 0);
    if (at(1) != '/') return FailFormat(bc, 1);
    long p = 2;
    int flag = 0;
    if (at(p) == '1' || at(p) == '2') flag = at(p++);
    // Data identifier: a letter, or 'Y' and two letters.
    auto identifier = [&]() {
        // The three-letter form is tried first, as its 'Y' would also pass as a single letter.
        if (at(p) == 'Y' && IsUpper(at(p + 1)) && IsUpper(at(p + 2))) {
            p += 3;
            return true;
        }
        if (IsUpper(at(p))) {
            ++p;
            return true;
        }
        return false;
    };
    // Flag '2' data has no identifier. The first identifier is read here, so the loop reads one
    // only for later segments.
    if (flag != '2' && !identifier()) return FailFormat(bc, p);

    for (bool first = true;; first = false) {
        if (!first) {
            if (at(p) == '/') ++p;
            if (flag != '2' && !identifier()) return FailFormat(bc, p);
        }
        const long start = p;
        // A '/' as the last character (with flag 2 also the second-to-last,
        // the link character) is data, not a separator.
        while (p < len && (at(p) != '/' || p == len - 1 || (flag == '2' && p == len - 2))) ++p;
        const long seg = p - start;
        // Stopping before the end means a separator was found, so the whole segment is data; the
        // link and check characters occur only in the last one.
        if (p < len) {
            if (flag) return FailFormat(bc, p);  // a flagged symbol has one segment
            if (seg < 1 || seg > 15) return FailFormat(bc, p);
            for (long q = start; q < p; ++q)
                if (!IsUpperOrDigit(at(q))) return FailFormat(bc, q);
            continue;
        }
        // With flag '2', "+/2AB12LC" gives seg 6 and content 4, L being the link and C the check
        // character.
        const long content = seg - (flag == '2' ? 2 : 1);
        if (content < 1) return FailFormat(bc, start);
        if (content > 15) return FailFormat(bc, start + 15);
        for (long q = start; q < start + content; ++q)
            if (!IsUpperOrDigit(at(q))) return FailFormat(bc, q);
        if (flag == '2' && !IsCode39Char(at(len - 2))) return FailFormat(bc, len - 2);
        if (!IsCode39Char(at(len - 1))) return FailFormat(bc, len - 1);
        return BCE_OK;
    }
}

BCRESULT _CheckHibcLic_W(tag_BarCode* bc) { return CheckWide<_CheckHibcLicInt>(bc); }

BCRESULT _CheckHibcPas_W(tag_BarCode* bc) { return CheckWide<_CheckHibcPasInt>(bc); }
