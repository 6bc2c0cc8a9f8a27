// Fault injection for tests. In the test module (built with VELA_FAULT_HOOKS, for both
// platforms) the library's own movable-memory requests and handle allocations can be
// made to fail on demand: one request, or that request and every later one. Every
// other build compiles the hooks away. Requests the host makes through op 2 are the
// host's own affair and are not counted.
#pragma once

#include "platform/platform.h"

#include <cstdint>

// What the test module's switch arms (VelaFaultSwitch, exported by that module only):
//   int32_t VelaFaultSwitch(int32_t target, int32_t failAt, int32_t repeat)
// From the call on, request number `failAt` (from 1) of `target` fails, and with a
// nonzero `repeat` every later one too; 0 fails none. Gives the number of requests of
// `target` counted since the previous call for it.
enum FaultTarget : int32_t {
    kFaultMemory = 0,  // movable-memory allocations and resizes
    kFaultTable = 1,   // handle allocations, which then find the table full
};
using FaultSwitch = int32_t (*)(int32_t target, int32_t failAt, int32_t repeat);
constexpr const char kFaultSwitchName[] = "VelaFaultSwitch";

namespace platform {

#if defined(VELA_FAULT_HOOKS)
// Each counts one request; true when it is to fail.
bool FaultHookMemoryFails();
bool FaultHookTableFull();
// Brackets a request the host makes through op 2: inside it nothing is counted.
void FaultHookHostRequest(bool inside);
#else
inline bool FaultHookMemoryFails() { return false; }
inline bool FaultHookTableFull() { return false; }
inline void FaultHookHostRequest(bool) {}
#endif

// The library's movable-memory requests, above the platform seam: the hook decides
// first, the same way on both platforms.
inline MemRef RequestMemAlloc(uint32_t bytes) { return FaultHookMemoryFails() ? 0 : MemAlloc(bytes); }
inline MemRef RequestMemResize(MemRef block, uint32_t bytes) {
    return FaultHookMemoryFails() ? 0 : MemResize(block, bytes);
}

}  // namespace platform
