// Reed-Solomon and polynomial arithmetic shared by the matrix and stacked
// symbologies.
//
// Galois fields GF(2^m), 1 <= m <= 16: a field is given by its primitive
// polynomial as m + 1 coefficients, x^0 first; the primitive element is x.
// The power table holds alpha^i for i = 0 .. 2^m - 2 (entry 2^m - 1 is 1
// again) and the log table the inverse (entry 0 is unused); both have 2^m
// entries. A generator polynomial of k check symbols has k + 1 coefficients,
// x^0 first, leading coefficient 1 at index k. Check symbols are written
// highest-order coefficient first, as every symbology standard lists them.
//
// Prime fields (GF(929) of PDF417) use the Poly* operations, whose
// coefficients are integers reduced modulo the given modulus. Their `order`
// argument chooses the layout: 0 means index i holds the coefficient of x^i,
// 1 means index 0 holds the highest power.
//
// Every operation returns 0 or BCE_INVALID_PARAMETER.
#pragma once

#include <cstdint>
#include <vector>

int _GenGalois(int* powers, int* logs, const int* poly, int m);

// Roots alpha^first .. alpha^(first + k - 1) with first = 0 when fromAlpha0
// is non-zero (QR Code), else 1 (Data Matrix, Aztec Code, MaxiCode).
int _GenGenPolynom(int* gen, const int* powers, const int* logs, int m, int k, int fromAlpha0);

// Writes the k check symbols of the n data symbols data[j * stride] to
// ec[j * stride]. `last` is accepted for the callers' sake and has no effect.
int _ComputeRS(unsigned char* ec, int k, const unsigned char* data, int n, const int* powers, const int* logs,
               const int* gen, int m, int stride, int last);
int _ComputeRS_Word(uint16_t* ec, int k, const uint16_t* data, int n, const int* powers, const int* logs,
                    const int* gen, int m, int stride, int last);

// num / den modulo a prime modulus. quot (may be null) receives
// numLen - denLen + 1 coefficients, rem numLen: the remainder stays where
// its powers were in num (order 0: at the start, order 1: at the end), the
// other entries become 0. The leading coefficient of den must be non-zero.
int PolyDiv(const int* num, int numLen, const int* den, int denLen, int* quot, int* rem, int order, int modulus);
// p[i] = (modulus - p[i]) mod modulus.
int PolyComp(int* p, int len, int modulus);
// out (len + k entries) = p * x^k; out may be p.
int PolyMulXPowK(const int* p, int len, int k, int* out, int order);
// out (len + 1 entries) = p * (x - a) modulo modulus; out may be p.
int PolyMulXMinA(const int* p, int len, int a, int* out, int order, int modulus);

// A Reed-Solomon encoder for one generator of k check symbols over
// GF(2^m), m <= 8, built once and used for many blocks: the product of
// every field element with every generator coefficient is in a table, so a
// data symbol costs a shift and an XOR for each eight check symbols rather
// than k multiplications through the log tables. The check symbols are those of _ComputeRS.
class CRSTable {
public:
    // The field's primitive polynomial (m + 1 coefficients, x^0 first) and
    // the generator's roots as for _GenGenPolynom. 0 or BCE_INVALID_PARAMETER.
    int Init(const int* poly, int m, int k, int fromAlpha0);
    int Checks() const { return k_; }
    // Writes the k check symbols of the n data symbols data[j * stride] to
    // ec[j * stride]. 0, or BCE_INVALID_PARAMETER for a symbol outside the
    // field or a table not built.
    int Encode(const uint8_t* data, int n, int stride, uint8_t* ec) const;
    // Two blocks of n symbols at once, as Encode(data0, n, stride, ec0) and
    // Encode(data1, n, stride, ec1): the steps of the two interleave, so
    // that each waits less on its own table loads (interleaved blocks).
    int EncodePair(const uint8_t* data0, const uint8_t* data1, int n, int stride, uint8_t* ec0, uint8_t* ec1) const;

private:
    // The LFSR register, check symbol i in byte i % 8 of word i / 8 (by
    // value, whatever the machine's byte order), so that a step shifts and
    // XORs eight symbols at a time.
    int m_ = 0, k_ = 0, words_ = 0;
    std::vector<uint64_t> prod_;  // row f: f * gen[k - 1 - i] in byte i, words_ words
};
