// Loading a module by path and finding its entry point, as the host's loader does.
#pragma once

#include "bridge/records.h"
#include "platform/fault_hook.h"

#include <string>

namespace vhost {

class Module {
public:
    Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module() { unload(); }

    // Loads the module and resolves DispatchAPI ("@DispatchAPI@4" in a DLL). Gives false
    // and keeps the reason in error() when either fails. A winelib program loads a path
    // ending in .so as a Linux module, any other as a DLL.
    bool load(const std::string& path);
    void unload();
    bool loaded() const { return handle_ != nullptr; }
    DispatchEntry dispatch() const { return dispatch_; }
    // Any other export by its plain name; null if absent.
    void* symbol(const char* name) const;
    // The fault switch of the test module; null in the product module.
    FaultSwitch faultSwitch() const;
    const std::string& error() const { return error_; }

private:
    bool loadWindows(const std::string& path);
    bool loadLinux(const std::string& path);
    bool checkDispatch(const std::string& path);

    bool windows_ = false;  // loaded by the Windows loader
    void* handle_ = nullptr;
    DispatchEntry dispatch_ = nullptr;
    std::string error_;
};

// The file extension of a module this build loads: ".dll" with the Windows loader,
// ".so" otherwise.
const char* ModuleExtension();

// The module beside the running program: vela50.dll or vela50.so, or `name` given.
// VELA_MODULE in the environment overrides it.
std::string DefaultModulePath(const char* name = nullptr);

// The test module with the fault hooks, beside the running program.
std::string FaultModulePath();

}  // namespace vhost
