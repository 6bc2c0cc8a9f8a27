// What one typed character costs the library, case by case: a host program starts a
// search through the emulated host, then types keys and Ctrl+Y, as a person would.
//
//   keystroke_bench CASE [CYCLES]
//
// CASE is A (mode 'A', 10-character keys, own window), calc (a calc key of length 20),
// A250 (mode 'A', 250-character keys), U or P (a 4-row _VELAINTER that no typed key is
// in). Each cycle types one key and then Ctrl+Y.
//
// The case runs twice. First against the test module, which counts the library's
// memory requests and handle allocations: the host requests and allocations per typed
// character are printed. Then against the product module inside MeasuredKeys, the one
// routine scripts/bench.sh has callgrind collect; the instructions are taken from
// callgrind's output there.

#include "emulated_host.h"
#include "platform/fault_hook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vhost::Arg;
using vhost::Value;

constexpr uint32_t kCtrlFlag = 0x2000;
constexpr uint32_t kCtrlYCode = 0x19;

struct Case {
    const char* name;
    char mode;          // the case mode VELAINIT is given
    bool calc;          // calc key of length 20
    int keyChars;       // characters typed before each Ctrl+Y
    bool nationalPairs; // a 4-row _VELAINTER
};

constexpr Case kCases[] = {
    {"A", 'A', false, 10, false},
    {"calc", 'A', true, 10, false},
    {"A250", 'A', false, 250, false},
    {"U", 'U', false, 10, true},
    {"P", 'P', false, 10, true},
};

constexpr int kCalcKeyLength = 20;

// The keys typed, one per cycle: letters for the text cases, digits for calc.
std::vector<std::string> TypedKeys(const Case& c, int cycles) {
    std::vector<std::string> keys;
    for (int i = 0; i < cycles; i++) {
        std::string key;
        for (int j = 0; j < c.keyChars; j++) {
            int k = (i * 7 + j * 3) % 26;
            if (c.calc) key += static_cast<char>('0' + (i + j) % 10);
            else if (c.mode == 'A') key += static_cast<char>('A' + k);
            else key += static_cast<char>('a' + k);
        }
        keys.push_back(key);
    }
    return keys;
}

// Index keys that every typed key's every stage is found among, as the host sees it:
// upper case for 'U' and 'P' (the key the library seeks), each stage padded to the key
// length for calc.
std::vector<std::string> IndexKeys(const Case& c, const std::vector<std::string>& typed) {
    std::vector<std::string> keys;
    for (const std::string& t : typed) {
        std::string key = t;
        if (c.mode == 'U') {
            for (char& ch : key) ch = static_cast<char>(ch - 'a' + 'A');
        } else if (c.mode == 'P') {
            for (size_t j = 0; j < key.size(); j++) key[j] = static_cast<char>(j == 0 ? key[j] - 'a' + 'A' : key[j]);
        }
        if (!c.calc) {
            keys.push_back(key);
            continue;
        }
        for (size_t n = 1; n <= key.size(); n++) {
            keys.push_back(std::string(kCalcKeyLength - n, ' ') + key.substr(0, n));
        }
    }
    return keys;
}

void StartSearch(vhost::Host& host, const Case& c, const std::vector<std::string>& typed) {
    host.useTable(IndexKeys(c, typed));
    if (c.nationalPairs) {
        // Four pairs of code-page letters above 127: no typed key is among them.
        host.setArray("_VELAINTER", 4, 2,
                      {Value::Number(132), Value::Number(142), Value::Number(148), Value::Number(153),
                       Value::Number(129), Value::Number(154), Value::Number(164), Value::Number(165)});
    }
    if (c.calc) {
        host.call("VELAPERS", {Arg::Text("calc")});
        host.call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(kCalcKeyLength)});
    }
    vhost::Outcome started = host.call("VELAINIT", {Arg::Text(std::string(1, c.mode)), Arg::Text(""), Arg::Text("Find:")});
    if (started.raised || !host.handlerActive()) {
        std::fprintf(stderr, "keystroke_bench: VELAINIT failed\n");
        std::exit(1);
    }
}

// The keystrokes themselves; callgrind collects inside this routine only.
[[gnu::noinline]] void MeasuredKeys(vhost::Host& host, const std::vector<std::string>& typed) {
    for (const std::string& key : typed) {
        for (unsigned char ch : key) host.key(ch);
        host.key(kCtrlYCode, kCtrlFlag);
    }
}

// Host requests, misses and allocations per typed character, on the test module.
void Count(const Case& c, const std::vector<std::string>& typed, long characters) {
    vhost::Host host(vhost::HostOptions{}, vhost::FaultModulePath());
    FaultSwitch faults = host.module().faultSwitch();
    if (faults == nullptr) {
        std::fprintf(stderr, "keystroke_bench: the test module has no fault switch\n");
        std::exit(1);
    }
    StartSearch(host, c, typed);
    host.log.clear();
    faults(kFaultMemory, 0, 0);
    faults(kFaultTable, 0, 0);
    size_t typingRequests = 0;  // requests of the typed characters, Ctrl+Y's apart
    for (const std::string& key : typed) {
        size_t before = host.log.size();
        for (unsigned char ch : key) host.key(ch);
        typingRequests += host.log.size() - before;
        host.key(kCtrlYCode, kCtrlFlag);
    }
    long allocations = faults(kFaultMemory, 0, 0) + faults(kFaultTable, 0, 0);
    std::printf("case %s: characters %ld events %ld requests %zu typing-requests %zu seeks %d not-found %d "
                "allocations %ld errors %zu\n",
                c.name, characters, characters + static_cast<long>(typed.size()), host.log.size(), typingRequests,
                host.count(kHostSeek), host.count(kHostGoToRecord), allocations, host.errors.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: keystroke_bench A|calc|A250|U|P [CYCLES]\n");
        return 2;
    }
    const Case* chosen = nullptr;
    for (const Case& c : kCases) {
        if (std::strcmp(c.name, argv[1]) == 0) chosen = &c;
    }
    if (chosen == nullptr) {
        std::fprintf(stderr, "keystroke_bench: unknown case %s\n", argv[1]);
        return 2;
    }
    int cycles = argc > 2 ? std::atoi(argv[2]) : (chosen->keyChars > 10 ? 8 : 100);
    std::vector<std::string> typed = TypedKeys(*chosen, cycles);
    long characters = static_cast<long>(cycles) * chosen->keyChars;
    Count(*chosen, typed, characters);

    vhost::Host host;
    StartSearch(host, *chosen, typed);
    MeasuredKeys(host, typed);
    return host.errors.empty() ? 0 : 1;
}
