// One fuzzing session against the test module: the host's table sizes and manners from
// the first choices, then up to `maxActions` actions of the driver, then the balance at
// the end. The fuzzer runs one per input; the seed writer records some.
#pragma once

#include "action_driver.h"

#include <functional>
#include <string>

// Loads the module for the whole run: the coverage counters of an unloaded module
// would vanish under libFuzzer, so the module is never unloaded. Gives its path.
const std::string& PinModule();

void RunSession(vhost::ChoiceSource& choices, size_t maxActions, bool trace);

// What a tool that watches a session is given: the host and the driver once they are
// made, then a call after each action, one before the balance at the end and one after.
struct SessionWatch {
    std::function<void(vhost::Host&, vhost::ActionDriver&)> started;
    std::function<void()> stepped;
    std::function<void()> finishing;
    std::function<void()> finished;
};

// The same session on the module at `modulePath`, which the caller keeps loaded.
void RunSessionOn(const std::string& modulePath, vhost::ChoiceSource& choices, size_t maxActions,
                  bool trace, const SessionWatch& watch = {});
