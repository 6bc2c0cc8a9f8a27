// The operating system's module loader, the package's one platform choice: dlopen on
// Linux, LoadLibrary on Windows.
#pragma once

#include "bridge/records.h"

#include <string>

namespace vela {

// Opens the module at `path`; null and the loader's reason in `error` when it cannot.
void* OpenModule(const std::string& path, std::string& error);
// The module's DispatchAPI entry ("@DispatchAPI@4" in a DLL); null when it has none.
DispatchEntry ModuleEntry(void* module);
void CloseModule(void* module);
// What a module name without an extension gets: ".dll" on Windows, ".so" otherwise.
const char* ModuleExtension();

}  // namespace vela
