/*
 * Moves bytes between two file descriptors through block buffers, with push-back on the input and
 * one movable mark on the output. Reads take pushed-back bytes first and then the input buffer,
 * which is refilled once it is used up; writes go to the text held behind the mark or to the
 * output buffer, which is drained when full. Stop tables let runs of plain bytes pass in bulk, by
 * vector code where the processor has it and byte by byte otherwise. Flush has to be called at the
 * end, since destruction writes nothing, and a write failure is remembered and turns later output
 * into nothing.
 */
#include "Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
// The AVX functions carry their own target attributes and are chosen at run time, so the build as
// a whole need not be compiled for AVX.
#define ZV_STREAM_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Filter {

namespace {

// Blocks of the size cat moves: fewer system calls per megabyte.
constexpr size_t c_nInBlock = 1u << 17;
constexpr size_t c_nOutBlock = 1u << 17;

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
    // Out drains before the buffer would grow past this size, so the room reserved here is enough
    // for every append.
    m_sOut.reserve(c_nOutBlock);
    SetModeToBinary();
}

// Held output is not written here: the filter flushes before it ends.
Stream::~Stream() = default;

// Overwrites the buffer from its start, so it may be called only when every buffered byte is
// taken. At the end the positions stay equal, and the end is remembered: the descriptor is not
// asked again, even if it could deliver more later.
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
        // A signal interrupted the read before any byte came; that is not the end of the input.
        if (n < 0 && errno == EINTR) continue;
        m_bInEnd = true;
        return false;
    }
}

// Works in two steps: pushed-back bytes are first joined with the buffer so that all unread bytes
// lie in one piece, then the buffer is read up to n bytes. Both steps may move or replace the
// buffer, which makes earlier views of it invalid.
std::string_view Stream::Peek(size_t n)
{
    if (!m_sUnget.empty() && m_nInPos >= m_sUnget.size()) {
        // Most bytes pushed back were just taken from the buffer: they go
        // back where they were.
        m_nInPos -= m_sUnget.size();
        // The bytes are written, not just uncovered, because the text pushed back may differ from
        // what was taken. With position 3 and "bc" pushed back, the position becomes 1 and "bc"
        // lands at 1 and 2.
        std::copy(m_sUnget.rbegin(), m_sUnget.rend(), m_in.begin() + static_cast<ptrdiff_t>(m_nInPos));
        m_sUnget.clear();
    } else if (!m_sUnget.empty()) {
        // More was pushed back than was taken from this buffer, so there is no room in front: a
        // new buffer gets the pushed-back bytes in reading order, followed by the unread rest.
        std::vector<char> merged(m_sUnget.rbegin(), m_sUnget.rend());
        merged.insert(merged.end(), m_in.begin() + static_cast<ptrdiff_t>(m_nInPos),
                      m_in.begin() + static_cast<ptrdiff_t>(m_nInEnd));
        const size_t held = merged.size();
        // Reads ask for as much as the buffer's size, so it must not shrink to the few bytes held;
        // that would make every later read small.
        merged.resize(held < c_nInBlock ? c_nInBlock : held);
        m_in.swap(merged);
        m_nInPos = 0;
        m_nInEnd = held;
        m_sUnget.clear();
    }
    if (m_nInEnd - m_nInPos < n && !m_bInEnd) {
        // The unread bytes move to the front to free the space behind them. Source and target may
        // overlap, hence memmove.
        std::memmove(m_in.data(), m_in.data() + m_nInPos, m_nInEnd - m_nInPos);
        m_nInEnd -= m_nInPos;
        m_nInPos = 0;
        if (m_in.size() < n) m_in.resize(n);
        while (m_nInEnd < n) {
            // The buffer has at least n bytes here and fewer than n are filled, so the space
            // offered is not zero; a read of zero bytes would return 0 and pass for the end of the
            // input.
            const ssize_t got = ::read(m_nInFd, m_in.data() + m_nInEnd, m_in.size() - m_nInEnd);
            if (got > 0) {
                m_nInEnd += static_cast<size_t>(got);
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                m_bInEnd = true;
                break;
            }
        }
    }
    const size_t have = m_nInEnd - m_nInPos;
    return std::string_view(m_in.data() + m_nInPos, have < n ? have : n);
}

// Stored backwards, as the next byte is taken from the back: "abc" is appended as "cba" and read
// again as a, b, c. A text pushed back later is read before one pushed back earlier.
void Stream::UnGet(const std::string& s) { m_sUnget.append(s.rbegin(), s.rend()); }

void Stream::Put(const char* bytes, size_t size)
{
    // Behind a mark the bytes are held in memory without a limit until Mark, UnMark, Insert or
    // Flush releases them.
    if (m_nMarkState == 0)
        m_sMark.append(bytes, size);
    else
        Out(bytes, size);
}

void Stream::Out(const char* bytes, size_t size)
{
    if (m_bWriteFailed) return;
    if (m_sOut.size() + size > c_nOutBlock) {
        // What is buffered must leave before the new bytes to keep the order. With 131000 bytes
        // held, 100 more would pass 131072: the 131000 are written and the 100 start the buffer
        // again.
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
    // Cleared even when the write failed; the bytes are lost then, and WriteFailed is how the
    // caller learns of it.
    m_sOut.clear();
}

// One write may take only part of the bytes, as on a pipe, so it goes on with the rest until all
// are out or an error is recorded.
void Stream::WriteOut(const char* p, size_t left)
{
    while (left > 0 && !m_bWriteFailed) {
        const ssize_t n = ::write(m_nOutFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_bWriteFailed = true;
            m_nWriteErrno = errno;
        } else if (n == 0) {
            // A write that takes nothing and reports no error would repeat forever, so it is
            // treated as an input/output error.
            m_bWriteFailed = true;
            m_nWriteErrno = EIO;
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
}

// There is one mark at a time: setting a new one first releases what the old one held, after which
// nothing can be inserted in front of those bytes.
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
    // Goes past the held text straight to the output, which puts it in front: after Mark and Put
    // of "B", Insert of "A" gives "AB". The mark ends with it; without a mark this is a plain
    // write.
    Out(s.data(), s.size());
    UnMark();
}

void Stream::Flush()
{
    // Whatever went to standard output through stdio goes first.
    std::fflush(stdout);
    // Held bytes have to reach the output buffer before it is drained, or they would stay behind.
    UnMark();
    Drain();
}

// Keeps three forms of the same set: a flag per byte value, which is exact for any set, and two
// compact forms for vector code that have room for only eight entries. The counts run on past
// eight, and that tells the searches to leave the compact form alone.
void Stream::StopTable::Add(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // A byte added twice must not use up a second place in the compact forms.
    if (m_table[b]) return;
    m_table[b] = true;
    if (m_nCount < static_cast<int>(m_wide.size())) m_wide[static_cast<size_t>(m_nCount)].fill(b);
    ++m_nCount;
    const unsigned high = b >> 4;
    if (m_highNibble[high] == 0) {
        // Each high nibble owns one bit of a byte, so a ninth has none left. The nibble tables are
        // incomplete from here on, and Find and Classify check the count before using them.
        if (m_nHighCount >= 8) {
            ++m_nHighCount;
            return;
        }
        m_highNibble[high] = static_cast<unsigned char>(1u << m_nHighCount);
        ++m_nHighCount;
    }
    // With '(' (0x28) and '\\' (0x5C) added in that order, high nibble 2 owns bit 0 and 5 owns bit
    // 1, so low entry 8 is 1 and low entry C is 2. A comma (0x2C) selects 2 and 1, which share no
    // bit: no stop.
    m_lowNibble[b & 0x0F] = static_cast<unsigned char>(m_lowNibble[b & 0x0F] | m_highNibble[high]);
}

namespace {

// The fields of a block that follow from its strings, with no branch: the
// blocks of a batch differ too much to guess.
inline void WholeBlock(Stream::StopTable::Bits& bits)
{
    // An escaped parenthesis is an ordinary byte and neither opens nor closes a string.
    const uint64_t open = bits.open & ~bits.escaped;
    const uint64_t close = bits.close & ~bits.escaped;
    const uint64_t toggles = open | close;
    const uint64_t slow = bits.b & ~(bits.backslash | bits.open | bits.close);
    // Inside the strings of a block entered outside them; entered inside,
    // the rest.
    const uint64_t inside = bits.strings ^ toggles;
    // Bytes that fail the block where they stand inside a string, and
    // where they stand outside.
    const uint64_t notInside = open | (bits.escaped & bits.octal) | slow;
    const uint64_t notOutside = close | bits.backslash | (bits.a & ~open);
    // A block entered inside a string has the opposite state at every byte, so one mask answers
    // both cases. An opening parenthesis met inside means nesting, a closing one met outside has
    // no partner; either fails the block.
    const bool fromOutside = ((notInside & inside) | (notOutside & ~inside)) == 0;
    const bool fromInside = ((notInside & ~inside) | (notOutside & inside)) == 0;
    // The parity at the last byte is the state after the block if it was entered outside; entered
    // inside, the state is the reverse. A plain block whose one parenthesis is an opening one at
    // byte 5 gives whole = 5: bit 0 for a good entry from outside, bit 2 for ending inside.
    const unsigned endsInside = static_cast<unsigned>(bits.strings >> 63);
    bits.whole = static_cast<uint8_t>(static_cast<unsigned>(fromOutside) | static_cast<unsigned>(fromInside) << 1 |
                                      endsInside << 2 | (endsInside ^ 1) << 3);
    // The count of leading zeros is undefined for 0, so a block without an opening parenthesis
    // gets 64 by the test.
    bits.lastOpen = static_cast<uint8_t>(open ? 63 - __builtin_clzll(open) : 64);
}

// The string fields of classified blocks.
void StringBlocks(Stream::StopTable::Bits* out, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        Stream::StopTable::Bits& bits = out[k];
        // Starts at false for every block, so that none waits for the one before. A lone backslash
        // at byte 63 sets it, and the next block's fields then do not fit the way that block is
        // entered.
        bool carry = false;
        bits.escaped = Stream::StopTable::EscapedBytes(bits.backslash, carry);
        // Needs the escaped bytes of the line before, and WholeBlock needs both.
        bits.strings = Stream::StopTable::PrefixXor((bits.open | bits.close) & ~bits.escaped);
        bits.carry = carry;
        WholeBlock(bits);
    }
}

}  // namespace

#if defined(ZV_STREAM_AVX2)
namespace {

// Thirty-two bytes at a time, whatever the number of stop bytes: two byte
// shuffles look up both nibbles of every byte.
__attribute__((target("avx2"))) const char* FindNibbles(const char* p, const char* end, const unsigned char* low,
                                                         const unsigned char* high)
{
    // The byte shuffle looks up within each 16-byte lane, so the table is put in both lanes. The
    // load requires the 16-byte alignment that the class gives its tables.
    const __m256i lowTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low)));
    const __m256i highTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i lo = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
        // There is no shift of single bytes; the 16-bit shift brings in bits of the neighbouring
        // byte, which the mask removes.
        const __m256i hi = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
        const __m256i miss = _mm256_cmpeq_epi8(_mm256_and_si256(lo, hi), zero);
        const unsigned mask = ~static_cast<unsigned>(_mm256_movemask_epi8(miss));
        // The compare marked the misses, so the inverted mask has a bit for each stop byte, and
        // the lowest is the first in the text.
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 32;
    }
    // Fewer than 32 bytes are left and none of them was looked at; the caller has to search them.
    return p;
}

__attribute__((target("avx2"))) inline uint64_t Bits64(__m256i m0, __m256i m1)
{
    // The mask comes as a signed int; without the unsigned type, a set top bit would spread over
    // the upper half when widened.
    const auto lo = static_cast<uint32_t>(_mm256_movemask_epi8(m0));
    const auto hi = static_cast<uint32_t>(_mm256_movemask_epi8(m1));
    return lo | static_cast<uint64_t>(hi) << 32;
}

// Whole blocks of 64 bytes, the tables loaded once.
__attribute__((target("avx2"))) void ClassifyBlocks(const char* p, size_t blocks, const unsigned char* lowA,
                                                    const unsigned char* highA, const unsigned char* lowB,
                                                    const unsigned char* highB, Stream::StopTable::Bits* out)
{
    const __m256i lowTableA = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowA)));
    const __m256i highTableA = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highA)));
    const __m256i lowTableB = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowB)));
    const __m256i highTableB = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highB)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i open = _mm256_set1_epi8('(');
    const __m256i close = _mm256_set1_epi8(')');
    const __m256i digit0 = _mm256_set1_epi8('0');
    const __m256i seven = _mm256_set1_epi8(7);
    for (size_t k = 0; k < blocks; ++k, p += 64) {
        __m256i in[2];
        __m256i a[2];
        __m256i b[2];
        __m256i octal[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * h));
            in[h] = v;
            const __m256i lo = _mm256_and_si256(v, nibble);
            const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
            a[h] = _mm256_cmpeq_epi8(
                _mm256_and_si256(_mm256_shuffle_epi8(lowTableA, lo), _mm256_shuffle_epi8(highTableA, hi)), zero);
            b[h] = _mm256_cmpeq_epi8(
                _mm256_and_si256(_mm256_shuffle_epi8(lowTableB, lo), _mm256_shuffle_epi8(highTableB, hi)), zero);
            // '0' to '7': the bytes that stay below 8 when '0' is taken off.
            const __m256i d = _mm256_sub_epi8(v, digit0);
            // Below '0' the subtraction wraps, '/' becoming 255, so one upper limit tests both
            // ends. AVX2 has no unsigned byte compare; a byte that equals its minimum with 7 is at
            // most 7.
            octal[h] = _mm256_cmpeq_epi8(_mm256_min_epu8(d, seven), d);
        }
        Stream::StopTable::Bits& bits = out[k];
        // The two table results mark misses and are inverted here; the direct compares below mark
        // hits and are taken as they are.
        bits.a = ~Bits64(a[0], a[1]);
        bits.b = ~Bits64(b[0], b[1]);
        bits.backslash = Bits64(_mm256_cmpeq_epi8(in[0], backslash), _mm256_cmpeq_epi8(in[1], backslash));
        bits.open = Bits64(_mm256_cmpeq_epi8(in[0], open), _mm256_cmpeq_epi8(in[1], open));
        bits.close = Bits64(_mm256_cmpeq_epi8(in[0], close), _mm256_cmpeq_epi8(in[1], close));
        bits.octal = Bits64(octal[0], octal[1]);
    }
}

// A nibble table in each of the four lanes that the byte shuffle looks in.
__attribute__((target("avx512f,avx512bw"))) inline __m512i Table512(const unsigned char* table)
{
    // The table itself is aligned to 16 bytes only, while this load needs 64.
    alignas(64) unsigned char lanes[64];
    for (size_t lane = 0; lane < 4; ++lane) std::memcpy(lanes + 16 * lane, table, 16);
    return _mm512_load_si512(lanes);
}

// The same with 64-byte vectors: every compare gives its block's bits at
// once, with no halves to join.
__attribute__((target("avx512f,avx512bw"))) void ClassifyBlocks512(const char* p, size_t blocks,
                                                                  const unsigned char* lowA,
                                                                  const unsigned char* highA,
                                                                  const unsigned char* lowB,
                                                                  const unsigned char* highB,
                                                                  Stream::StopTable::Bits* out)
{
    const __m512i lowTableA = Table512(lowA);
    const __m512i highTableA = Table512(highA);
    const __m512i lowTableB = Table512(lowB);
    const __m512i highTableB = Table512(highB);
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i backslash = _mm512_set1_epi8('\\');
    const __m512i open = _mm512_set1_epi8('(');
    const __m512i close = _mm512_set1_epi8(')');
    const __m512i digit0 = _mm512_set1_epi8('0');
    const __m512i seven = _mm512_set1_epi8(7);
    for (size_t k = 0; k < blocks; ++k, p += 64) {
        const __m512i v = _mm512_loadu_si512(p);
        const __m512i lo = _mm512_and_si512(v, nibble);
        const __m512i hi = _mm512_and_si512(_mm512_srli_epi16(v, 4), nibble);
        Stream::StopTable::Bits& bits = out[k];
        // The test sets a bit where the two lookups share one, which is a hit already, so nothing
        // is inverted here as it is with AVX2.
        bits.a = _mm512_test_epi8_mask(_mm512_shuffle_epi8(lowTableA, lo), _mm512_shuffle_epi8(highTableA, hi));
        bits.b = _mm512_test_epi8_mask(_mm512_shuffle_epi8(lowTableB, lo), _mm512_shuffle_epi8(highTableB, hi));
        bits.backslash = _mm512_cmpeq_epi8_mask(v, backslash);
        bits.open = _mm512_cmpeq_epi8_mask(v, open);
        bits.close = _mm512_cmpeq_epi8_mask(v, close);
        // '0' to '7': the bytes that stay below 8 when '0' is taken off.
        bits.octal = _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, digit0), seven);
    }
}

// The vector units the classifiers may use: present, and their registers
// saved by the system (XCR0). Asked once, when the filter first needs them:
// the compiler's own feature test asks in a constructor of every process,
// and each CPUID traps in a virtual machine.
struct VectorUnits {
    bool avx2 = false;
    bool avx512bw = false;
    bool pclmul = false;
};

VectorUnits AskProcessor()
{
    VectorUnits u;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // When the processor cannot be asked, every flag stays false and the searches fall back to
    // code that needs none of these units.
    if (!__get_cpuid(1, &a, &b, &c, &d)) return u;
    // Set before the check of the saved registers, because this instruction is used on SSE
    // registers only and does not depend on the AVX state.
    u.pclmul = (c & bit_PCLMUL) != 0;
    // Without this bit the xgetbv below is an illegal instruction.
    if (!(c & bit_OSXSAVE)) return u;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    const bool ymm = (lo & 0x6u) == 0x6u;            // SSE and AVX state
    const bool zmm = ymm && (lo & 0xE0u) == 0xE0u;  // opmask and both ZMM halves
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return u;
    u.avx2 = ymm && (b & bit_AVX2);
    u.avx512bw = zmm && (b & bit_AVX512F) && (b & bit_AVX512BW);
    return u;
}

const VectorUnits& Units()
{
    static const VectorUnits units = AskProcessor();
    return units;
}

bool HaveAvx512() { return Units().avx512bw; }

// The same, the prefix parity in one step: a carry-less product with all
// ones.
__attribute__((target("pclmul,sse2"))) void StringBlocksClmul(Stream::StopTable::Bits* out, size_t count)
{
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    for (size_t k = 0; k < count; ++k) {
        Stream::StopTable::Bits& bits = out[k];
        bool carry = false;
        bits.escaped = Stream::StopTable::EscapedBytes(bits.backslash, carry);
        const auto toggles = static_cast<long long>((bits.open | bits.close) & ~bits.escaped);
        // In a carry-less product with all ones, bit i of the low half is the exclusive or of bits
        // 0 to i, the same as PrefixXor. Toggles at bits 1 and 3 (binary 1010) give 0110. The high
        // half is not needed.
        bits.strings = static_cast<uint64_t>(
            _mm_cvtsi128_si64(_mm_clmulepi64_si128(_mm_cvtsi64_si128(toggles), ones, 0)));
        bits.carry = carry;
        WholeBlock(bits);
    }
}

bool HaveClmul() { return Units().pclmul; }

bool HaveAvx2() { return Units().avx2; }

}  // namespace
#endif

const char* Stream::StopTable::Find(const char* p, const char* end) const
{
#if defined(ZV_STREAM_AVX2)
    // Leaves p at a stop byte or less than 32 bytes from the end; in either case the slower
    // searches below finish from there and give the final answer.
    if (m_nHighCount <= 8 && HaveAvx2()) p = FindNibbles(p, end, m_lowNibble.data(), m_highNibble.data());
#endif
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
            // Bit k stands for byte k of the sixteen, so the lowest set bit is the first stop
            // byte.
            if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
            p += 16;
        }
    }
#endif
    while (p != end && !m_table[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

size_t Stream::StopTable::Classify(const StopTable& a, const StopTable& b, const char* p, size_t n, Bits* out)
{
    size_t count = 0;
#if defined(ZV_STREAM_AVX2)
    if (a.m_nHighCount <= 8 && b.m_nHighCount <= 8 && HaveAvx2()) {
        // Only whole blocks go to the vector code, which reads 64 bytes each time. Of 200 bytes it
        // takes three blocks; the loop below makes the last 8 a fourth, short one.
        count = n / 64 < c_nBatch ? n / 64 : c_nBatch;
        if (HaveAvx512())
            ClassifyBlocks512(p, count, a.m_lowNibble.data(), a.m_highNibble.data(), b.m_lowNibble.data(),
                              b.m_highNibble.data(), out);
        else
            ClassifyBlocks(p, count, a.m_lowNibble.data(), a.m_highNibble.data(), b.m_lowNibble.data(),
                           b.m_highNibble.data(), out);
        p += 64 * count;
        n -= 64 * count;
    }
#endif
    // Also does all the blocks where the vector code was not used. The size is unsigned, so a
    // short block sets it to 0 instead of subtracting past it.
    for (; count < c_nBatch && n > 0; ++count, p += 64, n = n > 64 ? n - 64 : 0) {
        Bits& bits = out[count];
        // Bits are only added below, so what an earlier batch left must go first. Positions past
        // the end of a short block stay clear and look like plain bytes; the caller has to keep to
        // its own length.
        bits = Bits{};
        for (size_t i = 0; i < n && i < 64; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            const uint64_t bit = uint64_t{1} << i;
            if (a.m_table[c]) bits.a |= bit;
            if (b.m_table[c]) bits.b |= bit;
            if (c == '\\') bits.backslash |= bit;
            if (c == '(') bits.open |= bit;
            if (c == ')') bits.close |= bit;
            if (c >= '0' && c <= '7') bits.octal |= bit;
        }
    }
#if defined(ZV_STREAM_AVX2)
    // Comes after both ways of classifying, as the string fields are worked out from the backslash
    // and parenthesis bits.
    if (HaveClmul()) {
        StringBlocksClmul(out, count);
        return count;
    }
#endif
    StringBlocks(out, count);
    return count;
}

template <typename Sink>
void Stream::Run(const StopTable& stops, Sink sink)
{
    // Pushed-back bytes come before the buffer in reading order; a run taken from the buffer now
    // would overtake them.
    if (!m_sUnget.empty()) return;
    for (;;) {
        if (m_nInPos == m_nInEnd && !Fill()) return;
        const char* begin = m_in.data() + m_nInPos;
        const char* end = m_in.data() + m_nInEnd;
        const char* p = stops.Find(begin, end);
        const size_t run = static_cast<size_t>(p - begin);
        const size_t taken = sink(begin, run);
        // Only what the sink took counts as read; the rest is still there for the next reader.
        m_nInPos += taken;
        // Goes round again only when the run reached the end of the buffer and was taken whole,
        // since it may continue in the next block. A stop byte stays unread.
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
        // With a limit of 10 and 8 bytes in the text, there is room for 3: a run of 20 gives 3,
        // the text ends at 11 bytes, and taking less than offered ends the run.
        const size_t taken = size < room ? size : room;
        text.append(bytes, taken);
        return taken;
    });
}

}  // namespace Filter
