// The thread context, one thread slot per value.
#include "bridge/thread_context.h"

#include "platform/platform.h"

namespace {

// kContextSlots must stay last, since it sizes the array; a slot added before it needs its own
// initializer below, as one left out starts at 0.
enum ContextSlot { kServiceEntrySlot, kHandleTableSlot, kPointerRegistrySlot, kContextSlots };
// Slot numbers are shared by the whole process; only the values behind them differ by thread.
uint32_t contextSlots[kContextSlots] = {platform::kNoThreadSlot, platform::kNoThreadSlot,
                                        platform::kNoThreadSlot};

void* ContextValue(ContextSlot which) {
    uint32_t slot = contextSlots[which];
    return slot == platform::kNoThreadSlot ? nullptr : platform::ThreadSlotGet(slot);
}

// Without an allocated slot the value is dropped silently, and ContextValue goes on giving null.
void SetContextValue(ContextSlot which, void* value) {
    uint32_t slot = contextSlots[which];
    if (slot != platform::kNoThreadSlot) platform::ThreadSlotSet(slot, value);
}

}  // namespace

ThreadContext ReadThreadContext() {
    ThreadContext context;
    context.entry = reinterpret_cast<ServiceEntry>(ContextValue(kServiceEntrySlot));
    context.handles = static_cast<HandleTable*>(ContextValue(kHandleTableSlot));
    return context;
}

PointerRegistry* CurrentPointerRegistry() {
    return static_cast<PointerRegistry*>(ContextValue(kPointerRegistrySlot));
}

void SetThreadContext(ServiceEntry entry, HandleTable* handles, PointerRegistry* registry) {
    SetContextValue(kServiceEntrySlot, reinterpret_cast<void*>(entry));
    SetContextValue(kHandleTableSlot, handles);
    SetContextValue(kPointerRegistrySlot, registry);
}

bool ProcessAttach() {
    // The first slot answers for all three, because a failed attach resets every one; a repeated
    // attach thus keeps the slots and their values.
    if (contextSlots[0] != platform::kNoThreadSlot) return true;
    for (uint32_t& slot : contextSlots) {
        slot = platform::ThreadSlotAlloc();
        if (slot == platform::kNoThreadSlot) {
            // If the third allocation fails, this frees the first two and skips the third.
            ProcessDetach();
            return false;
        }
    }
    return true;
}

void ProcessDetach() {
    for (uint32_t& slot : contextSlots) {
        if (slot != platform::kNoThreadSlot) platform::ThreadSlotFree(slot);
        // Resetting makes a second detach harmless and lets a later attach allocate anew.
        slot = platform::kNoThreadSlot;
    }
}
