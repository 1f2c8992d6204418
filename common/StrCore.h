// The string classes' shared algorithms, written once over the character type
// and over the class, which they reach only through its public storage
// interface (Ptr, Length, Resize, GetBuffer, ReleaseBuffer, Empty).
// Private to the common library.
#pragma once

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <strings.h>

#include "Conversion.h"
#include "StrFormat.h"

namespace qcl::detail {

constexpr unsigned long c_npos = static_cast<unsigned long>(-1);

template <class T>
struct Chars;

template <>
struct Chars<char> {
    static size_t Len(const char* s) { return std::strlen(s); }
    static int Cmp(const char* a, const char* b) { return std::strcmp(a, b); }
    static int NCmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
    static int CaseCmp(const char* a, const char* b) { return strcasecmp(a, b); }
    static int NCaseCmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
    static char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
    static long Parse(const char* s, char** end, int base) { return std::strtol(s, end, base); }
    // The caller's format is passed on: checked where the caller is.
    __attribute__((format(printf, 3, 0))) static int Print(char* buf, size_t n, const char* fmt, va_list args)
    {
        return std::vsnprintf(buf, n, fmt, args);
    }
    static const char* EmptyText() { return ""; }
};

template <>
struct Chars<wchar_t> {
    static size_t Len(const wchar_t* s) { return std::wcslen(s); }
    static int Cmp(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b); }
    static int NCmp(const wchar_t* a, const wchar_t* b, size_t n) { return std::wcsncmp(a, b, n); }
    static int CaseCmp(const wchar_t* a, const wchar_t* b) { return wcscasecmp(a, b); }
    static int NCaseCmp(const wchar_t* a, const wchar_t* b, size_t n) { return wcsncasecmp(a, b, n); }
    static bool IsSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
    static wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); }
    static wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }
    static long Parse(const wchar_t* s, wchar_t** end, int base) { return std::wcstol(s, end, base); }
    static int Print(wchar_t* buf, size_t n, const wchar_t* fmt, va_list args) { return std::vswprintf(buf, n, fmt, args); }
    static const wchar_t* EmptyText() { return L""; }
};

// Exact length of a print, for the rare format the estimate undershoots; -1 on
// an encoding error.
__attribute__((format(printf, 1, 0))) long MeasurePrint(const char* fmt, va_list args);
long MeasurePrint(const wchar_t* fmt, va_list args);

template <class T>
bool InSet(const T* set, T c)
{
    if (c == 0) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Index of the first occurrence of `pat` (m units) in p[start, len), or c_npos.
template <class T>
size_t FindSeq(const T* p, size_t len, const T* pat, size_t m, size_t start)
{
    if (m == 0 || len < m) return c_npos;
    for (size_t i = start; i + m <= len; ++i)
        if (p[i] == pat[0] && std::char_traits<T>::compare(p + i, pat, m) == 0) return i;
    return c_npos;
}

// ---- Storage --------------------------------------------------------------

// Copy and Add: `own` is the extent, in characters, of the string's buffer; a
// source inside it is copied out first and applied with its full length.
template <class S, class T>
void CopyText(S& s, const T* text, unsigned long n, size_t own)
{
    if (n == c_npos) n = text ? Chars<T>::Len(text) : 0;
    if (!text) {
        s.Empty(true);
        return;
    }
    if (n == 0) {
        s.Empty(false);
        return;
    }
    if (IsBufferOverlaping(text, n * sizeof(T), s.Ptr(), own * sizeof(T))) {
        const std::basic_string<T> temp(text, n);
        CopyText(s, temp.data(), n, own);
        return;
    }
    if (!s.Resize(n, false)) return;
    std::char_traits<T>::copy(s.Ptr(), text, n);
    s.ReleaseBuffer(n);
}

template <class S, class T>
void AddText(S& s, const T* text, unsigned long n, size_t own)
{
    if (n == c_npos) n = text ? Chars<T>::Len(text) : 0;
    if (!text || n == 0) return;
    if (IsBufferOverlaping(text, n * sizeof(T), s.Ptr(), own * sizeof(T))) {
        const std::basic_string<T> temp(text, n);
        AddText(s, temp.data(), n, own);
        return;
    }
    const unsigned long len = s.Length();
    if (n > c_npos - 1 - len) return;
    if (!s.Resize(len + n, true)) return;
    std::char_traits<T>::copy(s.Ptr() + len, text, n);
    s.ReleaseBuffer(len + n);
}

// Decimal text of a value; 32 characters hold any 64-bit value with its sign.
template <class S, class T>
S& PutDigits(S& s, const char* digits, int n)
{
    T* p = n > 0 ? s.GetBuffer(static_cast<unsigned long>(n)) : nullptr;
    if (!p) {
        s.Empty(false);
        return s;
    }
    for (int i = 0; i < n; ++i) p[i] = static_cast<T>(digits[i]);
    s.ReleaseBuffer(static_cast<unsigned long>(n));
    return s;
}

template <class S, class T>
S& FromSigned(S& s, long long value)
{
    char digits[32];
    return PutDigits<S, T>(s, digits, std::snprintf(digits, sizeof digits, "%lld", value));
}

template <class S, class T>
S& FromUnsigned(S& s, unsigned long long value)
{
    char digits[32];
    return PutDigits<S, T>(s, digits, std::snprintf(digits, sizeof digits, "%llu", value));
}

// FormatV: one buffer sized by the estimate; only when the estimate falls
// short is the exact size measured and the print repeated, so output is
// never cut. The format is the caller's, handed on unchanged for one
// character type or the other: no literal to check here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class S, class T>
S& FormatText(S& s, const T* fmt, va_list args)
{
    va_list estimate, print, measure, again;
    va_copy(estimate, args);
    va_copy(print, args);
    va_copy(measure, args);
    va_copy(again, args);
    const unsigned long e = _StrVFLen<T>(fmt, estimate, Chars<T>::Len, Chars<T>::Parse);
    T* buf = s.GetBuffer(e);
    long r = -1;
    if (!buf) {
        s.Empty(false);
    } else {
        r = _StrPrintVF(buf, e, fmt, print, Chars<T>::Print);
        if (r < 0) {
            const long need = MeasurePrint(fmt, measure);
            if (need >= 0 && static_cast<unsigned long>(need) >= e) {
                buf = s.GetBuffer(static_cast<unsigned long>(need));
                r = buf ? _StrPrintVF(buf, static_cast<unsigned long>(need) + 1, fmt, again, Chars<T>::Print) : -1;
                if (!buf) s.Empty(false);
            }
        }
        if (buf) s.ReleaseBuffer(r < 0 ? c_npos : static_cast<unsigned long>(r));
    }
    va_end(estimate);
    va_end(print);
    va_end(measure);
    va_end(again);
    return s;
}
#pragma GCC diagnostic pop

// ---- Comparison -------------------------------------------------------------

// `own` is the buffer pointer, `str` the text (the static empty text when the
// length is 0).
template <class T>
int CompareText(const T* own, const T* str, size_t len, const T* text, int (*cmp)(const T*, const T*))
{
    if (own && text == own) return 0;
    if (!text) return len ? 1 : 0;
    if (len == 0) return *text ? -1 : 0;
    return cmp(str, text);
}

template <class T>
int CompareTextN(const T* own, const T* str, size_t len, const T* text, unsigned long n,
                 int (*ncmp)(const T*, const T*, size_t))
{
    if (own && text == own) return 0;
    if (!text) return len ? 1 : 0;
    if (n == c_npos) n = Chars<T>::Len(text);
    if (n == 0) return len ? 1 : 0;
    if (len == 0) return -1;
    return ncmp(str, text, n < len ? n : len);
}

template <class T>
bool StartsWithText(const T* str, size_t len, const T* text, size_t n)
{
    if (!text || n == 0) return true;
    if (len < n) return false;
    return std::char_traits<T>::compare(str, text, n) == 0;
}

template <class T>
bool EndsWithText(const T* str, size_t len, const T* text, size_t n)
{
    if (!text || n == 0) return true;
    if (len < n) return false;
    return std::char_traits<T>::compare(str + len - n, text, n) == 0;
}

// ---- Editing in place: each returns the new length -----------------------

template <class T, class Pred>
size_t TrimLeftIf(T* p, size_t len, Pred drop)
{
    size_t i = 0;
    while (i < len && drop(p[i])) ++i;
    if (i) std::char_traits<T>::move(p, p + i, len - i);
    return len - i;
}

template <class T, class Pred>
size_t TrimRightIf(const T* p, size_t len, Pred drop)
{
    while (len && drop(p[len - 1])) --len;
    return len;
}

template <class T, class Pred>
size_t RemoveIf(T* p, size_t len, Pred drop)
{
    size_t w = 0;
    for (size_t r = 0; r < len; ++r)
        if (!drop(p[r])) p[w++] = p[r];
    return w;
}

template <class T>
size_t CollapseRuns(T* p, size_t len, T c)
{
    if (c == 0) return len;
    size_t w = 0;
    for (size_t r = 0; r < len; ++r)
        if (!(p[r] == c && w && p[w - 1] == c)) p[w++] = p[r];
    return w;
}

// Every non-overlapping occurrence of `pat`, left to right, becomes `to`
// (m units and k units, k <= m): the write position never passes the read one.
template <class T>
size_t ReplaceShrinking(T* p, size_t len, const T* pat, size_t m, const T* to, size_t k)
{
    size_t r = 0, w = 0;
    for (size_t hit; (hit = FindSeq(p, len, pat, m, r)) != c_npos; r = hit + m) {
        std::char_traits<T>::move(p + w, p + r, hit - r);
        w += hit - r;
        std::char_traits<T>::copy(p + w, to, k);
        w += k;
    }
    std::char_traits<T>::move(p + w, p + r, len - r);
    return w + len - r;
}

template <class S, class T>
void RemoveText(S& s, const T* text)
{
    if (s.IsEmpty() || !text || !*text) return;
    const std::basic_string<T> pat(text);
    s.ReleaseBuffer(ReplaceShrinking(s.Ptr(), s.Length(), pat.data(), pat.size(), pat.data(), 0));
}

template <class S, class T>
void ReplaceText(S& s, const T* from, const T* to)
{
    if (s.IsEmpty() || !from || !*from) return;
    if (!to || !*to) {
        RemoveText(s, from);
        return;
    }
    // Both may point into the string itself.
    const std::basic_string<T> f(from), t(to);
    const size_t len = s.Length();
    if (t.size() <= f.size()) {
        s.ReleaseBuffer(ReplaceShrinking(s.Ptr(), len, f.data(), f.size(), t.data(), t.size()));
        return;
    }
    size_t count = 0;
    for (size_t i = 0; (i = FindSeq(s.Ptr(), len, f.data(), f.size(), i)) != c_npos; i += f.size()) ++count;
    if (count == 0) return;
    const std::basic_string<T> copy(s.Ptr(), len);
    const size_t newLen = len + (t.size() - f.size()) * count;
    T* p = s.GetBuffer(newLen);
    if (!p) return;
    size_t r = 0, w = 0;
    for (size_t hit; (hit = FindSeq(copy.data(), len, f.data(), f.size(), r)) != c_npos; r = hit + f.size()) {
        std::char_traits<T>::copy(p + w, copy.data() + r, hit - r);
        w += hit - r;
        std::char_traits<T>::copy(p + w, t.data(), t.size());
        w += t.size();
    }
    std::char_traits<T>::copy(p + w, copy.data() + r, len - r);
    s.ReleaseBuffer(newLen);
}

template <class T>
int HexValue(T c)
{
    if (c >= T('0') && c <= T('9')) return static_cast<int>(c - T('0'));
    if (c >= T('a') && c <= T('f')) return static_cast<int>(c - T('a')) + 10;
    if (c >= T('A') && c <= T('F')) return static_cast<int>(c - T('A')) + 10;
    return -1;
}

// Backslash escapes, in place; every escape yields one character of value at
// most 255, so the text only shrinks.
template <class T>
size_t TranslateEscapes(T* p, size_t len)
{
    size_t r = 0, w = 0;
    while (r < len) {
        if (p[r] != T('\\')) {
            p[w++] = p[r++];
            continue;
        }
        if (++r == len) break;  // a trailing backslash is dropped
        const T e = p[r];
        if (e >= T('0') && e <= T('7')) {
            unsigned v = 0;
            size_t k = 0;
            while (k < 3 && r + k < len && p[r + k] >= T('0') && p[r + k] <= T('7'))
                v = v * 8 + static_cast<unsigned>(p[r + k++] - T('0'));
            if (v <= 255) {
                p[w++] = static_cast<T>(v);
                r += k;
            }
            // Above 255 only the backslash goes; the digits stay as text.
            continue;
        }
        if (e == T('x')) {
            if (r + 2 < len && HexValue(p[r + 1]) >= 0 && HexValue(p[r + 2]) >= 0) {
                p[w++] = static_cast<T>(HexValue(p[r + 1]) * 16 + HexValue(p[r + 2]));
                r += 3;
            }
            // Otherwise only the backslash goes; the x is read as text.
            continue;
        }
        T out = e;
        switch (e) {
        case T('b'): out = T('\b'); break;
        case T('f'): out = T('\f'); break;
        case T('n'): out = T('\n'); break;
        case T('r'): out = T('\r'); break;
        case T('t'): out = T('\t'); break;
        case T('v'): out = T('\v'); break;
        default: break;
        }
        p[w++] = out;
        ++r;
    }
    return w;
}

}  // namespace qcl::detail
