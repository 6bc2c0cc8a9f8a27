// The seam between vela50 and the operating system: thread slots and movable memory.
// On Windows these are the Win32 calls themselves; on Linux a small implementation of
// our own that behaves as Win32 does where the library depends on it.
#pragma once

#include <cstdint>

namespace platform {

// Thread slots. A slot index names one pointer-sized value per thread, null until set.
constexpr uint32_t kNoThreadSlot = 0xFFFFFFFFu;
uint32_t ThreadSlotAlloc();                 // kNoThreadSlot when none is left
void ThreadSlotFree(uint32_t slot);
void* ThreadSlotGet(uint32_t slot);
void ThreadSlotSet(uint32_t slot, void* value);

// Movable memory. A block keeps its reference for its life; its address, obtained by
// locking, may change when the block is resized while unlocked. New memory and growth
// are zero-filled. A locked block can only be resized in place.
using MemRef = uint32_t;                    // 0 names no block
MemRef MemAlloc(uint32_t bytes);            // 0 when memory is short
void* MemLock(MemRef block);
void MemUnlock(MemRef block);
MemRef MemResize(MemRef block, uint32_t bytes);  // 0 when the resize failed
void MemFree(MemRef block);

}  // namespace platform
