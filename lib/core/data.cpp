/*
 * Turns a record's input characters into the internal elements that the encoders read, and manages
 * the pattern buffer that holds the encoded symbol. _PrepareIntData drives the first job: it runs
 * the data through the format string or copies it plainly, adds check digits through a replaceable
 * function, then translates escape sequences and terminates the result. Both buffers belong to the
 * record. Its type has to be set beforehand, because it decides the element width, the pattern
 * size and the meaning of some format characters.
 */
#include "core/data.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/checkdigit.h"
#include "core/compositeops.h"
#include "core/escseq.h"
#include "core/typeregistry.h"

int GetIntDataElementSize(int type) { return BCElementSizeOf(type); }

// ---- Internal data ---------------------------------------------------------

int _GetIntElemSize(const tag_BarCode* bc) { return GetIntDataElementSize(bc->eBCType); }

int _GetInputElemSize(const tag_BarCode*) { return 1; }

// Sets the length to n elements plus room for a terminator, keeping the old contents up to the new
// size. On failure the record keeps its old buffer and length.
BCRESULT _AllocIntData(tag_BarCode* bc, int n)
{
    if (!bc || n < 0) return BCE_INVALID_PARAMETER;
    // Always room for 16-bit elements: the type, and so the element size, may
    // change while the buffer lives (a setter after a create), and a reader in
    // the larger size must stay inside it.
    const size_t bytes = (static_cast<size_t>(n) + 1) * 2;
    // Length 0 takes a fresh zeroed buffer, so no old element is left where the terminator
    // belongs.
    if (n == 0) {
        void* fresh = calloc(1, bytes);
        if (!fresh) return BCE_OUT_OF_MEMORY;
        free(bc->pIntData);
        bc->pIntData = fresh;
        bc->nIntDataLen = 0;
        return BCE_OK;
    }
    void* grown = realloc(bc->pIntData, bytes);
    if (!grown) return BCE_OUT_OF_MEMORY;
    const size_t oldBytes = bc->pIntData ? (static_cast<size_t>(bc->nIntDataLen) + 1) * 2 : 0;
    // Only added bytes are cleared: growing from 4 to 6 elements clears bytes 10 to 13. After
    // shrinking, the element at index n still holds its old value until a terminator is written.
    if (bytes > oldBytes) memset(static_cast<char*>(grown) + oldBytes, 0, bytes - oldBytes);
    bc->pIntData = grown;
    bc->nIntDataLen = n;
    return BCE_OK;
}

BCRESULT _ResizeIntData(tag_BarCode* bc, int n)
{
    const BCRESULT hr = _AllocIntData(bc, n);
    // Needed when the data shrinks, since _AllocIntData clears only what it adds.
    if (hr == BCE_OK) _CopyToInt(bc, n, 0);
    return hr;
}

void _CopyToInt(tag_BarCode* bc, int pos, int value)
{
    // pos may equal the length, which is the terminator's place. Writes outside the buffer are
    // dropped silently.
    if (!bc || !bc->pIntData || pos < 0 || pos > bc->nIntDataLen) return;
    if (_GetIntElemSize(bc) == 2)
        static_cast<uint16_t*>(bc->pIntData)[pos] = static_cast<uint16_t>(value);
    else
        static_cast<uint8_t*>(bc->pIntData)[pos] = static_cast<uint8_t>(value);
}

int _GetIntData(const tag_BarCode* bc, const void* data, int pos) { return _GetIntData(bc, data, pos, 0); }

// A width of 0 means the element size of the record's type; 2 reads 16-bit elements and other
// widths read bytes. There is no upper bound test, so the caller has to keep pos inside the
// buffer.
int _GetIntData(const tag_BarCode* bc, const void* data, int pos, int width)
{
    if (!data || pos < 0) return 0;
    if (width == 0) width = _GetIntElemSize(bc);
    if (width == 2) return static_cast<const uint16_t*>(data)[pos];
    return static_cast<const uint8_t*>(data)[pos];
}

// Indexes and count are in elements, not bytes. The destination has the width of the record's
// type, the source the width given in srcElemSize.
void _IntMemCpy(const tag_BarCode* bc, void* dst, int dstIndex, const void* src, int count, int srcIndex,
                int srcElemSize)
{
    if (!dst || !src || count <= 0) return;
    const int size = _GetIntElemSize(bc);
    if (srcElemSize == size) {
        // memmove allows the ranges to overlap, which _DefaultProcessIntData needs when it shifts
        // the tail within one buffer.
        memmove(static_cast<char*>(dst) + static_cast<size_t>(dstIndex) * static_cast<size_t>(size),
                static_cast<const char*>(src) + static_cast<size_t>(srcIndex) * static_cast<size_t>(size),
                static_cast<size_t>(count) * static_cast<size_t>(size));
        return;
    }
    // Elements of different width are converted one by one from the front, so here the two ranges
    // must not overlap.
    for (int i = 0; i < count; ++i) {
        const int v = _GetIntData(bc, src, srcIndex + i, srcElemSize);
        if (size == 2)
            static_cast<uint16_t*>(dst)[dstIndex + i] = static_cast<uint16_t>(v);
        else
            static_cast<uint8_t*>(dst)[dstIndex + i] = static_cast<uint8_t>(v);
    }
}

bool IsMultiRow(int type) { return BCTypeHas(type, BCF_MULTIROW); }

bool _Is2DBarcode(int type) { return BCTypeHas(type, BCF_2D); }

bool _IsAISymbology(int type) { return BCTypeHas(type, BCF_GS1); }

bool _IsEanUpcBarcode(int type) { return BCTypeHas(type, BCF_EANUPC); }

// Returns the index where the 2D part starts, 0 when there is none, or -1 when the linear part has
// variable length and no '|' marks its end.
int _Get2DCompositeDataPos(const tag_BarCode* bc, const char* data, int len, int* separatorFound)
{
    if (separatorFound) *separatorFound = 0;
    if (!bc || !data || len <= 0) return 0;
    const void* bar = memchr(data, '|', static_cast<size_t>(len));
    // A '|' takes precedence over the type's fixed length: "ABC|DEF" gives 4, the index of 'D'.
    if (bar) {
        if (separatorFound) *separatorFound = 1;
        return static_cast<int>(static_cast<const char*>(bar) - data) + 1;
    }
    const BCCompositeOps* ops = BCCompositeOpsOf();
    const int fixed = ops ? ops->linearLength(bc->eBCType) : 0;
    if (fixed == 0) return 0;
    if (fixed < 0) return -1;
    // With a fixed length of 13, 20 bytes give 13, but 13 bytes give 0 because nothing follows the
    // linear part.
    return fixed < len ? fixed : 0;
}

// ---- Pattern buffer --------------------------------------------------------

int _GetPatternSize(int type)
{
    const int size = BCTypeOf(type).patternSize;
    return size > 0 ? size : 10240;
}

// Leaves the record with an empty pattern in a buffer of at least the type's size. If memory runs
// out, an existing buffer stays in place.
BCRESULT _AllocPattern(tag_BarCode* bc)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    const int size = _GetPatternSize(bc->eBCType);
    if (!bc->pPattern) {
        // Not cleared: every encoder writes the bytes it reads back (a
        // create on a used record meets the last symbol's bytes beyond the
        // end, never zeros), and clearing the whole buffer cost more than
        // encoding a linear symbol.
        bc->pPattern = _TakeSparePattern(size);
        // malloc is the fallback for when no spare buffer could be taken.
        if (!bc->pPattern) bc->pPattern = static_cast<char*>(malloc(static_cast<size_t>(size)));
        if (!bc->pPattern) return BCE_OUT_OF_MEMORY;
    } else if (bc->nPatternSize < size) {
        char* grown = static_cast<char*>(realloc(bc->pPattern, static_cast<size_t>(size)));
        if (!grown) return BCE_OUT_OF_MEMORY;
        const int old = bc->nPatternSize < 0 ? 0 : bc->nPatternSize;
        memset(grown + old, 0, static_cast<size_t>(size - old));
        bc->pPattern = grown;
    }
    // A larger buffer is kept; it is at least size bytes, and the record
    // counts size, so every copy of it stays inside it.
    bc->nPatternSize = size;
    bc->pPattern[0] = 0;
    bc->nPatternLen = 0;
    return BCE_OK;
}

// Replaces runs of equal characters by one letter: its case keeps bar or space, its place in the
// alphabet gives the width. "AAAaaA" becomes "CbA". The input needs one character per module,
// since a letter's own width is not read. The buffer must have length + 1 bytes, and the new
// length shows only in the terminator.
int _compactPattern(char* buffer, int length, int maxRun)
{
    if (!buffer || length <= 0) return 0;
    if (maxRun < 1) maxRun = 1;
    if (maxRun > 26) maxRun = 26;  // 'Z' and 'z' are the widest classes
    const char saved = buffer[length];
    int out = 0;
    for (int i = 0; i < length;) {
        const char c = buffer[i];
        // A run longer than maxRun is split: five 'a' with maxRun 4 become "da". Output never gets
        // ahead of input, so the work can be done in place.
        int run = 1;
        while (i + run < length && run < maxRun && buffer[i + run] == c) ++run;
        const bool bar = c >= 'A' && c <= 'Z';
        buffer[out++] = static_cast<char>((bar ? 'A' : 'a') + run - 1);
        i += run;
    }
    buffer[out] = 0;
    if (out < length) buffer[length] = saved;
    return 0;
}

// Swaps only the first length characters, so a terminator after them stays where it is.
int _reversePattern(char* buffer, int length)
{
    if (!buffer || length <= 0) return 0;
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
        const char t = buffer[i];
        buffer[i] = buffer[j];
        buffer[j] = t;
    }
    return 0;
}

BCRESULT _AddQZPatternHorz(tag_BarCode* bc, int left, int right)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (!bc->pPattern) return BCE_INPUT_TOO_LONG;
    if (left < 0) left = 0;
    if (right < 0) right = 0;
    // The search is bounded by the buffer size, so it ends even if no terminator is found.
    const size_t cur = strnlen(bc->pPattern, static_cast<size_t>(bc->nPatternSize));
    // Both sides are checked first, so that a failure leaves the pattern as it was.
    if (static_cast<long long>(cur) + left + right + 1 > bc->nPatternSize) return BCE_INPUT_TOO_LONG;
    int offset = static_cast<int>(cur);
    // The right side is added first, at the pattern's present end; the left side then shifts
    // everything at once.
    for (int i = 0; i < right; ++i) {
        const BCRESULT hr = _CatPattern(bc, "a", 1, &offset);
        if (hr != BCE_OK) return hr;
    }
    if (left > 0) {
        // The extra byte carries the terminator along: "BaB" with left 2 becomes "aaBaB".
        memmove(bc->pPattern + left, bc->pPattern, static_cast<size_t>(offset) + 1);
        memset(bc->pPattern, 'a', static_cast<size_t>(left));
    }
    return BCE_OK;
}

// ---- Parsers and rounding --------------------------------------------------

BCRESULT _GetRatio(char** cursor, double* value)
{
    if (!cursor || !*cursor || !value) return BCE_INVALID_PARAMETER;
    // Reads one number and leaves the cursor behind its ':'. For "2,5:1" the value is 2.5 and the
    // cursor then points at "1", ready for the next call.
    char* p = *cursor;
    double v = 0.0;
    double scale = 0.0;  // > 0 after the decimal separator
    BCRESULT hr = BCE_OK;
    for (; *p; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (scale > 0.0) {
                v += (c - '0') * scale;
                scale /= 10.0;
            } else {
                v = v * 10.0 + (c - '0');
            }
        } else if ((c == '.' || c == ',') && scale == 0.0) {
            // A second separator finds scale already set and so ends in the error branch.
            scale = 0.1;
        } else if (c == ':') {
            ++p;
            break;
        } else {
            // The wrong character is stepped over, and the number read up to it is still stored
            // along with the error.
            hr = BCE_INVALID_PARAMETER;
            ++p;
            break;
        }
    }
    *cursor = p;
    *value = v;
    return hr;
}

// Converts digits to a number. With check set, a failure puts the index of the offending character
// in *value instead of a number; a length of 0 gives the value 0.
BCRESULT _GenLongLong(const char* digits, int length, int check, int noLeadingZero, long long* value)
{
    if (!value || (!digits && length > 0)) return BCE_INVALID_PARAMETER;
    long long v = 0;
    for (int i = 0; i < length; ++i) {
        const int d = digits[i] - '0';
        if (check) {
            if (d < 0 || d > 9 || (i == 0 && noLeadingZero && d == 0)) {
                *value = i;
                return BCE_WRONG_CHARACTER;
            }
            // Tested before the multiplication, because v * 10 + d fits exactly when v is at most
            // (LLONG_MAX - d) / 10.
            if (v > (LLONG_MAX - d) / 10) {
                *value = i;
                return BCE_INPUT_TOO_LONG;
            }
        }
        // Unchecked digits are taken as they come; the arithmetic wraps
        // instead of overflowing.
        v = static_cast<long long>(static_cast<unsigned long long>(v) * 10u + static_cast<unsigned long long>(d));
    }
    *value = v;
    return BCE_OK;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The cast alone would cut toward zero.
long RoundToLong(double x) { return x >= 0 ? static_cast<long>(x + 0.5) : static_cast<long>(x - 0.5); }

int RoundToInt(double x) { return x >= 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

// ---- Format string and building the internal data ------------------------

namespace {

// One pointer serves all records, so a function set by _SetCalcCD applies to each later
// preparation.
CalcCDFn s_pfnCalcCD = _BCCalcCD;

bool IsCode128Type(int type) { return BCTypeHas(type, BCF_CODE128); }

// The copy comes from malloc and has to be released with free; null means no memory.
char* DupString(const char* s)
{
    const size_t n = strlen(s) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy) memcpy(copy, s, n);
    return copy;
}

// Writes one element at *j, growing the internal data by one element when
// *j has reached its end.
BCRESULT EmitElement(tag_BarCode* bc, int* j, int value)
{
    if (*j >= bc->nIntDataLen) {
        const BCRESULT hr = _AllocIntData(bc, *j + 1);
        if (hr != BCE_OK) return hr;
    }
    _CopyToInt(bc, (*j)++, value);
    return BCE_OK;
}

int CheckDigitCount(const tag_BarCode* bc)
{
    // The count is used as an index bound for arrnCheckDigits, so it is held between 0 and
    // BC_MAX_CHECKDIGITS.
    return bc->nCheckDigits < 0 ? 0 : (bc->nCheckDigits > BC_MAX_CHECKDIGITS ? BC_MAX_CHECKDIGITS : bc->nCheckDigits);
}

}  // namespace

// Null brings back _BCCalcCD. The former function is returned so that the caller can restore it.
CalcCDFn _SetCalcCD(CalcCDFn fn)
{
    const CalcCDFn old = s_pfnCalcCD;
    s_pfnCalcCD = fn ? fn : _BCCalcCD;
    return old;
}

// The caller frees *out. A null *out together with BCE_OK means that there is no format to apply.
BCRESULT _PrepareFormatString(tag_BarCode* bc, char** out)
{
    if (!out) return BCE_INVALID_PARAMETER;
    *out = nullptr;
    if (!bc) return BCE_INVALID_PARAMETER;
    const char* fmt = bc->pszFormat;
    const BCTypeDescriptor& type = BCTypeOf(bc->eBCType);
    // These types get their code set character in front of the record's format: set 'B' and format
    // "#&" give "B#&", and no format gives "B".
    if (const char set = type.formatCodeSet) {
        const size_t n = fmt ? strlen(fmt) : 0;
        char* s = static_cast<char*>(malloc(n + 2));
        if (!s) return BCE_OUT_OF_MEMORY;
        s[0] = set;
        if (n) memcpy(s + 1, fmt, n);
        s[n + 1] = 0;
        *out = s;
        return BCE_OK;
    }
    // A format fixed by the type replaces the one in the record.
    if (type.fixedFormat) fmt = type.fixedFormat;
    if (!fmt || !*fmt) return BCE_OK;
    *out = DupString(fmt);
    return *out ? BCE_OK : BCE_OUT_OF_MEMORY;
}

// Walks the format, taking data characters and emitting elements. Data and elements are counted
// separately, because literals and check digits add elements without using up data.
BCRESULT _ProcessFormatString(tag_BarCode* bc, const char* data, int len, const char* format, int* nothingEmitted)
{
    if (!bc || !format || !nothingEmitted || len < 0 || (!data && len > 0)) return BCE_INVALID_PARAMETER;
    *nothingEmitted = 1;
    const int type = bc->eBCType;
    const auto typeSwitch = BCTypeOf(type).formatSwitch;
    int i = 0;  // next data character
    int j = 0;  // next element
    int s = 0;  // where the next check-digit run starts
    BCRESULT hr = BCE_OK;
    auto emit = [&](int value) {
        *nothingEmitted = 0;
        return EmitElement(bc, &j, value);
    };
    for (const char* f = format; hr == BCE_OK && *f; ++f) {
        const char c = *f;
        switch (c) {
        case '#':
            // With the data used up, '#' emits nothing and is no error.
            if (i < len) hr = emit(static_cast<unsigned char>(data[i++]));
            break;
        case '&':
            while (hr == BCE_OK && i < len) hr = emit(static_cast<unsigned char>(data[i++]));
            break;
        case '^': {
            *nothingEmitted = 0;
            // Each '^' covers the data taken since the previous one. With "###^##^" and the data
            // 12345, the first covers 123 and the second 45.
            hr = s_pfnCalcCD(bc, bc->eCDMethod, data + s, i - s);
            const int n = CheckDigitCount(bc);
            for (int k = 0; hr == BCE_OK && k < n; ++k) hr = emit(bc->arrnCheckDigits[k]);
            s = i;
            break;
        }
        case 'A': case 'B': case 'C':
            // For the Code 128 types the letters become the codes 200, 201 and 202 ('A' is 65,
            // plus 135); for others they stay literal characters.
            hr = emit(IsCode128Type(type) ? c + 135 : c);
            break;
        case 'E':
            // Emits no element, so a format of just "E" leaves *nothingEmitted at 1 and
            // _PrepareIntData takes the plain path with escapes switched on.
            bc->bTranslateEsc = 1;
            bc->bEscPending = 1;
            break;
        case '<': case '>':
            // For EAN/UPC the marks only set a flag and do not enter the data.
            if (_IsEanUpcBarcode(type))
                bc->bQuietZoneMarks = 1;
            else
                hr = emit(c);
            break;
        case '\\':
            if (bc->bTranslateEsc) bc->bEscPending = 1;
            hr = emit(c);
            break;
        default:
            // The type's own handler sees the character first; what it does not claim is emitted
            // as a literal.
            if (!typeSwitch || !typeSwitch(bc, c)) hr = emit(static_cast<unsigned char>(c));
            break;
        }
    }
    // The data the format did not take follows; it does not count as emitted
    // by the format.
    while (hr == BCE_OK && i < len) hr = EmitElement(bc, &j, static_cast<unsigned char>(data[i++]));
    // The number of elements written becomes the length, whatever length the buffer had before.
    if (hr == BCE_OK) hr = _AllocIntData(bc, j);
    return hr;
}

// Copies the data unchanged and, if asked, inserts the check digits at the place the type
// prescribes.
BCRESULT _DefaultProcessIntData(tag_BarCode* bc, const char* data, int len, int withCheckDigits)
{
    if (!bc || len < 0 || (!data && len > 0)) return BCE_INVALID_PARAMETER;
    BCRESULT hr = _AllocIntData(bc, len);
    if (hr != BCE_OK) return hr;
    // The element size is the type's for every element: looked up once.
    if (_GetIntElemSize(bc) == 2) {
        uint16_t* elements = static_cast<uint16_t*>(bc->pIntData);
        // The cast to unsigned char keeps bytes from 128 up as 128 to 255; a negative char would
        // otherwise become a large 16-bit value.
        for (int k = 0; k < len; ++k) elements[k] = static_cast<unsigned char>(data[k]);
    } else if (len > 0) {
        memcpy(bc->pIntData, data, static_cast<size_t>(len));
    }
    if (!withCheckDigits) return BCE_OK;
    hr = s_pfnCalcCD(bc, bc->eCDMethod, data, len);
    if (hr != BCE_OK) return hr;
    const int n = CheckDigitCount(bc);
    if (n == 0) return BCE_OK;

    // Where the check digits go: before an add-on, before Codabar's stop
    // character, else after the data.
    const auto position = BCTypeOf(bc->eBCType).checkDigitPos;
    const int p = position ? position(data, len) : len;
    hr = _AllocIntData(bc, len + n);
    if (hr != BCE_OK) return hr;
    // The tail has to move before the digits are written, or they would overwrite it. With len 5,
    // p 4 and n 1, element 4 moves to 5 and the check digit goes to 4.
    _IntMemCpy(bc, bc->pIntData, p + n, bc->pIntData, len - p, p, _GetIntElemSize(bc));
    for (int k = 0; k < n; ++k) _CopyToInt(bc, p + k, bc->arrnCheckDigits[k]);
    return BCE_OK;
}

// Builds the internal data from len input characters. With withFormat 0 the format string is
// ignored and no check digits are added.
BCRESULT _PrepareIntData(tag_BarCode* bc, const char* data, int len, int withFormat)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    if (len <= 0 || !data) return BCE_NO_INPUT;
    if (len > 10000) return BCE_INPUT_TOO_LONG;
    BCRESULT hr = _AllocIntData(bc, len);
    if (hr != BCE_OK) return hr;
    char* format = nullptr;
    hr = _PrepareFormatString(bc, &format);
    if (hr != BCE_OK) return hr;

    // These flags describe the data of one run. They are cleared before the format is processed,
    // since '<' or '>' may set bQuietZoneMarks there.
    bc->maxi.bSCMInData = 0;
    bc->bPharmaBarList = 0;
    bc->bQuietZoneMarks = 0;
    bc->dm.bNo144Shift = 0;
    bc->bConvertJapanesePostal = 0;

    int nothingEmitted = 1;
    if (format && *format && withFormat) hr = _ProcessFormatString(bc, data, len, format, &nothingEmitted);
    // The plain path starts again from the first character. Passing withFormat on makes it add the
    // check digits that a format would have placed with '^'.
    if (!format || !*format || !withFormat || nothingEmitted) hr = _DefaultProcessIntData(bc, data, len, withFormat);
    free(format);

    // Escapes are translated last, so the check digit function is given the data as it was before
    // translation.
    if (hr == BCE_OK) hr = _TranslateEscapeSequences(bc);
    // Written after the translation, at the length the data has by then.
    if (hr == BCE_OK) _CopyToInt(bc, bc->nIntDataLen, 0);
    return hr;
}
