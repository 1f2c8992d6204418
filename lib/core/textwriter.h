// A bounded writer for the human-readable text of a symbol.
#pragma once

// Appends to a buffer of a given capacity; everything past it is dropped.
class BCTextWriter {
public:
    BCTextWriter(char* buffer, long capacity) : m_buf(buffer), m_cap(capacity > 0 ? capacity : 0) {}
    // Code 128 subset switches and FNC1 to FNC4 are never shown.
    void Insert(unsigned char c)
    {
        if ((c >= 200 && c <= 202) || (c >= 210 && c <= 213)) return;
        Raw(c);
    }
    void Raw(unsigned char c)
    {
        if (m_pos < m_cap) m_buf[m_pos++] = static_cast<char>(c);
    }
    void Text(const char* s)
    {
        while (*s) Insert(static_cast<unsigned char>(*s++));
    }
    long Length() const { return m_pos; }

private:
    char* m_buf;
    long m_cap;
    long m_pos = 0;
};
