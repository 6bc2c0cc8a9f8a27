// The handle tables through DispatchAPI's ops 2, 4, 6 and 16 to 18, as the host uses them.
#include "host_fixture.h"

#include <cstring>

namespace {

// Exercises the block table and the pointer registry through the host's dispatch ops, then reads
// hint, count and slots directly to see how each op left them. Both tables number entries from 1
// and use 0 for failure, so the capacity of four set here yields three usable entries and a full
// table is cheap to reach. Allocating or registering returns the number that the later lookup and
// free ops take. Tests free what they allocate before the fixture's teardown calls VELACANC and
// counts leftovers.
class SmallTableTest : public HostTest {
protected:
    SmallTableTest() : HostTest(vhost::HostOptions{4, 4}) {}
    MemHandle alloc(uint32_t size, uint16_t tag = 0x77) {
        return static_cast<MemHandle>(host->dispatchOp(kOpAllocHandle, size, tag));
    }
};

TEST_F(SmallTableTest, CapacityFourAllocatesThreeThenFull) {
    HandleTable* table = host->handles();
    EXPECT_EQ(alloc(5), 1u);
    EXPECT_EQ(alloc(5), 2u);
    EXPECT_EQ(alloc(5), 3u);
    EXPECT_EQ(alloc(5), 0u);
    // The failed search ran past slot 3, so the hint now equals the capacity.
    EXPECT_EQ(table->hint, 4);
    host->dispatchOp(kOpFreeHandle, 2);
    EXPECT_EQ(table->hint, 2);
    EXPECT_EQ(alloc(5), 2u);
    // The hint stays on the new block; the next search steps over it.
    EXPECT_EQ(table->hint, 2);
    // Freeing 1 lowers the hint from 2 to 1; freeing 2 and 3 afterwards must not raise it again.
    for (uint32_t h : {1u, 2u, 3u}) host->dispatchOp(kOpFreeHandle, h);
    EXPECT_EQ(table->hint, 1);
}

TEST_F(SmallTableTest, FreeingAboveTheHintKeepsIt) {
    HandleTable* table = host->handles();
    alloc(1);
    alloc(1);
    alloc(1);
    host->dispatchOp(kOpFreeHandle, 1);
    ASSERT_EQ(table->hint, 1);
    // Slot 1 is still free below slot 3, so moving the hint up to 3 would put it past a free slot.
    host->dispatchOp(kOpFreeHandle, 3);
    EXPECT_EQ(table->hint, 1);
    host->dispatchOp(kOpFreeHandle, 2);
}

TEST_F(SmallTableTest, InvalidHandlesChangeNothing) {
    HandleTable* table = host->handles();
    MemHandle h = alloc(2);
    uint32_t slot = table->slots[h];
    // In order: the reserved number 0, the capacity itself, an in-range slot that is empty, and a
    // value far out of range.
    for (uint32_t bad : {0u, 4u, 3u, 0xFFFFFFFFu}) {
        host->dispatchOp(kOpFreeHandle, bad);
        EXPECT_EQ(host->dispatchOp(kOpHandlePtr, bad), 0u) << bad;
    }
    EXPECT_EQ(table->slots[h], slot);
    // Still on the block just allocated; a free of 0 that was let through could have pulled the
    // hint below the first usable slot.
    EXPECT_EQ(table->hint, 1);
    host->dispatchOp(kOpFreeHandle, h);
}

TEST_F(HostTest, NewBlocksAreZeroFilledAndTagged) {
    // A block of size 0 still gets a handle and a non-null address, so callers can tell it from a
    // failed allocation.
    MemHandle empty = static_cast<MemHandle>(host->dispatchOp(kOpAllocHandle, 0, 0xBEEF));
    ASSERT_NE(empty, 0u);
    auto* data = reinterpret_cast<uint8_t*>(host->dispatchOp(kOpHandlePtr, empty));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(host->handleTag(empty), 0xBEEF);

    MemHandle big = static_cast<MemHandle>(host->dispatchOp(kOpAllocHandle, 300, 0x1234));
    auto* bytes = reinterpret_cast<uint8_t*>(host->dispatchOp(kOpHandlePtr, big));
    ASSERT_NE(bytes, nullptr);
    // The tag sits in the two bytes just before the data, low byte first: 0x1234 is stored as
    // 0x34, 0x12.
    EXPECT_EQ(bytes[-2], 0x34);
    EXPECT_EQ(bytes[-1], 0x12);
    for (int i = 0; i < 300; i++) ASSERT_EQ(bytes[i], 0) << i;
    // The address stays usable while the block is neither resized nor freed.
    std::memset(bytes, 'q', 300);
    // Reading back by handle shows that the raw address and the handle reach the same bytes.
    EXPECT_EQ(host->handleText(big, 3), "qqq");
    host->dispatchOp(kOpFreeHandle, empty);
    host->dispatchOp(kOpFreeHandle, big);
}

TEST_F(HostTest, PointerRegistry) {
    PointerRegistry* registry = host->registry();
    // Later checks are relative to this count, so the test does not depend on the registry
    // starting empty.
    uint16_t count = registry->count;
    uint32_t id = host->dispatchOp(kOpRegisterPointer, 0xCAFE0000);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(registry->count, count + 1);
    EXPECT_EQ(host->dispatchOp(kOpLookupPointer, id), 0xCAFE0000u);
    host->dispatchOp(kOpUnregisterPointer, id);
    EXPECT_EQ(registry->count, count);
    EXPECT_EQ(host->dispatchOp(kOpLookupPointer, id), 0u);
    // A null pointer is not registered; bad ids give 0 and change nothing.
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0), 0u);
    EXPECT_EQ(registry->count, count);
    for (uint32_t bad : {0u, 64u, 1000u}) {
        EXPECT_EQ(host->dispatchOp(kOpLookupPointer, bad), 0u);
        host->dispatchOp(kOpUnregisterPointer, bad);
    }
    EXPECT_EQ(registry->count, count);
}

TEST_F(SmallTableTest, PointerRegistryFillsUp) {
    PointerRegistry* registry = host->registry();
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0x10), 1u);
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0x20), 2u);
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0x30), 3u);
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0x40), 0u);
    EXPECT_EQ(registry->count, 3);
    // Opens a gap in the middle: the hint drops to 2 and the next registration reuses that id.
    host->dispatchOp(kOpUnregisterPointer, 2);
    EXPECT_EQ(registry->hint, 2);
    EXPECT_EQ(host->dispatchOp(kOpRegisterPointer, 0x50), 2u);
    for (uint32_t id : {1u, 2u, 3u}) host->dispatchOp(kOpUnregisterPointer, id);
    EXPECT_EQ(registry->count, 0);
}

// ReturnText with a full table gives no result and raises nothing.
TEST_F(SmallTableTest, ReturnTextWithAFullTable) {
    // Three one-byte blocks take every usable slot, leaving VELAVERS none for its result text.
    MemHandle a = alloc(1), b = alloc(1), c = alloc(1);
    auto outcome = call("VELAVERS");
    EXPECT_FALSE(outcome.returned);
    EXPECT_FALSE(outcome.raised);
    EXPECT_EQ(outcome.dispatchResult, 0);
    for (MemHandle h : {a, b, c}) host->dispatchOp(kOpFreeHandle, h);
}

}  // namespace
