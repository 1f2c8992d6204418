// The encoders' bit stream: fields of 0 to 64 bits, most significant bit
// first, bit 0 being the most significant bit of byte 0. It writes into
// bytes of its own, grown as needed, or into bytes the caller keeps, of a
// fixed capacity (a record's buffer that lives from one create to the next).
//
// Appends go eight bytes at a time where the storage has room for them: the
// field and the kept bits of the current byte are put together in one 64-bit
// word and stored at once. An append therefore keeps every bit before the
// write position and replaces the bits after it in the bytes it takes with 0
// (up to eight); Write changes exactly the bits it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class BitStream {
public:
    // An empty stream in bytes of its own.
    BitStream() = default;
    // A stream in the caller's `bytes`, which hold capacityBits bits, the
    // first `length` of them already written. It never grows.
    BitStream(uint8_t* bytes, size_t capacityBits, size_t length = 0)
        : m_bytes(bytes), m_capBytes((capacityBits + 7) / 8), m_capBits(capacityBits), m_len(length), m_fixed(true)
    {
    }
    // Its storage may be its own: a copy would point into the other's bytes.
    // (The stream is not handed to anything out of line on the fixed road,
    // so that an inlined append over the caller's bytes costs no more than
    // its stores.)
    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;

    size_t Length() const { return m_len; }
    size_t Capacity() const { return m_capBits; }
    const uint8_t* Bytes() const { return m_bytes; }

    // Room for `bits` bits without growing; false in fixed bytes too small
    // for them or when memory runs out.
    bool Reserve(size_t bits)
    {
        if (bits <= m_capBits) return true;
        if (m_fixed) return false;
        // Eight bytes over: every append in own bytes takes the fast road.
        const size_t bytes = (bits + 7) / 8 + 8;
        try {
            m_own.resize(bytes);
        } catch (...) {
            return false;
        }
        m_bytes = m_own.data();
        m_capBytes = bytes;
        m_capBits = bytes * 8;
        return true;
    }

    // Back to `bits` written bits (at most Length()).
    void Truncate(size_t bits)
    {
        if (bits < m_len) m_len = bits;
    }

    // Appends the low n bits of value (0 <= n <= 64; the bits above them are
    // ignored). False when they do not fit (fixed bytes or no memory): then
    // nothing is written.
    bool Append(uint64_t value, int n)
    {
        if (n <= 0) return n == 0;
        if (n > 64) return false;
        const size_t end = m_len + static_cast<size_t>(n);
        if (end > m_capBits && (m_fixed || !Grow(end))) return false;
        if (n < 64) value &= (uint64_t{1} << n) - 1;
        const size_t byte = m_len >> 3;
        const int bit = static_cast<int>(m_len & 7);
        uint8_t* p = m_bytes + byte;
        if (bit + n <= 64 && byte + 8 <= m_capBytes) {
            const uint64_t kept = bit ? static_cast<uint64_t>(p[0] >> (8 - bit)) << (64 - bit) : 0;
            StoreBig(p, kept | (value << (64 - bit - n)));
        } else {
            PutSlowly(m_bytes, m_len, value, n, true);
        }
        m_len = end;
        return true;
    }

    // The n bits from pos (0 <= n <= 64) as a number; bits at or past the
    // capacity read 0, bits past Length() what the storage holds.
    uint64_t Read(size_t pos, int n) const { return ReadBits(m_bytes, m_capBits, pos, n); }

    // The same of bytes that hold capacityBits bits, kept by the caller.
    static uint64_t ReadBits(const uint8_t* bytes, size_t capacityBits, size_t pos, int n)
    {
        if (n <= 0 || n > 64) return 0;
        const size_t byte = pos >> 3;
        const int bit = static_cast<int>(pos & 7);
        if (bit + n <= 64 && byte + 8 <= capacityBits / 8 && pos + static_cast<size_t>(n) <= capacityBits)
            return (LoadBig(bytes + byte) << bit) >> (64 - n);
        return ReadSlowly(bytes, capacityBits, pos, n);
    }

    // Replaces exactly the n bits from pos with the low n bits of value
    // (0 <= n <= 64); the stream is at least pos + n bits long afterwards.
    // False when they do not fit: then nothing is written.
    bool Write(size_t pos, uint64_t value, int n)
    {
        if (n <= 0) return n == 0;
        if (n > 64) return false;
        const size_t end = pos + static_cast<size_t>(n);
        if (end > m_capBits && (m_fixed || !Grow(end))) return false;
        PutSlowly(m_bytes, pos, value, n, false);
        if (end > m_len) m_len = end;
        return true;
    }

private:
    // Own bytes only.
    [[gnu::noinline]] bool Grow(size_t bits)
    {
        size_t want = m_capBits * 2;
        if (want < 256) want = 256;
        return Reserve(want > bits ? want : bits);
    }

    // Byte by byte: the n bits at pos, and with `clearRest` the remaining
    // bits of the last byte taken set to 0. Out of line, so that the fast
    // road stays small where an encoder inlines its appends.
    [[gnu::noinline]] static void PutSlowly(uint8_t* bytes, size_t pos, uint64_t value, int n, bool clearRest)
    {
        while (n > 0) {
            const int bit = static_cast<int>(pos & 7);
            const int room = 8 - bit;
            const int take = n < room ? n : room;
            const unsigned part = static_cast<unsigned>(value >> (n - take)) & ((1u << take) - 1);
            uint8_t& b = bytes[pos >> 3];
            const unsigned mask = clearRest ? 0xFFu >> bit : ((1u << take) - 1) << (room - take);
            b = static_cast<uint8_t>((b & ~mask) | (part << (room - take)));
            n -= take;
            pos += static_cast<size_t>(take);
        }
    }

    [[gnu::noinline]] static uint64_t ReadSlowly(const uint8_t* bytes, size_t capacityBits, size_t pos, int n)
    {
        uint64_t v = 0;
        for (int k = 0; k < n; ++k) {
            const size_t at = pos + static_cast<size_t>(k);
            v = v << 1 | (at < capacityBits ? (bytes[at >> 3] >> (7 - (at & 7))) & 1u : 0u);
        }
        return v;
    }

    static void StoreBig(uint8_t* p, uint64_t v)
    {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        v = __builtin_bswap64(v);
        memcpy(p, &v, 8);
#else
        for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<uint8_t>(v);
#endif
    }

    static uint64_t LoadBig(const uint8_t* p)
    {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        uint64_t v;
        memcpy(&v, p, 8);
        return __builtin_bswap64(v);
#else
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
        return v;
#endif
    }

    std::vector<uint8_t> m_own;
    uint8_t* m_bytes = nullptr;
    size_t m_capBytes = 0;
    size_t m_capBits = 0;
    size_t m_len = 0;
    bool m_fixed = false;
};
