// String of UTF-8 text in a memory block. Lengths are bytes; the operations
// that deal in characters (CharLength, FindOneOf, Find, Left, Right, Mid,
// GetUnicodeCharAt) count UTF-8 sequences by their lead bytes. The text is not
// checked: every operation works on whatever bytes it holds.
#pragma once

#include <cstdarg>
#include <iosfwd>

#include "Mem.h"
#include "QclApi.h"

namespace qcl {

class CAStr;
class CWStr;

class QCL_API CUtf8Str {
public:
    static constexpr unsigned long npos = static_cast<unsigned long>(-1);

    CUtf8Str() = default;
    CUtf8Str(const char* text);
    CUtf8Str(const char* text, unsigned long n);
    CUtf8Str(const CUtf8Str& other);
    CUtf8Str(const CAStr& other);
    CUtf8Str(const wchar_t* text);
    CUtf8Str(const CWStr& other);
    virtual ~CUtf8Str();

    CUtf8Str& operator=(const CUtf8Str& other);
    CUtf8Str& operator=(const CAStr& other);
    CUtf8Str& operator=(const wchar_t* text);
    CUtf8Str& operator=(const CWStr& other);
    CUtf8Str& operator=(const char* text);
    CUtf8Str& operator=(char c);

    // ---- Storage
    CUtf8Str& Copy(const char* text, unsigned long n = npos);
    CUtf8Str& Add(const char* text, unsigned long n = npos);
    bool Resize(unsigned long n, int bKeep);
    char* GetBuffer(unsigned long n);
    void ReleaseBuffer(unsigned long n = npos);
    char* Detach();
    CUtf8Str& Empty(int bFree = false);

    unsigned long Length() const { return m_ulLength; }
    unsigned long CharLength() const;
    // Block size in bytes, terminator included.
    unsigned long Size() const { return m_mem.Size(); }
    bool IsEmpty() const { return m_ulLength == 0; }
    const char* Str() const { return m_ulLength ? Ptr() : ""; }
    operator const char*() const { return Str(); }
    char* Ptr() const { return static_cast<char*>(m_mem.Ptr()); }

    CUtf8Str& FromInt(int value);
    CUtf8Str& FromUInt(unsigned int value);
    CUtf8Str& FromLong(long value);
    CUtf8Str& FromULong(unsigned long value);
    CUtf8Str& FromDouble(double value);
    // The format may lie in the string itself; the arguments may not.
    CUtf8Str& Format(const char* fmt, ...);
    CUtf8Str& FormatV(const char* fmt, va_list args);

    int GetUnicodeCharAt(int i) const;

    // ---- Comparison and search
    int Compare(const char* text) const;
    int Compare(const char* text, unsigned long n) const;
    // The whole texts, unlike the narrow string's prefix comparison.
    int Compare(const CUtf8Str& other) const { return Compare(other.Str()); }
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const char* text, unsigned long n) const;
    int CompareNoCase(const CUtf8Str& other) const { return CompareNoCase(other.Str()); }
    bool StartsWith(const char* text) const;
    bool StartsWith(const CUtf8Str& other) const;
    bool EndsWith(const char* text) const;
    bool EndsWith(const CUtf8Str& other) const;
    // Character index of the first character that the set holds as a whole sequence.
    int FindOneOf(const char* set) const;
    char* Find(const char* pattern, long start = 0) const;

    // ---- Editing in place
    CUtf8Str& MakeUpper();
    CUtf8Str& MakeLower();
    CUtf8Str& TrimLeft();
    CUtf8Str& TrimLeft(char c);
    CUtf8Str& TrimRight();
    CUtf8Str& TrimRight(char c);
    CUtf8Str& Trim() { return TrimRight().TrimLeft(); }
    CUtf8Str& Trim(char c) { return TrimRight(c).TrimLeft(c); }
    CUtf8Str& Replace(const char* from, const char* to);
    CUtf8Str& ReplaceAnyOf(const char* set, char c);
    CUtf8Str& Remove(const char* text);
    CUtf8Str& RemoveRepeatingChar(char c);
    CUtf8Str& RemoveAnyOf(const char* set);
    CUtf8Str& KeepAnyOf(const char* set);
    // Escapes give single bytes: \xE9 is one byte, not a UTF-8 sequence.
    CUtf8Str& TranslateEscapeSequences();

    // ---- Substrings, counted in characters
    CUtf8Str Left(int n) const;
    CUtf8Str Right(int n) const;
    CUtf8Str Mid(int nFirst, int nCount) const;
    CUtf8Str Mid(int nFirst) const { return Mid(nFirst, static_cast<int>(CharLength()) - nFirst); }

private:
    void SetLength(unsigned long n);
    // Byte offset of character i (i <= CharLength()).
    unsigned long ByteOffset(unsigned long i) const;

    CMem m_mem;
    unsigned long m_ulLength = 0;
};

QCL_API std::ostream& operator<<(std::ostream& os, const CUtf8Str& s);

// Walking UTF-8 by lead bytes; no walk passes the terminating NUL.
QCL_API char* utf8_inc_char(const char* p);
QCL_API char* utf8_inc_char_count(const char* p, long n);
QCL_API const char* utf8_to_utf32_next_char(const char* p, unsigned int* out);

}  // namespace qcl
