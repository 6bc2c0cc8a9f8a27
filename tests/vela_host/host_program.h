// How the tests start vela-host of the build they belong to. The Linux builds start the
// program itself; the winelib build's program is a Wine program, NAME.exe.so, which wine
// starts in the prefix the tests themselves run in (the module it loads is the DLL).
#pragma once

#include "test_files.h"

#include <string>

namespace tryit_test {

#if defined(__WINE__)
constexpr const char* kHostLauncher = "wine ";
constexpr const char* kHostProgram = "/vela-host.exe.so";
#else
constexpr const char* kHostLauncher = "";
constexpr const char* kHostProgram = "/vela-host";
#endif

// The program file in the build folder named by VELA_BUILD_DIR.
inline std::string HostProgram() {
    return BuildDir() + kHostProgram;
}

// The start of a shell command line that runs it; the arguments follow.
inline std::string HostCommand() { return kHostLauncher + std::string("'") + HostProgram() + "'"; }

}  // namespace tryit_test
