// Japan Post customer barcode, with the conversion of a Shift-JIS address
// into its barcode form.
#include <new>
#include <string>

#include "linear/linpriv.h"
#include "linear/postal.h"

using namespace zvlin;

namespace {

// Seven symbols go to the postal code, which leaves thirteen for the address part; shorter data is
// filled up with kFiller.
constexpr int kSymbols = 20;
constexpr int kHyphen = 10;
constexpr int kFiller = 14;  // CC4

// Values 0..18: digits, hyphen, CC1 to CC4, then the check-only symbols.
const char* const kBars[19] = {"033", "003", "021", "201", "012", "030", "210", "102", "120", "300",
                               "303", "213", "231", "123", "321", "132", "312", "330", "000"};

bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }

// The symbol values of the barcode form; false when they do not fit.
bool Symbols(const tag_BarCode* bc, int values[kSymbols], int* count)
{
    // Run the character test first: whatever is neither digit nor hyphen is taken for a capital
    // letter here, and a space, for instance, would give the value -3, outside kBars. When the
    // result is false, *count is left unset.
    int n = 0;
    for (int i = 0; i < bc->nIntDataLen; ++i) {
        const int c = El(bc, i);
        if (IsDigit(c) || c == '-') {
            if (n >= kSymbols) return false;
            values[n++] = c == '-' ? kHyphen : c - '0';
        } else {
            // A letter is its control code and a digit; both must fit, or
            // the letter could not be read back.
            if (n + 2 > kSymbols) return false;
            // 'N' has k = 13 and becomes 12, 3. The first value runs from 11 for 'A' to 13 for
            // 'Z'.
            const int k = c - 'A';
            values[n++] = 11 + k / 10;
            values[n++] = k % 10;
        }
    }
    *count = n;
    return true;
}

// Kanji numerals (Shift-JIS) and the words after which a number is kept.
struct Numeral {
    int code;
    // No entry is 0, so _GetChineseNumber can return 0 for "not a numeral". Values from 10 up act
    // as multipliers in _ConvertJapanesePostal.
    int value;
};
const Numeral kNumerals[] = {{0x88EA, 1}, {0x93F1, 2}, {0x8E4F, 3}, {0x8E6C, 4},  {0x8CDC, 5},   {0x985A, 6},
                             {0x8EB5, 7}, {0x94AA, 8}, {0x8BE3, 9}, {0x8F5C, 10}, {0x9553, 100}, {0x90E7, 1000}};
constexpr int kSpecialWords[] = {0x82CC, 0x836D, 0x8D86, 0x90FC, 0x929A, 0x94D4};
constexpr int kChi = 0x926E, kWari = 0x8A84;  // 地割

bool IsAlnum(unsigned char c) { return IsDigit(c) || IsUpper(c); }

// Steps 3 to 9 of the conversion, on the decoded bytes.
std::string Normalise(std::string s)
{
    // Works in passes: each fills t from s and swaps it back, and the order matters because a pass
    // relies on what the earlier ones removed. "100-0001-3F-B-2" loses its F, then the hyphens
    // around B, then those of the postal code, and ends as "10000013B2".
    std::string t;
    // Needs decoded text: in raw Shift-JIS a trail byte can have the value of a letter and would
    // be altered here.
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // These vanish without leaving a hyphen, so their neighbours join: "A&B" becomes "AB" and
    // counts as a letter run in the next pass.
    for (unsigned char c : s)
        if (c != '&' && c != '.' && c != '/' && c != 0xB7) t += static_cast<char>(c);
    s.swap(t);
    t.clear();

    // Letter runs of two or more, and spaces, become hyphens.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsUpper(c)) {
            size_t j = i;
            while (j < s.size() && IsUpper(static_cast<unsigned char>(s[j]))) ++j;
            // One hyphen per letter is enough care here, since the pass after this one collapses
            // them.
            if (j - i >= 2)
                t.append(j - i, '-');
            else
                t += static_cast<char>(c);
            i = j;
        } else {
            t += c == ' ' ? '-' : static_cast<char>(c);
            ++i;
        }
    }
    s.swap(t);
    t.clear();

    // The comparison is with the last byte kept, so hyphens parted by a dropped byte merge too:
    // "1-#-2" gives "1-2". A leading hyphen survives this pass and goes in the last one.
    for (unsigned char c : s)
        if (IsAlnum(c) || (c == '-' && (t.empty() || t.back() != '-'))) t += static_cast<char>(c);
    while (!t.empty() && t.back() == '-') t.pop_back();
    s.swap(t);
    t.clear();

    auto digitAt = [](const std::string& x, size_t i) {
        // The bounds test lets the passes below look one element ahead without a test of their
        // own.
        return i < x.size() && IsDigit(static_cast<unsigned char>(x[i]));
    };
    auto letterAt = [](const std::string& x, size_t i) {
        return i < x.size() && IsUpper(static_cast<unsigned char>(x[i]));
    };

    // 'F' as a separator between digits.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != 'F') {
            t += s[i];
            continue;
        }
        // Letter runs are gone, so this F stands alone. "3F2" becomes "3-2", "3F-5" becomes "3-5",
        // and an F that opens the string before a digit becomes a hyphen; after a hyphen or a
        // letter it stays.
        const bool before = i > 0 && digitAt(s, i - 1);
        const bool after = digitAt(s, i + 1);
        if (before && after)
            t += '-';
        else if (before)
            continue;
        else if (i == 0 && after)
            t += '-';
        else
            t += 'F';
    }
    s.swap(t);
    t.clear();

    // "-X-" becomes "X".
    for (size_t i = 0; i < s.size();) {
        // Both hyphens are consumed, so the second cannot open another match: "1-A-B-2" becomes
        // "1AB-2", and the next pass removes the hyphen that is left.
        if (s[i] == '-' && letterAt(s, i + 1) && i + 2 < s.size() && s[i + 2] == '-') {
            t += s[i + 1];
            i += 3;
        } else {
            t += s[i++];
        }
    }
    s.swap(t);
    t.clear();

    // A hyphen beside a letter on one side only goes.
    for (size_t i = 0; i < s.size(); ++i) {
        // Neighbours are read from s, not from the shortened t. A hyphen between two letters or
        // two digits stays, as does one in the first two positions.
        if (s[i] == '-' && i >= 2 && (letterAt(s, i - 1) != letterAt(s, i + 1))) continue;
        t += s[i];
    }
    s.swap(t);
    t.clear();

    // The postal code is written without its hyphen.
    int alnum = 0;
    for (unsigned char c : s) {
        // The limit is 8, not 7, so that the hyphen between postal code and address goes as well:
        // "100-0001-2-3" becomes "10000012-3". Hyphens after the eighth letter or digit are kept.
        if (c == '-' && alnum < 8) continue;
        if (IsAlnum(c)) ++alnum;
        t += static_cast<char>(c);
    }
    return t;
}

}  // namespace

int _IsCodePage0x88_0xEE(int byte)
{
    return (byte >= 0x88 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEA) || byte == 0xED || byte == 0xEE;
}

int _GetDBCharCode(const tag_BarCode* bc, const unsigned char* data, int pos, int len)
{
    (void)bc;
    // Positions past the end give 0, which matches no table entry, so callers may look ahead
    // freely. A last lead byte without its trail byte counts the trail as 0.
    if (!data || pos < 0 || pos >= len) return 0;
    return data[pos] * 256 + (pos + 1 < len ? data[pos + 1] : 0);
}

int _GetChineseNumber(const tag_BarCode* bc, const unsigned char* data, int pos, int len)
{
    const int code = _GetDBCharCode(bc, data, pos, len);
    for (const Numeral& n : kNumerals)
        if (n.code == code) return n.value;
    return 0;
}

int _IsSpecialJapaneseChar(const tag_BarCode* bc, const unsigned char* data, int pos, int len)
{
    const int code = _GetDBCharCode(bc, data, pos, len);
    for (int w : kSpecialWords)
        if (w == code) return 1;
    // This word takes two characters, so its second half is looked up two bytes further on.
    return code == kChi && _GetDBCharCode(bc, data, pos + 2, len) == kWari ? 1 : 0;
}

BCRESULT _ConvertJapanesePostal(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (bc->bTranslateEsc) return BCE_INVALID_PARAMETER;
    const unsigned char* d = static_cast<const unsigned char*>(bc->pIntData);
    const int len = d ? bc->nIntDataLen : 0;
    try {
        // Grows as it goes: a numeral of two bytes can stand for four digits.
        std::string out;
        for (int i = 0; i < len;) {
            const int lead = d[i];
            // Guards the read when the data ends on a lead byte. The step of 2 then carries i past
            // len, which ends the loop.
            const int second = i + 1 < len ? d[i + 1] : 0;
            if (lead == 0x81) {
                // Other characters with this lead byte are dropped. 0x45 is passed on as 0xB7,
                // which Normalise deletes, so it joins its neighbours where kana would part them
                // with a hyphen.
                if (second == 0x7C) out += '-';
                else if (second == 0x40) out += ' ';
                else if (second == 0x45) out += static_cast<char>(0xB7);
                i += 2;
            } else if (lead == 0x82) {
                if (second >= 0x4F && second <= 0x9A) out += static_cast<char>(second - 0x1F);
                else if (second >= 0x9F && second <= 0xF1) out += '-';
                i += 2;
            } else if (lead == 0x83) {
                if (second >= 0x40 && second <= 0x96) out += '-';
                i += 2;
            } else if (lead == 0x84 || lead == 0x87) {
                i += 2;
            } else if (_IsCodePage0x88_0xEE(lead)) {
                if (!_GetChineseNumber(bc, d, i, len)) {
                    out += '-';
                    i += 2;
                    continue;
                }
                // A digit waits in pending until a multiplier or the end of the run settles it.
                // For 2, 10, 3 the total becomes 20, then 3 is added after the loop for 23. A
                // multiplier with no digit before it counts once, so 1000, 100 gives 1100.
                long long total = 0;
                int pending = -1;
                bool afterMultiplier = true;
                int v;
                // The run also ends at the end of the data, where the lookup gives 0. Afterwards i
                // stands on the character that decides whether the number is written; without a
                // special word there, the run writes nothing.
                while ((v = _GetChineseNumber(bc, d, i, len)) != 0) {
                    if (v < 10) {
                        pending = v;
                        afterMultiplier = false;
                    } else {
                        total += static_cast<long long>(afterMultiplier || pending < 0 ? 1 : pending) * v;
                        pending = -1;
                        afterMultiplier = true;
                    }
                    i += 2;
                }
                if (pending >= 0) total += pending;
                // The word after the run is decoded in its turn.
                if (total > 0 && _IsSpecialJapaneseChar(bc, d, i, len))
                    out += std::to_string(total % 999999999);
            } else {
                out += static_cast<char>(lead);
                ++i;
            }
        }
        out = Normalise(out);
        // The result must be complete before this call, because d points into the data being
        // resized. The destination pointer is fetched afresh afterwards for the same reason.
        BCRESULT hr = ResizeIntData(bc, static_cast<int>(out.size()));
        if (hr != BCE_OK) return hr;
        unsigned char* dst = IntBytes(bc);
        for (size_t k = 0; k < out.size(); ++k) dst[k] = static_cast<unsigned char>(out[k]);
        return BCE_OK;
    } catch (const std::bad_alloc&) {
        return BCE_OUT_OF_MEMORY;
    }
}

BCRESULT _CheckJapanesePostal(tag_BarCode* bc, int lenient)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int n = bc->nIntDataLen;
    if (n <= 0) return BCE_NO_INPUT;
    if (n <= 6) return BCE_WRONG_LENGTH;
    // The length tests above still apply to an address. Its characters are tested later, when the
    // create operation calls with 0 on the converted data.
    if (lenient && bc->bConvertJapanesePostal) return BCE_OK;  // still an address
    for (int i = 0; i < n; ++i) {
        const int c = El(bc, i);
        const bool ok = i < 7 ? IsDigit(c) : (IsDigit(c) || IsUpper(c) || c == '-');
        if (!ok) return Refuse(bc, i);
    }
    // Scratch space: the call is made just to learn whether the data fits. A letter costs two
    // symbols, so seven digits followed by seven letters need 21 and are refused.
    int values[kSymbols];
    int count = 0;
    // More than the twenty symbols hold is refused, never cut off.
    if (!Symbols(bc, values, &count)) return BCE_WRONG_LENGTH;
    return BCE_OK;
}

BCRESULT _CreateJapanesePostal(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    int off = 0;
    BCRESULT hr = BeginPattern(bc, &off);
    // Passing 0 matters: bConvertJapanesePostal may still be set, and a lenient call would then
    // return before looking at the characters. It also makes sure Symbols meets nothing but
    // digits, hyphens and capitals.
    if (hr == BCE_OK) hr = _CheckJapanesePostal(bc, 0);
    if (hr != BCE_OK) return hr;
    int values[kSymbols];
    int count = 0;
    if (!Symbols(bc, values, &count)) return BCE_WRONG_LENGTH;
    while (count < kSymbols) values[count++] = kFiller;
    // Covers all twenty symbols, fillers included, but not the start and stop bars.
    int sum = 0;
    hr = Cat(bc, "02", &off);
    for (int i = 0; hr == BCE_OK && i < kSymbols; ++i) {
        sum += values[i];
        hr = Cat(bc, kBars[values[i]], &off);
    }
    // Brings the sum to a multiple of 19. "1000001" with thirteen fillers sums to 2 + 182 = 184,
    // remainder 13, so the check symbol is 6 and the total 190. The outer modulo turns 19 into 0
    // when the sum is already a multiple, keeping the index inside kBars.
    if (hr == BCE_OK) hr = Cat(bc, kBars[(19 - sum % 19) % 19], &off);
    if (hr == BCE_OK) hr = Cat(bc, "20", &off);
    return hr;
}

namespace {

// The address conversion that the format character J asks for comes first.
BCRESULT CreateJapanesePostal(tag_BarCode* bc)
{
    // The conversion overwrites the internal data, so the encoder that follows reads the barcode
    // form and not the address.
    const BCRESULT hr = bc->bConvertJapanesePostal ? _ConvertJapanesePostal(bc) : BCE_OK;
    return hr == BCE_OK ? _CreateJapanesePostal(bc) : hr;
}

}  // namespace

namespace {

constexpr int kJapanesePostalMethods[5] = {1, -1, -1, -1, -1};  // standard only

// 'J' in the format string asks for the address conversion.
int JapanesePostalSwitch(tag_BarCode* bc, char c)
{
    // 0 leaves the character unclaimed. The flag set for 'J' steers both the lenient check and the
    // create operation.
    if (c != 'J') return 0;
    bc->bConvertJapanesePostal = 1;
    return 1;
}

}  // namespace

extern const BCTypeDescriptor g_JapanesePostalType = {.create = CreateJapanesePostal,
                                                      .check = LenientCheck<_CheckJapanesePostal>,
                                                      .ratio = &g_SingleModuleClasses,
                                                      .heights = &g_FourStateHeights,
                                                      .checkDigitMethods = kJapanesePostalMethods,
                                                      .formatSwitch = JapanesePostalSwitch};
