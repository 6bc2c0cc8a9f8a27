// The fault hook of the test build: counts movable-memory requests and fails the one
// the test armed. Compiled only into vela50_faults, which exports the control below.
#include "platform/fault_hook.h"

#include "bridge/entry.h"

namespace {
int32_t memoryRequests = 0;  // requests since the hook was last armed
int32_t failingRequest = 0;  // number of the request that fails; 0 none
}  // namespace

namespace platform {

bool FaultHookMemoryFails() {
    memoryRequests++;
    return memoryRequests == failingRequest;
}

}  // namespace platform

// Arms the hook: request number `failAt` (from 1) fails, 0 fails none. Gives the number
// of requests counted since the previous call.
extern "C" VELA_EXPORT int32_t VelaFaultControl(int32_t failAt) {
    int32_t counted = memoryRequests;
    memoryRequests = 0;
    failingRequest = failAt;
    return counted;
}
