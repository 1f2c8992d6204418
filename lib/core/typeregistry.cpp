#include "core/typeregistry.h"

#include <cstdlib>

// Constant-initialised: a lookup before the registry installs its table (a
// static initialiser elsewhere) finds no types rather than garbage.
const BCTypeDescriptor* g_arrpBCTypeTable[BCT_COUNT] = {};
const BCTypeDescriptor g_tBCNoType = {};

namespace {

// The distinct owned-buffer lists of the registered descriptors: a record
// may hold the buffers of a type it had before, so all of them are released.
const BCOwnedBuffer* s_owners[BCT_COUNT] = {};
int s_ownerCount = 0;

void CollectOwners()
{
    s_ownerCount = 0;
    for (const BCTypeDescriptor* d : g_arrpBCTypeTable) {
        if (!d || !d->owned) continue;
        bool known = false;
        for (int i = 0; i < s_ownerCount && !known; ++i) known = s_owners[i] == d->owned;
        if (!known) s_owners[s_ownerCount++] = d->owned;
    }
}

// The pointer members differ in type; their bytes are moved as they are.
void* PointerAt(const tag_BarCode* bc, size_t offset)
{
    void* p;
    memcpy(&p, reinterpret_cast<const char*>(bc) + offset, sizeof p);
    return p;
}

void SetPointerAt(tag_BarCode* bc, size_t offset, void* p)
{
    memcpy(reinterpret_cast<char*>(bc) + offset, &p, sizeof p);
}

template <typename Visit>
void ForEachOwned(Visit visit)
{
    for (int i = 0; i < s_ownerCount; ++i)
        for (const BCOwnedBuffer* b = s_owners[i]; b->bytes; ++b) visit(*b);
}

}  // namespace

void BCInstallTypeTable(const BCTypeDescriptor* const* table)
{
    for (int t = 0; t < BCT_COUNT; ++t) g_arrpBCTypeTable[t] = table ? table[t] : nullptr;
    CollectOwners();
}

const BCTypeDescriptor* BCRegisterType(int type, const BCTypeDescriptor* descriptor)
{
    if (type < 0 || type >= BCT_COUNT) return nullptr;
    const BCTypeDescriptor* previous = g_arrpBCTypeTable[type];
    g_arrpBCTypeTable[type] = descriptor;
    CollectOwners();
    return previous;
}

namespace {

// Runs each distinct operation of the registered descriptors once, in the
// order of their first type number.
template <typename Op, typename Call>
void ForEachDistinct(Op BCTypeDescriptor::*member, Call call)
{
    Op seen[BCT_COUNT] = {};
    int n = 0;
    for (const BCTypeDescriptor* d : g_arrpBCTypeTable) {
        const Op op = d ? d->*member : nullptr;
        if (!op) continue;
        bool known = false;
        for (int i = 0; i < n && !known; ++i) known = seen[i] == op;
        if (known) continue;
        seen[n++] = op;
        call(op);
    }
}

}  // namespace

void BCInitRecordDefaults(tag_BarCode* bc)
{
    ForEachDistinct(&BCTypeDescriptor::initRecord, [bc](auto init) { init(bc); });
}

void BCReleaseTypeStatics()
{
    ForEachDistinct(&BCTypeDescriptor::releaseStatics, [](auto release) { release(); });
}

void BCReleaseOwnedBuffers(tag_BarCode* bc)
{
    ForEachOwned([bc](const BCOwnedBuffer& b) {
        if (void* p = PointerAt(bc, b.offset)) {
            free(p);
            SetPointerAt(bc, b.offset, nullptr);
        }
    });
}

void BCForgetOwnedBuffers(tag_BarCode* bc)
{
    ForEachOwned([bc](const BCOwnedBuffer& b) { SetPointerAt(bc, b.offset, nullptr); });
}

bool BCCopyOwnedBuffers(tag_BarCode* dst, const tag_BarCode* src)
{
    bool ok = true;
    ForEachOwned([&](const BCOwnedBuffer& b) {
        const void* from = PointerAt(src, b.offset);
        if (!ok || !from) return;
        const size_t n = b.bytes(src, from);
        void* copy = malloc(n ? n : 1);
        if (!copy) {
            ok = false;
            return;
        }
        memcpy(copy, from, n);
        SetPointerAt(dst, b.offset, copy);
    });
    return ok;
}
