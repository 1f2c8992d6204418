#include "rslib/RSLib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zorvanta.h"

namespace {

bool FieldOk(const int* powers, const int* logs, int m) { return powers && logs && m >= 1 && m <= 16; }

inline int GfMul(int a, int b, const int* powers, const int* logs, int order)
{
    // Zero has no logarithm, so it must not reach the table lookup.
    if (a == 0 || b == 0)
        return 0;
    // The sum of two logs can pass the last exponent, and alpha^order is 1, so exponents wrap
    // modulo order.
    return powers[(logs[a] + logs[b]) % order];
}

inline int Mod(long long v, int modulus)
{
    // The % operator keeps the sign of v: -3 % 929 is -3, which must become 926.
    long long r = v % modulus;
    return static_cast<int>(r < 0 ? r + modulus : r);
}

// a^-1 modulo a prime by Fermat's little theorem.
int ModInverse(int a, int modulus)
{
    long long result = 1, base = Mod(a, modulus);
    // Square and multiply for a^(modulus - 2). For a = 3 and modulus 7 the exponent is 5 and the
    // result 5, and 3 * 5 = 15 is 1 modulo 7. This holds only for a prime modulus and a non-zero
    // a.
    for (int e = modulus - 2; e > 0; e >>= 1) {
        if (e & 1)
            result = result * base % modulus;
        base = base * base % modulus;
    }
    return static_cast<int>(result);
}

// Multiplication in GF(2^m) is linear over GF(2) in each factor: v * a is
// the XOR of (2^t * a) over the bits t of v. The rows of a vector a for
// every value of each chunk of `width` bits of a multiplier are built with
// one vector XOR each, after which multiplying all of a by any v takes one
// row per chunk: long multiplications and divisions by a fixed polynomial
// become XORs of whole rows, which the compiler vectorises.
class ScaledRows {
public:
    // red: x^m reduced (x * 2^(m-1) in the field); a: k coefficients.
    ScaledRows(const uint16_t* a, int k, int m, int red, int width)
        : m_k(k), m_width(width), m_chunks((m + width - 1) / width)
    {
        const size_t n = (static_cast<size_t>(m_chunks) << width) * static_cast<size_t>(k);
        if (n > kSmall) {
            m_big.resize(n);
            m_rows = m_big.data();
        }
        for (int c = 0; c < m_chunks; ++c)
            std::fill(Row(c, 0), Row(c, 0) + k, 0);  // the rows of value 0
        const int top = m - 1, mask = (1 << m) - 1;
        std::vector<uint16_t> basis(a, a + k);  // 2^t * a, t rising
        for (int c = 0; c < m_chunks; ++c) {
            const int bits = (c + 1) * width <= m ? width : m - c * width;
            for (int b = 0; b < bits; ++b) {
                // Rows with bit b as their highest: the row without it, plus 2^t * a.
                for (int v = 1 << b; v < 2 << b; ++v) {
                    const uint16_t* from = Row(c, v ^ (1 << b));
                    uint16_t* r = Row(c, v);
                    for (int i = 0; i < k; ++i) r[i] = from[i] ^ basis[i];
                }
                for (int i = 0; i < k; ++i) {
                    const int x = basis[i];
                    basis[i] = static_cast<uint16_t>(((x << 1) & mask) ^ (((x >> top) & 1) ? red : 0));
                }
            }
        }
    }

    // out[i] ^= v * a[i] for all i < k: the rows of the chunks of v, two at a time.
    void AddScaled(uint16_t* out, int v) const
    {
        const int mask = (1 << m_width) - 1;
        for (int c = 0; c < m_chunks && v; c += 2, v >>= 2 * m_width) {
            const uint16_t* r0 = Row(c, v & mask);
            if (c + 1 == m_chunks) {
                for (int i = 0; i < m_k; ++i) out[i] ^= r0[i];
                break;
            }
            const uint16_t* r1 = Row(c + 1, (v >> m_width) & mask);
            for (int i = 0; i < m_k; ++i) out[i] ^= r0[i] ^ r1[i];
        }
    }

    // The chunk width that costs least for `uses` multiplications by the
    // vector, counting the building of the rows.
    static int Width(int m, int uses)
    {
        int best = 1;
        long long bestCost = -1;
        for (int w = 1; w <= 8 && w <= m; ++w) {
            const long long cost = static_cast<long long>((m + w - 1) / w) * ((1LL << w) + uses);
            if (bestCost < 0 || cost < bestCost) {
                best = w;
                bestCost = cost;
            }
        }
        return best;
    }

private:
    uint16_t* Row(int chunk, int v) { return &m_rows[((static_cast<size_t>(chunk) << m_width) + v) * m_k]; }
    const uint16_t* Row(int chunk, int v) const
    {
        return &m_rows[((static_cast<size_t>(chunk) << m_width) + v) * m_k];
    }

    // Small symbols' rows stay on the stack.
    static constexpr size_t kSmall = 2048;
    int m_k, m_width, m_chunks;
    uint16_t m_small[kSmall];
    std::vector<uint16_t> m_big;
    uint16_t* m_rows = m_small;
};

// x^m reduced: x * x^(m-1) by the tables; 0 for GF(2), where x is not an element.
int Reduction(const int* powers, const int* logs, int m)
{
    return m < 2 ? 0 : GfMul(1 << (m - 1), 2, powers, logs, (1 << m) - 1);
}

// The division of data(x) * x^k by the generator, done in place: the
// remainder's coefficients, highest first, are the check symbols.
template <typename T>
int ComputeRS(T* ec, int k, const T* data, int n, const int* powers, const int* logs, const int* gen, int m,
              int stride)
{
    if (!ec || !gen || k <= 0 || n < 0 || (n > 0 && !data) || stride < 1 || !FieldOk(powers, logs, m))
        return BCE_INVALID_PARAMETER;
    const int size = 1 << m;
    // The data followed by room for the remainder, then the divisor below its
    // leading 1, highest first; small symbols' on the stack.
    const size_t total = static_cast<size_t>(n) + 2 * static_cast<size_t>(k);
    uint16_t small[512];
    std::vector<uint16_t> big(total > 512 ? total : 0);
    uint16_t* work = total > 512 ? big.data() : small;
    uint16_t* divisor = work + n + k;
    for (int j = 0; j < n; ++j) {
        const int d = data[static_cast<size_t>(j) * stride];
        if (d < 0 || d >= size)
            return BCE_INVALID_PARAMETER;
        work[j] = static_cast<uint16_t>(d);
    }
    for (int i = 0; i < k; ++i) {
        work[n + i] = 0;
        divisor[i] = static_cast<uint16_t>(gen[k - 1 - i]);
    }
    const ScaledRows rows(divisor, k, m, Reduction(powers, logs, m), ScaledRows::Width(m, n));
    for (int j = 0; j < n; ++j)
        if (work[j])
            rows.AddScaled(&work[static_cast<size_t>(j) + 1], work[j]);
    for (int i = 0; i < k; ++i)
        ec[static_cast<size_t>(i) * stride] = static_cast<T>(work[n + i]);
    return 0;
}

}  // namespace

// Steps through the powers of x by shifting left and subtracting the field polynomial whenever bit
// m appears. For m = 3 and x^3 + x + 1 (field = 11) the powers are 1, 2, 4, 3, 6, 7, 5, and the
// next step returns to 1. On failure the tables may be partly filled and must not be used.
int _GenGalois(int* powers, int* logs, const int* poly, int m)
{
    if (!FieldOk(powers, logs, m) || !poly || poly[m] != 1 || poly[0] != 1)
        return BCE_INVALID_PARAMETER;
    const int size = 1 << m;
    int field = 0;
    for (int i = 0; i <= m; ++i)
        field |= (poly[i] & 1) << i;
    memset(logs, 0, sizeof(int) * size);
    int v = 1;
    for (int i = 0; i < size - 1; ++i) {
        powers[i] = v;
        // A polynomial that is not primitive repeats a value before all are reached.
        if (i > 0 && v == 1)
            return BCE_INVALID_PARAMETER;
        logs[v] = i;
        v <<= 1;
        if (v & size)
            v ^= field;
    }
    // After 2^m - 1 steps the cycle has to close at 1; otherwise x does not generate the whole
    // field.
    if (v != 1)
        return BCE_INVALID_PARAMETER;
    powers[size - 1] = 1;
    return 0;
}

int _GenGenPolynom(int* gen, const int* powers, const int* logs, int m, int k, int fromAlpha0)
{
    if (!gen || k <= 0 || !FieldOk(powers, logs, m) || k >= (1 << m))
        return BCE_INVALID_PARAMETER;
    const int order = (1 << m) - 1;
    const int first = fromAlpha0 ? 0 : 1;
    // The product of (x - alpha^r) over blocks of roots, each block
    // multiplied out directly, the blocks then into the whole by rows of
    // the block; in characteristic 2, minus is plus.
    constexpr int kBlock = 32;
    std::vector<uint16_t> whole(k > kBlock ? static_cast<size_t>(k) + 1 : 0), next(whole.size());
    int degree = 0;
    const int red = Reduction(powers, logs, m);
    for (int lo = 0; lo < k; lo += kBlock) {
        const int n = k - lo < kBlock ? k - lo : kBlock;
        uint16_t block[kBlock + 1] = {1};
        for (int j = 0; j < n; ++j) {
            // Times the root by its logarithm, which needs no reduction by the order.
            const int root = (first + lo + j) % order;
            auto times = [&](int v) {
                if (v == 0)
                    return 0;
                const int e = logs[v] + root;
                return powers[e >= order ? e - order : e];
            };
            for (int i = j + 1; i > 0; --i)
                block[i] = static_cast<uint16_t>(block[i - 1] ^ times(block[i]));
            block[0] = static_cast<uint16_t>(times(block[0]));
        }
        if (k <= kBlock) {
            std::copy(block, block + n + 1, gen);
            return 0;
        }
        if (lo == 0) {
            std::copy(block, block + n + 1, whole.begin());
            degree = n;
            continue;
        }
        const ScaledRows rows(block, n + 1, m, red, ScaledRows::Width(m, degree + 1));
        std::fill(next.begin(), next.begin() + degree + n + 1, 0);
        for (int j = 0; j <= degree; ++j)
            if (whole[j])
                rows.AddScaled(&next[j], whole[j]);
        whole.swap(next);
        degree += n;
    }
    for (int i = 0; i <= k; ++i)
        gen[i] = whole[i];
    return 0;
}

int _ComputeRS(unsigned char* ec, int k, const unsigned char* data, int n, const int* powers, const int* logs,
               const int* gen, int m, int stride, int /*last*/)
{
    // Symbols of more than 8 bits would not fit the byte output.
    if (m > 8)
        return BCE_INVALID_PARAMETER;
    return ComputeRS(ec, k, data, n, powers, logs, gen, m, stride);
}

int _ComputeRS_Word(uint16_t* ec, int k, const uint16_t* data, int n, const int* powers, const int* logs,
                    const int* gen, int m, int stride, int /*last*/)
{
    return ComputeRS(ec, k, data, n, powers, logs, gen, m, stride);
}

// Long division on reduced copies, so rem may be the same array as num. With modulus 7 and order
// 1, {1, 2, 3} divided by {1, 1} gives the quotient {1, 1} and the remainder {0, 0, 2}; with order
// 0 that remainder is stored as {2, 0, 0}. A numerator shorter than the divisor yields no
// quotient, and rem is the reduced numerator.
int PolyDiv(const int* num, int numLen, const int* den, int denLen, int* quot, int* rem, int order, int modulus)
{
    if (!num || !den || !rem || numLen <= 0 || denLen <= 0 || modulus < 2 || (order != 0 && order != 1))
        return BCE_INVALID_PARAMETER;
    // Work highest power first.
    auto at = [order](const int* p, int len, int i) { return order == 1 ? p[i] : p[len - 1 - i]; };
    std::vector<int> d;
    for (int i = 0; i < denLen; ++i) {
        const int c = Mod(at(den, denLen, i), modulus);
        if (d.empty() && c == 0)
            continue;  // leading zeros do not count
        d.push_back(c);
    }
    if (d.empty())
        return BCE_INVALID_PARAMETER;
    std::vector<int> r(static_cast<size_t>(numLen));
    for (int i = 0; i < numLen; ++i)
        r[i] = Mod(at(num, numLen, i), modulus);
    const int dn = static_cast<int>(d.size());
    const int qn = numLen - dn + 1;
    std::vector<int> q(static_cast<size_t>(qn > 0 ? qn : 0), 0);
    // Scaling by the inverse of the leading coefficient lets a divisor that is not monic cancel
    // each leading term exactly.
    const long long inv = ModInverse(d[0], modulus);
    for (int i = 0; i < qn; ++i) {
        const int f = static_cast<int>(r[i] * inv % modulus);
        q[i] = f;
        if (f == 0)
            continue;
        for (int j = 0; j < dn; ++j)
            r[i + j] = Mod(r[i + j] - static_cast<long long>(f) * d[j], modulus);
    }
    for (int i = 0; i < numLen; ++i) {
        const int v = (i < qn) ? 0 : r[i];
        if (order == 1)
            rem[i] = v;
        else
            rem[numLen - 1 - i] = v;
    }
    if (quot) {
        for (int i = 0; i < qn; ++i) {
            if (order == 1)
                quot[i] = q[i];
            else
                quot[qn - 1 - i] = q[i];
        }
    }
    return 0;
}

// Negates each coefficient: modulo 929, 5 becomes 924. The outer reduction is there for 0, which
// would otherwise become 929.
int PolyComp(int* p, int len, int modulus)
{
    if (!p || len < 0 || modulus < 2)
        return BCE_INVALID_PARAMETER;
    for (int i = 0; i < len; ++i)
        p[i] = Mod(modulus - Mod(p[i], modulus), modulus);
    return 0;
}

int PolyMulXPowK(const int* p, int len, int k, int* out, int order)
{
    if (!p || !out || len < 0 || k < 0 || (order != 0 && order != 1))
        return BCE_INVALID_PARAMETER;
    if (order == 1) {
        if (out != p)
            memmove(out, p, sizeof(int) * static_cast<size_t>(len));
        for (int i = 0; i < k; ++i)
            out[len + i] = 0;
    } else {
        // The coefficients must move up before the low entries are cleared, or with out equal to p
        // the first k would be lost.
        memmove(out + k, p, sizeof(int) * static_cast<size_t>(len));
        for (int i = 0; i < k; ++i)
            out[i] = 0;
    }
    return 0;
}

// Each output coefficient combines two neighbouring inputs. With p = {1}, a = 3 and modulus 7 the
// result is {4, 1} for order 0 and {1, 4} for order 1, as -3 is 4. Starting from {1}, repeated
// calls build a product of such factors in place.
int PolyMulXMinA(const int* p, int len, int a, int* out, int order, int modulus)
{
    if (!p || !out || len <= 0 || modulus < 2 || (order != 0 && order != 1))
        return BCE_INVALID_PARAMETER;
    const long long am = Mod(a, modulus);
    // From the top index down, so that out may be p.
    if (order == 0) {
        // out[i] = p[i-1] - a p[i]
        out[len] = Mod(p[len - 1], modulus);
        for (int i = len - 1; i >= 1; --i)
            out[i] = Mod(p[i - 1] - am * p[i], modulus);
        out[0] = Mod(-am * p[0], modulus);
    } else {
        // index 0 highest: out[i] = p[i] - a p[i-1]
        out[len] = Mod(-am * p[len - 1], modulus);
        for (int i = len - 1; i >= 1; --i)
            out[i] = Mod(p[i] - am * p[i - 1], modulus);
        out[0] = Mod(p[0], modulus);
    }
    return 0;
}

int CRSTable::Init(const int* poly, int m, int k, int fromAlpha0)
{
    m_ = k_ = words_ = 0;
    prod_.clear();
    if (m < 1 || m > 8 || k <= 0 || k >= (1 << m))
        return BCE_INVALID_PARAMETER;
    int powers[256], logs[256], gen[256];
    int status = _GenGalois(powers, logs, poly, m);
    if (status == 0)
        status = _GenGenPolynom(gen, powers, logs, m, k, fromAlpha0);
    if (status != 0)
        return status;
    const int size = 1 << m, order = size - 1, words = (k + 7) / 8;
    prod_.assign(static_cast<size_t>(size) * words, 0);
    for (int f = 0; f < size; ++f)
        for (int i = 0; i < k; ++i)
            prod_[static_cast<size_t>(f) * words + i / 8] |=
                static_cast<uint64_t>(GfMul(f, gen[k - 1 - i], powers, logs, order)) << (8 * (i % 8));
    m_ = m;
    k_ = k;
    words_ = words;
    return 0;
}

namespace {

// The LFSR steps of CRSTable::Encode with the register's words a constant
// count (W > 0), so that they stay in machine registers: each step then
// waits only on the table load its feedback symbol selects. W = 0 is any
// count, with the register in memory.
// B (1 or 2) blocks side by side: data[b] and out[b] for block b.
template <int W, int B>
int EncodeSteps(const uint64_t* prod, int words, int m, const uint8_t* const* data, int n, int stride,
                uint64_t* const* out)
{
    constexpr int kMax = W > 0 ? W : 32;
    if (W > 0)
        words = W;
    uint64_t reg[B][kMax + 1] = {};
    for (int j = 0; j < n; ++j) {
        for (int b = 0; b < B; ++b) {
            const unsigned d = data[b][static_cast<size_t>(j) * stride];
            if (d >> m)
                return BCE_INVALID_PARAMETER;
            const uint64_t* row = prod + static_cast<size_t>(d ^ (reg[b][0] & 0xFF)) * words;
            for (int w = 0; w < words; ++w)
                reg[b][w] = ((reg[b][w] >> 8) | (reg[b][w + 1] << 56)) ^ row[w];
        }
    }
    for (int b = 0; b < B; ++b)
        for (int w = 0; w < words; ++w)
            out[b][w] = reg[b][w];
    return 0;
}

template <int B>
int EncodeWords(const uint64_t* prod, int words, int m, const uint8_t* const* data, int n, int stride,
                uint64_t* const* out)
{
    switch (words) {
    case 1: return EncodeSteps<1, B>(prod, words, m, data, n, stride, out);
    case 2: return EncodeSteps<2, B>(prod, words, m, data, n, stride, out);
    case 3: return EncodeSteps<3, B>(prod, words, m, data, n, stride, out);
    case 4: return EncodeSteps<4, B>(prod, words, m, data, n, stride, out);
    case 5: return EncodeSteps<5, B>(prod, words, m, data, n, stride, out);
    case 6: return EncodeSteps<6, B>(prod, words, m, data, n, stride, out);
    case 7: return EncodeSteps<7, B>(prod, words, m, data, n, stride, out);
    case 8: return EncodeSteps<8, B>(prod, words, m, data, n, stride, out);
    case 9: return EncodeSteps<9, B>(prod, words, m, data, n, stride, out);
    default: return EncodeSteps<0, B>(prod, words, m, data, n, stride, out);
    }
}

void WriteChecks(const uint64_t* reg, int k, int stride, uint8_t* ec)
{
    for (int i = 0; i < k; ++i)
        ec[static_cast<size_t>(i) * stride] = static_cast<uint8_t>(reg[i / 8] >> (8 * (i % 8)));
}

}  // namespace

int CRSTable::Encode(const uint8_t* data, int n, int stride, uint8_t* ec) const
{
    if (k_ == 0 || !ec || n < 0 || (n > 0 && !data) || stride < 1)
        return BCE_INVALID_PARAMETER;
    uint64_t reg[32];
    uint64_t* out[1] = {reg};
    const int status = EncodeWords<1>(prod_.data(), words_, m_, &data, n, stride, out);
    if (status == 0)
        WriteChecks(reg, k_, stride, ec);
    return status;
}

int CRSTable::EncodePair(const uint8_t* data0, const uint8_t* data1, int n, int stride, uint8_t* ec0,
                         uint8_t* ec1) const
{
    if (k_ == 0 || !ec0 || !ec1 || n < 0 || (n > 0 && (!data0 || !data1)) || stride < 1)
        return BCE_INVALID_PARAMETER;
    uint64_t reg0[32], reg1[32];
    const uint8_t* data[2] = {data0, data1};
    uint64_t* out[2] = {reg0, reg1};
    const int status = EncodeWords<2>(prod_.data(), words_, m_, data, n, stride, out);
    if (status == 0) {
        WriteChecks(reg0, k_, stride, ec0);
        WriteChecks(reg1, k_, stride, ec1);
    }
    return status;
}
