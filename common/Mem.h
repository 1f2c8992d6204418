// A growable block of heap memory that never shrinks.
#pragma once

#include "QclApi.h"

namespace qcl {

class QCL_API CMem {
public:
    CMem() = default;
    explicit CMem(unsigned int n);
    ~CMem();

    CMem(const CMem&) = delete;
    CMem& operator=(const CMem&) = delete;

    CMem& Free();
    // Grows to exactly n bytes, keeping the contents; false leaves the block as it was.
    bool Resize(unsigned int n);
    // The caller releases the block with free.
    void* Detach();

    void* Ptr() const { return m_pData; }
    unsigned int Size() const { return m_uiSize; }

private:
    void* m_pData = nullptr;
    unsigned int m_uiSize = 0;
};

}  // namespace qcl
