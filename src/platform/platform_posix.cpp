// Thread slots and movable memory on Linux, modelled on the Win32 behaviour the library
// meets on Windows: a block has a stable reference and a lock count, new memory and
// growth are zero-filled, an unlocked block moves when it is resized, and a locked block
// can only be resized in place, which fails when the new size leaves its 8-byte granule.
#include "platform/platform.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

namespace platform {

uint32_t ThreadSlotAlloc() {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return kNoThreadSlot;
    return static_cast<uint32_t>(key);
}

void ThreadSlotFree(uint32_t slot) { pthread_key_delete(static_cast<pthread_key_t>(slot)); }

void* ThreadSlotGet(uint32_t slot) { return pthread_getspecific(static_cast<pthread_key_t>(slot)); }

void ThreadSlotSet(uint32_t slot, void* value) {
    pthread_setspecific(static_cast<pthread_key_t>(slot), value);
}

namespace {

constexpr uint32_t kGranule = 8;

// The block behind a reference. The reference is the address of this record, which
// stays put while `data` may move.
struct MovableBlock {
    unsigned char* data;
    uint32_t size;       // bytes asked for
    uint32_t capacity;   // bytes reserved: size rounded up to the granule, at least one granule
    uint32_t locks;
};

uint32_t GranulesFor(uint32_t bytes) {
    uint32_t rounded = (bytes + kGranule - 1) / kGranule * kGranule;
    return rounded == 0 ? kGranule : rounded;
}

MovableBlock* BlockOf(MemRef ref) { return reinterpret_cast<MovableBlock*>(ref); }

}  // namespace

MemRef MemAlloc(uint32_t bytes) {
    if (bytes > 0x7FFFFFF0u) return 0;
    auto* block = static_cast<MovableBlock*>(std::malloc(sizeof(MovableBlock)));
    if (block == nullptr) return 0;
    block->capacity = GranulesFor(bytes);
    block->data = static_cast<unsigned char*>(std::calloc(1, block->capacity));
    if (block->data == nullptr) {
        std::free(block);
        return 0;
    }
    block->size = bytes;
    block->locks = 0;
    return reinterpret_cast<MemRef>(block);
}

void* MemLock(MemRef ref) {
    MovableBlock* block = BlockOf(ref);
    if (block == nullptr) return nullptr;
    block->locks++;
    return block->data;
}

void MemUnlock(MemRef ref) {
    MovableBlock* block = BlockOf(ref);
    if (block != nullptr && block->locks > 0) block->locks--;
}

MemRef MemResize(MemRef ref, uint32_t bytes) {
    MovableBlock* block = BlockOf(ref);
    if (block == nullptr) return 0;
    if (bytes > 0x7FFFFFF0u) return 0;
    uint32_t capacity = GranulesFor(bytes);
    if (block->locks > 0) {
        // Pinned: only in place, within the granules already reserved.
        if (capacity > block->capacity) return 0;
    } else {
        // Unlocked: always give the block new memory, so that a stale address fails
        // loudly under the sanitizers instead of working by luck.
        auto* moved = static_cast<unsigned char*>(std::calloc(1, capacity));
        if (moved == nullptr) return 0;
        std::memcpy(moved, block->data, block->size < bytes ? block->size : bytes);
        std::free(block->data);
        block->data = moved;
        block->capacity = capacity;
    }
    if (bytes > block->size) std::memset(block->data + block->size, 0, bytes - block->size);
    block->size = bytes;
    return ref;
}

void MemFree(MemRef ref) {
    MovableBlock* block = BlockOf(ref);
    if (block == nullptr) return;
    std::free(block->data);
    std::free(block);
}

}  // namespace platform
