// The sizes of the blocks the library allocates, exactly: a text result's block holds the
// text and its terminator, the key buffer 251 bytes, a parameter's copy its text and a
// terminator, each behind the block's 2-byte tag. Read as the platform gives a block's
// size (Windows) or as our allocator recorded the request (Linux): a block one byte
// short would otherwise pass wherever the heap rounds sizes up.
#include "block_probe.h"
#include "search_fixture.h"

#include <algorithm>

namespace {

class BlockSizesTest : public SearchTest {
protected:
    // The size of the block of each 'H' result, read while the host receives it.
    void WatchResults() {
        resultBlocks.clear();
        host->onService = [this](ServiceRequest& request) {
            if (request.service != kHostReturn) return;
            const auto* value = reinterpret_cast<const HostValue*>(request.argA);
            if (value->type != 'H') return;
            resultBlocks.push_back(probe::BlockBytes(host->handles()->slots[value->handle]));
        };
    }

    // The sizes of the library's own blocks, smallest first.
    std::vector<uint32_t> LibraryBlockSizes() {
        std::vector<uint32_t> sizes;
        HandleTable* table = host->handles();
        for (uint32_t i = 1; i < table->capacity; i++) {
            if (table->slots[i] != 0 && host->handleTag(i) == kLibraryTag) {
                sizes.push_back(probe::BlockBytes(table->slots[i]));
            }
        }
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    static uint32_t BlockFor(size_t bytes) { return kBlockHeaderBytes + static_cast<uint32_t>(bytes); }

    std::vector<uint32_t> resultBlocks;
};

TEST_F(BlockSizesTest, VersionResultHoldsItsTerminator) {
    WatchResults();
    ASSERT_EQ(call("VELAVERS").result.text, "5.00");
    EXPECT_EQ(resultBlocks, std::vector<uint32_t>{BlockFor(5)});
}

// VELASEARCH's block, from the empty key before the first seek to the longest key.
TEST_F(BlockSizesTest, SearchResultHoldsItsTerminator) {
    std::string key;
    for (int i = 0; i < 250; i++) key += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(Start({Arg::Text("A")}));
    for (size_t length : {0u, 1u, 7u, 8u, 249u, 250u}) {
        host->key(25, kCtrl);  // Ctrl+Y: the key starts again
        host->type(key.substr(0, length));
        WatchResults();
        ASSERT_EQ(call("VELASEARCH").result.text, key.substr(0, length));
        EXPECT_EQ(resultBlocks, std::vector<uint32_t>{BlockFor(length + 1)}) << length;
    }
}

// While the own window opens, the library holds the key buffer, the label's copy and the
// title's; afterwards the label's is gone.
TEST_F(BlockSizesTest, KeyBufferAndCopiesHoldTheirTerminators) {
    std::vector<uint32_t> opening;
    host->onService = [&](ServiceRequest& request) {
        if (request.service == kHostOpenWindow) opening = LibraryBlockSizes();
    };
    ASSERT_TRUE(Start({Arg::Text("U"), Arg::Text("PRE"), Arg::Text("Label:"), Arg::Text("Customers")}));
    host->onService = nullptr;
    EXPECT_EQ(opening, (std::vector<uint32_t>{BlockFor(7), BlockFor(10), BlockFor(251)}));
    EXPECT_EQ(LibraryBlockSizes(), (std::vector<uint32_t>{BlockFor(10), BlockFor(251)}));
}

}  // namespace
