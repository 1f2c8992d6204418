#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rslib/RSLib.h"
#include "zorvanta.h"

namespace {

// Field polynomials of the symbology standards, x^0 first.
struct Field {
    const char* name;
    int m;
    // Holds m + 1 coefficients, the last of them 1 for x^m.
    std::vector<int> poly;
};

const Field kFields[] = {
    {"GF(16) Aztec mode message x^4+x+1", 4, {1, 1, 0, 0, 1}},
    {"GF(64) Aztec/MaxiCode x^6+x+1", 6, {1, 1, 0, 0, 0, 0, 1}},
    {"GF(256) QR x^8+x^4+x^3+x^2+1", 8, {1, 0, 1, 1, 1, 0, 0, 0, 1}},
    {"GF(256) Data Matrix/Aztec x^8+x^5+x^3+x^2+1", 8, {1, 0, 1, 1, 0, 1, 0, 0, 1}},
    {"GF(1024) Aztec x^10+x^3+1", 10, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"GF(4096) Aztec x^12+x^6+x^5+x^3+1", 12, {1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
};

// Carry-less multiplication reduced by the field polynomial: no tables, so
// it checks the table-driven code independently.
int SlowMul(int a, int b, const Field& f)
{
    // The polynomial packed into bits: {1, 1, 0, 0, 1} becomes 19. XOR with it clears bit m after
    // a shift, so a stays below 2^m. In GF(16), 8 times 2 shifts to 16, and 16 ^ 19 gives 3. Both
    // operands must already be field elements.
    int field = 0;
    for (int i = 0; i <= f.m; ++i)
        field |= f.poly[i] << i;
    int r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        b >>= 1;
        a <<= 1;
        if (a & (1 << f.m))
            a ^= field;
    }
    return r;
}

// Raises alpha, the element 2, to the power e by e multiplications; e = 0 gives 1. In GF(16), e =
// 4 gives 3.
int SlowPow(int e, const Field& f)
{
    int r = 1;
    for (int i = 0; i < e; ++i)
        r = SlowMul(r, 2, f);
    return r;
}

// c(alpha^j) for the codeword data..ec, highest power first.
int Evaluate(const std::vector<int>& cw, int x, const Field& f)
{
    // Horner's rule with XOR as addition: each step multiplies by x and adds the next symbol.
    int r = 0;
    for (int c : cw)
        r = SlowMul(r, x, f) ^ c;
    return r;
}

TEST(RSLib, FieldsTablesAndSyndromes)
{
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        const int size = 1 << f.m;
        std::vector<int> powers(size), logs(size);
        ASSERT_EQ(_GenGalois(powers.data(), logs.data(), f.poly.data(), f.m), 0);
        // Stops at size - 2 because the nonzero elements have only size - 1 distinct powers, and
        // zero has no logarithm to compare. The power is asserted first, as it then serves as an
        // index into logs.
        for (int i = 0; i < size - 1; ++i) {
            ASSERT_EQ(powers[i], SlowPow(i, f));
            ASSERT_EQ(logs[powers[i]], i);
        }
        for (int fromAlpha0 = 0; fromAlpha0 <= 1; ++fromAlpha0) {
            // Data and check symbols together number 3k. GF(16) allows at most 15 in a codeword,
            // hence k = 5 there; the 30 symbols of the other fields fit within 63 and up.
            const int k = f.m == 4 ? 5 : 10;
            std::vector<int> gen(k + 1);
            ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), f.m, k, fromAlpha0), 0);
            // The generator is stored lowest power first, so its leading coefficient sits at index
            // k.
            EXPECT_EQ(gen[k], 1);
            std::vector<uint16_t> data, ec(k);
            // The modulus keeps the symbols inside the field; GF(16) starts with 11, 0, 5.
            for (int i = 0; i < 2 * k; ++i)
                data.push_back(static_cast<uint16_t>((i * 37 + 11) % size));
            ASSERT_EQ(_ComputeRS_Word(ec.data(), k, data.data(), static_cast<int>(data.size()), powers.data(),
                                      logs.data(), gen.data(), f.m, 1, 1),
                      0);
            std::vector<int> cw(data.begin(), data.end());
            cw.insert(cw.end(), ec.begin(), ec.end());
            // With the flag set the roots are alpha^0 to alpha^(k-1), otherwise alpha^1 to
            // alpha^k.
            const int first = fromAlpha0 ? 0 : 1;
            for (int j = 0; j < k; ++j)
                EXPECT_EQ(Evaluate(cw, SlowPow(first + j, f), f), 0) << "root " << first + j;
            // The root just past the range is not one.
            EXPECT_NE(Evaluate(cw, SlowPow(first + k, f), f), 0);
        }
    }
}

// Generators of many roots and long data: the generator as the product of
// its roots and the check symbols as the remainder of a plain division,
// both by carry-less multiplication, for every field, check counts on both
// sides of the sizes that change how the work is split, and the largest
// Aztec symbol (1251 data and 413 check codewords of 12 bits).
TEST(RSLib, LongCodesMatchPlainDivision)
{
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        const int size = 1 << f.m;
        std::vector<int> powers(size), logs(size);
        ASSERT_EQ(_GenGalois(powers.data(), logs.data(), f.poly.data(), f.m), 0);
        const struct {
            int n, k;
        } cases[] = {{1, 1}, {3, 31}, {40, 32}, {7, 33}, {200, 64}, {100, 65}, {300, 100}, {1251, 413}};
        for (const auto& c : cases) {
            const int k = c.k < size - 1 ? c.k : size - 2;
            const int n = c.n + k < size ? c.n : size - 1 - k;  // a code no longer than the field allows
            if (f.m < 10 && c.k == 413)
                continue;
            SCOPED_TRACE(testing::Message() << "n " << n << " k " << k);
            for (int fromAlpha0 = 0; fromAlpha0 <= 1; ++fromAlpha0) {
                std::vector<int> gen(k + 1);
                ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), f.m, k, fromAlpha0), 0);
                std::vector<int> expect{1};  // x^0 first
                expect.resize(static_cast<size_t>(k) + 1, 0);
                for (int j = 0; j < k; ++j) {
                    const int root = SlowPow(j + (fromAlpha0 ? 0 : 1), f);
                    for (int i = j + 1; i > 0; --i)
                        expect[i] = expect[i - 1] ^ SlowMul(expect[i], root, f);
                    expect[0] = SlowMul(expect[0], root, f);
                }
                ASSERT_EQ(gen, expect);
                // Every other element, as interleaved blocks lie.
                std::vector<uint16_t> data(2 * n, 0xEEEE), ec(2 * k, 0xEEEE);
                std::vector<int> rem(n + k, 0);
                for (int i = 0; i < n; ++i)
                    rem[i] = data[2 * i] = static_cast<uint16_t>((i * 2654435761u >> 7) % size);
                ASSERT_EQ(_ComputeRS_Word(ec.data(), k, data.data(), n, powers.data(), logs.data(), gen.data(), f.m,
                                          2, 1),
                          0);
                for (int i = 0; i < n; ++i) {
                    const int q = rem[i];
                    for (int j = 1; j <= k; ++j)
                        rem[i + j] ^= SlowMul(q, expect[k - j], f);
                }
                for (int i = 0; i < k; ++i) {
                    ASSERT_EQ(ec[2 * i], rem[n + i]) << "check symbol " << i;
                    ASSERT_EQ(ec[2 * i + 1], 0xEEEE) << "between the check symbols " << i;
                }
            }
        }
    }
}

TEST(RSLib, RejectsNonPrimitivePolynomial)
{
    // x^8 + 1 = (x + 1)^8 is not primitive.
    const int poly[9] = {1, 0, 0, 0, 0, 0, 0, 0, 1};
    // Modulo x^8 + 1 the powers of x return to 1 after 8 steps, so they cannot reach all 255
    // nonzero elements and the log table would have gaps.
    std::vector<int> powers(256), logs(256);
    EXPECT_EQ(_GenGalois(powers.data(), logs.data(), poly, 8), BCE_INVALID_PARAMETER);
}

TEST(RSLib, QRFigureCodewords)
{
    // ISO/IEC 18004 Annex I: "01234567" as 1-M, roots alpha^0..alpha^9.
    const int poly[9] = {1, 0, 1, 1, 1, 0, 0, 0, 1};
    const unsigned char data[16] = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
    const unsigned char expected[10] = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    std::vector<int> powers(256), logs(256), gen(11);
    ASSERT_EQ(_GenGalois(powers.data(), logs.data(), poly, 8), 0);
    ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), 8, 10, 1), 0);
    unsigned char ec[10] = {};
    ASSERT_EQ(_ComputeRS(ec, 10, data, 16, powers.data(), logs.data(), gen.data(), 8, 1, 1), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ec[i], expected[i]) << i;
}

TEST(RSLib, DataMatrixFigureCodewordsWithStride)
{
    // ISO/IEC 16022 Annex O: "123456" in 10 x 10: data 142 164 186, check
    // 114 25 5 88 102, roots alpha^1..alpha^5. Interleaved with a stride of 2
    // to exercise the block layout.
    const int poly[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<int> powers(256), logs(256), gen(6);
    ASSERT_EQ(_GenGalois(powers.data(), logs.data(), poly, 8), 0);
    ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), 8, 5, 0), 0);
    const unsigned char data[6] = {142, 0, 164, 0, 186, 0};
    unsigned char ec[10] = {};
    // The lengths 3 and 5 count the symbols of one block, not the array sizes 6 and 10. With
    // stride 2, data is read from indices 0, 2 and 4.
    ASSERT_EQ(_ComputeRS(ec, 5, data, 3, powers.data(), logs.data(), gen.data(), 8, 2, 1), 0);
    const unsigned char expected[5] = {114, 25, 5, 88, 102};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ec[2 * i], expected[i]) << i;
        // The odd positions belong to the other block and must keep their initial zero.
        EXPECT_EQ(ec[2 * i + 1], 0) << i;
    }
}

TEST(RSLib, ComputeRSRejectsOutOfFieldSymbols)
{
    const int poly[5] = {1, 1, 0, 0, 1};
    std::vector<int> powers(16), logs(16), gen(3);
    ASSERT_EQ(_GenGalois(powers.data(), logs.data(), poly, 4), 0);
    ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), 4, 2, 0), 0);
    // 16 is the first value outside GF(16) and would index past the 16-entry log table.
    const uint16_t data[2] = {3, 16};
    uint16_t ec[2];
    EXPECT_EQ(_ComputeRS_Word(ec, 2, data, 2, powers.data(), logs.data(), gen.data(), 4, 1, 1),
              BCE_INVALID_PARAMETER);
}

// The table-driven encoder writes _ComputeRS's check symbols for every
// field of up to 8 bits, check lengths from 1 to the largest the symbologies
// use, both root conventions, interleaved or not; the Annex O case is among
// them, and symbols outside the field are refused. Two blocks at once give
// each block's own.
TEST(RSLib, TableEncoderMatchesComputeRS)
{
    uint32_t seed = 2027;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (const Field& f : kFields) {
        if (f.m > 8) continue;
        const int size = 1 << f.m;
        std::vector<int> powers(size), logs(size);
        ASSERT_EQ(_GenGalois(powers.data(), logs.data(), f.poly.data(), f.m), 0);
        for (int k : {1, 2, 5, 10, 28, 62, 68, 200}) {
            if (k >= size) continue;
            for (int alpha0 : {0, 1}) {
                SCOPED_TRACE(std::string(f.name) + " k " + std::to_string(k) + " alpha0 " + std::to_string(alpha0));
                std::vector<int> gen(k + 1);
                ASSERT_EQ(_GenGenPolynom(gen.data(), powers.data(), logs.data(), f.m, k, alpha0), 0);
                CRSTable table;
                ASSERT_EQ(table.Init(f.poly.data(), f.m, k, alpha0), 0);
                EXPECT_EQ(table.Checks(), k);
                for (int stride : {1, 3, 10}) {
                    const int n = 1 + next(size - 1 < 200 ? size - 1 : 200);
                    std::vector<unsigned char> data(static_cast<size_t>(n) * stride);
                    for (auto& d : data) d = static_cast<unsigned char>(next(size));
                    std::vector<unsigned char> want(static_cast<size_t>(k) * stride), got(want.size());
                    ASSERT_EQ(_ComputeRS(want.data(), k, data.data(), n, powers.data(), logs.data(), gen.data(), f.m,
                                         stride, 1),
                              0);
                    ASSERT_EQ(table.Encode(data.data(), n, stride, got.data()), 0);
                    EXPECT_EQ(got, want);
                    // The same block beside one of the same length, at once.
                    if (stride < 2) continue;
                    std::vector<unsigned char> want1(want.size()), got0(want.size()), got1(want.size());
                    ASSERT_EQ(_ComputeRS(want1.data() + 1, k, data.data() + 1, n, powers.data(), logs.data(),
                                         gen.data(), f.m, stride, 1),
                              0);
                    ASSERT_EQ(table.EncodePair(data.data(), data.data() + 1, n, stride, got0.data(), got1.data() + 1), 0);
                    EXPECT_EQ(got0, want);
                    EXPECT_EQ(got1, want1);
                }
            }
        }
    }
    const int dm[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
    CRSTable annexO;
    ASSERT_EQ(annexO.Init(dm, 8, 5, 0), 0);
    const unsigned char data[3] = {142, 164, 186};
    unsigned char ec[5] = {};
    ASSERT_EQ(annexO.Encode(data, 3, 1, ec), 0);
    EXPECT_EQ(std::vector<int>(ec, ec + 5), (std::vector<int>{114, 25, 5, 88, 102}));

    const int gf16[5] = {1, 1, 0, 0, 1};
    CRSTable small;
    ASSERT_EQ(small.Init(gf16, 4, 2, 0), 0);
    const unsigned char outside[2] = {3, 16};
    EXPECT_EQ(small.Encode(outside, 2, 1, ec), BCE_INVALID_PARAMETER);
    EXPECT_EQ(small.EncodePair(data, outside, 2, 1, ec, ec + 2), BCE_INVALID_PARAMETER);
    CRSTable unbuilt;
    EXPECT_EQ(unbuilt.Encode(data, 3, 1, ec), BCE_INVALID_PARAMETER);
    EXPECT_EQ(unbuilt.Init(gf16, 4, 16, 0), BCE_INVALID_PARAMETER);
    EXPECT_EQ(unbuilt.Init(gf16, 9, 2, 0), BCE_INVALID_PARAMETER);
}

// The PDF417 road over GF(929): generator prod(x - 3^j), data times x^k,
// division, additive inverses.
std::vector<int> Pdf417Check(const std::vector<int>& data, int k)
{
    // Sized for the finished degree k, since each factor lengthens the polynomial by one in place.
    // Coefficients are lowest first here: after the factor x - 3 it starts 926, 1.
    std::vector<int> gen(k + 1, 0);
    gen[0] = 1;
    int len = 1, a = 1;
    for (int j = 1; j <= k; ++j) {
        a = a * 3 % 929;
        // EXPECT is used because ASSERT needs a function returning void; a failed step is reported
        // and the calculation goes on.
        EXPECT_EQ(PolyMulXMinA(gen.data(), len, a, gen.data(), 0, 929), 0);
        ++len;
    }
    std::vector<int> genHigh(gen.rbegin(), gen.rend());  // highest power first
    const int n = static_cast<int>(data.size());
    std::vector<int> num(n + k), quot(n + k), rem(n + k);
    // Highest power first, multiplying by x^k leaves k zeros after the data, which is the room for
    // the check codewords.
    EXPECT_EQ(PolyMulXPowK(data.data(), n, k, num.data(), 1), 0);
    EXPECT_EQ(PolyDiv(num.data(), n + k, genHigh.data(), k + 1, quot.data(), rem.data(), 1, 929), 0);
    // The remainder fills the last k places. Its negative is what makes the codeword divisible by
    // the generator, as subtraction is not XOR in this field.
    EXPECT_EQ(PolyComp(rem.data() + n, k, 929), 0);
    return std::vector<int>(rem.begin() + n, rem.end());
}

TEST(RSLib, Pdf417FigureCodewords)
{
    // ISO/IEC 15438 Annex Q: data 5 453 178 121 239 at level 1.
    EXPECT_EQ(Pdf417Check({5, 453, 178, 121, 239}, 4), (std::vector<int>{452, 327, 657, 619}));
}

TEST(RSLib, Pdf417CodewordsVanishAtRoots)
{
    std::vector<int> data;
    for (int i = 0; i < 40; ++i)
        data.push_back((i * 101 + 7) % 929);
    const int k = 16;
    std::vector<int> cw = data;
    const std::vector<int> ec = Pdf417Check(data, k);
    cw.insert(cw.end(), ec.begin(), ec.end());
    long long root = 1;
    for (int j = 1; j <= k; ++j) {
        root = root * 3 % 929;
        // Horner's rule modulo 929, written out here so that it does not lean on the helpers under
        // test.
        long long r = 0;
        for (int c : cw)
            r = (r * root + c) % 929;
        EXPECT_EQ(r, 0) << "root 3^" << j;
    }
}

TEST(RSLib, PolyDivLayoutsAndBch)
{
    // ISO/IEC 18004 Annex C: format data 00101 (level M, mask 5) has the BCH
    // bits 0011011100 over x^10 + x^8 + x^5 + x^4 + x^2 + x + 1.
    const int gen[11] = {1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1};
    int num[15] = {}, quot[15], rem[15];
    const int data = 0x05;
    // Placing bit i at index 10 + i multiplies by x^10 in lowest-first order; data 5 sets num[10]
    // and num[12].
    for (int i = 0; i < 5; ++i)
        num[10 + i] = (data >> i) & 1;
    ASSERT_EQ(PolyDiv(num, 15, gen, 11, quot, rem, 0, 2), 0);
    int bch = 0;
    for (int i = 0; i < 10; ++i)
        bch |= rem[i] << i;
    EXPECT_EQ(bch, 0x0DC);
    EXPECT_EQ(((data << 10) | bch) ^ 0x5412, 0x40CE);
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(rem[i], 0);

    // (x^2 + 3x + 5) / (x + 1) mod 7 = x + 2 remainder 3, highest first.
    const int n1[3] = {1, 3, 5}, d1[2] = {1, 1};
    // The two outputs align differently in this order: the quotient starts at index 0, while the
    // remainder sits at the end behind zeros.
    int q1[3] = {-1, -1, -1}, r1[3];
    ASSERT_EQ(PolyDiv(n1, 3, d1, 2, q1, r1, 1, 7), 0);
    EXPECT_EQ(q1[0], 1);
    EXPECT_EQ(q1[1], 2);
    EXPECT_EQ(r1[0], 0);
    EXPECT_EQ(r1[1], 0);
    EXPECT_EQ(r1[2], 3);
    // A zero divisor is refused.
    const int zero[2] = {0, 0};
    EXPECT_EQ(PolyDiv(n1, 3, zero, 2, q1, r1, 1, 7), BCE_INVALID_PARAMETER);
}

TEST(RSLib, PolyHelpers)
{
    int p[6] = {1, 2, 3, 0, 0, 0};
    // Source and target are the same array, so the helper must not overwrite p[2] before moving
    // it. The array needs room for 3 + 2 coefficients.
    ASSERT_EQ(PolyMulXPowK(p, 3, 2, p, 0), 0);
    EXPECT_EQ(std::vector<int>(p, p + 5), (std::vector<int>{0, 0, 1, 2, 3}));
    // (x + 2)(x - 3) = x^2 - x - 6, index i = x^i, modulo 929, in place.
    int q[3] = {2, 1, 0};
    ASSERT_EQ(PolyMulXMinA(q, 2, 3, q, 0, 929), 0);
    EXPECT_EQ(std::vector<int>(q, q + 3), (std::vector<int>{923, 928, 1}));
    int r[3] = {1, 2, 0};  // x + 2, highest first
    // The length 2 is that of the input; the output takes one more. Negative results wrap into
    // 0..928, so -1 is 928 and -6 is 923.
    ASSERT_EQ(PolyMulXMinA(r, 2, 3, r, 1, 929), 0);
    EXPECT_EQ(std::vector<int>(r, r + 3), (std::vector<int>{1, 928, 923}));
    int c[3] = {0, 1, 928};
    // Zero must stay 0 and not become 929, which is outside the field.
    ASSERT_EQ(PolyComp(c, 3, 929), 0);
    EXPECT_EQ(std::vector<int>(c, c + 3), (std::vector<int>{0, 928, 1}));
}

}  // namespace
