// What one host saw in a session, action by action, written so that the sessions of two
// builds can be compared line by line: the services the host received with their words,
// texts and the fields of the records they point to, each call's and event's outcome, the errors raised, the keys passed on, the
// windows and the host's tables after each action. Addresses become "@" (or 0 for null);
// handle numbers, window numbers and every other word stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace differential {

struct ActionRecord {
    std::vector<std::string> lines;
};

// The actions in order, then the state at the end ("end") and after the balance.
using SessionRecord = std::vector<ActionRecord>;

// One session of the fuzzer's input `input` on the module at `modulePath`, which the
// caller keeps loaded.
SessionRecord RecordSession(const std::string& modulePath, const std::string& input, size_t maxActions,
                            bool trace);

}  // namespace differential
