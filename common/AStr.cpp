/*
 * Keeps a counted byte string in one heap buffer and supplies its conversions, formatting, search
 * and editing. In this code memory is obtained in Resize alone and given back there, in
 * ClearBuffer or, through Detach, by the caller. Edits that cannot lengthen the text work inside
 * the buffer and finish with SetLength, which restores the terminator. Work that can lengthen it
 * goes through the shared templates in the detail namespace or is built in a second string and
 * copied back. Text from the other string classes passes through CWStr on its way in.
 */
#include "AStr.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <ostream>

#include "StrCore.h"
#include "Utf8Str.h"
#include "WStr.h"

namespace qcl {

using detail::Chars;

CAStr::CAStr(const char* text)
{
    // Null and empty text both leave the new string without a buffer, so nothing is allocated for
    // them.
    if (text && *text) Copy(text, npos);
}

CAStr::CAStr(const char* text, unsigned long n)
{
    if (text) Copy(text, n);
}

CAStr::CAStr(char c) { Add(&c, 1); }

CAStr::CAStr(const CAStr& other) : CAStr() { Copy(other.Str(), other.Length()); }

CAStr::CAStr(const CUtf8Str& other) : CAStr() { *this = other; }

CAStr::CAStr(const wchar_t* text) : CAStr() { *this = text; }

CAStr::CAStr(const CWStr& other) : CAStr() { *this = other; }

CAStr::~CAStr() { ClearBuffer(true); }

CAStr& CAStr::operator=(const CAStr& other)
{
    // The length is passed along, so NUL bytes inside the text are copied too. Assigning a string
    // to itself does nothing.
    if (this != &other) Copy(other.Str(), other.Length());
    return *this;
}

CAStr& CAStr::operator=(const CUtf8Str& other)
{
    // There is no direct route between the two encodings; the wide string is the intermediate and
    // is dropped on return.
    const CWStr wide(other);
    return *this = wide;
}

CAStr& CAStr::operator=(const wchar_t* text)
{
    if (!text || !*text) return ClearBuffer(false);
    return *this = CWStr(text);
}

CAStr& CAStr::operator=(const CWStr& other)
{
    if (other.IsEmpty()) return ClearBuffer(false);
    // Five bytes per wide character, more than any locale encoding needs for
    // one; a conversion that would not fit fails instead of writing past it.
    const unsigned long n = 5 * other.Length() + 5;
    // The old text is not needed, so it is not carried over. If memory runs out the string ends up
    // empty rather than keeping its former value.
    if (!Resize(n, false)) return ClearBuffer(false);
    // The source count includes its terminator, so the result does as well and one is taken off
    // below: 4 bytes returned for three plain letters give length 3. A result of 0 or less leaves
    // the string empty.
    const long r = WideToMultiByteN(m_pszData, m_ulCapacity, other.Str(), other.Length() + 1);
    SetLength(r > 0 ? static_cast<unsigned long>(r) - 1 : 0);
    return *this;
}

CAStr& CAStr::operator=(const char* text) { return Copy(text, npos); }

CAStr& CAStr::operator=(char c)
{
    Copy(&c, 1);
    return *this;
}

CAStr& CAStr::Copy(const char* text, unsigned long n)
{
    // The last argument is the size of the whole allocation, terminator byte included, or 0 when
    // there is no buffer yet.
    detail::CopyText(*this, text, n, m_pszData ? m_ulCapacity + 1 : 0);
    return *this;
}

CAStr& CAStr::Add(const char* text, unsigned long n)
{
    detail::AddText(*this, text, n, m_pszData ? m_ulCapacity + 1 : 0);
    return *this;
}

// The character arrives by value, so its address is never inside the buffer, even when the caller
// passes one of the string's own characters.
CAStr& CAStr::Add(char c) { return Add(&c, 1); }

CAStr CAStr::operator+(char c) const
{
    CAStr r(*this);
    return r.Add(c);
}

CAStr CAStr::operator+(const char* text) const
{
    CAStr r(*this);
    return r.Add(text);
}

CAStr CAStr::operator+(const CAStr& other) const
{
    CAStr r(*this);
    return r.Add(other.Str(), other.Length());
}

// Makes room for n characters besides the terminator. With bKeep set the text survives, cut to n
// if longer: "HELLO" resized to 3 becomes "HEL". Without it the string is empty afterwards. On
// failure it returns false and leaves buffer, text and length as they were.
bool CAStr::Resize(unsigned long n, int bKeep)
{
    if (m_pszData && m_ulCapacity >= n) {
        if (bKeep) {
            m_pszData[n] = 0;
            if (m_ulLength > n) m_ulLength = n;
        } else {
            SetLength(0);
        }
        return true;
    }
    // For npos, n + 1 would wrap to 0 and the allocation would be far too small.
    if (n == npos) return false;
    if (bKeep) {
        // The result goes to a local first, because a failed realloc leaves the old block alive
        // and m_pszData must still point to it.
        char* p = static_cast<char*>(std::realloc(m_pszData, n + 1));
        if (!p) return false;
        m_pszData = p;
        // The text is kept; the old terminator still follows it.
        if (!m_ulLength) m_pszData[0] = 0;
    } else {
        // The new block is obtained before the old one is freed, so a failure loses nothing. Using
        // malloc here rather than realloc avoids copying text that is about to be discarded.
        char* p = static_cast<char*>(std::malloc(n + 1));
        if (!p) return false;
        std::free(m_pszData);
        m_pszData = p;
        m_ulLength = 0;
        m_pszData[0] = 0;
    }
    m_ulCapacity = n;
    // The last byte is always NUL, so a caller who fills all n characters through GetBuffer still
    // has terminated text.
    m_pszData[n] = 0;
    return true;
}

// Discards the text and lends the buffer for writing up to n characters. The length stays 0, and
// Str() shows an empty string, until ReleaseBuffer is called. Null means the memory could not be
// had.
char* CAStr::GetBuffer(unsigned long n) { return Resize(n, false) ? m_pszData : nullptr; }

void CAStr::ReleaseBuffer(unsigned long n)
{
    if (!m_pszData) {
        m_ulLength = 0;
        return;
    }
    // Without a count the text ends at the first NUL, so a caller who wrote NUL bytes as data must
    // pass the length. Counts above the capacity are cut to it.
    if (n == npos) n = strnlen(m_pszData, m_ulCapacity);
    SetLength(n < m_ulCapacity ? n : m_ulCapacity);
}

void CAStr::SetLength(unsigned long n)
{
    // Nothing is checked here: n must not exceed the capacity, and must be 0 when there is no
    // buffer.
    m_ulLength = n;
    if (m_pszData) m_pszData[n] = 0;
}

// Hands the buffer to the caller, who must release it with free(), as it comes from malloc or
// realloc. It is null if nothing was ever allocated. The string is left empty and can be used
// again.
char* CAStr::Detach()
{
    char* p = m_pszData;
    m_pszData = nullptr;
    m_ulLength = m_ulCapacity = 0;
    return p;
}

CAStr& CAStr::ClearBuffer(int bFree)
{
    // Without bFree the buffer and its capacity stay, so the next text of that size needs no
    // allocation.
    if (bFree) {
        std::free(m_pszData);
        m_pszData = nullptr;
        m_ulCapacity = 0;
    }
    SetLength(0);
    return *this;
}

CAStr& CAStr::FromInt(int value) { return detail::FromSigned<CAStr, char>(*this, value); }
CAStr& CAStr::FromUInt(unsigned int value) { return detail::FromUnsigned<CAStr, char>(*this, value); }
CAStr& CAStr::FromLong(long value) { return detail::FromSigned<CAStr, char>(*this, value); }
CAStr& CAStr::FromULong(unsigned long value) { return detail::FromUnsigned<CAStr, char>(*this, value); }

CAStr& CAStr::FromDouble(double value)
{
    ClearBuffer(false);
    return Format("%f", value);
}

CAStr& CAStr::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
    return *this;
}

CAStr& CAStr::FormatV(const char* fmt, va_list args)
{
    if (!fmt) return ClearBuffer(false);
    // Formatting writes to the buffer, which would destroy a format stored there, so the format is
    // copied out first. The copy has storage of its own, so the second call does not come back
    // here. The arguments have not been read yet and can be passed on.
    if (IsBufferOverlaping(fmt, strlen(fmt) + 1, m_pszData, m_pszData ? m_ulCapacity + 1 : 0)) {
        const CAStr copy(fmt);
        return FormatV(copy.Str(), args);
    }
    return detail::FormatText<CAStr, char>(*this, fmt, args);
}

int CAStr::GetUnicodeCharAt(int i) const
{
    // The index applies to the converted text, not to bytes. Each call converts the whole string,
    // which is costly in a loop.
    const CWStr wide(*this);
    return wide.GetUnicodeCharAt(i);
}

int CAStr::Compare(const char* text) const
{
    return detail::CompareText(m_pszData, Str(), m_ulLength, text, Chars<char>::Cmp);
}

int CAStr::Compare(const char* text, unsigned long n) const
{
    return detail::CompareTextN(m_pszData, Str(), m_ulLength, text, n, Chars<char>::NCmp);
}

int CAStr::CompareNoCase(const char* text) const
{
    return detail::CompareText(m_pszData, Str(), m_ulLength, text, Chars<char>::CaseCmp);
}

int CAStr::CompareNoCase(const char* text, unsigned long n) const
{
    return detail::CompareTextN(m_pszData, Str(), m_ulLength, text, n, Chars<char>::NCaseCmp);
}

bool CAStr::operator==(const char* text) const
{
    // A null pointer counts as equal to an empty string.
    if (!text) return IsEmpty();
    return Compare(text) == 0;
}

bool CAStr::StartsWith(const char* text) const
{
    return detail::StartsWithText(Str(), m_ulLength, text, text ? strlen(text) : 0);
}

bool CAStr::StartsWith(const CAStr& other) const
{
    return detail::StartsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

bool CAStr::EndsWith(const char* text) const
{
    return detail::EndsWithText(Str(), m_ulLength, text, text ? strlen(text) : 0);
}

bool CAStr::EndsWith(const CAStr& other) const
{
    return detail::EndsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

int CAStr::FindOneOf(const char* set) const
{
    if (!set || IsEmpty()) return -1;
    // The search ends at the first NUL byte, even if the counted text goes on after it.
    const char* hit = strpbrk(m_pszData, set);
    return hit ? static_cast<int>(hit - m_pszData) : -1;
}

char* CAStr::Find(char c, long start) const
{
    if (IsEmpty() || start < 0 || static_cast<unsigned long>(start) >= m_ulLength) return nullptr;
    // Searches the counted length, so it passes over NUL bytes and can also look for one. The
    // terminator itself is outside the range.
    return static_cast<char*>(std::memchr(m_pszData + start, c, m_ulLength - static_cast<unsigned long>(start)));
}

char* CAStr::Find(const char* pattern, long start) const
{
    if (IsEmpty() || !pattern || !*pattern || start < 0 || static_cast<unsigned long>(start) >= m_ulLength)
        return nullptr;
    return std::strstr(m_pszData + start, pattern);
}

CAStr& CAStr::MakeUpper()
{
    for (unsigned long i = 0; i < m_ulLength; ++i) m_pszData[i] = Chars<char>::Upper(m_pszData[i]);
    return *this;
}

CAStr& CAStr::MakeLower()
{
    for (unsigned long i = 0; i < m_ulLength; ++i) m_pszData[i] = Chars<char>::Lower(m_pszData[i]);
    return *this;
}

CAStr& CAStr::TrimLeft()
{
    // The helper edits the buffer and returns the new length. The emptiness test comes first
    // because an empty string may have no buffer.
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(m_pszData, m_ulLength, Chars<char>::IsSpace));
    return *this;
}

CAStr& CAStr::TrimLeft(char c)
{
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(m_pszData, m_ulLength, [c](char x) { return x == c; }));
    return *this;
}

CAStr& CAStr::TrimLeft(const char* set)
{
    if (!IsEmpty() && set)
        SetLength(detail::TrimLeftIf(m_pszData, m_ulLength, [set](char x) { return detail::InSet(set, x); }));
    return *this;
}

CAStr& CAStr::TrimRight()
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(m_pszData, m_ulLength, Chars<char>::IsSpace));
    return *this;
}

CAStr& CAStr::TrimRight(char c)
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(m_pszData, m_ulLength, [c](char x) { return x == c; }));
    return *this;
}

CAStr& CAStr::TrimRight(const char* set)
{
    if (!IsEmpty() && set)
        SetLength(detail::TrimRightIf(m_pszData, m_ulLength, [set](char x) { return detail::InSet(set, x); }));
    return *this;
}

CAStr& CAStr::Replace(char from, char to)
{
    if (from == to) return *this;
    for (unsigned long i = 0; i < m_ulLength; ++i)
        if (m_pszData[i] == from) m_pszData[i] = to;
    return *this;
}

CAStr& CAStr::Replace(const char* from, const char* to)
{
    detail::ReplaceText(*this, from, to);
    return *this;
}

CAStr& CAStr::ReplaceAnyOf(const char* set, char c)
{
    if (!set) return *this;
    // Writing NUL over the matches would leave holes in the text, so they are taken out instead.
    if (c == 0) return RemoveAnyOf(set);
    for (unsigned long i = 0; i < m_ulLength; ++i)
        if (detail::InSet(set, m_pszData[i])) m_pszData[i] = c;
    return *this;
}

CAStr& CAStr::Remove(long pos, long n)
{
    if (IsEmpty() || pos < 0 || n <= 0 || static_cast<unsigned long>(pos) > m_ulLength) return *this;
    const unsigned long p = static_cast<unsigned long>(pos);
    // A count reaching past the end is cut: for "ABCDEF", position 4 and count 10 give k = 2 and
    // leave "ABCD".
    const unsigned long k = std::min(static_cast<unsigned long>(n), m_ulLength - p);
    std::memmove(m_pszData + p, m_pszData + p + k, m_ulLength - p - k);
    SetLength(m_ulLength - k);
    return *this;
}

CAStr& CAStr::Remove(char c)
{
    if (!IsEmpty() && c) SetLength(detail::RemoveIf(m_pszData, m_ulLength, [c](char x) { return x == c; }));
    return *this;
}

CAStr& CAStr::Remove(const char* text)
{
    if (text && text[0] && !text[1]) return Remove(text[0]);
    detail::RemoveText(*this, text);
    return *this;
}

CAStr& CAStr::RemoveRepeatingChar(char c)
{
    if (!IsEmpty()) SetLength(detail::CollapseRuns(m_pszData, m_ulLength, c));
    return *this;
}

CAStr& CAStr::RemoveAnyOf(const char* set)
{
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(m_pszData, m_ulLength, [set](char x) { return detail::InSet(set, x); }));
    return *this;
}

CAStr& CAStr::KeepAnyOf(const char* set)
{
    // An empty or null set leaves the text alone; it does not mean that nothing is to be kept.
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(m_pszData, m_ulLength, [set](char x) { return !detail::InSet(set, x); }));
    return *this;
}

CAStr& CAStr::HexEncode()
{
    if (IsEmpty()) return *this;
    static const char c_digits[] = "0123456789ABCDEF";
    CAStr out;
    char* p = out.GetBuffer(2 * m_ulLength);
    if (!p) return *this;
    for (unsigned long i = 0; i < m_ulLength; ++i) {
        // Plain char may be signed, and a byte of 0x80 or more would then give a negative table
        // index. The byte 0x4A is written as '4', then 'A'.
        const auto b = static_cast<unsigned char>(m_pszData[i]);
        p[2 * i] = c_digits[b >> 4];
        p[2 * i + 1] = c_digits[b & 0x0F];
    }
    out.ReleaseBuffer(2 * m_ulLength);
    return *this = out;
}

CAStr& CAStr::HexDecode(const char** ppszError)
{
    if (IsEmpty()) return *this;
    // Each byte takes two digits at least, so the result fits the text's length.
    std::string bytes;
    bytes.reserve(m_ulLength / 2 + 1);
    // Blanks and control characters are passed over, even between the two digits of a byte. NUL is
    // not among them.
    const auto skipped = [](char c) { return c >= 1 && c <= 32; };
    unsigned long i = 0;
    while (true) {
        while (i < m_ulLength && skipped(m_pszData[i])) ++i;
        if (i == m_ulLength) break;
        const int hi = detail::HexValue(m_pszData[i]);
        if (hi < 0) {
            if (ppszError) *ppszError = m_pszData + i;
            return *this;
        }
        ++i;
        while (i < m_ulLength && skipped(m_pszData[i])) ++i;
        // A last digit without a partner is the high half of its byte: "4A5" gives 0x4A and 0x50.
        int lo = 0;
        if (i < m_ulLength) {
            lo = detail::HexValue(m_pszData[i]);
            if (lo < 0) {
                if (ppszError) *ppszError = m_pszData + i;
                return *this;
            }
            ++i;
        }
        bytes.push_back(static_cast<char>(hi * 16 + lo));
    }
    // The text is replaced only after every digit has been accepted. The explicit size keeps
    // decoded zero bytes.
    return Copy(bytes.data(), bytes.size());
}

CAStr& CAStr::TranslateEscapeSequences()
{
    if (!IsEmpty()) SetLength(detail::TranslateEscapes(m_pszData, m_ulLength));
    return *this;
}

CAStr CAStr::Left(int n) const
{
    if (n <= 0) return CAStr();
    if (static_cast<unsigned long>(n) >= m_ulLength) return *this;
    return CAStr(m_pszData, static_cast<unsigned long>(n));
}

CAStr CAStr::Right(int n) const
{
    if (n <= 0) return CAStr();
    if (static_cast<unsigned long>(n) >= m_ulLength) return *this;
    return CAStr(m_pszData + m_ulLength - static_cast<unsigned long>(n), static_cast<unsigned long>(n));
}

CAStr CAStr::Mid(int nFirst, int nCount) const
{
    const int len = static_cast<int>(m_ulLength);
    if (nFirst < 0) nFirst = 0;
    // A negative start becomes 0 without shortening the count, so Mid(-2, 3) of "ABCDEF" is "ABC".
    if (nCount < 0) nCount = 0;
    if (nFirst > len) return CAStr();
    // Subtracting keeps a very large count from overflowing, as adding it to the start could.
    // Mid(4, 5) of "ABCDEF" is cut to 2 characters, "EF".
    if (nCount > len - nFirst) nCount = len - nFirst;
    assert(nFirst >= 0);
    assert(nFirst + nCount <= (int)this->Length ());
    if (nFirst == 0 && nCount == len) return *this;
    return CAStr(Str() + nFirst, static_cast<unsigned long>(nCount));
}

CAStr CAStr::SpanIncluding(const char* set) const
{
    return Left(set ? static_cast<int>(strspn(Str(), set)) : 0);
}

CAStr CAStr::SpanExcluding(const char* set) const
{
    // Without a set nothing is excluded and the whole text is returned, whereas SpanIncluding then
    // returns an empty string. Both stop at a NUL byte in the text.
    return Left(set ? static_cast<int>(strcspn(Str(), set)) : static_cast<int>(m_ulLength));
}

std::ostream& operator<<(std::ostream& os, const CAStr& s)
{
    os << '"';
    // Written by count, so NUL bytes reach the stream. Quotes within the text are not escaped.
    os.write(s.Str(), static_cast<std::streamsize>(s.Length()));
    return os << '"';
}

}  // namespace qcl
