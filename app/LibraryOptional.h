// Library functions that the program calls but that the library may not
// offer yet. Each wrapper calls the library's function when its header
// declares it (decided at compile time), and otherwise answers as the
// library answers for a method it does not implement; so the program
// builds against every state of the library and each feature starts
// working in the build in which its function lands.
#ifndef ZORVANTA_APP_LIBRARYOPTIONAL_H
#define ZORVANTA_APP_LIBRARYOPTIONAL_H

#include "LibraryTypes.h"

namespace LibraryOptional {

// The calls are unqualified and depend on the record's type, so that they
// are looked up where the template is used, when the header is complete.
template <typename B>
BCRESULT MultiBCCalculateLayout(B* bc, const tagRECT* rect, long* width, long* height)
{
    if constexpr (requires { BC_MultiBC_CalculateLayout(bc, nullptr, rect, width, height); })
        return BC_MultiBC_CalculateLayout(bc, nullptr, rect, width, height);
    else
        return BCE_NOT_IMPLEMENTED;
}

// Without composite symbols in the library, no component is the only
// setting there is, and it needs no call.
template <typename B>
BCRESULT Set2DCompositeComponent(B* bc, int component)
{
    if constexpr (requires { BCSet2DCompositeComponent(bc, component); })
        return BCSet2DCompositeComponent(bc, component);
    else
        return component == CC_NONE ? BCE_OK : BCE_NOT_IMPLEMENTED;
}

template <typename B>
int Get2DCompositeComponent(B* bc)
{
    if constexpr (requires { BCGet2DCompositeComponent(bc); })
        return BCGet2DCompositeComponent(bc);
    else
        return CC_NONE;
}

template <typename B>
int GetCompSymErrorInCC(B* bc)
{
    if constexpr (requires { BCGet_CompSym_ErrorInCC(bc); })
        return BCGet_CompSym_ErrorInCC(bc);
    else
        return 0;
}

}  // namespace LibraryOptional

#endif
