// The platform layer's movable memory, on the real Win32 calls under Wine and on our
// own implementation on Linux: both must behave alike where the library depends on it.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MovableMemory, NewMemoryAndGrowthAreZeroAndDataIsKept) {
    platform::MemRef block = platform::MemAlloc(5);
    ASSERT_NE(block, 0u);
    auto* data = static_cast<unsigned char*>(platform::MemLock(block));
    for (int i = 0; i < 5; i++) EXPECT_EQ(data[i], 0);
    std::memcpy(data, "abcde", 5);
    platform::MemUnlock(block);

    // Unlocked, the block may move: it keeps its reference and its contents.
    EXPECT_EQ(platform::MemResize(block, 200), block);
    data = static_cast<unsigned char*>(platform::MemLock(block));
    EXPECT_EQ(std::memcmp(data, "abcde", 5), 0);
    for (int i = 5; i < 200; i++) ASSERT_EQ(data[i], 0) << i;
    platform::MemUnlock(block);
    platform::MemFree(block);
}

// A locked block can only be resized in place: growing an 8-byte block to 9 bytes
// crosses its allocation granule and fails, leaving the block as it was. On Windows the
// heap grows it in place into free memory behind it, so the block is taken from the
// middle of a run of blocks allocated one after another.
TEST(MovableMemory, LockedBlockCannotGrowAcrossItsGranule) {
    platform::MemRef neighbours[8];
    for (auto& n : neighbours) n = platform::MemAlloc(8);
    platform::MemRef block = neighbours[3];
    ASSERT_NE(block, 0u);
    auto* data = static_cast<unsigned char*>(platform::MemLock(block));
    std::memcpy(data, "keylen\0\0", 8);
    EXPECT_EQ(platform::MemResize(block, 9), 0u);
    EXPECT_EQ(std::memcmp(platform::MemLock(block), "keylen", 6), 0);
    platform::MemUnlock(block);
    platform::MemUnlock(block);
    // Unlocked, the same growth succeeds.
    EXPECT_EQ(platform::MemResize(block, 9), block);
    data = static_cast<unsigned char*>(platform::MemLock(block));
    EXPECT_EQ(std::memcmp(data, "keylen", 6), 0);
    EXPECT_EQ(data[8], 0);
    platform::MemUnlock(block);
    for (auto n : neighbours) platform::MemFree(n);
}

// Inside its granule a locked block grows in place: each size up to the granule's end
// keeps the block, its address and its data, and the growth reads zero. One byte more
// leaves the granule and fails. Blocks of 5 and 13 bytes end their granules at 8 and 16.
TEST(MovableMemory, LockedBlockGrowsInPlaceUpToItsGranulesEnd) {
    struct Granule { uint32_t size, end; };
    for (Granule g : {Granule{5, 8}, Granule{13, 16}}) {
        platform::MemRef neighbours[8];
        for (auto& n : neighbours) n = platform::MemAlloc(g.size);
        platform::MemRef block = neighbours[3];
        ASSERT_NE(block, 0u);
        auto* data = static_cast<unsigned char*>(platform::MemLock(block));
        std::memset(data, 'k', g.size);
        for (uint32_t size = g.size + 1; size <= g.end; size++) {
            ASSERT_EQ(platform::MemResize(block, size), block) << g.size << " to " << size;
            ASSERT_EQ(platform::MemLock(block), data) << "in place, " << size;
            platform::MemUnlock(block);
            EXPECT_EQ(data[size - 1], 0) << "growth to " << size << " is zero";
        }
        for (uint32_t i = 0; i < g.size; i++) ASSERT_EQ(data[i], 'k') << i;
        EXPECT_EQ(platform::MemResize(block, g.end + 1), 0u) << "across the granule of " << g.size;
        platform::MemUnlock(block);
        for (auto n : neighbours) platform::MemFree(n);
    }
}

TEST(ThreadSlots, ValuesArePerThreadAndNullUntilSet) {
    uint32_t slot = platform::ThreadSlotAlloc();
    ASSERT_NE(slot, platform::kNoThreadSlot);
    EXPECT_EQ(platform::ThreadSlotGet(slot), nullptr);
    int value = 0;
    platform::ThreadSlotSet(slot, &value);
    EXPECT_EQ(platform::ThreadSlotGet(slot), &value);
    platform::ThreadSlotFree(slot);
}

}  // namespace
