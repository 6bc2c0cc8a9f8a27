// A service that fails inside the host (memory runs out while it is served) while the
// library waits on it: nothing is thrown through the library's frames. The library sees
// the host's error 43 and ends its activation as after any host error, the failure
// reaches the host's caller once DispatchAPI has returned, and the host's session goes
// on: the host's own text blocks freed, the library's state sound for the next call.
#include "host_fixture.h"

#include <new>

namespace {

struct FailingService {
    const char* name;
    uint32_t service;    // the first request of this service throws
    bool byKey;          // the failure comes in a key event after VELAINIT, not in VELAINIT
};

const FailingService kFailing[] = {
    {"EvaluateInInit", kHostEvaluate, false},
    {"OpenWindowInInit", kHostOpenWindow, false},
    {"ActivateHandlerInInit", kHostActivateHandler, false},
    {"SeekInKey", kHostSeek, true},
    {"WriteTextInKey", kHostWriteText, true},
};

class ServiceFailure : public HostTest, public ::testing::WithParamInterface<FailingService> {
protected:
    void FailOnce(uint32_t service) {
        host->onService = [service, failed = false](ServiceRequest& request) mutable {
            if (request.service != service || failed) return;
            failed = true;
            throw std::bad_alloc();
        };
    }
    vhost::Outcome Init() { return call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Name:")}); }
};

TEST_P(ServiceFailure, ReachesTheHostsCallerAndTheSessionGoesOn) {
    const FailingService& c = GetParam();
    host->useTable({"ADAMS", "BAKER", "BROWN"});
    if (c.byKey) {
        ASSERT_FALSE(Init().raised);
    }
    FailOnce(c.service);
    if (c.byKey) {
        EXPECT_THROW(host->key('b'), std::bad_alloc);
    } else {
        EXPECT_THROW(Init(), std::bad_alloc);
    }
    host->onService = nullptr;
    EXPECT_TRUE(host->errors.empty()) << "the host's own failure is no error of the library";
    EXPECT_EQ(host->blocksTagged(vhost::Host::kHostTag), 0) << "the call's text parameters were freed";
    EXPECT_EQ(host->copyBlocks(), 0);

    // The next search runs as ever.
    ASSERT_FALSE(Init().raised);
    host->type("br");
    EXPECT_EQ(host->currentKey(), "BROWN");
    EXPECT_EQ(call("VELASEARCH").result.text, "BR");
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceFailure, ::testing::ValuesIn(kFailing),
                         [](const auto& info) { return std::string(info.param.name); });

// The failed request came back to the library as an error service: the library asked
// nothing more in that event, as after a host that raises an error while it serves.
TEST_F(HostTest, TheLibraryAsksNothingAfterAFailedService) {
    host->useTable({"ADAMS", "BAKER"});
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U")}).raised);
    host->onService = [](ServiceRequest& request) {
        if (request.service == kHostSeek) throw std::bad_alloc();
    };
    size_t before = host->log.size();
    EXPECT_THROW(host->key('b'), std::bad_alloc);
    ASSERT_GT(host->log.size(), before);
    EXPECT_EQ(host->log.back().service, static_cast<uint32_t>(kHostSeek));
    EXPECT_EQ(host->count(kHostSeek), 1);
}

}  // namespace
