// String of wide characters (UTF-32 code units) in a memory block; the pivot
// of the conversions: narrow text and UTF-8 become wide here.
#pragma once

#include <cstdarg>
#include <cwchar>
#include <iosfwd>

#include "Mem.h"
#include "QclApi.h"

namespace qcl {

class CAStr;
class CUtf8Str;

class QCL_API CWStr {
public:
    static constexpr unsigned long npos = static_cast<unsigned long>(-1);

    CWStr() = default;
    CWStr(const wchar_t* text);
    CWStr(const wchar_t* text, unsigned long n);
    CWStr(const CWStr& other);
    CWStr(const CAStr& other);
    CWStr(const CUtf8Str& other);
    CWStr(const char* text);
    virtual ~CWStr();

    CWStr& operator=(const CWStr& other);
    CWStr& operator=(const wchar_t* text);
    CWStr& operator=(wchar_t c);
    // From the multibyte encoding of the environment's LC_CTYPE locale, which
    // every such conversion sets for the whole process.
    CWStr& operator=(const CAStr& other);
    CWStr& operator=(const char* text);
    CWStr& operator=(const CUtf8Str& other);

    // ---- Storage
    CWStr& Copy(const wchar_t* text, unsigned long n = npos);
    CWStr& Add(const wchar_t* text, unsigned long n = npos);
    bool Resize(unsigned long n, int bKeep);
    wchar_t* GetBuffer(unsigned long n);
    void ReleaseBuffer(unsigned long n = npos);
    wchar_t* Detach();
    CWStr& Empty(int bFree = false);

    unsigned long Length() const { return m_ulLength; }
    unsigned long CharLength() const { return m_ulLength; }
    // Capacity in characters, terminator included.
    unsigned long Size() const { return m_mem.Size() / sizeof(wchar_t); }
    bool IsEmpty() const { return m_ulLength == 0; }
    const wchar_t* Str() const { return m_ulLength ? Ptr() : L""; }
    operator const wchar_t*() const { return Str(); }
    wchar_t* Ptr() const { return static_cast<wchar_t*>(m_mem.Ptr()); }

    CWStr& FromInt(int value);
    CWStr& FromUInt(unsigned int value);
    CWStr& FromLong(long value);
    CWStr& FromULong(unsigned long value);
    CWStr& FromDouble(double value);
    // %s takes a wide text; any other form (%5s, %hs) a narrow one, as in
    // swprintf. The format may lie in the string itself; the arguments may not.
    CWStr& Format(const wchar_t* fmt, ...);
    CWStr& FormatV(const wchar_t* fmt, va_list args);

    int GetUnicodeCharAt(int i) const;

    // ---- Comparison and search
    int Compare(const wchar_t* text) const;
    int Compare(const wchar_t* text, unsigned long n) const;
    int Compare(const CWStr& other) const { return Compare(other.Str()); }
    int CompareNoCase(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text, unsigned long n) const;
    int CompareNoCase(const CWStr& other) const { return CompareNoCase(other.Str()); }
    bool StartsWith(const wchar_t* text) const;
    bool StartsWith(const CWStr& other) const;
    bool EndsWith(const wchar_t* text) const;
    bool EndsWith(const CWStr& other) const;
    int FindOneOf(const wchar_t* set) const;
    wchar_t* Find(const wchar_t* pattern, long start = 0) const;

    // ---- Editing in place
    CWStr& MakeUpper();
    CWStr& MakeLower();
    CWStr& TrimLeft();
    CWStr& TrimLeft(wchar_t c);
    CWStr& TrimRight();
    CWStr& TrimRight(wchar_t c);
    CWStr& Trim() { return TrimRight().TrimLeft(); }
    CWStr& Trim(wchar_t c) { return TrimRight(c).TrimLeft(c); }
    CWStr& Replace(const wchar_t* from, const wchar_t* to);
    CWStr& ReplaceAnyOf(const wchar_t* set, wchar_t c);
    CWStr& Remove(const wchar_t* text);
    CWStr& RemoveRepeatingChar(wchar_t c);
    CWStr& RemoveAnyOf(const wchar_t* set);
    CWStr& KeepAnyOf(const wchar_t* set);
    CWStr& TranslateEscapeSequences();

    // ---- Substrings
    CWStr Left(int n) const;
    CWStr Right(int n) const;
    CWStr Mid(int nFirst, int nCount) const;
    CWStr Mid(int nFirst) const { return Mid(nFirst, static_cast<int>(Length()) - nFirst); }

private:
    void SetLength(unsigned long n);
    CWStr& FromBytes(const char* text, unsigned long n, bool utf8);

    CMem m_mem;
    unsigned long m_ulLength = 0;
};

// A double quote, the text as UTF-8 and a double quote.
QCL_API std::ostream& operator<<(std::ostream& os, const CWStr& s);

}  // namespace qcl
