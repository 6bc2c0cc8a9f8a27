// The status and information functions, and the close with no search running.
#include "host_fixture.h"

namespace {

using StatusTest = HostTest;

// The length of the logical carries its truth: 0 here, and 1 in the search state tests once a seek
// has returned 7.
TEST_F(StatusTest, BeforeAnySearch) {
    auto found = call("VELAFOUND");
    ASSERT_TRUE(found.returned);
    EXPECT_EQ(found.resultType, 'L');
    EXPECT_EQ(found.resultLength, 0u);

    // An empty text: an 'H' value of length 0 whose block holds just the terminator.
    auto search = call("VELASEARCH");
    ASSERT_TRUE(search.returned);
    EXPECT_EQ(search.resultType, 'H');
    EXPECT_EQ(search.resultLength, 0u);
    EXPECT_TRUE(search.resultTerminated);
    EXPECT_EQ(search.result.text, "");
}

TEST_F(StatusTest, VersionText) {
    auto version = call("VELAVERS");
    ASSERT_TRUE(version.returned);
    EXPECT_EQ(version.resultType, 'H');
    // The length counts the four characters of "5.00" alone; the terminator after them is checked
    // apart from it.
    EXPECT_EQ(version.resultLength, 4u);
    EXPECT_TRUE(version.resultTerminated);
    EXPECT_EQ(version.result.text, "5.00");
    EXPECT_EQ(host->count(kHostReturn), 1);
}

TEST_F(StatusTest, AboutShowsOneBoxWithOk) {
    auto about = call("VELAABOUT");
    EXPECT_FALSE(about.returned);
    EXPECT_FALSE(about.raised);
    // An assertion that stops the test, since the next line reads the first box.
    ASSERT_EQ(host->boxes.size(), 1u);
    const vhost::MessageBox& box = host->boxes[0];
    EXPECT_EQ(box.text,
              "Vela - Incremental browse search utility.\n"
              "Version 5.00 (32 Bit) - 11/01/96.\n"
              "Vela project - see README for documentation.");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"", "Ok", ""}));
    EXPECT_EQ(box.argA, 6u);
    EXPECT_EQ(box.argC, 1u);
    EXPECT_EQ(box.argD, 1u);
    // The box is the one service asked for, so no value goes back through the host's return
    // service.
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(StatusTest, EventHandlerSuspendAndGoCallNoService) {
    for (const char* name : {"EVENTHANDLER", "VELASUSP", "VELAGO"}) {
        auto outcome = call(name);
        EXPECT_FALSE(outcome.returned) << name;
        EXPECT_FALSE(outcome.raised) << name;
    }
    // The log is not cleared between the calls, so this one check covers all three names.
    EXPECT_TRUE(host->log.empty());
}

// With no search, the close deactivates the stored id (0 after load) and does nothing else.
TEST_F(StatusTest, CloseWithNoSearch) {
    for (const char* name : {"VELACANC", "VELACLOSE"}) {
        // Cleared on each pass, so that the count of 1 below belongs to this name's call alone.
        host->log.clear();
        // Taken before the call, so that a handle the close allocated and kept, or freed without
        // owning, shows as a changed count.
        int slots = host->usedSlots();
        auto outcome = call(name);
        EXPECT_FALSE(outcome.raised);
        EXPECT_FALSE(outcome.returned);
        ASSERT_EQ(host->log.size(), 1u) << name;
        EXPECT_EQ(host->log[0].service, kHostDeactivateHandler);
        EXPECT_EQ(host->log[0].argA, 0u);
        EXPECT_EQ(host->usedSlots(), slots);
    }
}

}  // namespace
