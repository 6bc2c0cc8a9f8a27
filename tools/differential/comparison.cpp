/*
 * Walks two session records in step to their first mismatch, scans a single record for a violation
 * line, and words an action's index for a report.
 */
#include "comparison.h"

#include <algorithm>

namespace differential {

namespace {

const std::string& LineOr(const std::vector<std::string>& lines, size_t i) {
    // Static because the function returns a reference to it.
    static const std::string none = "(none)";
    return i < lines.size() ? lines[i] : none;
}

}  // namespace

std::optional<Difference> FirstDifference(const SessionRecord& onLinux, const SessionRecord& onWindows) {
    static const ActionRecord nothing{{"(no such action)"}};
    size_t actions = std::max(onLinux.size(), onWindows.size());
    for (size_t a = 0; a < actions; a++) {
        const ActionRecord& l = a < onLinux.size() ? onLinux[a] : nothing;
        const ActionRecord& w = a < onWindows.size() ? onWindows[a] : nothing;
        if (l.lines == w.lines) continue;
        size_t lines = std::max(l.lines.size(), w.lines.size());
        for (size_t i = 0; i < lines; i++) {
            if (LineOr(l.lines, i) != LineOr(w.lines, i)) return Difference{a, i, LineOr(l.lines, i), LineOr(w.lines, i)};
        }
    }
    return std::nullopt;
}

// When nothing is found, `action` ends as record.size(), not a valid index.
std::optional<std::string> FirstViolation(const SessionRecord& record, size_t& action) {
    for (action = 0; action < record.size(); action++) {
        for (const std::string& line : record[action].lines) {
            if (line.rfind("violation ", 0) == 0) return line;
        }
    }
    return std::nullopt;
}

std::string ActionName(const Difference& difference, size_t actions) {
    // Record 0 is the start; then one per action; the end and the balance close it.
    if (difference.action == 0) return "the start";
    // Of 5 records, 3 is the end and 4 the balance; the size checks keep the unsigned subtraction
    // from wrapping.
    if (actions >= 2 && difference.action == actions - 2) return "the end (status functions)";
    if (actions >= 1 && difference.action == actions - 1) return "the balance (VELACANC and the tables)";
    return "action " + std::to_string(difference.action);
}

}  // namespace differential
