// DispatchAPI: operations by number, and the activation chain.
#include "bridge/entry.h"

#include "bridge/handles.h"
#include "platform/fault_hook.h"

// Null while no DispatchAPI runs; the functions below that use it need a running activation.
Activation* innermost = nullptr;
uint32_t searchGeneration = 0;
uint32_t chainChanges = 0;

namespace {

void GiveTable(EntryRequest* request) {
    request->argA = reinterpret_cast<uint32_t>(&functionTable);
    request->argB = kTableCookie;
}

// Results overwrite the request's own words. A routine called here may end in an unwind, which
// skips the rest of its case.
void PerformOperation(EntryRequest* request) {
    switch (request->op) {
    case kOpInit:
        SetThreadContext(reinterpret_cast<ServiceEntry>(request->routine),
                         reinterpret_cast<HandleTable*>(request->argA),
                         reinterpret_cast<PointerRegistry*>(request->argB));
        // Tells the activations waiting in a host request to read their context again; they would
        // otherwise go on with the old entry and tables.
        chainChanges++;
        GiveTable(request);
        break;
    case kOpCallFunction:
        reinterpret_cast<FunctionRoutine>(request->routine)(
            reinterpret_cast<ParamBlock*>(request->area));
        break;
    case kOpAllocHandle:
        // The host's own block: the fault hooks of a test build leave it alone.
        platform::FaultHookHostRequest(true);
        // AllocHandle makes no host request, so no unwind can come between the two hook calls. The
        // tag keeps only its low 16 bits.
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
        // If the handler unwinds, the assignment never happens and argA stays as the host sent it.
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

// The record is linked in before the resumption point is set and unlinked on both ways
// out; after an unwind only `interrupted`, never changed since, is read. The jump
// buffer is left as it is until setjmp fills it.
extern "C" int32_t VELA_FASTCALL DispatchAPI(EntryRequest* request) {
    Activation self;
    self.interrupted = innermost;
    self.changesSeen = chainChanges;
    self.context = ReadThreadContext();
    self.claims = false;
    self.generation = 0;
    self.locked = 0;
    self.copy = 0;
    innermost = &self;
    if (setjmp(self.resume) == 0) {
        // Skipped when an unwind arrives, as setjmp then gives 1. An operation number above the
        // last is ignored.
        if (request->op <= kOpLast) PerformOperation(request);
    }
    // The record dies with this frame, so the chain must not point to it any longer.
    innermost = self.interrupted;
    return 0;
}

// Releases first, since nobody looks at the record after the jump. longjmp runs no destructors, so
// routines must not hold objects that need one across a host request.
void UnwindToEntry() {
    ReleaseKept();
    std::longjmp(innermost->resume, 1);
}

void ClaimNextGeneration() {
    // Set first, because MoveGenerationOn updates only an activation that claims. Going from 4 to
    // 5, this one holds 5 and an interrupted one that claimed 4 is outdated.
    innermost->claims = true;
    MoveGenerationOn();
}

void ClaimGeneration() {
    innermost->claims = true;
    innermost->generation = searchGeneration;
}

uint32_t MoveGenerationOn() {
    searchGeneration++;
    chainChanges++;
    // Only the innermost claim follows; claims further out stay behind and are found outdated
    // after their request.
    if (innermost->claims) innermost->generation = searchGeneration;
    return searchGeneration;
}

// There is room for one block: release it before keeping another, or the first stays locked.
void* KeepLocked(MemHandle block) {
    void* data = LockHandle(block);
    innermost->locked = block;
    return data;
}

// The activation owns the copy from here on, and ReleaseKept frees it.
void KeepCopy(MemHandle copy) { innermost->copy = copy; }

void ReleaseKept() {
    Activation& self = *innermost;
    if (self.locked != 0) UnlockHandle(self.locked);
    if (self.copy != 0) FreeHandle(self.copy);
    // Cleared so that a second release does nothing: a raise releases, and the unwind that follows
    // releases again.
    self.locked = 0;
    self.copy = 0;
}

void ForgetLocked(MemHandle block) {
    // Walks the whole chain, because an interrupted activation may be the one that locked the
    // block.
    for (Activation* a = innermost; a != nullptr; a = a->interrupted) {
        if (a->locked == block) a->locked = 0;
    }
}
