// Which create and check operations serve which barcode type numbers.
#include <initializer_list>

#include "core/createbc.h"

namespace {

void Assign(TypeOps table[BCT_COUNT], std::initializer_list<int> types, TypeOps ops)
{
    for (int t : types) table[t] = ops;
}

}  // namespace

void RegisterSymbologies(TypeOps table[BCT_COUNT])
{
    (void)Assign;
    (void)table;
}
