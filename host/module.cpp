/*
 * Loads a module with either the Windows or the Linux loader and finds its dispatch entry; it also
 * works out the default module paths. A load first drops the previous module, then picks the
 * loader from the path and records the choice in windows_, which later symbol lookups and the
 * unload follow. Both loaders end in the same check, so a module without the entry does not stay
 * loaded.
 */
#include "module.h"

#include <cstdio>
#include <cstdlib>

// The Windows loader in the Windows build, and in the winelib builds: Linux programs
// (compiled without _WIN32) that load the Windows DLL through Wine, and a Linux module
// (a path ending in .so) with the Linux loader, so that one process can hold both.
#if defined(_WIN32) || defined(__WINE__)
#define VELA_WINDOWS_LOADER 1
#else
#define VELA_WINDOWS_LOADER 0
#endif

#if VELA_WINDOWS_LOADER
#include <windows.h>
#endif
#if !defined(_WIN32)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace vhost {

namespace {

bool IsWindowsModule(const std::string& path) {
#if defined(_WIN32)
    (void)path;
    return true;
#elif VELA_WINDOWS_LOADER
    // The size test comes first because size() - 3 would wrap on a shorter path. The match is
    // exact: "a.so" goes to the Linux loader, "a.so.1" and "a.SO" to the Windows one.
    return !(path.size() >= 3 && path.compare(path.size() - 3, 3, ".so") == 0);
#else
    (void)path;
    return false;
#endif
}

#if !defined(_WIN32)
// A file that starts as every Windows module does ("MZ"): given to the Linux loader, its
// reason alone ("invalid ELF header") does not say what the file is.
bool StartsAsWindowsModule(const std::string& path) {
    char start[2] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    size_t read = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // A file shorter than two bytes gives a short read and so counts as no Windows module.
    return read == sizeof start && start[0] == 'M' && start[1] == 'Z';
}
#endif

}  // namespace

bool Module::load(const std::string& path) {
    unload();
    // Set before loading, since unload() picks FreeLibrary or dlclose by it, even when
    // checkDispatch fails.
    windows_ = IsWindowsModule(path);
    if (windows_) return loadWindows(path);
    return loadLinux(path);
}

bool Module::loadWindows(const std::string& path) {
#if VELA_WINDOWS_LOADER
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        error_ = "LoadLibrary failed for " + path + ", error " + std::to_string(GetLastError());
        return false;
    }
    handle_ = module;
    // The exported name carries the 32-bit fastcall decoration: a leading @, and @4 for four bytes
    // of arguments.
    dispatch_ = reinterpret_cast<DispatchEntry>(
        reinterpret_cast<void*>(GetProcAddress(module, "@DispatchAPI@4")));
    return checkDispatch(path);
#else
    error_ = "no Windows loader in this build for " + path;
    return false;
#endif
}

bool Module::loadLinux(const std::string& path) {
#if defined(_WIN32)
    error_ = "no Linux loader in this build for " + path;
    return false;
#else
    // RTLD_NOW makes unresolved functions fail here rather than at a first call; RTLD_LOCAL keeps
    // the module's symbols from serving modules loaded later.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        error_ = dlerror();
        if (StartsAsWindowsModule(path)) error_ += " (a Windows DLL: the winelib build loads it)";
        return false;
    }
    dispatch_ = reinterpret_cast<DispatchEntry>(dlsym(handle_, "DispatchAPI"));
    return checkDispatch(path);
#endif
}

bool Module::checkDispatch(const std::string& path) {
    if (dispatch_ != nullptr) return true;
    error_ = "no DispatchAPI export in " + path;
    // unload() leaves error_ alone, so the reason survives for the caller.
    unload();
    return false;
}

void Module::unload() {
    if (handle_ == nullptr) return;
#if VELA_WINDOWS_LOADER
    if (windows_) FreeLibrary(static_cast<HMODULE>(handle_));
#endif
#if !defined(_WIN32)
    if (!windows_) dlclose(handle_);
#endif
    handle_ = nullptr;
    dispatch_ = nullptr;
}

void* Module::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
#if VELA_WINDOWS_LOADER
    if (windows_) return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#endif
#if !defined(_WIN32)
    if (!windows_) return dlsym(handle_, name);
#endif
    return nullptr;
}

const char* ModuleExtension() { return VELA_WINDOWS_LOADER ? ".dll" : ".so"; }

std::string DefaultModulePath(const char* name) {
    if (const char* fromEnvironment = std::getenv("VELA_MODULE")) {
        // The environment replaces only the default; a caller that gives a name, as
        // FaultModulePath does, still gets the file beside the program.
        if (name == nullptr) return fromEnvironment;
    }
#if VELA_WINDOWS_LOADER
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dir(self);
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    return dir + (name != nullptr ? name : "vela50.dll");
#else
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink writes no terminator, so the length comes from n.
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./");
    // "/opt/t/run" becomes "/opt/t/"; with no slash, npos + 1 is 0 and the directory is empty.
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    return dir + (name != nullptr ? name : "vela50.so");
#endif
}

std::string FaultModulePath() {
#if VELA_WINDOWS_LOADER
    return DefaultModulePath("vela50_faults.dll");
#else
    return DefaultModulePath("vela50_faults.so");
#endif
}

FaultSwitch Module::faultSwitch() const { return reinterpret_cast<FaultSwitch>(symbol(kFaultSwitchName)); }

}  // namespace vhost
