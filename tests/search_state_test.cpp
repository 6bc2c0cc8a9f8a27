// The life of a search as the host sees it: what a completed, a failed and a closed
// activation hold, suspension, the status functions around it, and the unwind of an
// event and of a failed terminator.
#include "host_fixture.h"

namespace {

class SearchStateTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host->useTable({"ADAMS", "BAKER", "BROWN", "CLARK", "DAVIS"});
        browse = host->openWindow("Customers", 60, 15);
    }
    uint32_t browse = 0;
};

// After load, after a completed VELAINIT, after one that failed, and after the close:
// the handler, the library's blocks and the own window.
TEST_F(SearchStateTest, StateAfterEachStep) {
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 0);

    auto started = call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")});
    ASSERT_FALSE(started.raised) << started.errorMessage;
    EXPECT_TRUE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 2) << "the key buffer and the title text";
    ASSERT_NE(host->openLibraryWindow(), nullptr);
    EXPECT_TRUE(host->openLibraryWindow()->visible);

    // A failing activation first ends the running search, then leaves none.
    host->faults.push_back({kHostEvaluate, "SET('BELL')", 0, vhost::Fault::kReturn, static_cast<uint32_t>(-7)});
    auto failed = call("VELAINIT", {Arg::Text("A"), Arg::Text(""), Arg::Text("Key")});
    EXPECT_TRUE(failed.raised);
    EXPECT_EQ(static_cast<int32_t>(failed.errorNumber), -7);
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 0);
    EXPECT_EQ(host->openLibraryWindow(), nullptr) << "both windows were taken away";
    EXPECT_EQ(host->libraryWindows().size(), 2u);
    host->faults.clear();

    // Without a handler the keys reach the host.
    EXPECT_EQ(host->key('B'), 0);
    EXPECT_EQ(host->recno(), 1);

    ASSERT_FALSE(call("VELAINIT").raised);
    EXPECT_TRUE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 1) << "the key buffer alone";
    call("VELACANC");
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 0);
}

// The close of a search with an own window: handler off, texts released, window taken
// away; the last seek is still reported.
TEST_F(SearchStateTest, CancelDuringASearchWithAnOwnWindow) {
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Name"), Arg::Text("Customers")}).raised);
    uint32_t id = host->handlerId();
    ASSERT_NE(id, 0u);
    host->type("br");
    EXPECT_EQ(host->currentKey(), "BROWN");
    vhost::Window* own = host->openLibraryWindow();
    ASSERT_NE(own, nullptr);

    host->log.clear();
    call("VELACANC");
    ASSERT_EQ(host->deactivatedIds.size(), 1u);
    EXPECT_EQ(host->deactivatedIds.back(), id);
    EXPECT_TRUE(own->removed);
    EXPECT_EQ(host->libraryBlocks(), 0);
    EXPECT_EQ(call("VELASEARCH").result.text, "BR");
    EXPECT_TRUE(call("VELAFOUND").result.logical);
    // A second close deactivates the same id again and changes nothing else.
    host->log.clear();
    call("VELACANC");
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0].service, kHostDeactivateHandler);
    EXPECT_EQ(host->log[0].argA, id);
}

// VELASUSP passes every key to the host, the exit keys included, and the search stays;
// VELAGO resumes with the key as it was. Both act with no search running too.
TEST_F(SearchStateTest, SuspendAndResume) {
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U")}).raised);
    host->type("b");
    EXPECT_EQ(host->recno(), 2);
    call("VELASUSP");
    host->keysToHost.clear();
    for (uint32_t key : {uint32_t{'r'}, 27u, 23u}) EXPECT_EQ(host->key(key), 0);
    EXPECT_EQ(host->keysToHost.size(), 3u);
    EXPECT_EQ(host->keysToHost[2].keyCode, 23u);
    EXPECT_EQ(host->keysToHost[2].modifiers, 0u) << "not rewritten while suspended";
    EXPECT_TRUE(host->handlerActive());
    EXPECT_EQ(call("VELASEARCH").result.text, "B");

    call("VELAGO");
    EXPECT_EQ(host->key('r'), 1);
    EXPECT_EQ(call("VELASEARCH").result.text, "BR");
    EXPECT_EQ(host->currentKey(), "BROWN");

    // A suspension before VELAINIT is undone by it.
    call("VELACANC");
    call("VELASUSP");
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U")}).raised);
    EXPECT_EQ(host->key('d'), 1);
    EXPECT_EQ(host->currentKey(), "DAVIS");
}

// VELAFOUND gives a logical of length 1 for any nonzero seek result, and after
// VELAINIT, before a seek, VELASEARCH is empty while VELAFOUND keeps the last result.
TEST_F(SearchStateTest, FoundIsAnyNonzeroSeekResult) {
    ASSERT_FALSE(call("VELAINIT").raised);
    host->faults.push_back({kHostSeek, "", 0, vhost::Fault::kReturn, 7});
    host->key('Z');
    auto found = call("VELAFOUND");
    EXPECT_EQ(found.resultType, 'L');
    EXPECT_EQ(found.resultLength, 1u);
    host->faults.clear();

    ASSERT_FALSE(call("VELAINIT").raised);
    EXPECT_EQ(call("VELASEARCH").result.text, "");
    EXPECT_TRUE(call("VELAFOUND").result.logical);
    host->key('Q');
    EXPECT_FALSE(call("VELAFOUND").result.logical);
}

// An error raised inside the event handler unwinds out of op 11: argA keeps what the
// host passed in, and the search has ended.
TEST_F(SearchStateTest, UnwindDuringAnEventLeavesArgA) {
    host->setArray("_VELAINTER", 1, 3);
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U")}).raised);
    int32_t result = host->event(kEventKey, 'a', 0, 0xABCD1234u);
    EXPECT_EQ(host->lastEventOutcome.dispatchResult, 0);
    EXPECT_TRUE(host->lastEventOutcome.raised);
    EXPECT_EQ(host->lastEventOutcome.errorMessage, "_VelaInter must be 2 columns wide");
    EXPECT_EQ(host->lastEventArgA, 0xABCD1234u);
    EXPECT_EQ(static_cast<uint32_t>(result), 0xABCD1234u);
    EXPECT_FALSE(host->handlerActive());
    EXPECT_EQ(host->libraryBlocks(), 0);
}

// A type text that cannot be made one byte longer: 182, nothing changes, and a loaded
// copy is not left behind. The host's length word claims nearly 4 GiB here, which no
// resize can give, on Windows as on Linux.
TEST_F(SearchStateTest, TerminatorResizeFailureRaises182) {
    Arg lying = Arg::Text("calc");
    lying.lengthOverride = 0xFFFFFFF0;
    auto outcome = call("VELAPERS", {lying});
    EXPECT_TRUE(outcome.raised);
    EXPECT_EQ(outcome.errorNumber, kErrorHandle);
    EXPECT_EQ(outcome.dispatchResult, 0);
    // The key type did not change: a calc key would be padded.
    ASSERT_FALSE(call("VELAINIT").raised);
    call("VELAPERS", {Arg::Text("keylen"), Arg::Integer(8)});
    host->key('A');
    EXPECT_EQ(call("VELASEARCH").result.text, "A");
}

}  // namespace
