// Hosts side by side in one process: each has a service entry of its own, so a module
// serves the host that loaded it, whatever other hosts are alive.
#include "emulated_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using vhost::Arg;
using vhost::Host;

std::vector<std::string> Sought(const Host& host) {
    std::vector<std::string> keys;
    for (const vhost::LoggedService* s : host.calls(kHostSeek)) keys.push_back(s->text);
    return keys;
}

void Cancel(Host& host) {
    host.call("VELACANC");
    EXPECT_EQ(host.libraryBlocks(), 0);
    EXPECT_EQ(host.copyBlocks(), 0);
}

// The product module and the test module, each in its own host, typed into in turns.
TEST(TwinHosts, EachModuleServesTheHostThatLoadedIt) {
    Host product({}, vhost::DefaultModulePath());
    Host test({}, vhost::FaultModulePath());
    product.useTable({"ALPHA", "BETA"});
    test.useTable({"GAMMA", "DELTA", "DELTOID"});
    ASSERT_FALSE(product.call("VELAINIT", {Arg::Text("U")}).raised);
    ASSERT_FALSE(test.call("VELAINIT", {Arg::Text("U")}).raised);
    EXPECT_NE(product.serviceEntry(), test.serviceEntry());

    product.key('b');
    test.key('d');
    test.key('e');
    product.key('e');
    EXPECT_EQ(Sought(product), (std::vector<std::string>{"B", "BE"}));
    EXPECT_EQ(Sought(test), (std::vector<std::string>{"D", "DE"}));
    EXPECT_EQ(product.recno(), 2);
    EXPECT_EQ(test.recno(), 2);
    EXPECT_EQ(product.call("VELASEARCH").result.text, "BE");
    EXPECT_EQ(test.call("VELASEARCH").result.text, "DE");
    Cancel(product);
    Cancel(test);
}

// A host that goes leaves the other served; its entry serves the next host made.
TEST(TwinHosts, AHostThatGoesLeavesTheOtherServed) {
    auto first = std::make_unique<Host>(vhost::HostOptions{}, vhost::DefaultModulePath());
    Host second({}, vhost::FaultModulePath());
    ServiceEntry freed = first->serviceEntry();
    first.reset();
    second.useTable({"ONE", "TWO"});
    ASSERT_FALSE(second.call("VELAINIT", {Arg::Text("U")}).raised);
    second.key('t');
    EXPECT_EQ(Sought(second), (std::vector<std::string>{"T"}));
    Cancel(second);

    Host third({}, vhost::DefaultModulePath());
    EXPECT_EQ(third.serviceEntry(), freed);
    third.useTable({"X"});
    EXPECT_FALSE(third.call("VELAINIT", {Arg::Text("U")}).raised);
    third.key('x');
    EXPECT_EQ(Sought(third), (std::vector<std::string>{"X"}));
    EXPECT_EQ(second.count(kHostSeek), 1) << "the second host saw the third's keystroke";
    Cancel(third);
}

// The pool of entries is finite: one host past it is refused, and a freed entry is
// taken again.
TEST(TwinHosts, HostsPastThePoolOfEntriesAreRefused) {
    std::vector<std::unique_ptr<Host>> hosts;
    try {
        for (;;) hosts.push_back(std::make_unique<Host>());
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("service entries"), std::string::npos) << refused.what();
    }
    ASSERT_GE(hosts.size(), 2u);
    ServiceEntry freed = hosts.back()->serviceEntry();
    hosts.pop_back();
    hosts.push_back(std::make_unique<Host>());
    EXPECT_EQ(hosts.back()->serviceEntry(), freed);
}

}  // namespace
