#include "core/typeregistry.h"

// Constant-initialised: a lookup before the registry installs its table (a
// static initialiser elsewhere) finds no types rather than garbage.
const BCTypeDescriptor* g_arrpBCTypeTable[BCT_COUNT] = {};
const BCTypeDescriptor g_tBCNoType = {};

void BCInstallTypeTable(const BCTypeDescriptor* const* table)
{
    for (int t = 0; t < BCT_COUNT; ++t) g_arrpBCTypeTable[t] = table ? table[t] : nullptr;
}

const BCTypeDescriptor* BCRegisterType(int type, const BCTypeDescriptor* descriptor)
{
    if (type < 0 || type >= BCT_COUNT) return nullptr;
    const BCTypeDescriptor* previous = g_arrpBCTypeTable[type];
    g_arrpBCTypeTable[type] = descriptor;
    return previous;
}
