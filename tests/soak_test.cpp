// The soak: a long seeded session of random events and calls through the emulated host
// (the action driver the fuzzer uses: every function with any parameters, events of
// every kind, changed variables, settings, windows and tables, faults and nested calls),
// checked after each action as the host sees it; at the end the HandleTable is exactly
// as it was before the session. VELA_SOAK_EVENTS and VELA_SOAK_SEED change the length
// and the seed; the same seed gives the same session.
#include "action_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// The table's hint and every slot.
std::vector<uint32_t> TableImage(HandleTable* table) {
    std::vector<uint32_t> image(table->slots, table->slots + table->capacity);
    image.push_back(table->hint);
    return image;
}

TEST(Soak, AMillionEventsAndCallsLeaveTheTableAsItWas) {
    // Random events and calls, not counting the VELASEARCH check after each action.
    const uint64_t target = FromEnvironment("VELA_SOAK_EVENTS", 1000000);
    const auto seed = static_cast<uint32_t>(FromEnvironment("VELA_SOAK_SEED", 20261222));

    vhost::Host host(vhost::HostOptions{}, vhost::FaultModulePath());
    const std::vector<uint32_t> baseline = TableImage(host.handles());
    vhost::SeededChoices choices(seed);
    vhost::ActionDriver driver(host, choices);
    driver.trace = std::getenv("VELA_TRACE") != nullptr;  // every action on stderr
    std::string broken;
    driver.onViolation = [&](const std::string& what) {
        if (broken.empty()) broken = what;
    };

    while (driver.counts.calls + driver.counts.events < target && broken.empty()) driver.step();
    driver.finish();
    const vhost::ActionDriver::Counts& n = driver.counts;

    EXPECT_EQ(broken, "") << "at action " << n.actions << " of the session with seed " << seed;
    EXPECT_EQ(TableImage(host.handles()), baseline) << "the HandleTable is not back to its baseline";
    auto u = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    std::printf("soak: %llu events and calls (%llu events, %llu of them handled by a search; %llu calls) "
                "in %llu actions; %llu seeks, %llu faults armed, %llu nested calls; seed %u\n",
                u(n.events + n.calls), u(n.events), u(n.delivered), u(n.calls), u(n.actions), u(n.seeks),
                u(n.faults), u(n.nested), seed);
}

}  // namespace
