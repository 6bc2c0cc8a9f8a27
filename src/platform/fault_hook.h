// Fault injection for tests: only the test build of the Linux module (VELA_FAULT_HOOKS)
// can make movable-memory requests fail on demand; every other build compiles it away.
#pragma once

#include <cstdint>

namespace platform {

#if defined(VELA_FAULT_HOOKS)
// Counts movable-memory allocations and resizes; the one whose number (from 1) equals
// the armed value fails. Armed value 0 never fails.
bool FaultHookMemoryFails();
#else
inline bool FaultHookMemoryFails() { return false; }
#endif

}  // namespace platform
