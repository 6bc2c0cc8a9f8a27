// The fault hooks of the test module: count the library's movable-memory requests and
// handle allocations, and fail those the test armed. Compiled only into vela50_faults,
// which exports the switch.
#include "platform/fault_hook.h"

#include "bridge/records.h"

namespace {

// Requests since the counter was last armed; request `failing` (from 1) fails, and with
// `repeat` every later one too. `failing` 0 fails none.
struct FaultCounter {
    int32_t requests = 0;
    int32_t failing = 0;
    bool repeat = false;

    bool count() {
        requests++;
        return failing != 0 && (requests == failing || (repeat && requests > failing));
    }
    int32_t arm(int32_t failAt, bool repeatAfter) {
        int32_t counted = requests;
        requests = 0;
        failing = failAt;
        repeat = repeatAfter;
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

extern "C" VELA_EXPORT int32_t VelaFaultSwitch(int32_t target, int32_t failAt, int32_t repeat) {
    FaultCounter& counter = target == kFaultTable ? handleAllocations : memoryRequests;
    return counter.arm(failAt, repeat != 0);
}
