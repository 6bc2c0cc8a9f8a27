// A careless host: values that a well-behaved host does not hand over, but that must not
// take the library, and the host's session with it, down.
#include "host_fixture.h"

#include <vector>

namespace {

class CarelessHostTest : public HostTest {
protected:
    CarelessHostTest() : HostTest(vhost::HostOptions{4, 4}) {}

    // The host's own blocks in every slot of the table.
    void FillTable() {
        for (MemHandle h; (h = host->dispatchOp(kOpAllocHandle, 8, 0x7777)) != 0;) fillers.push_back(h);
    }
    void FreeTable() {
        for (MemHandle h : fillers) host->dispatchOp(kOpFreeHandle, h);
        fillers.clear();
    }
    std::vector<MemHandle> fillers;
};

// With its table full the host cannot give a text argument a block, and passes it with
// handle 0: the library refuses it as it refuses a parameter of the wrong type, instead
// of reading through the missing block.
TEST_F(CarelessHostTest, TextParameterWithoutABlockIsRefused) {
    FillTable();
    ASSERT_EQ(fillers.size(), 3u);
    for (const char* function : {"VELAINIT", "VELAPERS"}) {
        vhost::Outcome refused = call(function, {Arg::Text(function[4] == 'I' ? "U" : "calc")});
        EXPECT_TRUE(refused.raised) << function;
        EXPECT_EQ(refused.errorNumber, kErrorParamType) << function;
        EXPECT_EQ(refused.dispatchResult, 0);
        EXPECT_FALSE(host->handlerActive());
    }
    FreeTable();
    host->useTable({"ADAMS", "BAKER"});
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U")}).raised);
    host->type("b");
    EXPECT_EQ(host->currentKey(), "BAKER");
    EXPECT_EQ(call("VELASEARCH").result.text, "B");
}

}  // namespace

// The host raises an error of its own while the close takes the own window away. The
// title filter must not outlive its released text, and the next VELAINIT takes the
// window that stayed on the screen away before it starts.
class RaisingHostTest : public HostTest {};

TEST_F(RaisingHostTest, ErrorWhileTheWindowIsTakenAwayLeavesNoStaleFilter) {
    host->useTable({"ADAMS", "BAKER", "BROWN"});
    host->openWindow("Customers", 60, 15);
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U"), Arg::Text(""), Arg::Text("Find:"), Arg::Text("Customers")}).raised);
    vhost::Window* first = host->openLibraryWindow();
    ASSERT_NE(first, nullptr);

    host->faults = {{kHostWindowState, "", 0, vhost::Fault::kRaise, 77}};
    vhost::Outcome closed = call("VELACANC");
    EXPECT_TRUE(closed.raised);
    EXPECT_EQ(closed.errorNumber, 77u);
    EXPECT_EQ(host->libraryBlocks(), 0) << "the texts went before the window";
    EXPECT_FALSE(first->removed) << "the host refused to take it away";
    host->faults.clear();

    // A new search without a title filter, typed into a window of another title.
    ASSERT_FALSE(call("VELAINIT", {Arg::Text("U"), Arg::Text("B"), Arg::Text("")}).raised);
    EXPECT_TRUE(first->removed) << "the window left over is taken away first";
    host->openWindow("Orders", 60, 15);
    EXPECT_EQ(host->key('r'), 1) << "no filter of the old search applies";
    EXPECT_EQ(host->currentKey(), "BROWN");
}
