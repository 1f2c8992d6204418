// The byte stream of the print-stream filter: standard input with unlimited
// push-back, standard output with a mark behind which written bytes are held
// back, so that a barcode made later can still be written in front of them.
#ifndef ZORVANTA_APP_STREAM_H
#define ZORVANTA_APP_STREAM_H

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Filter {

class Stream {
public:
    // Reads inFd and writes outFd; the program uses standard input and
    // output, the tests their own descriptors.
    explicit Stream(int inFd = STDIN_FILENO, int outFd = STDOUT_FILENO);
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Byte mode needs nothing on a POSIX system.
    void SetModeToBinary() {}

    // The next byte, 0..255, or -1 at the end of the input (or on a read
    // error, which counts as the end).
    int Get()
    {
        if (!m_sUnget.empty()) {
            const auto c = static_cast<unsigned char>(m_sUnget.back());
            m_sUnget.pop_back();
            return c;
        }
        if (m_nInPos == m_nInEnd && !Fill()) return -1;
        return static_cast<unsigned char>(m_in[m_nInPos++]);
    }
    void UnGet(int c)
    {
        if (c >= 0) m_sUnget += static_cast<char>(c & 0xFF);
    }
    void UnGet(const std::string& s);

    void Put(int c)
    {
        const char b = static_cast<char>(c & 0xFF);
        Put(&b, 1);
    }
    void Put(const std::string& s) { Put(s.data(), s.size()); }
    void Put(const char* bytes, size_t size);

    void Mark();
    void UnMark();
    void Insert(const std::string& s);
    void Flush();
    bool IsMarked() const { return m_nMarkState == 0; }

    // Bytes that end a run of plain bytes, for CopyRun and ReadRun.
    class StopTable {
    public:
        void Add(char c);
        bool Has(unsigned char c) const { return m_table[c]; }
        // The first stop byte in [p, end), or end.
        const char* Find(const char* p, const char* end) const;
        // Bit i of a (of b) is set when byte i of a block of 64 bytes is a
        // stop byte of table a (of b); the others mark the bytes that
        // PostScript strings give a meaning: backslashes, parentheses and
        // octal digits. A scanner with two states walks them bit by bit.
        struct Bits {
            uint64_t a;
            uint64_t b;
            uint64_t backslash;
            uint64_t open;
            uint64_t close;
            uint64_t octal;
            // The strings of the block as they are when it is entered
            // outside an escape and taken whole: the escaped bytes, the
            // parity of the parentheses that no escape takes up to each
            // byte (PrefixXor), and whether the next block's first byte is
            // escaped. Worked out here, where the blocks of a batch do not
            // wait on one another.
            uint64_t escaped;
            uint64_t strings;
            bool carry;
            // Whether a whole block entered outside (bit 0) or inside (bit
            // 1) a string, outside an escape, holds no stop byte of table a
            // outside its strings and only strings that stand alone (no
            // nesting, no backslash outside them, no octal escape, no byte
            // of table b but parentheses and backslashes inside); bits 2 and
            // 3 tell that it then ends inside a string.
            uint8_t whole;
            // The last parenthesis that opens a string, 64 for none.
            uint8_t lastOpen;
        };
        // Bit i set where byte i is escaped by a run of backslashes before
        // it; escaped says on entry that the first byte is, and on return
        // that the first byte of the next block is.
        static uint64_t EscapedBytes(uint64_t backslash, bool& escaped)
        {
            const uint64_t before = escaped ? 1 : 0;
            backslash &= ~before;
            const uint64_t followsEscape = backslash << 1 | before;
            const uint64_t even = 0x5555555555555555ULL;
            const uint64_t oddStarts = backslash & ~even & ~followsEscape;
            uint64_t evenRuns;
            escaped = __builtin_add_overflow(oddStarts, backslash, &evenRuns);
            return (even ^ (evenRuns << 1)) & followsEscape;
        }
        // Bit i set where an odd number of bits up to and including i is set.
        static uint64_t PrefixXor(uint64_t x)
        {
            x ^= x << 1;
            x ^= x << 2;
            x ^= x << 4;
            x ^= x << 8;
            x ^= x << 16;
            x ^= x << 32;
            return x;
        }
        static constexpr size_t c_nBatch = 8;
        // The blocks of the n bytes at p, at most c_nBatch of them, into
        // out; the last may be short. Returns how many.
        static size_t Classify(const StopTable& a, const StopTable& b, const char* p, size_t n, Bits* out);

    private:
        std::array<bool, 256> m_table{};
        // Each stop byte sixteen times, as the vector compare takes it.
        alignas(16) std::array<std::array<unsigned char, 16>, 8> m_wide{};
        int m_nCount = 0;
        // The set as two nibble tables for a byte shuffle: a byte is a stop
        // when the bits its low nibble selects meet the bit of its high
        // nibble. Up to eight distinct high nibbles; m_nHighCount tells.
        alignas(16) std::array<unsigned char, 16> m_lowNibble{};
        alignas(16) std::array<unsigned char, 16> m_highNibble{};
        int m_nHighCount = 0;
    };
    // Copies input bytes to the output (through the mark) up to, not
    // including, the next stop byte, or to the end of the input; the stop
    // byte stays unread. Does nothing while bytes are pushed back, so that
    // those are examined one by one.
    void CopyRun(const StopTable& stops);
    // The same, appending the bytes to a text instead of writing them; it
    // stops early once the text is longer than limit.
    void ReadRun(const StopTable& stops, std::string& text, size_t limit);

    // The input bytes read ahead and not taken yet, for a reader that scans
    // them in place; empty while bytes are pushed back, and at the end of the
    // input. Skip takes the first n of them.
    std::string_view Available()
    {
        if (!m_sUnget.empty()) return std::string_view();
        if (m_nInPos == m_nInEnd && !Fill()) return std::string_view();
        return std::string_view(m_in.data() + m_nInPos, m_nInEnd - m_nInPos);
    }
    void Skip(size_t n) { m_nInPos += n; }
    // The next n input bytes (fewer at the end of the input) as a view that
    // stays valid until the next read, without taking them: the buffer is
    // filled up to them, and bytes pushed back are moved in front of it.
    std::string_view Peek(size_t n);

    // A write of the output failed; nothing more is written after it.
    bool WriteFailed() const { return m_bWriteFailed; }
    int WriteErrno() const { return m_nWriteErrno; }

private:
    bool Fill();
    // Hands runs to sink, which answers how many bytes it took, until a stop
    // byte, the end of the input, or sink takes less than it was given.
    template <typename Sink>
    void Run(const StopTable& stops, Sink sink);
    void Out(const char* bytes, size_t size);
    void Drain();
    void WriteOut(const char* bytes, size_t size);

    // Pushed-back bytes in reverse order: the last byte is read next, so
    // that taking a byte and pushing a text back both stay cheap.
    std::string m_sUnget;
    std::string m_sMark;
    int m_nMarkState;

    int m_nInFd;
    int m_nOutFd;
    std::vector<char> m_in;
    size_t m_nInPos;
    size_t m_nInEnd;
    bool m_bInEnd;
    std::string m_sOut;
    bool m_bWriteFailed;
    int m_nWriteErrno;
};

}  // namespace Filter

#endif
