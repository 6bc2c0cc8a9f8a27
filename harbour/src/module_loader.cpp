/*
 * Wraps the system's calls for opening a module, finding its entry and closing it, with one set of
 * functions compiled per platform.
 */
#include "module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vela {

#if defined(_WIN32)

void* OpenModule(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        error = "LoadLibrary failed for " + path + ", error " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(module);
}

DispatchEntry ModuleEntry(void* module) {
    // The export has the decorated name of a fastcall function with 4 bytes of arguments, so the
    // plain name would not match.
    return reinterpret_cast<DispatchEntry>(reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(module), "@DispatchAPI@4")));
}

void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

const char* ModuleExtension() { return ".dll"; }

#else

void* OpenModule(const std::string& path, std::string& error) {
    // RTLD_NOW resolves the module's function references here, so a missing symbol fails the load
    // instead of a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
    }
    return module;
}

DispatchEntry ModuleEntry(void* module) {
    return reinterpret_cast<DispatchEntry>(dlsym(module, "DispatchAPI"));
}

void CloseModule(void* module) { dlclose(module); }

const char* ModuleExtension() { return ".so"; }

#endif

}  // namespace vela
