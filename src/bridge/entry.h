// The library's one door, DispatchAPI, and the chain of its running activations.
//
// Each running DispatchAPI keeps an activation record in its own frame: where an unwind
// resumes it, the activation it interrupted (the host may call in again while it serves
// a request), the search generation it works on, if any, and what its routines keep
// pending across host requests. An unwind always resumes the innermost activation,
// which returns 0 to the host.
#pragma once

#include "bridge/records.h"
#include "bridge/thread_context.h"

#include <csetjmp>

extern "C" VELA_EXPORT int32_t VELA_FASTCALL DispatchAPI(EntryRequest* request);

// One running DispatchAPI, in its own frame.
struct Activation {
    std::jmp_buf resume;        // where an unwind resumes it
    Activation* interrupted;    // the activation running when the host called in again
    ThreadContext context;      // the calling thread's, read when the activation starts
    uint32_t changesSeen;       // chainChanges when it last looked at its context and claim
    bool claims;                // works on the search of one generation
    uint32_t generation;        // that generation
    MemHandle locked;           // kept locked across requests; 0 none
    MemHandle copy;             // a text copy kept across requests; 0 none
};

// The innermost running activation; every routine of the library runs inside one.
extern Activation* innermost;
extern uint32_t searchGeneration;
// Moves on at every op 0 (a thread context may have been replaced) and at every move of
// the search generation: after a request, the call gate looks closer only when it has
// moved since the running activation last looked.
extern uint32_t chainChanges;

// The thread context the running activation works with.
inline const ThreadContext& Context() { return innermost->context; }

// The rows the host calls by name; defined beside the functions they list.
extern FunctionTable functionTable;

// Ends the innermost activation: after an error service, on a thread without a service
// entry, or quietly when a nested call superseded the search it works on. What the
// activation keeps is released first.
[[noreturn]] void UnwindToEntry();

// The search generation moves on at every start of a search and at every end, and
// nowhere else. An activation that works on one search claims its generation; a nested
// activation starts with no claim. Once the claimed generation has moved on, the call
// gate ends the activation quietly after the request during which that happened.
void ClaimNextGeneration();    // a search starts: the generation moves on, and is claimed
void ClaimGeneration();        // works on the search as it is
uint32_t MoveGenerationOn();   // a search ends; gives the new generation. An activation's
                               // own close leaves it working on the new one.
inline uint32_t CurrentGeneration() { return searchGeneration; }
// The running activation's generation has moved on.
inline bool ClaimOutdated() { return innermost->claims && innermost->generation != searchGeneration; }

// The call gate, after a request during which chainChanges moved: a nested op 0 may have
// replaced the thread context, which the activation reads again.
inline void CatchUpContext() {
    Activation& self = *innermost;
    self.context = ReadThreadContext();
    self.changesSeen = chainChanges;
}

// What a routine keeps across host requests that the call gate cannot know: one block
// kept locked and one text copy of the library's. The raise releases both before the
// error reaches the host, so does every other early end, and the routine itself
// releases them with ReleaseKept when it is done.
void* KeepLocked(MemHandle block);  // locks the block; gives its data address as HandlePtr
void KeepCopy(MemHandle copy);
void ReleaseKept();                // unlocks the block, frees the copy, keeps nothing
// The search's close frees `block`: no activation of the chain unlocks it any more (its
// number may soon name another block).
void ForgetLocked(MemHandle block);
