// A shared library loaded at run time by name.
#pragma once

class CPlugin {
public:
    CPlugin() = default;
    CPlugin(const CPlugin&) = delete;
    CPlugin& operator=(const CPlugin&) = delete;
    virtual ~CPlugin();

    // Loads the library name with the dlopen mode (1 = RTLD_LAZY), replacing
    // a library loaded before. 0 on success, BCE_LIBRARY_MISSING when it
    // cannot be loaded.
    virtual int Load(int mode, const char* name);
    // The address of a symbol of the loaded library, null when absent.
    void* GetSymbol(const char* name) const;
    void Unload();
    bool IsLoaded() const { return m_hLib != nullptr; }

private:
    void* m_hLib = nullptr;
};
