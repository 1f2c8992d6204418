#include "core/typeregistry.h"

namespace {

// Constant-initialised: a lookup before the registry installs its table (a
// static initialiser elsewhere) finds no types rather than garbage.
const BCTypeDescriptor* s_table[BCT_COUNT] = {};
constexpr BCTypeDescriptor kNoType = {};

}  // namespace

const BCTypeDescriptor& BCTypeOf(int type)
{
    if (type < 0 || type >= BCT_COUNT || !s_table[type]) return kNoType;
    return *s_table[type];
}

void BCInstallTypeTable(const BCTypeDescriptor* const* table)
{
    for (int t = 0; t < BCT_COUNT; ++t) s_table[t] = table ? table[t] : nullptr;
}

const BCTypeDescriptor* BCRegisterType(int type, const BCTypeDescriptor* descriptor)
{
    if (type < 0 || type >= BCT_COUNT) return nullptr;
    const BCTypeDescriptor* previous = s_table[type];
    s_table[type] = descriptor;
    return previous;
}
