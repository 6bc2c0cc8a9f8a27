// Thread slots and movable memory on Windows: the Win32 calls themselves.
#include "platform/platform.h"

#include <windows.h>

namespace platform {

uint32_t ThreadSlotAlloc() {
    DWORD slot = TlsAlloc();
    return slot == TLS_OUT_OF_INDEXES ? kNoThreadSlot : slot;
}

void ThreadSlotFree(uint32_t slot) { TlsFree(slot); }

void* ThreadSlotGet(uint32_t slot) { return TlsGetValue(slot); }

void ThreadSlotSet(uint32_t slot, void* value) { TlsSetValue(slot, value); }

MemRef MemAlloc(uint32_t bytes) {
    return reinterpret_cast<MemRef>(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
}

void* MemLock(MemRef block) { return GlobalLock(reinterpret_cast<HGLOBAL>(block)); }

void MemUnlock(MemRef block) { GlobalUnlock(reinterpret_cast<HGLOBAL>(block)); }

MemRef MemResize(MemRef block, uint32_t bytes) {
    return reinterpret_cast<MemRef>(
        GlobalReAlloc(reinterpret_cast<HGLOBAL>(block), bytes, GMEM_ZEROINIT));
}

void MemFree(MemRef block) { GlobalFree(reinterpret_cast<HGLOBAL>(block)); }

}  // namespace platform
