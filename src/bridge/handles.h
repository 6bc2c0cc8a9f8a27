// The shared handle tables: movable blocks named by MemHandles in the calling thread's
// HandleTable, and the PointerRegistry of the host. Every operation uses the tables of
// the calling thread (bridge/thread_context.h); on a thread without tables (no op 0) it
// gives 0 and changes nothing.
#pragma once

#include "bridge/records.h"

MemHandle AllocHandle(uint32_t size, uint16_t tag);
void FreeHandle(MemHandle handle);
void* HandlePtr(MemHandle handle);             // data address; null when not valid
void* LockHandle(MemHandle handle);            // data address, as HandlePtr gives it
void UnlockHandle(MemHandle handle);
int32_t ResizeHandle(MemHandle handle, uint32_t size);  // 1 done, 0 not valid or failed

uint32_t RegisterPointer(uint32_t pointer);    // id; 0 when full or the pointer is null
void UnregisterPointer(uint32_t id);
uint32_t LookupPointer(uint32_t id);
