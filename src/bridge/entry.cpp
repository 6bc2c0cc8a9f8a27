// DispatchAPI and what it needs: operations by number, the unwind point, the thread
// context and the function table.
#include "bridge/entry.h"

#include "bridge/handles.h"
#include "functions/personality.h"
#include "functions/status_functions.h"
#include "platform/fault_hook.h"
#include "platform/platform.h"
#include "search/activation.h"
#include "search/search_state.h"

#include <csetjmp>
#include <cstring>

namespace {

// The resumption point of the innermost running activation. Each activation keeps the
// previous content in its frame and puts it back before it returns.
std::jmp_buf unwindPoint;

// Thread slot indexes of the three ThreadContext values.
enum ContextSlot { kServiceEntrySlot, kHandleTableSlot, kPointerRegistrySlot, kContextSlots };
uint32_t contextSlots[kContextSlots] = {platform::kNoThreadSlot, platform::kNoThreadSlot,
                                        platform::kNoThreadSlot};

void* ContextValue(ContextSlot which) {
    uint32_t slot = contextSlots[which];
    return slot == platform::kNoThreadSlot ? nullptr : platform::ThreadSlotGet(slot);
}

void SetContextValue(ContextSlot which, void* value) {
    uint32_t slot = contextSlots[which];
    if (slot != platform::kNoThreadSlot) platform::ThreadSlotSet(slot, value);
}

// The rows the host calls by name, in the order the host expects.
FunctionEntry functionEntries[] = {
    {"VELAINIT", reinterpret_cast<void*>(&VelaInit), 4, ".?,.?,.?,.?"},
    {"EVENTHANDLER", reinterpret_cast<void*>(&VelaEventHandler), 0, ""},
    {"VELAPERS", reinterpret_cast<void*>(&VelaPers), 2, ".?,.?"},
    {"VELACANC", reinterpret_cast<void*>(&VelaClose), 0, ""},
    {"VELACLOSE", reinterpret_cast<void*>(&VelaClose), -3, ""},
    {"VELAFOUND", reinterpret_cast<void*>(&VelaFound), 0, ""},
    {"VELAABOUT", reinterpret_cast<void*>(&VelaAbout), 0, ""},
    {"VELASEARCH", reinterpret_cast<void*>(&VelaSearch), 0, ""},
    {"VELASUSP", reinterpret_cast<void*>(&VelaSusp), 0, ""},
    {"VELAGO", reinterpret_cast<void*>(&VelaGo), 0, ""},
    {"VELAVERS", reinterpret_cast<void*>(&VelaVers), 0, ""},
};
static_assert(sizeof functionEntries == 11 * sizeof(FunctionEntry));

FunctionTable functionTable = {nullptr, 11, functionEntries};

void GiveTable(EntryRequest* request) {
    request->argA = reinterpret_cast<uint32_t>(&functionTable);
    request->argB = kTableCookie;
}

void PerformOperation(EntryRequest* request) {
    switch (request->op) {
    case kOpInit:
        SetContextValue(kServiceEntrySlot, reinterpret_cast<void*>(request->routine));
        SetContextValue(kHandleTableSlot, reinterpret_cast<void*>(request->argA));
        SetContextValue(kPointerRegistrySlot, reinterpret_cast<void*>(request->argB));
        GiveTable(request);
        break;
    case kOpCallFunction:
        reinterpret_cast<FunctionRoutine>(request->routine)(
            reinterpret_cast<ParamBlock*>(request->area));
        break;
    case kOpAllocHandle:
        // The host's own block: the fault hooks of a test build leave it alone.
        platform::FaultHookHostRequest(true);
        request->argA = AllocHandle(request->argA, static_cast<uint16_t>(request->argB));
        platform::FaultHookHostRequest(false);
        break;
    case kOpFreeHandle:
        FreeHandle(request->argA);
        break;
    case kOpHandlePtr:
        request->argA = reinterpret_cast<uint32_t>(HandlePtr(request->argA));
        break;
    case kOpCallTwoWords:
        reinterpret_cast<TwoWordRoutine>(request->routine)(request->argA, request->argB);
        break;
    case kOpCallEvent:
        request->argA = static_cast<uint32_t>(reinterpret_cast<EventRoutine>(request->routine)(
            request->argA, reinterpret_cast<HostEvent*>(request->area)));
        break;
    case kOpTable:
        GiveTable(request);
        break;
    case kOpRegisterPointer:
        request->argA = RegisterPointer(request->argA);
        break;
    case kOpUnregisterPointer:
        UnregisterPointer(request->argA);
        break;
    case kOpLookupPointer:
        request->argA = LookupPointer(request->argA);
        break;
    default:  // 3, 5, 7, 8, 9, 12, 13, 15: nothing
        break;
    }
}

}  // namespace

extern "C" int32_t VELA_FASTCALL DispatchAPI(EntryRequest* request) {
    std::jmp_buf saved;
    std::memcpy(saved, unwindPoint, sizeof saved);
    if (setjmp(unwindPoint) == 0) {
        if (request->op <= kOpLast) PerformOperation(request);
    }
    std::memcpy(unwindPoint, saved, sizeof saved);
    return 0;
}

void UnwindToEntry() { std::longjmp(unwindPoint, 1); }

ServiceEntry CurrentServiceEntry() {
    return reinterpret_cast<ServiceEntry>(ContextValue(kServiceEntrySlot));
}

HandleTable* CurrentHandleTable() {
    return static_cast<HandleTable*>(ContextValue(kHandleTableSlot));
}

PointerRegistry* CurrentPointerRegistry() {
    return static_cast<PointerRegistry*>(ContextValue(kPointerRegistrySlot));
}

bool ProcessAttach() {
    if (contextSlots[0] != platform::kNoThreadSlot) return true;
    for (uint32_t& slot : contextSlots) {
        slot = platform::ThreadSlotAlloc();
        if (slot == platform::kNoThreadSlot) {
            ProcessDetach();
            return false;
        }
    }
    return true;
}

void ProcessDetach() {
    for (uint32_t& slot : contextSlots) {
        if (slot != platform::kNoThreadSlot) platform::ThreadSlotFree(slot);
        slot = platform::kNoThreadSlot;
    }
}
