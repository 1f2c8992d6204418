// Intrusive reference counting. Counts are plain integers: an object shared
// between threads must be guarded by a lock its users hold.
#pragma once

#include <cassert>
#include <cstdint>

namespace qcl {

class IRefCounted {
public:
    virtual ~IRefCounted() = default;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetRefCount() const = 0;
};

// A new object starts with no reference: its creator takes the first one with AddRef.
class CRefCounted : public IRefCounted {
public:
    ~CRefCounted() override { assert(!m_ulRefCount); }

    uint32_t AddRef() override { return ++m_ulRefCount; }

    uint32_t Release() override
    {
        assert(m_ulRefCount);
        const uint32_t count = --m_ulRefCount;
        if (count == 0) delete this;
        return count;
    }

    uint32_t GetRefCount() const override { return m_ulRefCount; }

protected:
    CRefCounted() = default;

private:
    uint32_t m_ulRefCount = 0;
};

}  // namespace qcl
