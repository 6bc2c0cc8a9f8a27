// The handle tables. The search for a free slot starts at `hint` and never wraps, so
// every slot below `hint` is occupied and the search finds the lowest free slot.
#include "bridge/handles.h"

#include "bridge/entry.h"
#include "bridge/thread_context.h"
#include "platform/fault_hook.h"
#include "platform/platform.h"

#include <cstring>

namespace {

// The block reference of a valid handle, else 0.
platform::MemRef BlockOf(MemHandle handle) {
    HandleTable* table = Context().handles;
    // 0 is the handle for none, so slot 0 is never reached through a handle. A freed slot holds 0
    // and reads as not valid too.
    if (table == nullptr || handle == 0 || handle >= table->capacity) return 0;
    return table->slots[handle];
}

}  // namespace

// The handle is the slot's number, and 0 reports failure. The search must therefore never end on
// slot 0, which depends on how the table was set up.
MemHandle AllocHandle(uint32_t size, uint16_t tag) {
    HandleTable* table = Context().handles;
    if (table == nullptr || table->hint >= table->capacity) return 0;
    if (platform::FaultHookTableFull()) return 0;  // the test module only: as a full table
    while (table->hint < table->capacity && table->slots[table->hint] != 0) table->hint++;
    if (table->hint >= table->capacity) return 0;
    // The header is added to the size; a sum past 32 bits would wrap round to a far too small
    // block.
    if (size > 0xFFFFFFFFu - kBlockHeaderBytes) return 0;
    platform::MemRef block = platform::RequestMemAlloc(size + kBlockHeaderBytes);
    if (block == 0) return 0;
    // Written only once the block exists, so a failed allocation leaves the slot free and the hint
    // on it.
    table->slots[table->hint] = block;
    void* data = platform::MemLock(block);
    // The tag goes at the start of the header, in front of the address callers are given.
    std::memcpy(data, &tag, sizeof tag);
    platform::MemUnlock(block);
    // The hint stays on the slot just taken; the next allocation steps past it.
    return table->hint;
}

void FreeHandle(MemHandle handle) {
    platform::MemRef block = BlockOf(handle);
    if (block == 0) return;
    HandleTable* table = Context().handles;
    platform::MemFree(block);
    table->slots[handle] = 0;
    // Keeps the slots below the hint occupied: with the hint at 9, freeing 4 moves it to 4, and
    // the next allocation reuses that number. An old copy of the handle then names the new block.
    if (handle < table->hint) table->hint = static_cast<uint16_t>(handle);
}

void* HandlePtr(MemHandle handle) {
    platform::MemRef block = BlockOf(handle);
    if (block == 0) return nullptr;
    auto* data = static_cast<unsigned char*>(platform::MemLock(block));
    // Unlocked again at once, so the address holds only until the block moves. Use LockHandle to
    // keep it in place.
    platform::MemUnlock(block);
    return data == nullptr ? nullptr : data + kBlockHeaderBytes;
}

// Leaves the block locked; each successful call needs its own UnlockHandle.
void* LockHandle(MemHandle handle) {
    platform::MemRef block = BlockOf(handle);
    if (block == 0) return nullptr;
    auto* data = static_cast<unsigned char*>(platform::MemLock(block));
    return data == nullptr ? nullptr : data + kBlockHeaderBytes;
}

void UnlockHandle(MemHandle handle) {
    platform::MemRef block = BlockOf(handle);
    if (block != 0) platform::MemUnlock(block);
}

// The handle keeps its number, but the data may move, so addresses taken earlier must be fetched
// again.
int32_t ResizeHandle(MemHandle handle, uint32_t size) {
    platform::MemRef block = BlockOf(handle);
    if (block == 0 || size > 0xFFFFFFFFu - kBlockHeaderBytes) return 0;
    return platform::RequestMemResize(block, size + kBlockHeaderBytes) != 0 ? 1 : 0;
}

// Works like the handle search, with the slot number as the id. A pointer registered twice gets
// two ids.
uint32_t RegisterPointer(uint32_t pointer) {
    PointerRegistry* registry = CurrentPointerRegistry();
    if (registry == nullptr || pointer == 0 || registry->hint >= registry->capacity) return 0;
    while (registry->hint < registry->capacity && registry->slots[registry->hint] != 0) {
        registry->hint++;
    }
    if (registry->hint >= registry->capacity) return 0;
    registry->count++;
    registry->slots[registry->hint] = pointer;
    return registry->hint;
}

void UnregisterPointer(uint32_t id) {
    PointerRegistry* registry = CurrentPointerRegistry();
    // An empty slot is refused, so unregistering twice does not lower the count twice.
    if (registry == nullptr || id == 0 || id >= registry->capacity || registry->slots[id] == 0) return;
    registry->count--;
    registry->slots[id] = 0;
    if (id < registry->hint) registry->hint = static_cast<uint16_t>(id);
}

uint32_t LookupPointer(uint32_t id) {
    PointerRegistry* registry = CurrentPointerRegistry();
    if (registry == nullptr || id == 0 || id >= registry->capacity) return 0;
    // An id no longer in use gives 0, as its slot was cleared.
    return registry->slots[id];
}
