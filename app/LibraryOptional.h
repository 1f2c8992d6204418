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
BCRESULT Set2DCompositeComponent(B* bc, int component)
{
    return BCSet2DCompositeComponent(bc, component);
}

template <typename B>
int Get2DCompositeComponent(B* bc)
{
    return BCGet2DCompositeComponent(bc);
}

template <typename B>
int GetCompSymErrorInCC(B* bc)
{
    return BCGet_CompSym_ErrorInCC(bc);
}

}  // namespace LibraryOptional

#endif
