// The filter's byte stream: push-back in front of the input, the output
// mark, and bytes of every value both ways.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "Stream.h"

namespace {

// A stream over a file holding the input; what it writes lands in a file.
class Fixture {
public:
    explicit Fixture(const std::string& input)
    {
        static int n = 0;
        const std::string base = "stream" + std::to_string(++n);
        m_in = ::open(apptest::WriteFile(base + ".in", input).c_str(), O_RDONLY);
        m_outPath = apptest::WriteFile(base + ".out", "");
        m_out = ::open(m_outPath.c_str(), O_WRONLY | O_TRUNC);
        m_stream = std::make_unique<Filter::Stream>(m_in, m_out);
    }
    ~Fixture()
    {
        m_stream.reset();
        ::close(m_in);
        ::close(m_out);
    }
    Filter::Stream& s() { return *m_stream; }
    // What reached the file so far, once the stream's buffer is written.
    std::string Written()
    {
        m_stream->Flush();
        return apptest::ReadFile(m_outPath);
    }

private:
    int m_in = -1;
    int m_out = -1;
    std::string m_outPath;
    std::unique_ptr<Filter::Stream> m_stream;
};

TEST(Stream, PushBackComesFirstAndEveryByteValueSurvives)
{
    Fixture f(std::string("x\0\xff", 3));
    f.s().UnGet(std::string("ab"));
    f.s().UnGet('c');
    f.s().UnGet(-1);  // the end of input given back changes nothing
    f.s().UnGet(std::string());
    std::string got;
    for (int c = f.s().Get(); c >= 0; c = f.s().Get()) got += static_cast<char>(c);
    EXPECT_EQ(got, std::string("cabx\0\xff", 6));
    EXPECT_EQ(f.s().Get(), -1);
    f.s().UnGet(0xFF);
    EXPECT_EQ(f.s().Get(), 255);
    EXPECT_EQ(f.s().Get(), -1);
}

TEST(Stream, MarkHoldsOutputUntilInsertMarkOrFlush)
{
    {
        Fixture f("");
        f.s().Put(std::string("a"));
        f.s().Mark();
        f.s().Put(std::string("line"));
        f.s().Insert("BC");
        f.s().Put('!');
        EXPECT_FALSE(f.s().IsMarked());
        EXPECT_EQ(f.Written(), "aBCline!");
    }
    {
        Fixture f("");
        f.s().Mark();
        f.s().Put('x');
        f.s().Mark();  // releases x, holds afresh
        f.s().Put('y');
        f.s().Insert("B");
        EXPECT_EQ(f.Written(), "xBy");
    }
    {
        Fixture f("");
        f.s().Insert("BC");  // without a mark: at the current point
        f.s().Mark();
        f.s().Put(std::string("held", 4));
        f.s().UnMark();
        f.s().Put(std::string("\0", 1));
        EXPECT_EQ(f.Written(), std::string("BCheld\0", 7));
    }
}

TEST(Stream, CopyRunStopsAtTheFirstStopByteAndLeavesPushBackAlone)
{
    const std::string big(200000, 'a');
    Fixture f(big + "%rest");
    Filter::Stream::StopTable stops{};
    stops.Add('%');
    f.s().CopyRun(stops);
    EXPECT_EQ(f.s().Get(), '%');
    f.s().UnGet('%');
    f.s().CopyRun(stops);  // pushed-back bytes are examined one by one
    EXPECT_EQ(f.s().Get(), '%');
    f.s().CopyRun(stops);
    EXPECT_EQ(f.s().Get(), -1);
    EXPECT_EQ(f.Written(), big + "rest");
}

TEST(Stream, PeekLooksAheadWithoutTaking)
{
    std::string input;
    for (int i = 0; i < 300000; ++i) input += static_cast<char>('a' + i % 26);
    Fixture f(input);
    // Across the end of the first read, then with bytes pushed back: those
    // just taken, and more than the buffer holds in front of its position.
    std::string got;
    for (int i = 0; i < 131000; ++i) got += static_cast<char>(f.s().Get());
    EXPECT_EQ(f.s().Peek(4096), input.substr(131000, 4096));
    const int c = f.s().Get();
    f.s().UnGet(c);
    EXPECT_EQ(f.s().Peek(3), input.substr(131000, 3));
    f.s().UnGet(std::string(200000, 'x'));
    EXPECT_EQ(f.s().Peek(200002), std::string(200000, 'x') + input.substr(131000, 2));
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(f.s().Get(), 'x');
    for (int k = f.s().Get(); k >= 0; k = f.s().Get()) got += static_cast<char>(k);
    EXPECT_TRUE(got == input);
    EXPECT_EQ(f.s().Peek(10), "");
}

TEST(Stream, StopBytesFoundAsTheTableSays)
{
    // Random bytes against tables of few stop bytes, of many, and of more
    // high nibbles than the vector lookup takes: each way finds what a
    // byte-by-byte look finds.
    std::string bytes(1000, '\0');
    uint32_t x = 99;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const std::string sets[] = {"%(<", "$%()<>{}c\n\x1b@", std::string("\x01\x11\x21\x31\x41\x51\x61\x71\x81\x91\xf0", 11)};
    for (const std::string& set : sets) {
        Filter::Stream::StopTable t;
        for (char c : set) t.Add(c);
        Filter::Stream::StopTable::Bits bits[Filter::Stream::StopTable::c_nBatch];
        for (size_t from = 0; from < 200; from += 7) {
            const char* p = bytes.data() + from;
            const size_t n = bytes.size() - from;
            const char* found = t.Find(p, p + n);
            size_t naive = 0;
            while (naive < n && set.find(p[naive]) == std::string::npos) ++naive;
            EXPECT_EQ(static_cast<size_t>(found - p), naive) << set.size() << " " << from;
            const size_t blocks = Filter::Stream::StopTable::Classify(t, t, p, n, bits);
            ASSERT_EQ(blocks, Filter::Stream::StopTable::c_nBatch);
            for (size_t i = 0; i < 64 * blocks; ++i) {
                const char c = p[i];
                const auto& b = bits[i / 64];
                const uint64_t bit = uint64_t{1} << (i % 64);
                ASSERT_EQ((b.a & bit) != 0, set.find(c) != std::string::npos) << i;
                ASSERT_EQ((b.backslash & bit) != 0, c == '\\') << i;
                ASSERT_EQ((b.open & bit) != 0, c == '(') << i;
                ASSERT_EQ((b.close & bit) != 0, c == ')') << i;
                ASSERT_EQ((b.octal & bit) != 0, c >= '0' && c <= '7') << i;
            }
        }
    }
}

TEST(Stream, BlockStringsAsAWalkThroughTheBytesFindsThem)
{
    // Strings as print jobs hold them, with escaped parentheses and
    // backslashes, now and then a lone parenthesis or backslash, nesting,
    // an octal escape or a stop byte of either table; blocks whole and the
    // short one at the end.
    const char* const usual[] = {"(ab\\(cd\\) e) s\n", "(x\\\\y) ", " 5 742 M\n", "(text of a line, longer) s\n", "aaaa "};
    const char* const rare[] = {"(", ")", "\\", "(a\\07)", "(a(b))", "c", "%", "$", "(a\nb)", "(c%)"};
    std::string bytes;
    uint32_t x = 7;
    while (bytes.size() < 64 * Filter::Stream::StopTable::c_nBatch * 40 + 37) {
        x = x * 1103515245u + 12345u;
        bytes += (x >> 28) == 0 ? rare[(x >> 16) % (sizeof rare / sizeof rare[0])]
                                : usual[(x >> 16) % (sizeof usual / sizeof usual[0])];
    }
    bytes.resize(64 * Filter::Stream::StopTable::c_nBatch * 40 + 37);
    Filter::Stream::StopTable a;
    for (const char c : std::string("%(c$")) a.Add(c);
    Filter::Stream::StopTable b;
    for (const char c : std::string("()\\\n$")) b.Add(c);
    Filter::Stream::StopTable::Bits bits[Filter::Stream::StopTable::c_nBatch];
    size_t wholeSeen[2] = {0, 0};
    for (size_t at = 0; at < bytes.size();) {
        const char* p = bytes.data() + at;
        const size_t n = bytes.size() - at;
        const size_t blocks = Filter::Stream::StopTable::Classify(a, b, p, n, bits);
        for (size_t k = 0; k < blocks; ++k) {
            const char* block = p + 64 * k;
            const size_t size = n - 64 * k < 64 ? n - 64 * k : 64;
            const auto& got = bits[k];
            uint64_t escaped = 0;
            uint64_t strings = 0;
            bool esc = false;
            bool odd = false;
            for (size_t i = 0; i < size; ++i) {
                const char c = block[i];
                if (esc) escaped |= uint64_t{1} << i;
                if (!esc && (c == '(' || c == ')')) odd = !odd;
                if (odd) strings |= uint64_t{1} << i;
                esc = !esc && c == '\\';
            }
            ASSERT_EQ(got.escaped & ((size == 64 ? 0 : uint64_t{1} << size) - 1), escaped) << at << " " << k;
            ASSERT_EQ(got.strings & ((size == 64 ? 0 : uint64_t{1} << size) - 1), strings) << at << " " << k;
            if (size == 64) {
                ASSERT_EQ(got.carry, esc) << at << " " << k;
            }
            for (unsigned from = 0; from < 2 && size == 64; ++from) {
                bool inside = from == 1;
                bool whole = true;
                int lastOpen = 64;
                for (size_t i = 0; i < size; ++i) {
                    const char c = block[i];
                    const bool isEscaped = (escaped >> i) & 1;
                    if (isEscaped) {
                        if (!inside || (c >= '0' && c <= '7')) whole = false;
                    } else if (c == '(') {
                        if (inside) whole = false;
                        inside = true;
                        lastOpen = static_cast<int>(i);
                    } else if (c == ')') {
                        if (!inside) whole = false;
                        inside = false;
                    } else if (c == '\\') {
                        if (!inside) whole = false;
                    } else if (inside ? b.Has(static_cast<unsigned char>(c)) : a.Has(static_cast<unsigned char>(c))) {
                        whole = false;
                    }
                }
                ASSERT_EQ(((got.whole >> from) & 1) != 0, whole) << at << " " << k << " " << from;
                // Where it ends counts only for a block passed whole.
                if (whole) {
                    ASSERT_EQ(((got.whole >> (2 + from)) & 1) != 0, inside) << at << " " << k << " " << from;
                }
                ASSERT_EQ(static_cast<int>(got.lastOpen), lastOpen) << at << " " << k;
                if (whole) ++wholeSeen[from];
            }
        }
        at += 64 * blocks;
    }
    // The cases that pass whole occur, from both sides.
    EXPECT_GT(wholeSeen[0], 0u);
    EXPECT_GT(wholeSeen[1], 0u);
}

TEST(Stream, WriteErrorIsKept)
{
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    const int in = ::open("/dev/null", O_RDONLY);
    {
        Filter::Stream s(in, full);
        s.Put(std::string(100000, 'x'));
        s.Flush();
        EXPECT_TRUE(s.WriteFailed());
        EXPECT_NE(s.WriteErrno(), 0);
    }
    ::close(in);
    ::close(full);
}

}  // namespace
