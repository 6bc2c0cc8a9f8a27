// A careless host: values that a well-behaved host does not hand over, but that must not
// take the library, and the host's session with it, down.
#include "search_fixture.h"

#include <utility>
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

// HostFindVariable leaves whatever it likes in the locator's subscripts: each load must
// arrive with the subscripts the library means, 0 and 0 for a plain variable and the
// element's row and column in _VELAINTER, and read the values a careful host gives.
struct Leftover {
    int16_t first, second;
};

void PrintTo(const Leftover& c, std::ostream* out) { *out << "(" << c.first << "," << c.second << ")"; }

vhost::HostOptions Leaving(const Leftover& c) {
    vhost::HostOptions options;
    options.findLeavesSubscripts[0] = c.first;
    options.findLeavesSubscripts[1] = c.second;
    return options;
}

class LocatorLeftovers : public SearchTest, public ::testing::WithParamInterface<Leftover> {
protected:
    LocatorLeftovers() : SearchTest(Leaving(GetParam())) {}

    // The subscripts of each load from now on.
    void WatchLoads() {
        loads.clear();
        host->onService = [this](ServiceRequest& request) {
            if (request.service != kHostLoadVariable) return;
            // The record is packed: its fields are read by value.
            const auto* locator = reinterpret_cast<const HostLocator*>(request.argA);
            int row = locator->subscript1, column = locator->subscript2;
            loads.emplace_back(row, column);
        };
    }
    std::vector<std::pair<int, int>> loads;
};

TEST_P(LocatorLeftovers, LoadsArriveWithTheLibrarysSubscripts) {
    using Subscripts = std::vector<std::pair<int, int>>;
    host->setVar("_VEXITKEY", Value::Integer(5));
    host->setVar("_VDBLCLICK", Value::Number(3));
    host->setArray("_VELAINTER", 3, 2,
                   {Value::Number(132), Value::Number(142), Value::Number('a'), Value::Number('Z'),
                    Value::Number(148), Value::Number(153)});
    WatchLoads();
    ASSERT_TRUE(Start({Arg::Text("U")}));
    EXPECT_EQ(loads, (Subscripts{{0, 0}, {0, 0}})) << "_VEXITKEY and _VDBLCLICK";

    WatchLoads();
    host->key('a');
    EXPECT_EQ(loads, (Subscripts{{1, 1}, {2, 1}, {2, 2}})) << "row 1 and row 2 searched, row 2 paired";
    EXPECT_EQ(LastSought(), "Z");

    // The reset pause is _VDBLCLICK's 3 seconds, not the host's half second.
    host->idle();
    host->advance(2.5);
    host->idle();
    host->key('b');
    EXPECT_EQ(LastSought(), "ZB");
    // _VEXITKEY's key ends the search.
    EXPECT_EQ(host->key(5), 0);
    EXPECT_TRUE(NoSearchLeft());
}

INSTANTIATE_TEST_SUITE_P(Garbage, LocatorLeftovers,
                         ::testing::Values(Leftover{1, 1}, Leftover{1, 2}, Leftover{2, 1}, Leftover{-1, -1},
                                           Leftover{INT16_MAX, INT16_MIN}));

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
