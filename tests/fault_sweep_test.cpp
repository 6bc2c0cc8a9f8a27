// Every failure point the library meets, reached one at a time. Each scenario runs once
// without faults to count its points, then once per point with that fault: a
// HostLoadVariable or HostEvaluate call giving an error, a handle allocation finding the
// table full, a movable-memory request failing (once, or from that request on), or a
// nested DispatchAPI call while the host serves a request: one that raises, a VELACANC
// or a VELAINIT, and a VELACANC or VELAINIT followed by a failing load or evaluation at
// each later point of the interrupted activation. After each run: the error the library
// raised (or its documented silence), DispatchAPI's 0 with nothing run after the raise,
// no half-built search, a superseded activation that asks for nothing more and leaves the
// nested call's search as that call left it, nothing of the library's left after
// VELACANC, and a normal search afterwards.
//
// The table and memory hooks are those of the test module, built for both platforms: the
// sweep runs the same points on Linux and under Wine.
#include "emulated_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vhost::Arg;
using vhost::Fault;
using vhost::Host;
using vhost::Outcome;
using vhost::Value;

constexpr uint32_t kInjectedLoadError = 1234;  // what a failing HostLoadVariable gives
constexpr int32_t kInjectedEvaluateError = -1234;
const char kPersUsage[] = "usage: =VelaPers('Type', [value]) - see Vela.doc for more info";

// The nested kinds call, while the host serves a request: VELAPERS without parameters
// (raises at once), VELACANC (ends the search), VELAINIT('U') (starts a new one); the
// last two also followed by a failing load or evaluation at a later point.
enum class FaultKind {
    kLoadVariable, kEvaluate, kTableFull, kMemory, kTableFullOnward, kMemoryOnward,
    kNested, kNestedCancel, kNestedRestart, kCancelThenFault, kRestartThenFault,
};
constexpr FaultKind kAllKinds[] = {
    FaultKind::kLoadVariable, FaultKind::kEvaluate,        FaultKind::kTableFull,
    FaultKind::kMemory,       FaultKind::kTableFullOnward, FaultKind::kMemoryOnward,
    FaultKind::kNested,       FaultKind::kNestedCancel,    FaultKind::kNestedRestart,
    FaultKind::kCancelThenFault, FaultKind::kRestartThenFault,
};
constexpr size_t kKinds = sizeof kAllKinds / sizeof kAllKinds[0];

bool IsHook(FaultKind kind) {
    return kind == FaultKind::kTableFull || kind == FaultKind::kMemory ||
           kind == FaultKind::kTableFullOnward || kind == FaultKind::kMemoryOnward;
}
bool Repeats(FaultKind kind) { return kind == FaultKind::kTableFullOnward || kind == FaultKind::kMemoryOnward; }
FaultTarget TargetOf(FaultKind kind) {
    return kind == FaultKind::kTableFull || kind == FaultKind::kTableFullOnward ? kFaultTable : kFaultMemory;
}
bool ThenFaults(FaultKind kind) { return kind == FaultKind::kCancelThenFault || kind == FaultKind::kRestartThenFault; }
bool Restarts(FaultKind kind) { return kind == FaultKind::kNestedRestart || kind == FaultKind::kRestartThenFault; }
// A nested VELACANC or VELAINIT: the later call wins.
bool Supersedes(FaultKind kind) {
    return kind == FaultKind::kNestedCancel || kind == FaultKind::kNestedRestart || ThenFaults(kind);
}
bool IsNested(FaultKind kind) { return kind == FaultKind::kNested || Supersedes(kind); }

const char* NameOf(FaultKind kind) {
    switch (kind) {
    case FaultKind::kLoadVariable: return "load";
    case FaultKind::kEvaluate: return "evaluate";
    case FaultKind::kTableFull: return "table full";
    case FaultKind::kMemory: return "memory";
    case FaultKind::kTableFullOnward: return "table full from then on";
    case FaultKind::kMemoryOnward: return "memory from then on";
    case FaultKind::kNested: return "nested raise";
    case FaultKind::kNestedCancel: return "nested VELACANC";
    case FaultKind::kNestedRestart: return "nested VELAINIT";
    case FaultKind::kCancelThenFault: return "nested VELACANC, then a fault";
    case FaultKind::kRestartThenFault: return "nested VELAINIT, then a fault";
    }
    return "?";
}

bool Faultable(uint32_t service) { return service == kHostLoadVariable || service == kHostEvaluate; }

// The failure a load or an evaluation gives.
Fault FailureOf(uint32_t service, int nth) {
    if (service == kHostLoadVariable) return {kHostLoadVariable, "", nth, Fault::kReturn, kInjectedLoadError};
    return {kHostEvaluate, "", nth, Fault::kReturn, static_cast<uint32_t>(kInjectedEvaluateError)};
}

// The search as the host sees it: its handlers, the library's blocks, its own windows.
struct SearchPicture {
    int handlers = 0;   // registered and not deactivated
    int blocks = 0;
    int copies = 0;
    int windows = 0;    // the library's windows on the screen
    bool operator==(const SearchPicture&) const = default;
};

SearchPicture PictureOf(Host& host) {
    int windows = 0;
    for (const vhost::Window* w : host.libraryWindows()) windows += !w->removed;
    return {host.handlersRegistered(), host.libraryBlocks(), host.copyBlocks(), windows};
}

std::string Describe(const SearchPicture& p) {
    return std::to_string(p.handlers) + " handlers, " + std::to_string(p.blocks) + " blocks, " +
           std::to_string(p.copies) + " copies, " + std::to_string(p.windows) + " windows";
}

// No search at all, or one whole search: one handler, its key buffer (and title text),
// at most one own window, no loaded copy.
bool NoneOrWhole(const SearchPicture& p) {
    if (p == SearchPicture{}) return true;
    return p.handlers == 1 && p.blocks >= 1 && p.blocks <= 2 && p.copies == 0 && p.windows <= 1;
}

void PrintTo(const SearchPicture& p, std::ostream* out) { *out << Describe(p); }

// One action of a step: a function call or an event, and what it left.
struct ActionRecord {
    std::string function;   // the function called; "" for an event
    bool dispatched = true; // an event reaches the library only while a handler is registered
    Outcome outcome;
    size_t logBegin = 0, logEnd = 0;
    int hookRequests = 0;   // requests the armed hook counted during the action
    SearchPicture before, after;
};

// The activations that work on one search: VELAINIT and the event handler. A nested
// VELACANC or VELAINIT ends them; the others go on.
bool WorksOnTheSearch(const ActionRecord& a) { return a.function == "VELAINIT" || (a.function.empty() && a.dispatched); }

// Where a fault strikes: the point `at` (a request of the kind, a hook count, or for
// the nested kinds the step's own request during which the nested call runs), and for
// the kinds that fault after a nested call, the `later`-th load or evaluation from that
// request on (the request itself included) that then fails.
struct Aim {
    int at = 0;
    int later = 0;
};

// A step run with at most one fault armed. The step calls call(), key() and idle();
// each is recorded with its slice of the host's log.
class StepRun {
public:
    StepRun(Host& host, FaultKind kind, Aim aim) : host_(host), kind_(kind), aim_(aim) {
        faultSwitch_ = host.module().faultSwitch();
        if (aim_.at == 0) return;
        if (kind_ == FaultKind::kLoadVariable) host_.faults.push_back(FailureOf(kHostLoadVariable, aim_.at));
        if (kind_ == FaultKind::kEvaluate) host_.faults.push_back(FailureOf(kHostEvaluate, aim_.at));
        if (IsNested(kind_)) host_.onService = [this](ServiceRequest& request) { serviceSeen(request); };
    }

    Outcome call(const std::string& name, const std::vector<Arg>& args = {}) {
        ActionRecord& record = begin(name);
        record.outcome = host_.call(name, args);
        end(record);
        return record.outcome;
    }
    void key(uint32_t keyCode, uint32_t modifiers = 0) { event(kEventKey, keyCode, modifiers); }
    void type(const std::string& text) {
        for (unsigned char c : text) key(c);
    }
    void idle() { event(kEventIdle, 0, 0); }
    void advance(double seconds) { host_.advance(seconds); }

    // Disarms everything, so the checks after the step run on a plain host.
    void finish() {
        if (IsHook(kind_)) faultSwitch_(TargetOf(kind_), 0, 0);
        host_.faults.clear();
        host_.onService = nullptr;
    }

    std::vector<ActionRecord> actions;
    std::vector<Outcome> nestedOutcomes;
    std::vector<std::pair<size_t, size_t>> nestedLog;  // log slices of the nested calls
    SearchPicture nestedPicture;                        // the search the nested call left
    int hookTotal = 0;

private:
    ActionRecord& begin(const std::string& function) {
        actions.push_back({});
        ActionRecord& record = actions.back();
        record.function = function;
        record.before = PictureOf(host_);
        record.logBegin = host_.log.size();
        if (IsHook(kind_)) {
            // The hook counts per action: armed with what is left of the count, or, once
            // a repeating fault has struck, failing from the first request on.
            int remaining = aim_.at - hookTotal;
            int failAt = aim_.at == 0 ? 0 : remaining > 0 ? remaining : Repeats(kind_) ? 1 : 0;
            faultSwitch_(TargetOf(kind_), failAt, Repeats(kind_) ? 1 : 0);
        }
        return record;
    }

    void end(ActionRecord& record) {
        record.logEnd = host_.log.size();
        if (IsHook(kind_)) {
            record.hookRequests = faultSwitch_(TargetOf(kind_), 0, 0);
            hookTotal += record.hookRequests;
        }
        if (ThenFaults(kind_)) {
            // The later fault belongs to the interrupted activation alone.
            laterCountdown_ = 0;
            host_.faults.clear();
        }
        record.after = PictureOf(host_);
    }

    void event(uint16_t kind, uint32_t keyCode, uint32_t modifiers) {
        ActionRecord& record = begin("");
        record.dispatched = host_.handlerActive();
        host_.event(kind, keyCode, modifiers);
        record.outcome = host_.lastEventOutcome;
        end(record);
    }

    void serviceSeen(const ServiceRequest& request) {
        if (++served_ == aim_.at) {
            size_t begin = host_.log.size();
            if (kind_ == FaultKind::kNested) nestedOutcomes.push_back(host_.call("VELAPERS"));
            if (Supersedes(kind_) && !Restarts(kind_)) nestedOutcomes.push_back(host_.call("VELACANC"));
            if (Restarts(kind_)) nestedOutcomes.push_back(host_.call("VELAINIT", {Arg::Text("U")}));
            nestedLog.push_back({begin, host_.log.size()});
            nestedPicture = PictureOf(host_);
            laterCountdown_ = aim_.later;
        }
        // Armed while the host serves the request, so that it fails this very request.
        if (laterCountdown_ > 0 && Faultable(request.service) && --laterCountdown_ == 0) {
            host_.faults.push_back(FailureOf(request.service, 1));
        }
    }

    Host& host_;
    FaultKind kind_;
    Aim aim_;
    FaultSwitch faultSwitch_ = nullptr;
    int served_ = 0;          // the step's own requests so far
    int laterCountdown_ = 0;  // loads and evaluations until the one that fails
};

struct Scenario {
    const char* name;
    std::function<void(Host&)> prepare;  // host and library state before the step, unfaulted
    std::function<void(StepRun&)> step;      // the actions the faults are injected into
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// Log entries of an action that belong to it and not to a nested call.
std::vector<const vhost::LoggedService*> OwnEntries(const Host& host, const StepRun& run, const ActionRecord& a,
                                                    size_t from = 0) {
    std::vector<const vhost::LoggedService*> own;
    for (size_t i = std::max(a.logBegin, from); i < a.logEnd; i++) {
        bool nested = false;
        for (auto [first, last] : run.nestedLog) nested = nested || (i >= first && i < last);
        if (!nested) own.push_back(&host.log[i]);
    }
    return own;
}

bool IsRaise(uint32_t service) { return service == kHostRaiseError || service == kHostRaiseUserError; }

// The fault points of one kind in the clean run, in order.
std::vector<Aim> PointsOf(Host& host, const StepRun& clean, FaultKind kind) {
    std::vector<Aim> points;
    int own = 0;  // the step's own requests, counted as the nested kinds count them
    int counted = 0;
    for (const ActionRecord& a : clean.actions) {
        if (IsHook(kind)) {
            for (int i = 0; i < a.hookRequests; i++) points.push_back({++counted, 0});
            continue;
        }
        auto entries = OwnEntries(host, clean, a);
        for (size_t i = 0; i < entries.size(); i++) {
            own++;
            uint32_t service = entries[i]->service;
            if (kind == FaultKind::kLoadVariable && service == kHostLoadVariable) points.push_back({++counted, 0});
            if (kind == FaultKind::kEvaluate && service == kHostEvaluate) points.push_back({++counted, 0});
            if (IsNested(kind) && !ThenFaults(kind)) points.push_back({own, 0});
            if (ThenFaults(kind) && WorksOnTheSearch(a)) {
                int later = 0;
                for (size_t j = i; j < entries.size(); j++) later += Faultable(entries[j]->service);
                for (int k = 1; k <= later; k++) points.push_back({own, k});
            }
        }
    }
    return points;
}

// The action in which the fault struck, and for a service fault the request's text.
struct Strike {
    size_t action = SIZE_MAX;
    std::string text;
};

Strike FindStrike(Host& host, const StepRun& run, FaultKind kind, Aim aim) {
    int seen = 0;
    for (size_t i = 0; i < run.actions.size(); i++) {
        const ActionRecord& a = run.actions[i];
        if (IsHook(kind)) {
            seen += a.hookRequests;
            if (seen >= aim.at) return {i, ""};
            continue;
        }
        for (const vhost::LoggedService* s : OwnEntries(host, run, a)) {
            bool counts = IsNested(kind) ||
                          (kind == FaultKind::kLoadVariable && s->service == kHostLoadVariable) ||
                          (kind == FaultKind::kEvaluate && s->service == kHostEvaluate);
            if (counts && ++seen == aim.at) return {i, s->text};
        }
    }
    return {};
}

// (b) for every action: DispatchAPI gave 0, and an action that raised ended with its one
// raise: nothing of the routine ran after it.
void CheckRaisesEndTheirRoutines(Host& host, const StepRun& run) {
    for (const ActionRecord& a : run.actions) {
        if (a.dispatched) {
            EXPECT_EQ(a.outcome.dispatchResult, 0) << a.function;
        }
        auto own = OwnEntries(host, run, a);
        int raises = 0;
        for (const vhost::LoggedService* s : own) raises += IsRaise(s->service);
        EXPECT_EQ(raises, a.outcome.raised ? 1 : 0) << a.function;
        if (a.outcome.raised) {
            ASSERT_FALSE(own.empty());
            EXPECT_TRUE(IsRaise(own.back()->service))
                << a.function << ": service " << own.back()->service << " ran after the raise";
        }
    }
}

// A nested VELACANC or VELAINIT wins. An activation that works on the search stops at
// the request during which the nested call ran: it raises nothing, asks for nothing more
// than to give back what that request handed it (a window it opened, a handler it
// registered), and leaves the search exactly as the nested call left it. Every other
// activation goes on, and nothing raises.
void CheckLaterCallWins(Host& host, const StepRun& run, const Strike& strike, FaultKind kind) {
    ASSERT_EQ(run.nestedOutcomes.size(), 1u);
    EXPECT_EQ(run.nestedOutcomes[0].dispatchResult, 0);
    EXPECT_FALSE(run.nestedOutcomes[0].raised) << run.nestedOutcomes[0].errorMessage;
    for (const ActionRecord& other : run.actions) EXPECT_FALSE(other.outcome.raised) << other.function;
    const ActionRecord& a = run.actions[strike.action];
    EXPECT_TRUE(NoneOrWhole(a.after)) << Describe(a.after);
    if (Restarts(kind)) {
        EXPECT_EQ(a.after.handlers, 1) << "the new search stands";
    }
    if (!WorksOnTheSearch(a)) return;
    const vhost::LoggedService& interrupted = host.log[run.nestedLog[0].first - 1];
    std::vector<uint32_t> expected;
    if (interrupted.service == kHostOpenWindow) expected = {kHostWindowState};
    if (interrupted.service == kHostActivateHandler) expected = {kHostDeactivateHandler};
    std::vector<uint32_t> after;
    for (const vhost::LoggedService* s : OwnEntries(host, run, a, run.nestedLog[0].second)) {
        after.push_back(s->service);
        if (s->service == kHostWindowState) {
            EXPECT_EQ(s->argB, kWindowRemove) << "the window it opened, taken away";
        }
    }
    EXPECT_EQ(after, expected) << "requests after the nested call, which ran during service "
                               << interrupted.service << " '" << interrupted.text << "'";
    EXPECT_EQ(a.after, run.nestedPicture) << "the interrupted activation changed the nested call's search";
}

// (a) and the search right after the struck action.
void CheckStrike(Host& host, const StepRun& run, const Strike& strike, FaultKind kind,
                 const std::vector<ActionRecord>& clean) {
    ASSERT_LT(strike.action, run.actions.size()) << "the fault was never reached";
    const ActionRecord& a = run.actions[strike.action];
    const SearchPicture none{};
    switch (kind) {
    case FaultKind::kLoadVariable:
        ASSERT_TRUE(a.outcome.raised) << "load of " << strike.text;
        EXPECT_FALSE(a.outcome.userError);
        EXPECT_EQ(a.outcome.errorNumber, kInjectedLoadError);
        EXPECT_EQ(a.after, none) << "load of " << strike.text;
        break;
    case FaultKind::kEvaluate:
        if (strike.text == "COL()") {
            // The column is used without a test: the activation goes on.
            EXPECT_FALSE(a.outcome.raised) << a.outcome.errorNumber;
            EXPECT_EQ(a.after, clean[strike.action].after);
            break;
        }
        ASSERT_TRUE(a.outcome.raised) << "evaluation of " << strike.text;
        EXPECT_EQ(static_cast<int32_t>(a.outcome.errorNumber), kInjectedEvaluateError);
        EXPECT_EQ(a.after, none) << strike.text;
        break;
    case FaultKind::kTableFull:
    case FaultKind::kMemory:
    case FaultKind::kTableFullOnward:
    case FaultKind::kMemoryOnward:
        if (a.function == "VELASEARCH" || a.function == "VELAVERS") {
            // A text result without a handle: no result and nothing reported.
            EXPECT_FALSE(a.outcome.raised);
            EXPECT_FALSE(a.outcome.returned);
            EXPECT_EQ(a.after, a.before);
        } else if (a.function == "VELAPERS") {
            // The terminator's resize failed: 182, and the search is not touched.
            ASSERT_TRUE(a.outcome.raised);
            EXPECT_EQ(a.outcome.errorNumber, kErrorHandle);
            EXPECT_EQ(a.after, a.before);
        } else {
            ASSERT_EQ(a.function, "VELAINIT");
            ASSERT_TRUE(a.outcome.raised);
            EXPECT_EQ(a.outcome.errorNumber, kErrorHandle);
            EXPECT_EQ(a.after, none);
        }
        break;
    case FaultKind::kNested: {
        // The nested call raised in its own activation; the routine it interrupted went
        // on as if nothing had happened.
        ASSERT_EQ(run.nestedOutcomes.size(), 1u);
        const Outcome& nested = run.nestedOutcomes[0];
        EXPECT_EQ(nested.dispatchResult, 0);
        EXPECT_TRUE(nested.userError);
        EXPECT_EQ(nested.errorMessage, kPersUsage);
        EXPECT_EQ(run.nestedLog[0].second - run.nestedLog[0].first, 1u) << "the usage raise alone";
        ASSERT_EQ(run.actions.size(), clean.size());
        for (size_t i = 0; i < run.actions.size(); i++) {
            const Outcome& got = run.actions[i].outcome;
            const Outcome& want = clean[i].outcome;
            EXPECT_EQ(got.raised, want.raised) << i;
            EXPECT_EQ(got.returned, want.returned) << i;
            EXPECT_TRUE(got.result == want.result) << i << ": " << got.result.text;
            EXPECT_EQ(run.actions[i].after, clean[i].after) << i;
        }
        break;
    }
    case FaultKind::kNestedCancel:
    case FaultKind::kNestedRestart:
    case FaultKind::kCancelThenFault:
    case FaultKind::kRestartThenFault:
        CheckLaterCallWins(host, run, strike, kind);
        break;
    }
}

// (d) and (e): after VELACANC nothing of the library's is left, and a new search works.
void CheckCleanAndUsable(Host& host) {
    host.call("VELACANC");
    EXPECT_EQ(host.libraryBlocks(), 0) << "blocks of the library's after VELACANC";
    EXPECT_EQ(host.copyBlocks(), 0) << "loaded copies after VELACANC";
    EXPECT_EQ(host.usedSlots(), 0) << "blocks of any kind after VELACANC";
    EXPECT_EQ(host.handlersRegistered(), 0) << "a handler stays registered after VELACANC";
    EXPECT_EQ(host.openLibraryWindow(), nullptr) << "a window of the library's stays on the screen";

    host.useTable({"ADAMS", "BAKER", "BROWN", "CLARK", "DAVIS"});
    host.releaseVar("_VELAINTER");
    Outcome started = host.call("VELAINIT", {Arg::Text("U")});
    ASSERT_FALSE(started.raised) << started.errorNumber << started.errorMessage;
    host.call("VELAPERS", {Arg::Text("standard")});
    host.call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
    host.call("VELAGO");
    EXPECT_EQ(host.key('c'), 1);
    EXPECT_EQ(host.currentKey(), "CLARK");
    EXPECT_EQ(host.call("VELASEARCH").result.text, "C");
    host.call("VELACANC");
    EXPECT_EQ(host.usedSlots(), 0);
}

class FaultSweep : public ::testing::TestWithParam<Scenario> {
protected:
    static void TearDownTestSuite() {
        std::printf("fault sweep total: %d fault points, %d run\n", totalPoints_, totalRun_);
    }

    std::unique_ptr<Host> prepared() {
        auto host = std::make_unique<Host>(vhost::HostOptions{}, vhost::FaultModulePath());
        GetParam().prepare(*host);
        return host;
    }

    static int totalPoints_, totalRun_;
};
int FaultSweep::totalPoints_ = 0;
int FaultSweep::totalRun_ = 0;

TEST_P(FaultSweep, EveryPointFailsSoundly) {
    const Scenario& scenario = GetParam();
    int points[kKinds] = {};
    int run[kKinds] = {};
    for (FaultKind kind : kAllKinds) {
        auto k = static_cast<size_t>(kind);
        // The clean run counts the points; its host goes before the faulted runs, so
        // that each of them loads the module afresh.
        std::vector<ActionRecord> cleanActions;
        std::vector<Aim> aims;
        {
            auto cleanHost = prepared();
            ASSERT_NE(cleanHost->module().faultSwitch(), nullptr) << "the test module has no fault switch";
            StepRun clean(*cleanHost, kind, Aim{});
            scenario.step(clean);
            clean.finish();
            for (const ActionRecord& a : clean.actions) {
                ASSERT_FALSE(a.outcome.raised) << "the clean run raised " << a.outcome.errorNumber
                                               << a.outcome.errorMessage;
            }
            aims = PointsOf(*cleanHost, clean, kind);
            points[k] = static_cast<int>(aims.size());
            cleanActions = clean.actions;
        }

        for (const Aim& aim : aims) {
            SCOPED_TRACE(std::string(scenario.name) + ", " + NameOf(kind) + " at " + std::to_string(aim.at) +
                         (aim.later != 0 ? ", failing " + std::to_string(aim.later) : ""));
            auto host = prepared();
            StepRun faulted(*host, kind, aim);
            scenario.step(faulted);
            faulted.finish();
            CheckRaisesEndTheirRoutines(*host, faulted);
            Strike strike = FindStrike(*host, faulted, kind, aim);
            CheckStrike(*host, faulted, strike, kind, cleanActions);
            // (c) either the search the clean run built, or none; after a nested call
            // that started a search, that one.
            SearchPicture final = PictureOf(*host);
            if (Supersedes(kind)) {
                EXPECT_TRUE(NoneOrWhole(final)) << "half-built: " << Describe(final);
            } else {
                EXPECT_TRUE(final == SearchPicture{} || final == cleanActions.back().after)
                    << "half-built: " << Describe(final);
            }
            CheckCleanAndUsable(*host);
            run[k]++;
            if (HasFatalFailure()) return;
        }
    }
    int total = 0, totalRun = 0;
    std::string detail;
    for (FaultKind kind : kAllKinds) {
        auto k = static_cast<size_t>(kind);
        total += points[k];
        totalRun += run[k];
        detail += std::string(detail.empty() ? "" : ", ") + NameOf(kind) + " " + std::to_string(points[k]);
        if (run[k] != points[k]) detail += " (" + std::to_string(run[k]) + " run)";
    }
    std::printf("fault sweep: %-52s %4d fault points (%s), %d run\n", scenario.name, total, detail.c_str(), totalRun);
    totalPoints_ += total;
    totalRun_ += totalRun;
}

// ---------------------------------------------------------------------------------------
// The scenarios.

void Browse(Host& host) {
    host.useTable({"ADAMS", "BAKER", "BROWN", "CLARK", "DAVIS"});
    host.openWindow("Customers", 60, 15);
}

const Scenario kScenarios[] = {
    {"VELAINIT, four parameters, TALK ON",
     [](Host& host) {
         Browse(host);
         host.set("TALK", true);
         host.set("BELL", true);
         host.setVar("_VEXITKEY", Value::Number(27));
         host.setVar("_VDBLCLICK", Value::Number(11.11));  // counts as not set: _DBLCLICK
         host.call("VELAINIT", {Arg::Text("A"), Arg::Text(""), Arg::Text("Old")});  // to be replaced
     },
     [](StepRun& run) {
         run.call("VELAINIT", {Arg::Text("U"), Arg::Text("B"), Arg::Text("Name:"), Arg::Text("Customers")});
     }},
    {"VELAINIT, inline display",
     [](Host& host) {
         Browse(host);
         host.setCursor(5, 10);
         host.set("NEAR", true);
     },
     [](StepRun& run) { run.call("VELAINIT", {Arg::Text("P"), Arg::Text(""), Arg::Text("*"), Arg::Text("Customers")}); }},
    {"VELAINIT, by-reference parameters",
     [](Host& host) {
         Browse(host);
         host.setVar("mCase", Value::Text("l"));
         host.setVar("mPrefix", Value::Text("b"));
         host.setVar("mLabel", Value::Text("Find"));
         host.setVar("mTitle", Value::Text("Customers"));
         host.setVar("_VDBLCLICK", Value::Number(2));
     },
     [](StepRun& run) {
         run.call("VELAINIT", {Arg::Ref("mCase"), Arg::Ref("mPrefix"), Arg::Ref("mLabel"), Arg::Ref("mTitle")});
     }},
    {"typing, Backspace, idle reset; _VELAINTER of 4 rows",
     [](Host& host) {
         Browse(host);
         host.setArray("_VELAINTER", 4, 2,
                       {Value::Number(132), Value::Number(142), Value::Number(148), Value::Number(153),
                        Value::Number(97), Value::Number(65), Value::Number(114), Value::Number(82)});
         host.call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Key:")});
     },
     [](StepRun& run) {
         run.type("br");   // b: no row matches, toupper; r: row 4
         run.key(8);       // Backspace
         run.type("a");    // row 3
         run.advance(1);
         run.idle();       // starts the pause
         run.advance(1);
         run.idle();       // the pause exceeded: back to the prefix
     }},
    {"VELAPERS keylen, value by reference",
     [](Host& host) {
         Browse(host);
         host.setVar("nLen", Value::Integer(10));
         host.call("VELAINIT", {Arg::Text("U")});
     },
     [](StepRun& run) { run.call("VELAPERS", {Arg::Text("KEYLEN"), Arg::Ref("nLen")}); }},
    {"VELAPERS calc, type word by reference",
     [](Host& host) {
         Browse(host);
         host.setVar("mType", Value::Text("Calc"));
         host.call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Key:")});
     },
     [](StepRun& run) { run.call("VELAPERS", {Arg::Ref("mType")}); }},
    {"VELAPERS standard, with a value",
     [](Host& host) {
         Browse(host);
         host.call("VELAINIT", {Arg::Text("U")});
     },
     [](StepRun& run) { run.call("VELAPERS", {Arg::Text("standard"), Arg::Integer(3)}); }},
    {"VELASEARCH and VELAVERS results",
     [](Host& host) {
         Browse(host);
         host.call("VELAINIT", {Arg::Text("U")});
         host.type("br");
     },
     [](StepRun& run) {
         run.call("VELASEARCH");
         run.call("VELAVERS");
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultSweep, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return "Scenario" + std::to_string(info.index);
                         });

}  // namespace
