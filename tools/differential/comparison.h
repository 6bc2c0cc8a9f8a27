// Comparing the records of one input on the two builds of a pair.
#pragma once

#include "observation.h"

#include <optional>
#include <string>

namespace differential {

struct Difference {
    size_t action = 0;           // from 0; the record's last two are the end and the balance
    size_t line = 0;             // the first line of that action that differs
    std::string onLinux, onWindows;  // those lines ("(none)" past a record's end)
};

std::optional<Difference> FirstDifference(const SessionRecord& onLinux, const SessionRecord& onWindows);

// The first broken invariant of the action driver's checks in a record (its violation
// line, and the action in `action`), which both builds may share; none when it holds.
std::optional<std::string> FirstViolation(const SessionRecord& record, size_t& action);

// The action's name in a report: "action N", "the end" or "the balance".
std::string ActionName(const Difference& difference, size_t actions);

}  // namespace differential
