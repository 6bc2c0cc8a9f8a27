// Thread slots and movable memory on Windows: the Win32 calls themselves, and new
// memory and growth zeroed by the library as well as by the heap.
#include "platform/platform.h"

#include <windows.h>

#include <cstring>

namespace platform {

uint32_t ThreadSlotAlloc() {
    DWORD slot = TlsAlloc();
    return slot == TLS_OUT_OF_INDEXES ? kNoThreadSlot : slot;
}

void ThreadSlotFree(uint32_t slot) { TlsFree(slot); }

void* ThreadSlotGet(uint32_t slot) { return TlsGetValue(slot); }

void ThreadSlotSet(uint32_t slot, void* value) { TlsSetValue(slot, value); }

namespace {

// Zeroes a block from byte `from` to its end. The heap is asked to zero new memory and
// growth (GMEM_ZEROINIT) too; the library relies on it, so it does not take it on trust.
void ZeroFrom(HGLOBAL block, SIZE_T from) {
    SIZE_T size = GlobalSize(block);
    if (size <= from) return;
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    if (data == nullptr) return;
    std::memset(data + from, 0, size - from);
    GlobalUnlock(block);
}

}  // namespace

MemRef MemAlloc(uint32_t bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (block != nullptr) ZeroFrom(block, 0);
    return reinterpret_cast<MemRef>(block);
}

void* MemLock(MemRef block) { return GlobalLock(reinterpret_cast<HGLOBAL>(block)); }

void MemUnlock(MemRef block) { GlobalUnlock(reinterpret_cast<HGLOBAL>(block)); }

MemRef MemResize(MemRef ref, uint32_t bytes) {
    auto block = reinterpret_cast<HGLOBAL>(ref);
    SIZE_T before = GlobalSize(block);
    HGLOBAL resized = GlobalReAlloc(block, bytes, GMEM_ZEROINIT);
    if (resized != nullptr) ZeroFrom(resized, before);
    return reinterpret_cast<MemRef>(resized);
}

void MemFree(MemRef block) { GlobalFree(reinterpret_cast<HGLOBAL>(block)); }

}  // namespace platform
