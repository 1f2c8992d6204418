/*
 * Owns one malloc block whose recorded size changes only once an allocation succeeds, and hands it
 * over or frees it.
 */
#include "Mem.h"

#include <cstdlib>

namespace qcl {

CMem::CMem(unsigned int n)
{
    m_pData = std::malloc(n ? n : 1);
    if (m_pData) m_uiSize = n;
}

CMem::~CMem() { Free(); }

CMem& CMem::Free()
{
    std::free(m_pData);
    m_pData = nullptr;
    m_uiSize = 0;
    return *this;
}

bool CMem::Resize(unsigned int n)
{
    if (m_uiSize >= n) return true;
    // realloc leaves the old block valid on failure, so m_pData is replaced only afterwards.
    void* p = std::realloc(m_pData, n ? n : 1);
    if (!p) return false;
    m_pData = p;
    m_uiSize = n;
    return true;
}

void* CMem::Detach()
{
    void* p = m_pData;
    m_pData = nullptr;
    m_uiSize = 0;
    return p;
}

}  // namespace qcl
