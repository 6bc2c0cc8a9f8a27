// The per-thread host context: the service entry, the HandleTable and the
// PointerRegistry that op 0 stores for the calling thread, in thread slots allocated
// when the module is loaded. Each use reads the value afresh; null until op 0 runs on
// the thread.
#pragma once

#include "bridge/records.h"

ServiceEntry CurrentServiceEntry();
HandleTable* CurrentHandleTable();
PointerRegistry* CurrentPointerRegistry();

// Op 0: all three values at once, for the calling thread.
void SetThreadContext(ServiceEntry entry, HandleTable* table, PointerRegistry* registry);

// Process attach and detach: allocate and release the thread slots. Attach reports
// false when the slots cannot be had.
bool ProcessAttach();
void ProcessDetach();
