/*
 * Holds UTF-8 text in a resizable block and converts, formats, searches and edits it. Narrow and
 * wide input meets in the wide-string assignment, which does the encoding. Character positions are
 * not cached: Step walks the bytes, CharLength and ByteOffset repeat that walk, and the substring
 * methods turn character counts into byte offsets before they copy. The trimming and filtering
 * edits work on the raw block and pass the new byte count to SetLength, which keeps length and
 * terminator in step. Text written through GetBuffer counts only after ReleaseBuffer.
 */
#include "Utf8Str.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <ostream>

#include "AStr.h"
#include "StrCore.h"
#include "WStr.h"

namespace qcl {

using detail::Chars;

namespace {

// Sequence length announced by a lead byte; stray continuation bytes count as one.
unsigned SeqLen(unsigned char lead)
{
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    return 6;
}

// One step, cut short at a NUL byte or at `end`.
const char* Step(const char* p, const char* end)
{
    // Needs p < end, since the lead byte is read unconditionally and the result is at least p + 1.
    // The following bytes are not tested for being continuation bytes, only for NUL.
    const unsigned n = SeqLen(static_cast<unsigned char>(*p));
    const char* q = p + 1;
    for (unsigned k = 1; k < n && q < end && *q; ++k) ++q;
    return q;
}

// The reference decoding without its legality check. A sequence cut short by
// the end of the text gives U+FFFD.
unsigned int Decode(const char* p, const char* next)
{
    // Each entry is the sum of the marker bits that the loop below shifts in for that sequence
    // length. For C3 A9: 0xC3 << 6 is 0x30C0, plus 0xA9 is 0x3169, minus 0x3080 leaves 0xE9. The
    // arithmetic is unsigned because long sequences wrap around 32 bits.
    static const uint32_t c_offsets[] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080u, 0x82082080u};
    const unsigned n = SeqLen(static_cast<unsigned char>(*p));
    if (static_cast<unsigned>(next - p) < n) return 0xFFFD;
    uint32_t c = 0;
    for (unsigned k = 0; k < n; ++k) {
        c += static_cast<unsigned char>(p[k]);
        if (k + 1 < n) c <<= 6;
    }
    return c - c_offsets[n - 1];
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

char* utf8_inc_char(const char* p)
{
    // Null means there was nothing to step over. Stepping over the last character gives a pointer
    // to the terminator instead, and only the next call returns null.
    if (!p || !*p) return nullptr;
    // Six bytes is the longest sequence SeqLen announces, so there is no need to measure the whole
    // text.
    const char* end = p + strnlen(p, 6);
    return const_cast<char*>(Step(p, end));
}

char* utf8_inc_char_count(const char* p, long n)
{
    if (n <= 0) return const_cast<char*>(p);
    // Every character takes at least one byte, so fewer than n bytes cannot hold n characters.
    if (!p || strnlen(p, static_cast<size_t>(n)) < static_cast<size_t>(n)) return nullptr;
    const char* q = p;
    for (long i = 0; i < n; ++i) {
        q = utf8_inc_char(q);
        // Landing on the terminator counts as failure too: in "abc" a count of 2 gives "c", while
        // 3 gives null. For a positive n the result therefore points at a character.
        if (!q || !*q) return nullptr;
    }
    return const_cast<char*>(q);
}

const char* utf8_to_utf32_next_char(const char* p, unsigned int* out)
{
    // A loop can run until null comes back; the code stored on that last call is 0.
    if (!p || !*p) {
        if (out) *out = 0;
        return nullptr;
    }
    const char* next = utf8_inc_char(p);
    if (out) *out = Decode(p, next);
    return next;
}

CUtf8Str::CUtf8Str(const char* text)
{
    if (text && *text) Copy(text, npos);
}

CUtf8Str::CUtf8Str(const char* text, unsigned long n)
{
    if (!text) return;
    if (n == npos) n = strlen(text);
    // The block is sized for exactly n bytes and a terminator before the copy. The bound keeps n +
    // 1 within the unsigned int that the block takes.
    if (n < UINT_MAX) m_mem.Resize(static_cast<unsigned int>(n + 1));
    Copy(text, n);
}

CUtf8Str::CUtf8Str(const CUtf8Str& other) : CUtf8Str() { Copy(other.Str(), other.Length()); }
CUtf8Str::CUtf8Str(const CAStr& other) : CUtf8Str() { *this = other; }
CUtf8Str::CUtf8Str(const wchar_t* text) : CUtf8Str() { *this = text; }
CUtf8Str::CUtf8Str(const CWStr& other) : CUtf8Str() { *this = other; }
CUtf8Str::~CUtf8Str() = default;

CUtf8Str& CUtf8Str::operator=(const CUtf8Str& other)
{
    if (this != &other) Copy(other.Str(), other.Length());
    return *this;
}

CUtf8Str& CUtf8Str::operator=(const CAStr& other)
{
    const CWStr wide(other);
    return *this = wide;
}

CUtf8Str& CUtf8Str::operator=(const wchar_t* text)
{
    if (!text || !*text) return Empty(false);
    return *this = CWStr(text);
}

CUtf8Str& CUtf8Str::operator=(const CWStr& other)
{
    if (other.IsEmpty()) return Empty(false);
    // Reserves five bytes for each wide character plus five spare; three characters ask for 20,
    // which makes a new block 21 bytes.
    if (!Resize(5 * other.Length() + 5, false)) return Empty(false);
    // The terminator is converted along with the text and counted in r, hence the r - 1 below. A
    // result of zero or less leaves the string empty.
    const long r = WideToUtf8N(Ptr(), Size(), other.Str(), other.Length() + 1);
    SetLength(r > 0 ? static_cast<unsigned long>(r) - 1 : 0);
    return *this;
}

CUtf8Str& CUtf8Str::operator=(const char* text) { return Copy(text, npos); }

// A lone char has no terminator after it, so the length must be given.
CUtf8Str& CUtf8Str::operator=(char c) { return Copy(&c, 1); }

CUtf8Str& CUtf8Str::Copy(const char* text, unsigned long n)
{
    detail::CopyText(*this, text, n, Size());
    return *this;
}

CUtf8Str& CUtf8Str::Add(const char* text, unsigned long n)
{
    detail::AddText(*this, text, n, Size());
    return *this;
}

bool CUtf8Str::Resize(unsigned long n, int bKeep)
{
    // n excludes the terminator, so a block of n bytes is already too small. A larger block is
    // kept as it is; this method never shrinks one.
    if (Size() <= n) {
        if (n >= UINT_MAX || !m_mem.Resize(static_cast<unsigned int>(n + 1))) return false;
        Ptr()[Size() - 1] = 0;
    }
    if (bKeep) {
        Ptr()[n] = 0;
        // Keeping the text can also cut it: "hello" with n = 3 becomes "hel", while n = 10 leaves
        // the length at 5.
        m_ulLength = std::min(m_ulLength, n);
    } else {
        SetLength(0);
    }
    return true;
}

// Discards the current text and offers room for n bytes plus a terminator. The length stays 0
// until ReleaseBuffer, so Str() gives "" however much has been written.
char* CUtf8Str::GetBuffer(unsigned long n) { return Resize(n, false) ? Ptr() : nullptr; }

void CUtf8Str::ReleaseBuffer(unsigned long n)
{
    if (!Ptr()) {
        m_ulLength = 0;
        return;
    }
    // The test for a missing block comes first because Size() - 1 would wrap around at size 0. The
    // cap bounds both the scan and a caller's n, leaving the last byte for the terminator.
    const unsigned long cap = Size() - 1;
    if (n == npos) n = strnlen(Ptr(), cap);
    SetLength(std::min(n, cap));
}

// With a block present, n must be below Size(), as the terminator is written at index n without a
// check.
void CUtf8Str::SetLength(unsigned long n)
{
    m_ulLength = n;
    if (Ptr()) Ptr()[n] = 0;
}

char* CUtf8Str::Detach()
{
    // At length 0, Str() returns "" and no longer refers to the block being given away.
    m_ulLength = 0;
    return static_cast<char*>(m_mem.Detach());
}

CUtf8Str& CUtf8Str::Empty(int bFree)
{
    if (bFree) m_mem.Free();
    SetLength(0);
    return *this;
}

unsigned long CUtf8Str::CharLength() const
{
    const char* p = Str();
    const char* end = p + m_ulLength;
    unsigned long n = 0;
    for (; p < end; p = Step(p, end)) ++n;
    return n;
}

// An index past the last character gives the byte length. In "éab" (C3 A9 61 62) index 1 is offset
// 2 and index 3 is offset 4.
unsigned long CUtf8Str::ByteOffset(unsigned long i) const
{
    const char* start = Str();
    const char* end = start + m_ulLength;
    const char* p = start;
    for (; i && p < end; --i) p = Step(p, end);
    return static_cast<unsigned long>(p - start);
}

CUtf8Str& CUtf8Str::FromInt(int value) { return detail::FromSigned<CUtf8Str, char>(*this, value); }
CUtf8Str& CUtf8Str::FromUInt(unsigned int value) { return detail::FromUnsigned<CUtf8Str, char>(*this, value); }
CUtf8Str& CUtf8Str::FromLong(long value) { return detail::FromSigned<CUtf8Str, char>(*this, value); }
CUtf8Str& CUtf8Str::FromULong(unsigned long value) { return detail::FromUnsigned<CUtf8Str, char>(*this, value); }

CUtf8Str& CUtf8Str::FromDouble(double value)
{
    Empty(false);
    return Format("%f", value);
}

CUtf8Str& CUtf8Str::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
    return *this;
}

CUtf8Str& CUtf8Str::FormatV(const char* fmt, va_list args)
{
    if (!fmt) return Empty(false);
    // Printing into the block would overwrite a format stored there, so it is copied first. args
    // has not been read yet at this point and can be passed on.
    if (IsBufferOverlaping(fmt, strlen(fmt) + 1, Ptr(), Size())) {
        const CUtf8Str copy(fmt);
        return FormatV(copy.Str(), args);
    }
    return detail::FormatText<CUtf8Str, char>(*this, fmt, args);
}

int CUtf8Str::GetUnicodeCharAt(int i) const
{
    // An index equal to CharLength() passes this test and is caught by the end check below, so it
    // gives 0 as well.
    if (i < 0 || static_cast<unsigned long>(i) > CharLength()) return 0;
    const char* p = Str() + ByteOffset(static_cast<unsigned long>(i));
    const char* end = Str() + m_ulLength;
    if (p == end) return 0;
    return static_cast<int>(Decode(p, Step(p, end)));
}

int CUtf8Str::Compare(const char* text) const
{
    return detail::CompareText<char>(Ptr(), Str(), m_ulLength, text, Chars<char>::Cmp);
}

int CUtf8Str::Compare(const char* text, unsigned long n) const
{
    return detail::CompareTextN<char>(Ptr(), Str(), m_ulLength, text, n, Chars<char>::NCmp);
}

int CUtf8Str::CompareNoCase(const char* text) const
{
    return detail::CompareText<char>(Ptr(), Str(), m_ulLength, text, Chars<char>::CaseCmp);
}

int CUtf8Str::CompareNoCase(const char* text, unsigned long n) const
{
    return detail::CompareTextN<char>(Ptr(), Str(), m_ulLength, text, n, Chars<char>::NCaseCmp);
}

bool CUtf8Str::StartsWith(const char* text) const
{
    return detail::StartsWithText(Str(), m_ulLength, text, text ? strlen(text) : 0);
}

bool CUtf8Str::StartsWith(const CUtf8Str& other) const
{
    return detail::StartsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

bool CUtf8Str::EndsWith(const char* text) const
{
    return detail::EndsWithText(Str(), m_ulLength, text, text ? strlen(text) : 0);
}

bool CUtf8Str::EndsWith(const CUtf8Str& other) const
{
    return detail::EndsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

int CUtf8Str::FindOneOf(const char* set) const
{
    if (!set || IsEmpty()) return -1;
    const char* end = Str() + m_ulLength;
    const char* setEnd = set + strlen(set);
    int index = 0;
    for (const char* p = Str(); p < end; ++index) {
        const char* next = Step(p, end);
        for (const char* s = set; s < setEnd;) {
            const char* sNext = Step(s, setEnd);
            // Comparing whole sequences keeps é (C3 A9) from matching è (C3 A8) on their shared
            // lead byte. The index counts characters: "b" is found in "éab" at 2, not at byte 3.
            if (sNext - s == next - p && std::memcmp(s, p, static_cast<size_t>(next - p)) == 0) return index;
            s = sNext;
        }
        p = next;
    }
    return -1;
}

char* CUtf8Str::Find(const char* pattern, long start) const
{
    // start counts characters and must lie before the end, so even an empty pattern gives null at
    // CharLength(). The result points into this string's own block.
    if (IsEmpty() || !pattern || start < 0 || static_cast<unsigned long>(start) >= CharLength()) return nullptr;
    return std::strstr(Ptr() + ByteOffset(static_cast<unsigned long>(start)), pattern);
}

CUtf8Str& CUtf8Str::MakeUpper()
{
    // ASCII only: a locale's single-byte mapping would break multi-byte sequences.
    for (unsigned long i = 0; i < m_ulLength; ++i) Ptr()[i] = AsciiUpper(Ptr()[i]);
    return *this;
}

CUtf8Str& CUtf8Str::MakeLower()
{
    for (unsigned long i = 0; i < m_ulLength; ++i) Ptr()[i] = AsciiLower(Ptr()[i]);
    return *this;
}

CUtf8Str& CUtf8Str::TrimLeft()
{
    // An empty string may have no block, so the helper runs only when there is text.
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(Ptr(), m_ulLength, Chars<char>::IsSpace));
    return *this;
}

CUtf8Str& CUtf8Str::TrimLeft(char c)
{
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(Ptr(), m_ulLength, [c](char x) { return x == c; }));
    return *this;
}

CUtf8Str& CUtf8Str::TrimRight()
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(Ptr(), m_ulLength, Chars<char>::IsSpace));
    return *this;
}

CUtf8Str& CUtf8Str::TrimRight(char c)
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(Ptr(), m_ulLength, [c](char x) { return x == c; }));
    return *this;
}

CUtf8Str& CUtf8Str::Replace(const char* from, const char* to)
{
    detail::ReplaceText(*this, from, to);
    return *this;
}

CUtf8Str& CUtf8Str::ReplaceAnyOf(const char* set, char c)
{
    if (!set) return *this;
    // Writing NULs would end the text early for C-string readers while the length still counted
    // the rest, so a zero c removes the bytes instead.
    if (c == 0) return RemoveAnyOf(set);
    for (unsigned long i = 0; i < m_ulLength; ++i)
        if (detail::InSet(set, Ptr()[i])) Ptr()[i] = c;
    return *this;
}

CUtf8Str& CUtf8Str::Remove(const char* text)
{
    detail::RemoveText(*this, text);
    return *this;
}

CUtf8Str& CUtf8Str::RemoveRepeatingChar(char c)
{
    if (!IsEmpty()) SetLength(detail::CollapseRuns(Ptr(), m_ulLength, c));
    return *this;
}

CUtf8Str& CUtf8Str::RemoveAnyOf(const char* set)
{
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(Ptr(), m_ulLength, [set](char x) { return detail::InSet(set, x); }));
    return *this;
}

CUtf8Str& CUtf8Str::KeepAnyOf(const char* set)
{
    // A null or empty set leaves the text unchanged; it does not remove everything.
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(Ptr(), m_ulLength, [set](char x) { return !detail::InSet(set, x); }));
    return *this;
}

CUtf8Str& CUtf8Str::TranslateEscapeSequences()
{
    if (!IsEmpty()) SetLength(detail::TranslateEscapes(Ptr(), m_ulLength));
    return *this;
}

CUtf8Str CUtf8Str::Left(int n) const
{
    if (n <= 0) return CUtf8Str();
    if (static_cast<unsigned long>(n) >= CharLength()) return *this;
    return CUtf8Str(Str(), ByteOffset(static_cast<unsigned long>(n)));
}

CUtf8Str CUtf8Str::Right(int n) const
{
    if (n <= 0) return CUtf8Str();
    const unsigned long chars = CharLength();
    if (static_cast<unsigned long>(n) >= chars) return *this;
    // For "éab" and n = 2, one character is skipped: the offset is 2 and the remaining 2 bytes are
    // "ab".
    const unsigned long from = ByteOffset(chars - static_cast<unsigned long>(n));
    return CUtf8Str(Str() + from, m_ulLength - from);
}

CUtf8Str CUtf8Str::Mid(int nFirst, int nCount) const
{
    const int chars = static_cast<int>(CharLength());
    // Raising a negative start does not shorten the count: Mid(-2, 3) gives the first three
    // characters.
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst > chars) return CUtf8Str();
    // Subtracting avoids the overflow that nFirst + nCount could cause with a huge count. For
    // "éab", Mid(1, INT_MAX) is cut to 2 characters, bytes 2 to 4.
    if (nCount > chars - nFirst) nCount = chars - nFirst;
    assert(nFirst >= 0);
    assert(nFirst + nCount <= (int)this->CharLength ());
    if (nFirst == 0 && nCount == chars) return *this;
    const unsigned long from = ByteOffset(static_cast<unsigned long>(nFirst));
    const unsigned long to = ByteOffset(static_cast<unsigned long>(nFirst + nCount));
    return CUtf8Str(Str() + from, to - from);
}

std::ostream& operator<<(std::ostream& os, const CUtf8Str& s)
{
    os << '"';
    // write takes the byte length, so a NUL inside the text does not cut the output. Quotes within
    // the text are not escaped.
    os.write(s.Str(), static_cast<std::streamsize>(s.Length()));
    return os << '"';
}

}  // namespace qcl
