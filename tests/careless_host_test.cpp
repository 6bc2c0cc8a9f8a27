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
