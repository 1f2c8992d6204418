// Reader and writer of single values in an INI file: sections in brackets,
// key = value lines, comments after # or ;. Every call opens, scans and
// closes the file; a write rewrites the whole file through a new file that
// replaces the old one only once it is complete on disk.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "QclApi.h"

namespace QorIniFile {

// The library's result codes (the same values as its BCE_ codes).
inline constexpr int32_t c_nResultOk = 0;
inline constexpr int32_t c_nResultNotFound = static_cast<int32_t>(0x80070490);
inline constexpr int32_t c_nResultCannotOpenFile = static_cast<int32_t>(0x80070780);
inline constexpr int32_t c_nResultWriteFault = static_cast<int32_t>(0x8007001D);
inline constexpr int32_t c_nResultInvalidParameter = static_cast<int32_t>(0x80070057);

enum LineKind { LINE_OTHER = 0, LINE_KEY_VALUE = 1, LINE_SECTION = 2, LINE_COMMENT = 3 };

struct QCL_API Line {
    int m_eKind = LINE_OTHER;
    std::string m_sKey;
    std::string m_sValue;  // the value, the section name or the comment text
};

// Reads one line (ended by CR, LF, CR LF or the end of input); false when
// the input has no more lines.
QCL_API bool GetLine(std::istream& in, Line& line);
// Writes a line in its normal form, followed by a newline character.
QCL_API void WriteLine(std::ostream& out, const Line& line);
// Upper-cases s in place and returns a copy of it.
QCL_API std::string ToUpper(std::string& s);

class QCL_API CIniFile {
public:
    explicit CIniFile(const char* fileName);

    // Sections match without regard to case, keys exactly; the last key of
    // the first matching section wins. Any failure empties `value`.
    int32_t ReadString(const char* section, const char* key, std::string& value) const;
    // Sets the value (the section is found by its exact name) and rewrites
    // the file. A failure leaves the file as it was, bytes and mode.
    int32_t WriteString(const char* section, const char* key, const std::string& value);

    int32_t Read(const char* section, const char* key, char* buffer, int size) const;
    int32_t Read(const char* section, const char* key, int& out) const;
    int32_t Read(const char* section, const char* key, double& out) const;
    int32_t Read(const char* section, const char* key, unsigned int& out) const;
    int32_t Write(const char* section, const char* key, const char* value);
    int32_t Write(const char* section, const char* key, int value);
    int32_t Write(const char* section, const char* key, double value);
    int32_t Write(const char* section, const char* key, unsigned int value);

private:
    template <class T>
    int32_t ReadNumber(const char* section, const char* key, T& out) const;
    template <class T>
    int32_t WriteNumber(const char* section, const char* key, T value);

    std::string m_sFileName;
};

}  // namespace QorIniFile
