// Fault injection for tests: only the test build of the Linux module (VELA_FAULT_HOOKS)
// can make the library's own requests fail on demand; every other build compiles it away.
// Two counters, each armed on its own: movable-memory allocations and resizes, and
// handle allocations that find the table full. Requests the host makes through op 2 are
// the host's own affair and are not counted.
#pragma once

#include <cstdint>

namespace platform {

#if defined(VELA_FAULT_HOOKS)
// Counts one movable-memory allocation or resize; true when it is the armed one.
bool FaultHookMemoryFails();
// Counts one handle allocation of the library's; true when it is the armed one, which
// then finds the table full.
bool FaultHookTableFull();
// Brackets a request the host makes through op 2: inside it nothing is counted.
void FaultHookHostRequest(bool inside);
#else
inline bool FaultHookMemoryFails() { return false; }
inline bool FaultHookTableFull() { return false; }
inline void FaultHookHostRequest(bool) {}
#endif

}  // namespace platform
