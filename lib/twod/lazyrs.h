// A Reed-Solomon encoder of one generator over GF(2^m), m <= 8, whose
// product table (CRSTable) is built only once the symbols encoded with it
// would have paid for it: the table costs 2^m multiplications per check
// symbol, a data symbol encoded without it one, so a process that writes a
// single small symbol never builds it and a long run builds it after its
// first few symbols. Both ways give the same check symbols. Safe to share
// between threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "rslib/RSLib.h"

class CLazyRS {
public:
    static constexpr int kMaxM = 8;
    // The field's primitive polynomial (m + 1 coefficients, x^0 first) and
    // k check symbols with roots from alpha^1.
    constexpr CLazyRS(const int* poly, int m, int k) : m_(m), k_(k)
    {
        for (int i = 0; i <= kMaxM; ++i) poly_[i] = i <= m && m <= kMaxM ? poly[i] : 0;
    }
    CLazyRS(const CLazyRS&) = delete;
    CLazyRS& operator=(const CLazyRS&) = delete;

    int Checks() const { return k_; }
    // As CRSTable::Encode and CRSTable::EncodePair.
    int Encode(const uint8_t* data, int n, int stride, uint8_t* ec);
    int EncodePair(const uint8_t* data0, const uint8_t* data1, int n, int stride, uint8_t* ec0, uint8_t* ec1);

private:
    // The table once `symbols` more make it pay, else null with the field
    // and the generator ready for the plain division.
    const CRSTable* Table(int symbols);
    int Plain(const uint8_t* data, int n, int stride, uint8_t* ec) const;

    int poly_[kMaxM + 1] = {};
    int m_, k_;
    std::atomic<long> encoded_{0};
    std::atomic<bool> tableReady_{false};
    std::once_flag fieldOnce_, tableOnce_;
    int fieldStatus_ = 0, tableStatus_ = 0;
    std::vector<int> field_;  // powers, logs and the generator, 2^m entries each
    CRSTable table_;
};

// A constant-initialised object that is never destroyed: the encoders of a
// symbology live as long as the process, and a destructor run at exit
// would only fault their pages in to free what the exit frees anyway.
template <class T>
union Forever {
    T value;
    template <class... A>
    constexpr explicit Forever(A&&... args) : value(std::forward<A>(args)...)
    {
    }
    ~Forever() {}
};
