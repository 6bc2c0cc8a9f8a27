// The per-thread host context: the service entry, the HandleTable and the
// PointerRegistry that op 0 stores for the calling thread, in thread slots allocated
// when the module is loaded; null until op 0 runs on the thread. The library's routines
// use the service entry and the HandleTable throughout: each DispatchAPI activation
// reads those two once, when it starts, and keeps them in its activation record
// (bridge/entry.h); the call gate reads them again after a request during which op 0
// ran or the search generation moved. The PointerRegistry serves only ops 16 to 18,
// which the host calls itself: they read it from its slot each time.
#pragma once

#include "bridge/records.h"

struct ThreadContext {
    ServiceEntry entry;
    HandleTable* handles;
};

// The calling thread's values, from its thread slots.
ThreadContext ReadThreadContext();
PointerRegistry* CurrentPointerRegistry();

// Op 0: all three values at once, for the calling thread.
void SetThreadContext(ServiceEntry entry, HandleTable* handles, PointerRegistry* registry);

// Process attach and detach: allocate and release the thread slots. Attach reports
// false when the slots cannot be had.
bool ProcessAttach();
void ProcessDetach();
