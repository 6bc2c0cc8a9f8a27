// A host that calls into the library again while it serves one of its requests, and
// ends the search or starts another with that call. The later call wins: the routine it
// interrupted stops at once, touches neither the released key buffer nor the new
// search, and leaves no block, window or handler registration behind.
#include "search_fixture.h"

namespace {

class NestingTest : public SearchTest {
protected:
    // Runs `nested` once, while the host serves the first request `service` from now.
    void During(uint32_t service, std::function<void()> nested) {
        auto done = std::make_shared<bool>(false);
        host->onService = [this, service, nested, done](ServiceRequest& request) {
            if (*done || request.service != service) return;
            *done = true;
            nestedAt = host->log.size();
            nested();
            nestedEnd = host->log.size();
        };
    }

    // What the library asked for after the nested call returned.
    std::vector<uint32_t> RequestsAfterNested() {
        std::vector<uint32_t> after;
        for (size_t i = nestedEnd; i < host->log.size(); i++) after.push_back(host->log[i].service);
        return after;
    }

    void ExpectNothingLeft() {
        call("VELACANC");
        EXPECT_EQ(host->libraryBlocks(), 0);
        EXPECT_EQ(host->copyBlocks(), 0);
        EXPECT_EQ(host->handlersRegistered(), 0);
        EXPECT_EQ(host->openLibraryWindow(), nullptr);
    }

    size_t nestedAt = 0, nestedEnd = 0;
};

// The calc keystroke writes the unpadded key back into the key buffer after the seek;
// when the host ends the search while it seeks, that buffer is gone.
TEST_F(NestingTest, CancelWhileTheHostSeeksEndsTheKeystroke) {
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Key:")}));
    call("VELAPERS", {Arg::Text("calc")});
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(8)});
    host->set("BELL", true);
    host->type("b");

    During(kHostSeek, [this] { call("VELACANC"); });
    host->key('r');
    ASSERT_NE(nestedEnd, 0u) << "the seek was never served";
    EXPECT_TRUE(RequestsAfterNested().empty()) << "the keystroke went on after its search ended";
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 0);
    EXPECT_EQ(call("VELASEARCH").result.text, "      BR") << "the key as it was sought";

    call("VELAPERS", {Arg::Text("standard")});
    ASSERT_TRUE(Start({Arg::Text("U")}));
    host->type("c");
    EXPECT_EQ(host->currentKey(), "CLARK");
    ExpectNothingLeft();
}

// Each request of a keystroke, and a new search started while it is served: the new
// search keeps its own key, and the old keystroke writes nothing into it.
TEST_F(NestingTest, RestartDuringEachRequestOfAKeystroke) {
    const uint32_t services[] = {kHostSetCursor, kHostWriteText, kHostRecordPosition, kHostSeek,
                                 kHostPutChar, kHostGoToRecord, kHostClearArea};
    for (uint32_t service : services) {
        SCOPED_TRACE("service " + std::to_string(service));
        host->set("BELL", true);
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("B"), Arg::Text("Key:")}));
        During(service, [this] { call("VELAINIT", {Arg::Text("U"), Arg::Text("C")}); });
        host->key(service == kHostClearArea ? 8 : 'z');  // BZ is not found: bell, pointer back
        ASSERT_NE(nestedEnd, 0u);
        EXPECT_TRUE(RequestsAfterNested().empty());
        EXPECT_EQ(host->handlersRegistered(), 1);
        EXPECT_EQ(host->libraryBlocks(), 1) << "the new search's key buffer";
        host->onService = nullptr;
        host->type("l");
        EXPECT_EQ(Searched(), "CL") << "the new search's key, its prefix intact";
        ExpectNothingLeft();
    }
}

// A new search started while the host opens the first one's window, shows it, or
// registers its handler: one window and one registration stay, the new search's. What
// the old activation was given meanwhile it hands back.
TEST_F(NestingTest, RestartWhileAnActivationOpensItsWindowOrRegisters) {
    struct Case {
        uint32_t service;
        std::vector<uint32_t> after;   // the old activation's requests after the nested call
    };
    const Case cases[] = {{kHostOpenWindow, {kHostWindowState}},  // its own window away
                          {kHostWindowState, {}},
                          {kHostActivateHandler, {kHostDeactivateHandler}}};  // its registration back
    for (const Case& c : cases) {
        SCOPED_TRACE("service " + std::to_string(c.service));
        During(c.service, [this] { call("VELAINIT", {Arg::Text("L"), Arg::Text(""), Arg::Text("New:")}); });
        vhost::Outcome outer = call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Old:"), Arg::Text("Customers")});
        EXPECT_FALSE(outer.raised);
        EXPECT_EQ(RequestsAfterNested(), c.after);
        EXPECT_EQ(host->handlersRegistered(), 1);
        EXPECT_EQ(host->libraryBlocks(), 1) << "the new search has no title filter";
        int onScreen = 0;
        for (const vhost::Window* w : host->libraryWindows()) onScreen += !w->removed;
        EXPECT_EQ(onScreen, 1);
        ASSERT_NE(host->openLibraryWindow(), nullptr);
        EXPECT_EQ(host->openLibraryWindow()->line(0).substr(0, 4), "New:");
        ExpectNothingLeft();
    }
}

// VELACANC's own requests: a new search started while the close is served stands.
TEST_F(NestingTest, RestartWhileTheCloseIsServedStands) {
    for (uint32_t service : {kHostDeactivateHandler, kHostWindowState}) {
        SCOPED_TRACE("service " + std::to_string(service));
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Old:")}));
        During(service, [this] { call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("New:")}); });
        call("VELACANC");
        EXPECT_TRUE(host->handlerActive());
        EXPECT_EQ(host->handlersRegistered(), 1);
        EXPECT_EQ(host->libraryBlocks(), 1);
        ASSERT_NE(host->openLibraryWindow(), nullptr);
        EXPECT_EQ(host->openLibraryWindow()->line(0).substr(0, 4), "New:");
        host->type("br");
        EXPECT_EQ(host->currentKey(), "BROWN");
        ExpectNothingLeft();
    }
}

}  // namespace
