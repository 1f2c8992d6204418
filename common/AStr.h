// Narrow (8-bit) string. The text is length-counted and may hold NUL bytes;
// the buffer is sized exactly to what is asked, one byte more for the
// terminator that always follows the text, and never shrinks.
#pragma once

#include <cstdarg>
#include <iosfwd>

#include "QclApi.h"

namespace qcl {

class CUtf8Str;
class CWStr;

// Each object owns its buffer alone, and copying duplicates the text. Pointers obtained from
// Str(), Ptr() or Find() lead into that buffer and must not be used after a call that may
// reallocate or free it. Most editing methods return the string itself so that calls can be
// chained.
class QCL_API CAStr {
public:
    // As a length argument it stands for text whose end is found by its terminator. Resize refuses
    // it as a size.
    static constexpr unsigned long npos = static_cast<unsigned long>(-1);

    CAStr() = default;
    CAStr(const char* text);
    CAStr(const char* text, unsigned long n);
    CAStr(char c);
    CAStr(const CAStr& other);
    CAStr(const CUtf8Str& other);
    CAStr(const wchar_t* text);
    CAStr(const CWStr& other);
    virtual ~CAStr();

    CAStr& operator=(const CAStr& other);
    CAStr& operator=(const CUtf8Str& other);
    CAStr& operator=(const wchar_t* text);
    CAStr& operator=(const CWStr& other);
    CAStr& operator=(const char* text);
    CAStr& operator=(char c);

    // ---- Storage
    CAStr& Copy(const char* text, unsigned long n = npos);
    CAStr& Add(const char* text, unsigned long n = npos);
    CAStr& Add(char c);
    CAStr& operator+=(const char* text) { return Add(text); }
    CAStr& operator+=(char c) { return Add(c); }
    CAStr& operator+=(const CAStr& other) { return Add(other.Str(), other.Length()); }
    CAStr& operator<<(const char* text) { return Add(text); }
    CAStr& operator<<(char c) { return Add(c); }
    CAStr& operator<<(const CAStr& other) { return Add(other.Str(), other.Length()); }
    CAStr operator+(char c) const;
    CAStr operator+(const char* text) const;
    CAStr operator+(const CAStr& other) const;

    // The size leaves out the terminator, for which one more byte is allocated. A request within
    // the present capacity reuses the buffer.
    bool Resize(unsigned long n, int bKeep);
    char* GetBuffer(unsigned long n);
    void ReleaseBuffer(unsigned long n = npos);
    char* Detach();
    CAStr& ClearBuffer(int bFree = false);
    CAStr& Empty(int bFree = false) { return ClearBuffer(bFree); }

    unsigned long Length() const { return m_ulLength; }
    // Equal to Length(): bytes are counted, so a character encoded in several bytes counts several
    // times.
    unsigned long CharLength() const { return m_ulLength; }
    // The capacity, not the length of the text, and without the terminator byte.
    unsigned long Size() const { return m_ulCapacity; }
    bool IsEmpty() const { return m_ulLength == 0; }
    // Never null: an empty string gives a literal, even when a buffer exists. The result must
    // therefore not be taken for the buffer's address; Ptr() is for that.
    const char* Str() const { return m_ulLength ? m_pszData : ""; }
    operator const char*() const { return Str(); }
    // Null before the first allocation and after Detach. Writing through it does not change the
    // recorded length.
    char* Ptr() const { return m_pszData; }

    // The index is not checked here or in the two accessors below; a buffer must exist and the
    // index must lie within it. Storing NUL through them does not shorten the text.
    char GetAt(long i) const { return m_pszData[i]; }
    void SetAt(long i, char c) { m_pszData[i] = c; }
    char& operator[](long i) { return m_pszData[i]; }

    CAStr& FromInt(int value);
    CAStr& FromUInt(unsigned int value);
    CAStr& FromLong(long value);
    CAStr& FromULong(unsigned long value);
    CAStr& FromDouble(double value);
    // The format may lie in the string itself; the arguments may not.
    CAStr& Format(const char* fmt, ...);
    CAStr& FormatV(const char* fmt, va_list args);

    int GetUnicodeCharAt(int i) const;

    // ---- Comparison and search
    int Compare(const char* text) const;
    int Compare(const char* text, unsigned long n) const;
    // Over the shorter length only: a string and its prefix compare equal.
    int Compare(const CAStr& other) const { return Compare(other.Str(), other.Length()); }
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const char* text, unsigned long n) const;
    int CompareNoCase(const CAStr& other) const { return CompareNoCase(other.Str(), other.Length()); }
    // The comparisons with another string pass only its pointer. The counted Compare would not do,
    // since it finds "AB" and "ABC" equal.
    bool operator==(const CAStr& other) const { return Compare(other.Str()) == 0; }
    bool operator!=(const CAStr& other) const { return Compare(other.Str()) != 0; }
    bool operator<(const CAStr& other) const { return Compare(other.Str()) < 0; }
    bool operator>(const CAStr& other) const { return Compare(other.Str()) > 0; }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const char* text) const { return Compare(text) < 0; }
    bool operator>(const char* text) const { return Compare(text) > 0; }
    bool StartsWith(const char* text) const;
    bool StartsWith(const CAStr& other) const;
    bool EndsWith(const char* text) const;
    bool EndsWith(const CAStr& other) const;
    // Returns a byte index, or -1 if there is no match, whereas the Find overloads return a
    // pointer into the buffer, or null.
    int FindOneOf(const char* set) const;
    char* Find(char c, long start = 0) const;
    char* Find(const char* pattern, long start = 0) const;

    // ---- Editing in place
    CAStr& MakeUpper();
    CAStr& MakeLower();
    CAStr& TrimLeft();
    CAStr& TrimLeft(char c);
    CAStr& TrimLeft(const char* set);
    CAStr& TrimRight();
    CAStr& TrimRight(char c);
    CAStr& TrimRight(const char* set);
    // The right end goes first, so that closing the gap on the left moves only the text that
    // stays.
    CAStr& Trim() { return TrimRight().TrimLeft(); }
    CAStr& Trim(char c) { return TrimRight(c).TrimLeft(c); }
    CAStr& Trim(const char* set) { return TrimRight(set).TrimLeft(set); }
    CAStr& Replace(char from, char to);
    CAStr& Replace(const char* from, const char* to);
    CAStr& ReplaceAnyOf(const char* set, char c);
    CAStr& Remove(long pos, long n);
    CAStr& Remove(char c);
    CAStr& Remove(const char* text);
    CAStr& RemoveRepeatingChar(char c);
    CAStr& RemoveAnyOf(const char* set);
    CAStr& KeepAnyOf(const char* set);
    CAStr& HexEncode();
    // At a character that is no hex digit the text stays unchanged and *ppszError, if given,
    // points to that character inside this string. It is not written on success, so the caller
    // must set it to null beforehand to tell the two apart.
    CAStr& HexDecode(const char** ppszError = nullptr);
    CAStr& TranslateEscapeSequences();

    // ---- Substrings
    CAStr Left(int n) const;
    CAStr Right(int n) const;
    CAStr Mid(int nFirst, int nCount) const;
    // A start past the end makes the count negative, which the other overload turns into an empty
    // result. A negative start gives the whole text.
    CAStr Mid(int nFirst) const { return Mid(nFirst, static_cast<int>(Length()) - nFirst); }
    CAStr SpanIncluding(const char* set) const;
    CAStr SpanExcluding(const char* set) const;

private:
    void SetLength(unsigned long n);

    // Null or a block of m_ulCapacity + 1 bytes from malloc or realloc, so it must be released
    // with free().
    char* m_pszData = nullptr;
    // At most m_ulCapacity, and 0 whenever there is no buffer.
    unsigned long m_ulLength = 0;
    // Zero does not prove that there is no buffer, as one holding just the terminator has capacity
    // 0 too; test the pointer instead.
    unsigned long m_ulCapacity = 0;
};

// A double quote, the text and a double quote.
QCL_API std::ostream& operator<<(std::ostream& os, const CAStr& s);

}  // namespace qcl
