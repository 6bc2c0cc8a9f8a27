// The fault hook of the test build: counts the library's movable-memory requests and
// handle allocations and fails the one the test armed. Compiled only into vela50_faults,
// which exports the two controls below.
#include "platform/fault_hook.h"

#include "bridge/entry.h"

namespace {

// One armed counter: requests since it was last armed, and the number (from 1) of the
// request that fails; 0 fails none.
struct FaultCounter {
    int32_t requests = 0;
    int32_t failing = 0;

    bool count() {
        requests++;
        return requests == failing;
    }
    int32_t arm(int32_t failAt) {
        int32_t counted = requests;
        requests = 0;
        failing = failAt;
        return counted;
    }
};

FaultCounter memoryRequests;
FaultCounter handleAllocations;
bool hostRequest = false;  // op 2 is running: the request is the host's

}  // namespace

namespace platform {

bool FaultHookMemoryFails() { return !hostRequest && memoryRequests.count(); }

bool FaultHookTableFull() { return !hostRequest && handleAllocations.count(); }

void FaultHookHostRequest(bool inside) { hostRequest = inside; }

}  // namespace platform

// Arms the memory hook: the library's movable-memory request number `failAt` (from 1)
// fails, 0 fails none. Gives the number of requests counted since the previous call.
extern "C" VELA_EXPORT int32_t VelaFaultControl(int32_t failAt) { return memoryRequests.arm(failAt); }

// Arms the table hook: the library's handle allocation number `failAt` (from 1) finds
// the table full, 0 none. Gives the number of allocations counted since the previous call.
extern "C" VELA_EXPORT int32_t VelaTableFullControl(int32_t failAt) {
    return handleAllocations.arm(failAt);
}
