#include "Stream.h"

#include <cerrno>
#include <cstdio>

namespace Filter {

namespace {

constexpr size_t c_nInBlock = 1u << 16;
constexpr size_t c_nOutBlock = 1u << 16;

}  // namespace

Stream::Stream(int inFd, int outFd)
    : m_nMarkState(-1),
      m_nInFd(inFd),
      m_nOutFd(outFd),
      m_in(c_nInBlock),
      m_nInPos(0),
      m_nInEnd(0),
      m_bInEnd(false),
      m_bWriteFailed(false),
      m_nWriteErrno(0)
{
    m_sOut.reserve(c_nOutBlock);
    SetModeToBinary();
}

// Held output is not written here: the filter flushes before it ends.
Stream::~Stream() = default;

bool Stream::Fill()
{
    if (m_bInEnd) return false;
    for (;;) {
        const ssize_t n = ::read(m_nInFd, m_in.data(), m_in.size());
        if (n > 0) {
            m_nInPos = 0;
            m_nInEnd = static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        m_bInEnd = true;
        return false;
    }
}

void Stream::UnGet(const std::string& s) { m_sUnget.append(s.rbegin(), s.rend()); }

void Stream::Put(const char* bytes, size_t size)
{
    if (m_nMarkState == 0)
        m_sMark.append(bytes, size);
    else
        Out(bytes, size);
}

void Stream::Out(const char* bytes, size_t size)
{
    if (m_bWriteFailed) return;
    if (m_sOut.size() + size > c_nOutBlock) {
        Drain();
        // A large block goes out as it is, without a copy.
        if (size >= c_nOutBlock) {
            WriteOut(bytes, size);
            return;
        }
    }
    m_sOut.append(bytes, size);
}

void Stream::Drain()
{
    WriteOut(m_sOut.data(), m_sOut.size());
    m_sOut.clear();
}

void Stream::WriteOut(const char* p, size_t left)
{
    while (left > 0 && !m_bWriteFailed) {
        const ssize_t n = ::write(m_nOutFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_bWriteFailed = true;
            m_nWriteErrno = errno;
        } else if (n == 0) {
            m_bWriteFailed = true;
            m_nWriteErrno = EIO;
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
}

void Stream::Mark()
{
    if (!m_sMark.empty()) {
        Out(m_sMark.data(), m_sMark.size());
        m_sMark.clear();
    }
    m_nMarkState = 0;
}

void Stream::UnMark()
{
    if (!m_sMark.empty()) {
        Out(m_sMark.data(), m_sMark.size());
        m_sMark.clear();
    }
    m_nMarkState = -1;
}

void Stream::Insert(const std::string& s)
{
    Out(s.data(), s.size());
    UnMark();
}

void Stream::Flush()
{
    // Whatever went to standard output through stdio goes first.
    std::fflush(stdout);
    UnMark();
    Drain();
}

void Stream::CopyRun(const StopTable& stops)
{
    if (!m_sUnget.empty()) return;
    for (;;) {
        if (m_nInPos == m_nInEnd && !Fill()) return;
        const char* begin = m_in.data() + m_nInPos;
        const char* end = m_in.data() + m_nInEnd;
        const char* p = begin;
        while (p != end && !stops[static_cast<unsigned char>(*p)]) ++p;
        Put(begin, static_cast<size_t>(p - begin));
        m_nInPos += static_cast<size_t>(p - begin);
        if (p != end) return;
    }
}

}  // namespace Filter
