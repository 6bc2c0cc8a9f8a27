// The fault switch of the test module: a request of the library's that fails once, or
// from then on; the host's own allocations through op 2 are not counted. The product
// module has no switch.
#include "host_fixture.h"

#include <vector>

namespace {

struct Armed {
    const char* name;
    FaultTarget target;
    int32_t failAt;
    int32_t repeat;
    std::vector<bool> returned;   // VELAVERS gave its result, call by call
};

void PrintTo(const Armed& c, std::ostream* out) { *out << c.name; }

class FaultSwitchTest : public ::testing::TestWithParam<Armed> {};

// Each VELAVERS allocates one handle, one movable block: its text result. Without
// either there is no result, and no error.
TEST_P(FaultSwitchTest, FailsTheArmedRequestAndWithRepeatEveryLaterOne) {
    const Armed& c = GetParam();
    vhost::Host host(vhost::HostOptions{}, vhost::FaultModulePath());
    FaultSwitch faults = host.module().faultSwitch();
    ASSERT_NE(faults, nullptr);
    faults(kFaultMemory, 0, 0);
    faults(kFaultTable, 0, 0);
    faults(c.target, c.failAt, c.repeat);
    std::vector<bool> returned;
    for (size_t i = 0; i < c.returned.size(); i++) {
        vhost::Outcome outcome = host.call("VELAVERS", {Arg::Text("a value the host allocates")});
        EXPECT_FALSE(outcome.raised);
        returned.push_back(outcome.returned);
    }
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(faults(c.target, 0, 0), static_cast<int32_t>(c.returned.size()))
        << "one request of the library's per call, none of the host's";
    EXPECT_EQ(host.call("VELAVERS").result.text, "5.00") << "disarmed";
    EXPECT_EQ(host.usedSlots(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Switch, FaultSwitchTest,
    ::testing::Values(Armed{"None", kFaultMemory, 0, 1, {true, true, true}},
                      Armed{"MemoryOnce", kFaultMemory, 2, 0, {true, false, true, true}},
                      Armed{"MemoryFromTheSecond", kFaultMemory, 2, 1, {true, false, false, false}},
                      Armed{"TableOnce", kFaultTable, 3, 0, {true, true, false, true}},
                      Armed{"TableFromTheFirst", kFaultTable, 1, 1, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaultSwitch, TheProductModuleHasNone) {
    vhost::Host host;
    EXPECT_EQ(host.module().faultSwitch(), nullptr);
}

}  // namespace
