/*
 * Encodes blocks through one of two ways picked per call by a shared count of symbols. Encode and
 * EncodePair ask Table first: null sends them to Plain, which divides with the arrays in field_,
 * and a pointer sends them to the product table. Each way has its own once_flag and stored status,
 * so a failed setup is reported by later calls, not retried.
 */
#include "twod/lazyrs.h"

#include "zorvanta.h"

const CRSTable* CLazyRS::Table(int symbols)
{
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // finished table_ and tableStatus_.
    if (!tableReady_.load(std::memory_order_acquire)) {
        const long before = encoded_.fetch_add(symbols, std::memory_order_relaxed);
        // With m_ = 6 the limit is 64: blocks of 10 symbols get null up to a total of 60, and the
        // seventh, reaching 70, builds the table.
        if (before + symbols < (1L << m_)) {
            std::call_once(fieldOnce_, [this] {
                if (m_ < 1 || m_ > kMaxM || k_ <= 0 || k_ >= (1 << m_)) {
                    fieldStatus_ = BCE_INVALID_PARAMETER;
                    return;
                }
                const int size = 1 << m_;
                field_.assign(3 * static_cast<size_t>(size), 0);
                int* powers = field_.data();
                fieldStatus_ = _GenGalois(powers, powers + size, poly_, m_);
                if (fieldStatus_ == 0) fieldStatus_ = _GenGenPolynom(powers + 2 * size, powers, powers + size, m_, k_, 0);
            });
            return nullptr;
        }
        std::call_once(tableOnce_, [this] {
            tableStatus_ = table_.Init(poly_, m_, k_, 0);
            tableReady_.store(true, std::memory_order_release);
        });
    }
    return &table_;
}

int CLazyRS::Plain(const uint8_t* data, int n, int stride, uint8_t* ec) const
{
    if (fieldStatus_ != 0) return fieldStatus_;
    const int size = 1 << m_;
    const int* powers = field_.data();
    return _ComputeRS(ec, k_, data, n, powers, powers + size, powers + 2 * size, m_, stride, 1);
}

int CLazyRS::Encode(const uint8_t* data, int n, int stride, uint8_t* ec)
{
    const CRSTable* t = Table(n > 0 ? n : 0);
    if (!t) return Plain(data, n, stride, ec);
    return tableStatus_ != 0 ? tableStatus_ : t->Encode(data, n, stride, ec);
}

int CLazyRS::EncodePair(const uint8_t* data0, const uint8_t* data1, int n, int stride, uint8_t* ec0, uint8_t* ec1)
{
    // Both blocks count, so a pair of 42 adds 84.
    const CRSTable* t = Table(n > 0 ? 2 * n : 0);
    if (t) return tableStatus_ != 0 ? tableStatus_ : t->EncodePair(data0, data1, n, stride, ec0, ec1);
    const int status = Plain(data0, n, stride, ec0);
    return status != 0 ? status : Plain(data1, n, stride, ec1);
}
