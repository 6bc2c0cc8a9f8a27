// A driver that turns a stream of choices into host actions against the loaded module:
// function calls with any count and kind of parameters, events of any kind, changes of
// the memory variables, settings, expressions, windows and the work area, faults in the
// services and in the library's own requests, nested calls while a service is served,
// and the handle table filled up. After each action it checks what a host can see: every
// DispatchAPI call gave 0, a raise was the last thing its routine did, VELASEARCH() is at
// most 250 characters (after each action that could change it, and at the end), and
// after VELACANC nothing of the library's is left.
//
// The fuzzer feeds it from its input, the soak test from a seeded generator.
#pragma once

#include "emulated_host.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vhost {

// Where the driver's choices come from. An exhausted source gives zeros and empty texts.
class ChoiceSource {
public:
    virtual ~ChoiceSource() = default;
    virtual bool exhausted() const = 0;
    virtual uint32_t below(uint32_t bound) = 0;  // 0 to bound - 1; bound is at least 1
    virtual uint32_t word() = 0;                 // any 32 bits
    virtual std::string bytes(size_t most) = 0;  // any bytes, at most `most` of them
};

// Choices from a seeded generator: the same seed gives the same run.
class SeededChoices : public ChoiceSource {
public:
    explicit SeededChoices(uint32_t seed) : generator_(seed) {}
    bool exhausted() const override { return false; }
    uint32_t below(uint32_t bound) override { return bound <= 1 ? 0 : generator_() % bound; }
    uint32_t word() override { return generator_(); }
    std::string bytes(size_t most) override;

private:
    std::mt19937 generator_;
};

class ActionDriver {
public:
    ActionDriver(Host& host, ChoiceSource& choices);

    // One action chosen by the source, then the checks.
    void step();
    // Everything disarmed, VELACANC, then the balance of the handle table: nothing of the
    // library's, no loaded copy, and the host's own filler blocks alone.
    void finish();

    // Called with a description of each broken invariant. The default aborts, which is
    // what a fuzzer wants; a test records a failure instead.
    std::function<void(const std::string&)> onViolation;

    bool trace = false;  // each action on stderr, to follow a finding

    // What each action gave, for a tool that compares two runs: every call's and event's
    // outcome (nested ones and the checks' own calls included), and the result word of
    // every operation the driver makes itself through DispatchAPI.
    std::function<void(const Outcome&)> onOutcome;
    std::function<void(uint32_t op, uint32_t argA)> onOperation;

    struct Counts {
        uint64_t actions = 0, calls = 0, events = 0, faults = 0, nested = 0;
        uint64_t delivered = 0;  // events that reached the library's handler
        uint64_t seeks = 0;      // HostSeek requests the library made
    } counts;

private:
    struct Call {
        std::string name;
        std::vector<Arg> args;
        int16_t count = 0;
    };

    void violation(const std::string& what);
    void observe(const Outcome& outcome);
    uint32_t operation(uint32_t op, uint32_t argA, uint32_t argB = 0);
    void note(const std::string& what);
    static std::string describe(const Call& call);

    // Choices.
    std::string text();
    double number();
    Value value();
    Arg arg();
    Call chooseCall();
    Call sensibleInit();
    Call sensiblePers();
    uint32_t keyCode();
    uint32_t modifiers();

    // Actions.
    void chooseAction();
    void callFunction();
    void keyEvent();
    void typeBurst();
    void otherEvent();
    void moveClock();
    void changeCasePairs();
    void changeVariable();
    void changeSetting();
    void changeExpression();
    void changeWindows();
    void changeTable();
    void armServiceFault();
    void armHook();
    void expireRepeatingFaults();
    void armNestedCall();
    void fillOrFreeTable();
    void rawOperation();

    // Running and checking.
    Outcome runCall(const Call& call);
    void runEvent(uint16_t kind, uint32_t keyCode, uint32_t modifiers);
    void checkAction(const Outcome& outcome, bool dispatched, size_t logBegin, size_t nestedBefore,
                     size_t errorsBefore);
    void checkSearchText();
    void suspendFaults();
    void resumeFaults();
    void trimLog();

    Host& host_;
    ChoiceSource& choices_;

    // Faults in force.
    std::vector<Fault> suspendedFaults_;
    std::function<void(ServiceRequest&)> suspendedHook_;
    FaultSwitch faultSwitch_ = nullptr;          // the test module's; null in the product module
    struct Armed {
        int32_t failAt = 0;    // requests from now until the one that fails; 0 none
        bool repeat = false;   // and every later one fails too
    };
    Armed memoryArmed_, tableArmed_;
    uint32_t repeatingSteps_ = 0;                // steps until a repeating fault is disarmed
    bool handlerFaulted_ = false;                // a fault touched the handler services
    size_t nestedFired_ = 0;                     // nested calls made so far
    std::vector<MemHandle> fillers_;             // the host's own blocks filling the table
};

}  // namespace vhost
