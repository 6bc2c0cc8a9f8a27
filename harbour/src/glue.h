// The Harbour package's glue: the host side of the library's boundary, served from
// Harbour's runtime. One process, one thread, one module at a time.
#pragma once

#include "bridge/records.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hbapi.h"

namespace vela {

// ---- the module (module.cpp)
bool Loaded();
// Loads `path` (op 0 with the package's service entry, the function table read). Gives
// "" on success, else the loader's reason.
std::string LoadModule(const std::string& path);
void UnloadModule();           // the library's close row first, as the host closes it
const FunctionEntry* FindFunction(const char* name);
int32_t Dispatch(EntryRequest& request);   // counts the activation as running
bool Running();                            // a DispatchAPI call is on the stack
bool Serving();                            // the package is serving a request

// Text blocks of the shared handle table, through ops 2, 6 and 4.
constexpr uint16_t kHostTag = 0x4856;   // texts the package keeps (parameters)
constexpr uint16_t kCopyTag = 0x4C43;   // copies handed to the library, which frees them
MemHandle NewText(const char* bytes, size_t length, uint16_t tag);
char* HandleData(MemHandle handle);
void FreeHandle(MemHandle handle);

// ---- values (values.cpp): a Harbour item as a HostValue and back
// Fills `out` from `item`; a text gets a new block with `tag`. Gives false for a type
// the host has no letter for (the value is then left empty, type 0).
bool FillValue(HostValue& out, PHB_ITEM item, uint16_t tag);
void ReturnValue(const HostValue& value);   // HostReturn: keeps the running wrapper's result
PHB_ITEM TakeResult();                      // that result (null when none was given)

// ---- errors (errors.cpp): what the library raised, kept until it has unwound
void RecordError(uint32_t number);
void RecordUserError(const char* message);
void RaisePendingError(const char* operation);   // a Harbour runtime error, subsystem "VELA"
void RaiseNotLoaded(const char* function, const char* reason);

// ---- the services (services.cpp and one file per concern)
int32_t VELA_FASTCALL ServeRequest(ServiceRequest* request);
uint32_t RecordPosition();
void GoToRecord(uint32_t record);
uint32_t Seek(const HostValue& key);
uint32_t NameIndex(const char* name);
uint32_t FindVariable(uint32_t index, HostLocator* locator);
uint32_t LoadVariable(const HostLocator* locator, HostValue* value);
uint32_t ArrayLength(uint32_t index, uint32_t which);
uint32_t Evaluate(HostValue* value, const char* expression);
void MessageBox(const char* text, const MessageButtons* buttons);
void Bell();

// Parameters passed by reference to the running wrapper: a locator names one by place.
// A locator's opaque bytes: the kind, then a 32-bit index (a name index or a place).
constexpr uint8_t kMemvarReference = 'M';
constexpr uint8_t kParameterReference = 'P';
void SetReferences(PHB_ITEM* items, int count);

// ---- windows (windows.cpp)
void OpenScreenLayer();   // the program's output into a window of hbct's layer, once
uint32_t OpenWindow(const WindowRect& rect, const WindowBorder* border);
void WindowState(uint32_t window, uint32_t state);
void SetCursor(uint32_t window, const CursorPosition& position);
uint32_t CurrentWindow();
void WindowTitle(uint32_t window, char* buffer);
void ClearArea(uint32_t window, const ClearRect& area);
void WriteText(uint32_t window, const char* text);
void CloseAllWindows();
void SetTitle(const std::string& title);
const std::string& Title();

// ---- events (events.cpp): the handler, the clock, keys in and out
uint32_t ActivateHandler(uint32_t routine);
void DeactivateHandler(uint32_t id);
void DropHandlers();
int FilterKey(int key);     // the inkey filter: what Inkey() gives for `key`
void IdleTick();            // the idle task
uint64_t Now();
// Keys typed ahead for a headless run (a pause > 0 seconds instead of a key); switches
// the package to the simulated clock.
struct HostKey;
void TypeAhead(const std::vector<std::pair<HostKey, double>>& keys);
size_t TypedAhead();
bool SetMovedKey(bool on);   // gives the previous setting

// ---- dialogs (dialogs.cpp)
int Bells();   // bells rung so far, for the tests

}  // namespace vela
