// The library's one door: DispatchAPI, the function table, the per-thread host context
// and the unwind point of the innermost running DispatchAPI activation.
#pragma once

#include "bridge/records.h"

#if defined(_WIN32)
#define VELA_EXPORT __declspec(dllexport)
#else
#define VELA_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VELA_EXPORT int32_t VELA_FASTCALL DispatchAPI(EntryRequest* request);

// The three values op 0 stores for the calling thread; null until op 0 runs there.
ServiceEntry CurrentServiceEntry();
HandleTable* CurrentHandleTable();
PointerRegistry* CurrentPointerRegistry();

// Resume the innermost running DispatchAPI activation, which returns 0 to the host.
[[noreturn]] void UnwindToEntry();

// Process attach and detach: allocate and release the thread slots. Attach reports
// false when the slots cannot be had.
bool ProcessAttach();
void ProcessDetach();
