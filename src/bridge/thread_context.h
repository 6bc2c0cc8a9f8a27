// The per-thread host context: the service entry, the HandleTable and the
// PointerRegistry that op 0 stores for the calling thread, in thread slots allocated
// when the module is loaded. Each DispatchAPI activation reads it once, when it starts,
// and keeps it in its activation record (bridge/entry.h); the call gate reads it again
// after a request during which op 0 ran. Null values until op 0 runs on the thread.
#pragma once

#include "bridge/records.h"

struct ThreadContext {
    ServiceEntry entry;
    HandleTable* handles;
    PointerRegistry* registry;
};

// The calling thread's values, from its thread slots.
ThreadContext ReadThreadContext();

// Op 0: all three values at once, for the calling thread. Counts a replacement.
void SetThreadContext(const ThreadContext& context);

// Op 0 calls on any thread so far. An activation that saw another count when it read
// its context reads it again.
extern uint32_t threadContextReplacements;

// Process attach and detach: allocate and release the thread slots. Attach reports
// false when the slots cannot be had.
bool ProcessAttach();
void ProcessDetach();
