#include "QorIniFile.h"

#include "FileOutput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace QorIniFile {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The cast makes bytes above 127 count as word characters, so UTF-8 names are accepted; blanks and
// the control characters up to 32 end a word.
bool IsWordChar(char c) { return static_cast<unsigned char>(c) > 32; }

size_t SkipBlanks(const std::string& s, size_t i)
{
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// Fills line only when the text matches a known form. Otherwise the line keeps the LINE_OTHER that
// GetLine's reset gave it, so callers must pass a fresh Line.
void ParseLine(const std::string& text, Line& line)
{
    size_t i = SkipBlanks(text, 0);
    if (i < text.size() && (text[i] == '#' || text[i] == ';')) {
        line.m_eKind = LINE_COMMENT;
        line.m_sValue = text.substr(i + 1);
        return;
    }
    // Blanks inside the brackets are dropped: "[ Main ]" names Main. A name of two words, as in
    // "[My Part]", stops at the blank, finds P where ] is needed and is no section.
    if (i < text.size() && text[i] == '[') {
        i = SkipBlanks(text, i + 1);
        const size_t start = i;
        while (i < text.size() && IsWordChar(text[i]) && text[i] != ']') ++i;
        const size_t end = i;
        i = SkipBlanks(text, i);
        if (i < text.size() && text[i] == ']') {
            line.m_eKind = LINE_SECTION;
            line.m_sValue = text.substr(start, end - start);
        }
        // Returns even without a closing bracket, so that "[a = 1" is not taken for a key.
        return;
    }
    const size_t start = i;
    while (i < text.size() && IsWordChar(text[i]) && text[i] != '=') ++i;
    const size_t end = i;
    i = SkipBlanks(text, i);
    if (i < text.size() && text[i] == '=') {
        line.m_eKind = LINE_KEY_VALUE;
        line.m_sKey = text.substr(start, end - start);
        // Only blanks before the value are skipped; trailing ones belong to it.
        line.m_sValue = text.substr(SkipBlanks(text, i + 1));
    }
}

// Names that would read back as something else are refused: a key or section
// with blanks or line breaks, a key with '=' or starting like a comment or a
// section, a section with ']', a value with a line break.
bool Writable(const char* section, const char* key, const std::string& value)
{
    if (!section || !key) return false;
    for (const char* p = section; *p; ++p)
        if (!IsWordChar(*p) || *p == ']') return false;
    if (*key == '[' || *key == '#' || *key == ';') return false;
    for (const char* p = key; *p; ++p)
        if (!IsWordChar(*p) || *p == '=') return false;
    return value.find_first_of("\r\n") == std::string::npos;
}

// The whole file, or errno: ENOENT when there is none.
int LoadFile(const std::string& path, std::string& content)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buf[8192];
    int err = 0;
    for (;;) {
        // A read may return less than the buffer holds, so the loop runs until 0 marks the end of
        // the file; EINTR just repeats the call.
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            content.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // The result must not be 0 here, as callers take 0 for success.
            err = errno ? errno : EIO;
            break;
        }
    }
    close(fd);
    return err;
}

// Writes `content` to a new file beside `path`, on disk with the old file's
// mode (and owner, where allowed), and renames it over the old one, so that
// a failure at any point leaves the old file untouched.
int32_t ReplaceFile(const std::string& path, const std::string& content)
{
    const qcl::FilePiece piece{content.data(), content.size()};
    int error = 0;
    switch (qcl::WriteWholeFile(path.c_str(), &piece, 1, 0666, true, &error)) {
    case qcl::FileWriteResult::Ok: return c_nResultOk;
    case qcl::FileWriteResult::CannotOpen: return c_nResultCannotOpenFile;
    case qcl::FileWriteResult::WriteFailed: break;
    }
    return c_nResultWriteFault;
}

}  // namespace

bool GetLine(std::istream& in, Line& line)
{
    line = Line();
    std::string text;
    // Tells an empty line from the end of input: "a\n" yields one line, and the next call returns
    // false.
    bool any = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        if (c == '\r') {
            // Takes the LF of a CR LF pair too, which would otherwise read as an extra empty line.
            if (in.peek() == '\n') in.get();
            break;
        }
        text += static_cast<char>(c);
    }
    if (!any) return false;
    ParseLine(text, line);
    return true;
}

// Builds the line from its parsed parts, not from its original text: "a=1" comes out as "a = 1",
// and a # comment comes out with a semicolon.
void WriteLine(std::ostream& out, const Line& line)
{
    switch (line.m_eKind) {
    case LINE_KEY_VALUE:
        out << line.m_sKey << " = " << line.m_sValue;
        break;
    case LINE_SECTION:
        out << '[' << line.m_sValue << ']';
        break;
    case LINE_COMMENT:
        out << ';' << line.m_sValue;
        break;
    default:
        break;
    }
    out << '\n';
}

std::string ToUpper(std::string& s)
{
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char. It
    // works byte by byte.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A std::string cannot be built from a null pointer.
CIniFile::CIniFile(const char* fileName) : m_sFileName(fileName ? fileName : "") {}

int32_t CIniFile::ReadString(const char* section, const char* key, std::string& value) const
{
    // Stands when the file loads but holds no match, and also when section or key is null.
    int32_t result = c_nResultNotFound;
    std::string content;
    if (LoadFile(m_sFileName, content) != 0) {
        result = c_nResultCannotOpenFile;
    } else if (section && key) {
        std::string wanted(section);
        ToUpper(wanted);
        std::istringstream in(content);
        Line line;
        bool inSection = false;
        while (GetLine(in, line)) {
            if (line.m_eKind == LINE_SECTION) {
                // Only the first section of the name is looked at.
                if (inSection) break;
                // Upper-casing line's own copy is harmless, as the line is not used again.
                inSection = ToUpper(line.m_sValue) == wanted;
            } else if (inSection && line.m_eKind == LINE_KEY_VALUE && line.m_sKey == key) {
                // The scan goes on after a match, so a later duplicate overwrites the value: "a =
                // 1" then "a = 2" gives 2.
                value = line.m_sValue;
                result = c_nResultOk;
            }
        }
    }
    if (result != c_nResultOk) value.clear();
    return result;
}

int32_t CIniFile::WriteString(const char* section, const char* key, const std::string& value)
{
    if (!Writable(section, key, value)) return c_nResultInvalidParameter;
    std::string content;
    const int err = LoadFile(m_sFileName, content);
    // A missing file is an empty one; one that exists but cannot be read is
    // not, or its contents would be lost.
    if (err != 0 && err != ENOENT) return c_nResultCannotOpenFile;

    std::istringstream in(content);
    std::ostringstream out;
    Line line;
    Line entry;
    entry.m_eKind = LINE_KEY_VALUE;
    entry.m_sKey = key;
    entry.m_sValue = value;

    bool found = false;
    // Copies everything up to and including the section's header, leaving the stream at its first
    // entry.
    while (GetLine(in, line)) {
        WriteLine(out, line);
        if (line.m_eKind == LINE_SECTION && line.m_sValue == section) {
            found = true;
            break;
        }
    }
    if (found) {
        bool written = false;
        // written is tested before GetLine, so no line is taken from the stream and lost once the
        // entry is out; the final loop copies the remainder.
        while (!written && GetLine(in, line)) {
            if (line.m_eKind == LINE_KEY_VALUE && line.m_sKey == key) {
                line.m_sValue = value;
                WriteLine(out, line);
                written = true;
            } else if (line.m_eKind == LINE_SECTION) {
                // The next section begins without the key having turned up, so the entry goes in
                // ahead of that header to stay in its own section.
                WriteLine(out, entry);
                WriteLine(out, line);
                written = true;
            } else {
                WriteLine(out, line);
            }
        }
        // The section was the last in the file and lacked the key.
        if (!written) WriteLine(out, entry);
    } else {
        // No such section exists and all lines have been copied, so header and entry are appended
        // at the end.
        Line head;
        head.m_eKind = LINE_SECTION;
        head.m_sValue = section;
        WriteLine(out, head);
        WriteLine(out, entry);
    }
    while (GetLine(in, line)) WriteLine(out, line);
    return ReplaceFile(m_sFileName, out.str());
}

int32_t CIniFile::Read(const char* section, const char* key, char* buffer, int size) const
{
    // With no room for even a terminator there is nothing to deliver, and the file is not opened.
    if (size <= 0 || !buffer) return c_nResultOk;
    std::string value;
    const int32_t result = ReadString(section, key, value);
    if (result == c_nResultOk) {
        // A long value is cut to fit, still terminated: "hello" with size 4 becomes "hel". On
        // failure the buffer is left alone.
        const size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = 0;
        buffer[size - 1] = 0;
    }
    return result;
}

// The result reports the lookup alone, not the conversion; extraction stops at the first character
// that does not fit, so "12px" gives the int 12.
template <class T>
int32_t CIniFile::ReadNumber(const char* section, const char* key, T& out) const
{
    std::string value;
    const int32_t result = ReadString(section, key, value);
    if (result == c_nResultOk) {
        std::istringstream in(value);
        in >> out;
    }
    return result;
}

// Uses the stream's default format, which gives a double six significant digits: 3.14159265 is
// stored as 3.14159.
template <class T>
int32_t CIniFile::WriteNumber(const char* section, const char* key, T value)
{
    std::ostringstream out;
    out << value;
    return WriteString(section, key, out.str());
}

int32_t CIniFile::Read(const char* section, const char* key, int& out) const { return ReadNumber(section, key, out); }
int32_t CIniFile::Read(const char* section, const char* key, double& out) const { return ReadNumber(section, key, out); }
int32_t CIniFile::Read(const char* section, const char* key, unsigned int& out) const
{
    return ReadNumber(section, key, out);
}

int32_t CIniFile::Write(const char* section, const char* key, const char* value)
{
    // A null value is stored as an empty one; the key itself stays in the file.
    return WriteString(section, key, value ? value : "");
}

int32_t CIniFile::Write(const char* section, const char* key, int value) { return WriteNumber(section, key, value); }
int32_t CIniFile::Write(const char* section, const char* key, double value) { return WriteNumber(section, key, value); }
int32_t CIniFile::Write(const char* section, const char* key, unsigned int value)
{
    return WriteNumber(section, key, value);
}

}  // namespace QorIniFile
