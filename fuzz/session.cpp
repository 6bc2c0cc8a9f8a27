// The fuzzing session; see session.h.
#include "session.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The library keeps its state as long as the module is loaded, and here the module
// stays loaded. Every session therefore starts from one state, reached through the
// library's own functions: settings back to their load values, one found seek, the
// pause clock started, no search, an empty last key.
void ResetLibrary(const std::string& modulePath) {
    using vhost::Arg;
    vhost::Host host(vhost::HostOptions{}, modulePath);
    host.useTable({"A"});
    host.call("VELAINIT", {Arg::Text("A")});
    host.key('A');
    host.idle();
    host.call("VELACANC");
    host.call("VELAINIT", {Arg::Text("A")});
    host.call("VELACANC");
    host.call("VELAPERS", {Arg::Text("standard")});
    host.call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
    host.call("VELAGO");
}

}  // namespace

const std::string& PinModule() {
    static const std::string path = [] {
        std::string module = vhost::DefaultModulePath("vela50_faults.so");
        if (dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", module.c_str(), dlerror());
            std::exit(1);
        }
        return module;
    }();
    return path;
}

void RunSession(vhost::ChoiceSource& choices, size_t maxActions, bool trace) {
    RunSessionOn(PinModule(), choices, maxActions, trace);
}

void RunSessionOn(const std::string& modulePath, vhost::ChoiceSource& choices, size_t maxActions,
                  bool trace, const SessionWatch& watch) {
    ResetLibrary(modulePath);
    vhost::HostOptions options;
    // A small table now and then, so that it fills up for real.
    if (choices.below(4) == 0) options.handleCapacity = static_cast<uint16_t>(2 + choices.below(39));
    options.registryCapacity = static_cast<uint16_t>(1 + choices.below(64));
    options.terminateTitles = choices.below(8) != 0;

    vhost::Host host(options, modulePath);
    vhost::ActionDriver driver(host, choices);
    driver.trace = trace;
    if (watch.started) watch.started(host, driver);
    for (size_t i = 0; i < maxActions && !choices.exhausted(); i++) {
        driver.step();
        if (watch.stepped) watch.stepped();
    }
    if (watch.finishing) watch.finishing();
    driver.finish();
    if (watch.finished) watch.finished();
}
