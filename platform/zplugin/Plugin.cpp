/*
 * Owns one dlopen handle, released on reload, Unload or destruction; addresses from GetSymbol must
 * not be used after that.
 */
#include "zplugin/Plugin.h"

#include <dlfcn.h>

#include "zorvanta.h"

CPlugin::~CPlugin() { Unload(); }

int CPlugin::Load(int mode, const char* name)
{
    Unload();
    // A null name would make dlopen return the main program's handle.
    if (!name || !*name) return BCE_LIBRARY_MISSING;
    m_hLib = dlopen(name, mode);
    return m_hLib ? 0 : BCE_LIBRARY_MISSING;
}

void* CPlugin::GetSymbol(const char* name) const { return m_hLib ? dlsym(m_hLib, name) : nullptr; }

void CPlugin::Unload()
{
    if (m_hLib) dlclose(m_hLib);
    m_hLib = nullptr;
}
