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

// VELAINIT claims its search before the close it begins with: a VELACANC while the host
// serves that close wins, and no search is left, neither the old nor the new.
TEST_F(NestingTest, CancelWhileVelaInitClosesTheRunningSearchWins) {
    for (uint32_t service : {kHostDeactivateHandler, kHostWindowState}) {
        SCOPED_TRACE("service " + std::to_string(service));
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Old:")}));
        During(service, [this] { call("VELACANC"); });
        vhost::Outcome outer = call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("New:")});
        ASSERT_NE(nestedEnd, 0u);
        EXPECT_FALSE(outer.raised);
        EXPECT_TRUE(RequestsAfterNested().empty());
        EXPECT_TRUE(NoSearchLeft());
        EXPECT_EQ(host->handlersRegistered(), 0);
        ExpectNothingLeft();
    }
}

// VELAPERS claims no search: a new search started while the host loads its value leaves
// it to finish, and the next keystroke of the new search uses the setting.
TEST_F(NestingTest, VelaPersFinishesWhateverANestedCallDoes) {
    host->setVar("nLen", Value::Integer(3));
    During(kHostLoadVariable, [this] { call("VELAINIT", {Arg::Text("U")}); });
    vhost::Outcome pers = call("VELAPERS", {Arg::Text("keylen"), Arg::Ref("nLen")});
    ASSERT_NE(nestedEnd, 0u);
    EXPECT_FALSE(pers.raised) << pers.errorMessage;
    EXPECT_TRUE(host->handlerActive());
    host->type("smythe");
    EXPECT_EQ(LastSought(), "SMY");
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
    ExpectNothingLeft();
}

// A keystroke whose case conversion asks the host, and a nested keystroke meanwhile that
// fills the key to its length: the interrupted character finds no room left and is not
// stored. At the full 250 characters it would be written past the key buffer.
TEST_F(NestingTest, NestedKeystrokeThatFillsTheKeyLeavesNoRoomForTheInterruptedOne) {
    for (int keyLength : {3, 250}) {
        SCOPED_TRACE("key length " + std::to_string(keyLength));
        call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(keyLength)});
        std::string prefix(static_cast<size_t>(keyLength - 2), 'B');
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(prefix)}));
        host->type("r");
        During(kHostNameIndex, [this] { host->key('o'); });  // the conversion's first request
        host->key('w');
        ASSERT_NE(nestedEnd, 0u) << "the conversion asked the host nothing";
        EXPECT_EQ(Searched(), prefix + "RO") << "the key stops at its length";
        EXPECT_EQ(LastSought(), prefix + "RO");
        host->onService = nullptr;
        host->key(8);
        host->type("b");
        EXPECT_EQ(Searched(), prefix + "RB");
        ExpectNothingLeft();
    }
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(250)});
}

// The service entry a nested op 0 hands over: it counts the requests and passes them on
// to the entry of the host it was handed for.
int requestsThroughSecondEntry = 0;
ServiceEntry entryBehindSecond = nullptr;
int32_t VELA_FASTCALL SecondEntry(ServiceRequest* request) {
    requestsThroughSecondEntry++;
    return entryBehindSecond(request);
}

// Op 0 again while the host serves a request of a keystroke: the keystroke's later
// requests go to the service entry it handed over, and so do the next keystroke's.
TEST_F(NestingTest, OpZeroWhileARequestIsServedReplacesTheServiceEntry) {
    ASSERT_TRUE(Start({Arg::Text("A"), Arg::Text(""), Arg::Text("Find:")}));
    requestsThroughSecondEntry = 0;
    entryBehindSecond = host->serviceEntry();
    During(kHostSetCursor, [this] {
        EntryRequest again{};
        again.op = kOpInit;
        again.routine = reinterpret_cast<uint32_t>(reinterpret_cast<void*>(&SecondEntry));
        again.argA = reinterpret_cast<uint32_t>(host->handles());
        again.argB = reinterpret_cast<uint32_t>(host->registry());
        host->dispatch(again);
    });
    host->key('S');
    ASSERT_NE(nestedEnd, 0u) << "the cursor was never set";
    EXPECT_EQ(RequestsAfterNested(), (std::vector<uint32_t>{kHostWriteText, kHostRecordPosition, kHostSeek}));
    EXPECT_EQ(requestsThroughSecondEntry, 3);
    host->key('M');
    EXPECT_EQ(requestsThroughSecondEntry, 7);
    EXPECT_EQ(LastSought(), "SM");
    host->onService = nullptr;
    host->init();  // the host's own entry again
    ExpectNothingLeft();
}

// While the host opens VELAINIT's window it ends the search and then runs op 0 without
// a service entry: the superseded activation has nothing to send its window's removal
// through, so it sends nothing and ends quietly; the window stays the host's to clear.
TEST_F(NestingTest, SupersededWhereOpZeroLeftNoServiceEntrySendsNothing) {
    During(kHostOpenWindow, [this] {
        call("VELACANC");
        EntryRequest none{};
        none.op = kOpInit;  // routine 0: the thread has no service entry from now on
        none.argA = reinterpret_cast<uint32_t>(host->handles());
        none.argB = reinterpret_cast<uint32_t>(host->registry());
        host->dispatch(none);
    });
    vhost::Outcome outer = call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Old:")});
    ASSERT_NE(nestedEnd, 0u) << "the window was never opened";
    EXPECT_FALSE(outer.raised);
    EXPECT_TRUE(RequestsAfterNested().empty());
    EXPECT_EQ(host->libraryBlocks(), 0);
    EXPECT_EQ(host->copyBlocks(), 0);
    EXPECT_EQ(host->handlersRegistered(), 0);
    EXPECT_NE(host->openLibraryWindow(), nullptr) << "nothing could take the window away";
    host->onService = nullptr;
    host->init();
}

}  // namespace

namespace {

// A nested VELAINIT while the host serves one request of an activation, and then a
// failure: of that same request, or of a later one of the same activation. The nested
// search stands (its handler registered, its key buffer held, its window on the
// screen), and the interrupted activation ends quietly: it raises nothing, asks for
// nothing more and touches the new search nowhere.
struct LaterFailure {
    const char* name;
    bool keystroke;            // the interrupted activation is a keystroke, else VELAINIT
    uint32_t service;          // the request during which the nested VELAINIT runs
    const char* text;          // that request's text
    uint32_t failing;          // the request that then fails, by service and text
    const char* failingText;
};

void PrintTo(const LaterFailure& c, std::ostream* out) { *out << c.name; }

class NestedThenFailure : public SearchTest, public ::testing::WithParamInterface<LaterFailure> {};

TEST_P(NestedThenFailure, TheNestedSearchStands) {
    const LaterFailure& c = GetParam();
    host->setVar("_VEXITKEY", Value::Number(27));
    host->setArray("_VELAINTER", 2, 2, {Value::Number(132), Value::Number(142), Value::Number(97),
                                        Value::Number(65)});
    if (c.keystroke) {
        ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text(""), Arg::Text("Old:")}));
    }
    host->log.clear();

    bool done = false;
    size_t nestedEnd = 0;
    vhost::Outcome nested;
    host->onService = [&](ServiceRequest& r) {
        if (done || r.service != c.service || host->log.back().text != c.text) return;
        done = true;
        nested = call("VELAINIT", {Arg::Text("L"), Arg::Text(""), Arg::Text("New:")});
        nestedEnd = host->log.size();
        // Armed now: the nested call's own requests are served as asked.
        uint32_t error = c.failing == kHostEvaluate ? static_cast<uint32_t>(-1234) : 1234u;
        host->faults.push_back({c.failing, c.failingText, 1, vhost::Fault::kReturn, error});
    };
    vhost::Outcome outer;
    if (c.keystroke) {
        host->key('b');
        outer = host->lastEventOutcome;
    } else {
        outer = call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Old:")});
    }
    host->onService = nullptr;
    host->faults.clear();
    ASSERT_TRUE(done) << "the request was never served";
    EXPECT_FALSE(nested.raised) << nested.errorNumber << nested.errorMessage;
    EXPECT_FALSE(outer.raised) << outer.errorNumber << outer.errorMessage;
    std::vector<uint32_t> after;
    for (size_t i = nestedEnd; i < host->log.size(); i++) after.push_back(host->log[i].service);
    EXPECT_EQ(after, std::vector<uint32_t>{}) << "the interrupted activation went on";

    EXPECT_EQ(host->handlersRegistered(), 1);
    EXPECT_TRUE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 1) << "the new search's key buffer";
    EXPECT_EQ(host->copyBlocks(), 0);
    int onScreen = 0;
    for (const vhost::Window* w : host->libraryWindows()) onScreen += !w->removed;
    EXPECT_EQ(onScreen, 1);
    ASSERT_NE(host->openLibraryWindow(), nullptr);
    EXPECT_EQ(host->openLibraryWindow()->line(0).substr(0, 4), "New:");

    // The new search types in lower case from an empty key.
    host->releaseVar("_VELAINTER");
    EXPECT_EQ(host->key('B'), 1);
    EXPECT_EQ(LastSought(), "b");
    EXPECT_EQ(host->currentKey(), "baker");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, NestedThenFailure,
    ::testing::Values(
        LaterFailure{"ExitKeyNameThenItsLoadFails", false, kHostNameIndex, "_VEXITKEY",
                     kHostLoadVariable, "_VEXITKEY"},
        LaterFailure{"FirstCasePairThenTheNextFails", true, kHostLoadVariable, "_VELAINTER(1,1)",
                     kHostLoadVariable, "_VELAINTER(2,1)"},
        LaterFailure{"NearSettingThatFailsItself", false, kHostEvaluate, "SET('NEAR')",
                     kHostEvaluate, "SET('NEAR')"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
