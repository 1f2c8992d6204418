/*
 * Keeps a wide-character text as a memory block plus a separate count, so a text may hold embedded
 * NULs. Assignments from narrow or UTF-8 text meet in FromBytes, wide ones in Copy. Resize
 * provides the room, and SetLength then records the new count and writes the terminator behind it.
 * Trimming and removing work inside the block with helpers that answer the new length, which goes
 * straight to SetLength. Ptr() may be null while nothing is allocated, so methods test for
 * emptiness before they touch it, whereas Str() falls back to an empty literal.
 */
#include "WStr.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <clocale>
#include <ostream>
#include <string>

#include "AStr.h"
#include "StrCore.h"
#include "Utf8Str.h"

namespace qcl {

using detail::Chars;

CWStr::CWStr(const wchar_t* text)
{
    if (text && *text) Copy(text, npos);
}

// A text that starts with NUL is still copied when its length is given: the
// count, not the first character, says what the text is.
CWStr::CWStr(const wchar_t* text, unsigned long n)
{
    if (text && n) Copy(text, n);
}

CWStr::CWStr(const CWStr& other) : CWStr() { Copy(other.Str(), other.Length()); }
CWStr::CWStr(const CAStr& other) : CWStr() { *this = other; }
CWStr::CWStr(const CUtf8Str& other) : CWStr() { *this = other; }
CWStr::CWStr(const char* text) : CWStr() { *this = text; }
CWStr::~CWStr() = default;

CWStr& CWStr::operator=(const CWStr& other)
{
    // Self-assignment is skipped because the source would be the very block being rewritten.
    if (this != &other) Copy(other.Str(), other.Length());
    return *this;
}

CWStr& CWStr::operator=(const wchar_t* text) { return Copy(text, npos); }

// The count of 1 is required: no terminator follows c in memory.
CWStr& CWStr::operator=(wchar_t c) { return Copy(&c, 1); }

CWStr& CWStr::operator=(const CAStr& other) { return FromBytes(other.Str(), other.Length(), false); }

CWStr& CWStr::operator=(const char* text) { return FromBytes(text, text ? strlen(text) : 0, false); }

CWStr& CWStr::operator=(const CUtf8Str& other) { return FromBytes(other.Str(), other.Length(), true); }

// `text` has n bytes and a terminator behind them; embedded NULs convert too.
CWStr& CWStr::FromBytes(const char* text, unsigned long n, bool utf8)
{
    if (!text || n == 0) return Empty(false);
    setlocale(LC_CTYPE, "");
    // One character per byte is the most any encoding gives.
    if (!Resize(n + 1, false)) return Empty(false);
    const long r = utf8 ? Utf8ToWideN(Ptr(), Size(), text, n + 1) : MultiByteToWideN(Ptr(), Size(), text, n + 1);
    // The n + 1 input bytes include the terminator, so r counts it too: "abc" gives r = 4 and
    // length 3. A failed conversion, or a result larger than the block, leaves an empty string.
    SetLength(r > 0 && static_cast<unsigned long>(r) <= Size() ? static_cast<unsigned long>(r) - 1 : 0);
    return *this;
}

CWStr& CWStr::Copy(const wchar_t* text, unsigned long n)
{
    detail::CopyText(*this, text, n, Size());
    return *this;
}

CWStr& CWStr::Add(const wchar_t* text, unsigned long n)
{
    detail::AddText(*this, text, n, Size());
    return *this;
}

// Here n excludes the terminator, so a block of 8 characters serves n = 7 but must grow for n = 8.
// The block is never shrunk, and a false return leaves the length untouched.
bool CWStr::Resize(unsigned long n, int bKeep)
{
    if (Size() <= n) {
        // Keeps the byte count within unsigned int. With 4-byte characters the largest n accepted
        // is 1073741821, which asks for 4294967288 bytes; npos is refused as well.
        if (n >= (UINT_MAX - sizeof(wchar_t)) / sizeof(wchar_t)) return false;
        if (!m_mem.Resize(static_cast<unsigned int>(sizeof(wchar_t) * (n + 1)))) return false;
        Ptr()[Size() - 1] = 0;
    }
    // Keeping can cut the text but not lengthen it: with length 5, n = 3 leaves 3 characters and n
    // = 10 still leaves 5.
    if (bKeep) {
        Ptr()[n] = 0;
        m_ulLength = std::min(m_ulLength, n);
    } else {
        SetLength(0);
    }
    return true;
}

// Discards the current text and returns room for n characters and a terminator, or null if Resize
// refuses. The length stays 0 until ReleaseBuffer is called after writing.
wchar_t* CWStr::GetBuffer(unsigned long n) { return Resize(n, false) ? Ptr() : nullptr; }

void CWStr::ReleaseBuffer(unsigned long n)
{
    // Without a block Size() is 0, and the subtraction below would wrap around.
    if (!Ptr()) {
        m_ulLength = 0;
        return;
    }
    const unsigned long cap = Size() - 1;
    // Without a count the text ends at its first NUL; an explicit count keeps embedded NULs.
    // Either is held to cap, so 20 in a block of 8 becomes 7 and the terminator still fits.
    if (n == npos) n = wcsnlen(Ptr(), cap);
    SetLength(std::min(n, cap));
}

// Callers must ensure n is below Size(), since nothing is checked here. Without a block, 0 is the
// only valid length.
void CWStr::SetLength(unsigned long n)
{
    m_ulLength = n;
    if (Ptr()) Ptr()[n] = 0;
}

// The block passes to the caller, and the zero length makes Str() answer the empty literal from
// then on.
wchar_t* CWStr::Detach()
{
    m_ulLength = 0;
    return static_cast<wchar_t*>(m_mem.Detach());
}

// With bFree false the capacity stays for reuse.
CWStr& CWStr::Empty(int bFree)
{
    if (bFree) m_mem.Free();
    SetLength(0);
    return *this;
}

CWStr& CWStr::FromInt(int value) { return detail::FromSigned<CWStr, wchar_t>(*this, value); }
CWStr& CWStr::FromUInt(unsigned int value) { return detail::FromUnsigned<CWStr, wchar_t>(*this, value); }
CWStr& CWStr::FromLong(long value) { return detail::FromSigned<CWStr, wchar_t>(*this, value); }
CWStr& CWStr::FromULong(unsigned long value) { return detail::FromUnsigned<CWStr, wchar_t>(*this, value); }

CWStr& CWStr::FromDouble(double value)
{
    Empty(false);
    return Format(L"%f", value);
}

CWStr& CWStr::Format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
    return *this;
}

CWStr& CWStr::FormatV(const wchar_t* fmt, va_list args)
{
    if (!fmt) return Empty(false);
    // A bare %s becomes %ls, so that it takes a wide text; %% pairs are skipped.
    std::wstring rewritten;
    // Skipping both characters of %% matters: in "%%s" the second % would otherwise look like the
    // start of %s. "%s %5s" becomes "%ls %5s". A lone % at the end is copied unchanged.
    for (const wchar_t* p = fmt; *p; ++p) {
        rewritten += *p;
        if (*p != L'%') continue;
        if (p[1] == L'%') {
            rewritten += *++p;
        } else if (p[1] == L's') {
            rewritten += L'l';
        }
    }
    return detail::FormatText<CWStr, wchar_t>(*this, rewritten.c_str(), args);
}

// An index out of range answers 0, the same as an embedded NUL.
int CWStr::GetUnicodeCharAt(int i) const
{
    if (i < 0 || static_cast<unsigned long>(i) >= m_ulLength) return 0;
    return static_cast<int>(Ptr()[i]);
}

int CWStr::Compare(const wchar_t* text) const
{
    return detail::CompareText<wchar_t>(Ptr(), Str(), m_ulLength, text, Chars<wchar_t>::Cmp);
}

int CWStr::Compare(const wchar_t* text, unsigned long n) const
{
    return detail::CompareTextN<wchar_t>(Ptr(), Str(), m_ulLength, text, n, Chars<wchar_t>::NCmp);
}

int CWStr::CompareNoCase(const wchar_t* text) const
{
    return detail::CompareText<wchar_t>(Ptr(), Str(), m_ulLength, text, Chars<wchar_t>::CaseCmp);
}

int CWStr::CompareNoCase(const wchar_t* text, unsigned long n) const
{
    return detail::CompareTextN<wchar_t>(Ptr(), Str(), m_ulLength, text, n, Chars<wchar_t>::NCaseCmp);
}

bool CWStr::StartsWith(const wchar_t* text) const
{
    return detail::StartsWithText(Str(), m_ulLength, text, text ? wcslen(text) : 0);
}

// Uses the stored lengths, so embedded NULs take part; the pointer form measures its argument up
// to the first NUL.
bool CWStr::StartsWith(const CWStr& other) const
{
    return detail::StartsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

bool CWStr::EndsWith(const wchar_t* text) const
{
    return detail::EndsWithText(Str(), m_ulLength, text, text ? wcslen(text) : 0);
}

bool CWStr::EndsWith(const CWStr& other) const
{
    return detail::EndsWithText(Str(), m_ulLength, other.Str(), other.Length());
}

// Gives an index, or -1; the search ends at the first NUL, even one inside the text.
int CWStr::FindOneOf(const wchar_t* set) const
{
    if (!set || IsEmpty()) return -1;
    const wchar_t* hit = wcspbrk(Ptr(), set);
    return hit ? static_cast<int>(hit - Ptr()) : -1;
}

// The result points into this string's own block, so it goes stale once the block is reallocated
// or the text edited.
wchar_t* CWStr::Find(const wchar_t* pattern, long start) const
{
    if (IsEmpty() || !pattern || !*pattern || start < 0 || static_cast<unsigned long>(start) >= m_ulLength)
        return nullptr;
    return wcsstr(Ptr() + start, pattern);
}

CWStr& CWStr::MakeUpper()
{
    for (unsigned long i = 0; i < m_ulLength; ++i) Ptr()[i] = Chars<wchar_t>::Upper(Ptr()[i]);
    return *this;
}

CWStr& CWStr::MakeLower()
{
    for (unsigned long i = 0; i < m_ulLength; ++i) Ptr()[i] = Chars<wchar_t>::Lower(Ptr()[i]);
    return *this;
}

CWStr& CWStr::TrimLeft()
{
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(Ptr(), m_ulLength, Chars<wchar_t>::IsSpace));
    return *this;
}

CWStr& CWStr::TrimLeft(wchar_t c)
{
    if (!IsEmpty()) SetLength(detail::TrimLeftIf(Ptr(), m_ulLength, [c](wchar_t x) { return x == c; }));
    return *this;
}

CWStr& CWStr::TrimRight()
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(Ptr(), m_ulLength, Chars<wchar_t>::IsSpace));
    return *this;
}

CWStr& CWStr::TrimRight(wchar_t c)
{
    if (!IsEmpty()) SetLength(detail::TrimRightIf(Ptr(), m_ulLength, [c](wchar_t x) { return x == c; }));
    return *this;
}

CWStr& CWStr::Replace(const wchar_t* from, const wchar_t* to)
{
    detail::ReplaceText(*this, from, to);
    return *this;
}

CWStr& CWStr::ReplaceAnyOf(const wchar_t* set, wchar_t c)
{
    if (!set) return *this;
    // Writing NULs would end the text early for readers that stop at one, so the characters are
    // removed instead: "a-b" with set "-" becomes "ab".
    if (c == 0) return RemoveAnyOf(set);
    for (unsigned long i = 0; i < m_ulLength; ++i)
        if (detail::InSet(set, Ptr()[i])) Ptr()[i] = c;
    return *this;
}

CWStr& CWStr::Remove(const wchar_t* text)
{
    detail::RemoveText(*this, text);
    return *this;
}

CWStr& CWStr::RemoveRepeatingChar(wchar_t c)
{
    if (!IsEmpty()) SetLength(detail::CollapseRuns(Ptr(), m_ulLength, c));
    return *this;
}

CWStr& CWStr::RemoveAnyOf(const wchar_t* set)
{
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(Ptr(), m_ulLength, [set](wchar_t x) { return detail::InSet(set, x); }));
    return *this;
}

// Removes whatever is outside the set: "a1b2" with "0123456789" leaves "12". A null or empty set
// changes nothing, rather than clearing the text.
CWStr& CWStr::KeepAnyOf(const wchar_t* set)
{
    if (!IsEmpty() && set && *set)
        SetLength(detail::RemoveIf(Ptr(), m_ulLength, [set](wchar_t x) { return !detail::InSet(set, x); }));
    return *this;
}

CWStr& CWStr::TranslateEscapeSequences()
{
    if (!IsEmpty()) SetLength(detail::TranslateEscapes(Ptr(), m_ulLength));
    return *this;
}

CWStr CWStr::Left(int n) const
{
    if (n <= 0) return CWStr();
    if (static_cast<unsigned long>(n) >= m_ulLength) return *this;
    return CWStr(Ptr(), static_cast<unsigned long>(n));
}

CWStr CWStr::Right(int n) const
{
    if (n <= 0) return CWStr();
    if (static_cast<unsigned long>(n) >= m_ulLength) return *this;
    return CWStr(Ptr() + m_ulLength - static_cast<unsigned long>(n), static_cast<unsigned long>(n));
}

CWStr CWStr::Mid(int nFirst, int nCount) const
{
    const int len = static_cast<int>(m_ulLength);
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst > len) return CWStr();
    // Comparing with the remainder avoids overflow in nFirst + nCount for huge counts. With length
    // 5, Mid(3, 10) takes 2 characters. A negative start becomes 0 without shortening the count,
    // so Mid(-2, 3) takes the first 3.
    if (nCount > len - nFirst) nCount = len - nFirst;
    assert(nFirst >= 0);
    assert(nFirst + nCount <= (int)this->Length ());
    if (nFirst == 0 && nCount == len) return *this;
    return CWStr(Str() + nFirst, static_cast<unsigned long>(nCount));
}

std::ostream& operator<<(std::ostream& os, const CWStr& s)
{
    os << '"';
    // Four bytes hold the longest UTF-8 sequence of one character. The bytes have no terminator,
    // hence write with a count; a character that cannot be converted prints as '?', and quotes
    // inside the text are not escaped.
    char seq[4];
    for (unsigned long i = 0; i < s.Length(); ++i) {
        const long n = WideToUtf8N(seq, sizeof seq, s.Str() + i, 1);
        if (n > 0)
            os.write(seq, n);
        else
            os << '?';
    }
    return os << '"';
}

}  // namespace qcl
