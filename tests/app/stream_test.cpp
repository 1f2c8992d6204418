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
