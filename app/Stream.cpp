/*
 * Moves bytes from one descriptor to another through two block buffers. Reading takes pushed-back
 * bytes first, then the input block, which Fill replaces once it is used up. Written bytes go to
 * the output block, or to m_sMark while a mark is set; Insert slips a text in front of those held
 * bytes. Runs without stop bytes are handed on in whole pieces. Read errors look like the end of
 * the input, whereas the first write error is kept for the caller, who must call Flush at the end.
 */
#include "Stream.h"

#include <cerrno>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Overwrites the block, so it may be called only when all of it was taken; views from Available
// end here. The end is remembered, and the descriptor is not read again after it.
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

// Stored back to front: "abc" is appended as "cba", and Get, which takes the last byte, returns a
// first.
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
    // Draining first keeps the order of the bytes and m_sOut within its reserved size: 65000
    // waiting bytes plus 1000 exceed 65536, so the 65000 are written and the 1000 start the next
    // block.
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
            // Counted as an error, since repeating a write that takes nothing could loop forever.
            m_bWriteFailed = true;
            m_nWriteErrno = EIO;
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
}

// A second mark releases what the first one held, so a later Insert lands at the newest mark.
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

// Out bypasses the held bytes: after Mark and Put of "xyz", inserting "BAR" gives "BARxyz".
// Without a mark the text is simply appended.
void Stream::Insert(const std::string& s)
{
    Out(s.data(), s.size());
    UnMark();
}

void Stream::Flush()
{
    // Whatever went to standard output through stdio goes first.
    std::fflush(stdout);
    // Held bytes must reach m_sOut before it is drained; the mark is gone afterwards.
    UnMark();
    Drain();
}

void Stream::StopTable::Add(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Duplicates must not count, because m_nCount is also the number of filled rows in m_wide. A
    // ninth distinct byte has no row, and Find then uses the table alone.
    if (m_table[b]) return;
    m_table[b] = true;
    if (m_nCount < static_cast<int>(m_wide.size())) m_wide[static_cast<size_t>(m_nCount)].fill(b);
    ++m_nCount;
}

const char* Stream::StopTable::Find(const char* p, const char* end) const
{
#if defined(__SSE2__)
    // Sixteen bytes at a time against each stop byte: plain runs of a print
    // job go at the speed of memory.
    if (m_nCount <= static_cast<int>(m_wide.size())) {
        const auto* wanted = reinterpret_cast<const __m128i*>(m_wide.data());
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hit = _mm_setzero_si128();
            for (int k = 0; k < m_nCount; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_load_si128(wanted + k)));
            const int mask = _mm_movemask_epi8(hit);
            // Bit i of the mask stands for byte i, so the lowest set bit is the first hit: mask
            // 0x48 gives p + 3.
            if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
            p += 16;
        }
    }
#endif
    while (p != end && !m_table[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

template <typename Sink>
void Stream::Run(const StopTable& stops, Sink sink)
{
    if (!m_sUnget.empty()) return;
    for (;;) {
        if (m_nInPos == m_nInEnd && !Fill()) return;
        const char* begin = m_in.data() + m_nInPos;
        const char* end = m_in.data() + m_nInEnd;
        const char* p = stops.Find(begin, end);
        const size_t run = static_cast<size_t>(p - begin);
        const size_t taken = sink(begin, run);
        m_nInPos += taken;
        // Goes on only if the block ended without a stop byte and sink took everything.
        if (taken < run || p != end) return;
    }
}

void Stream::CopyRun(const StopTable& stops)
{
    Run(stops, [this](const char* bytes, size_t size) {
        Put(bytes, size);
        return size;
    });
}

void Stream::ReadRun(const StopTable& stops, std::string& text, size_t limit)
{
    Run(stops, [&text, limit](const char* bytes, size_t size) {
        // One byte past the limit, so that the reader sees it was passed.
        const size_t room = text.size() <= limit ? limit + 1 - text.size() : 0;
        const size_t taken = size < room ? size : room;
        text.append(bytes, taken);
        return taken;
    });
}

}  // namespace Filter
