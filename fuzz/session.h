// One fuzzing session against the test module: the host's table sizes and manners from
// the first choices, then up to `maxActions` actions of the driver, then the balance at
// the end. The fuzzer runs one per input; the seed writer records some.
#pragma once

#include "action_driver.h"

#include <string>

// Loads the module for the whole run: the coverage counters of an unloaded module
// would vanish under libFuzzer, so the module is never unloaded. Gives its path.
const std::string& PinModule();

void RunSession(vhost::ChoiceSource& choices, size_t maxActions, bool trace);
