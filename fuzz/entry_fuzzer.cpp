// libFuzzer target: each input becomes one session of a host with the real module (the
// test build vela50_faults, whose own requests can also be made to fail), through the
// emulated host and the action driver (host/action_driver.h). After each action and at
// the end the driver checks what a host can see and aborts on a broken invariant, which
// libFuzzer reports as a finding; the sanitizers report the rest.
//
//   bash scripts/fuzz.sh 120           build, then run for 120 seconds
//   VELA_TRACE=1 build/fuzz32/entry_fuzzer <input>   replay one input, action by action
#include "input_choices.h"
#include "session.h"

#include <cstdlib>

namespace {
constexpr size_t kMaxActions = 400;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputChoices choices(data, size);
    RunSession(choices, kMaxActions, std::getenv("VELA_TRACE") != nullptr);
    return 0;
}
