// The library's one door, DispatchAPI, and the chain of its running activations.
//
// Each running DispatchAPI keeps an activation record in its own frame: where an unwind
// resumes it, the activation it interrupted (the host may call in again while it serves
// a request), the search generation it works on, if any, and what its routines keep
// pending across host requests. An unwind always resumes the innermost activation,
// which returns 0 to the host.
#pragma once

#include "bridge/records.h"

extern "C" VELA_EXPORT int32_t VELA_FASTCALL DispatchAPI(EntryRequest* request);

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
uint32_t CurrentGeneration();
bool ClaimOutdated();          // the running activation's generation has moved on

// What a routine keeps across host requests that the call gate cannot know: one block
// kept locked and one text copy of the library's. The raise releases both before the
// error reaches the host, so does every other early end, and the routine itself
// releases them with ReleaseKept when it is done.
void KeepLocked(MemHandle block);  // locks the block
void KeepCopy(MemHandle copy);
void ReleaseKept();                // unlocks the block, frees the copy, keeps nothing
// The search's close frees `block`: no activation of the chain unlocks it any more (its
// number may soon name another block).
void ForgetLocked(MemHandle block);
