// The call gate and the service wrappers. Each wrapper passes exactly the words of its
// service; the fixed words have no meaning to the library and are the same every call.
#include "bridge/host_services.h"

#include "bridge/entry.h"
#include "bridge/handles.h"
#include "bridge/texts.h"

#include <cstring>

namespace {

uint32_t Word(const void* address) { return reinterpret_cast<uint32_t>(address); }

template <typename T>
T* At(uint32_t address) {
    return reinterpret_cast<T*>(address);
}

// A request of the gate's own, past every check: the activation that makes it is ending.
// Sent through the thread's entry as it stands after the request; a nested op 0 that
// left none leaves nothing to send through.
void SendDirectly(ServiceEntry entry, HostService service, uint32_t a, uint32_t b) {
    if (entry == nullptr) return;
    ServiceRequest request = {a, b, 0, 0, service, 0, 0};
    entry(&request);
}

// The words of a request that tell what it handed the library; the host may change
// the request itself.
struct SentRequest {
    uint32_t service;
    uint32_t argA;
    uint32_t argB;
};

// What a request handed the library, given back by an activation that a nested call
// superseded while the host served it: a loaded or evaluated text copy, an opened
// window, a registered handler. A failed load or evaluation handed nothing.
void GiveBack(ServiceEntry entry, const SentRequest& sent, uint32_t result) {
    switch (sent.service) {
    case kHostLoadVariable:
        if (result == 0) ReleaseLoadedText(At<const HostValue>(sent.argB));
        break;
    case kHostEvaluate:
        if (static_cast<int32_t>(result) >= 0) ReleaseLoadedText(At<const HostValue>(sent.argA));
        break;
    case kHostOpenWindow: SendDirectly(entry, kHostWindowState, result, kWindowRemove); break;
    case kHostActivateHandler: SendDirectly(entry, kHostDeactivateHandler, result, 0); break;
    default: break;
    }
}

bool IsRaise(uint32_t service) { return service == kHostRaiseError || service == kHostRaiseUserError; }

// After a request during which something changed: a nested op 0 may have replaced the
// thread context, which the activation reads again; a nested VELAINIT or VELACANC may
// have ended the search the activation works on, or started another. Then the later
// call wins: the activation gives back what the request handed it, unless the host
// turned the request into an error service, and ends quietly.
[[gnu::noinline]] void CatchUp(const ServiceRequest* request, const SentRequest& sent) {
    CatchUpContext();
    if (!ClaimOutdated()) return;
    if (!IsRaise(request->service)) GiveBack(Context().entry, sent, request->argA);
    UnwindToEntry();
}

// Runs one request through the host's service entry, and is the one place that decides
// whether the calling activation goes on. A thread without op 0 has no entry: the call
// unwinds at once. After the request, the activation catches up when something changed
// meanwhile (CatchUp), and an error service ends it. The checks after the request (one
// count against another, and the service) are small enough to be inlined at each
// wrapper; what follows a change stays out of line.
inline uint32_t RunGate(ServiceRequest* request) {
    Activation& self = *innermost;
    ServiceEntry entry = self.context.entry;
    if (entry == nullptr) UnwindToEntry();
    request->status = 0;
    const SentRequest sent = {request->service, request->argA, request->argB};
    entry(request);
    if (self.changesSeen != chainChanges) CatchUp(request, sent);
    if (IsRaise(request->service)) UnwindToEntry();
    return request->argA;
}

}  // namespace

// Every word of the request is given: the ones a form does not take are 0.
uint32_t CallHost(HostService service, uint32_t a) {
    ServiceRequest request = {a, 0, 0, 0, service, 0, 0};
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b) {
    ServiceRequest request = {a, b, 0, 0, service, 0, 0};
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c) {
    ServiceRequest request = {a, b, c, 0, service, 0, 0};
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    ServiceRequest request = {a, b, c, d, service, 0, 0};
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                  const void* extra) {
    ServiceRequest request = {a, b, c, d, service, 0, Word(extra)};
    return RunGate(&request);
}

constexpr uint32_t kCurrentArea = 0xFFFFFFFFu;  // -1: the current work area

void HostPutChar(uint32_t character) { CallHost(kHostPutChar, character); }

void HostReturn(const HostValue* value) { CallHost(kHostReturn, Word(value)); }

int32_t HostRecordPosition() {
    return static_cast<int32_t>(CallHost(kHostRecordPosition, kCurrentArea));
}

void HostGoToRecord(int32_t position) {
    CallHost(kHostGoToRecord, kCurrentArea, static_cast<uint32_t>(position));
}

int32_t HostLoadVariable(const HostLocator* locator, HostValue* value) {
    return static_cast<int32_t>(CallHost(kHostLoadVariable, Word(locator), Word(value)));
}

uint32_t HostOpenWindow(const WindowRect* rect, const char* border) {
    WindowBorder borderRecord = {0, border};
    return CallHost(kHostOpenWindow, Word(rect), kWindowOptions, 4, 1, &borderRecord);
}

void HostWindowState(uint32_t window, uint32_t state) { CallHost(kHostWindowState, window, state); }

void HostSetCursor(uint32_t window, int32_t column, int32_t row) {
    CursorPosition position = {column, row, 1};
    CallHost(kHostSetCursor, window, Word(&position), 2, 1);
}

uint32_t HostCurrentWindow() { return CallHost(kHostCurrentWindow, 0); }

void HostWindowTitle(uint32_t window, char* buffer) {
    CallHost(kHostWindowTitle, window, Word(buffer), 3);
}

void HostClearArea(uint32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ClearRect area = {left, top, right, bottom, 0, 1};
    CallHost(kHostClearArea, window, 0, 0, 1, &area);
}

void HostWriteText(uint32_t window, const char* text) {
    CallHost(kHostWriteText, window, Word(text));
}

int32_t HostEvaluate(HostValue* value, const char* expression) {
    return static_cast<int32_t>(CallHost(kHostEvaluate, Word(value), Word(expression)));
}

uint32_t HostActivateHandler(EventRoutine handler) {
    return CallHost(kHostActivateHandler, Word(reinterpret_cast<void*>(handler)), 1,
                    Word(reinterpret_cast<void*>(&DispatchAPI)));
}

void HostDeactivateHandler(uint32_t handlerId) { CallHost(kHostDeactivateHandler, handlerId); }

void HostMessageBox(const char* text) {
    MessageButtons buttons = {nullptr, "Ok", nullptr};
    CallHost(kHostMessageBox, 6, Word(text), 1, 1, &buttons);
}

// What the routine keeps is released before the error reaches the host.
void HostRaiseError(uint32_t number) {
    ReleaseKept();
    CallHost(kHostRaiseError, number);
    UnwindToEntry();  // the gate has unwound already; this only tells the compiler
}

void HostRaiseUserError(const char* message) {
    ReleaseKept();
    CallHost(kHostRaiseUserError, Word(message));
    UnwindToEntry();
}

int32_t HostSeek(const HostValue* key) { return static_cast<int32_t>(CallHost(kHostSeek, Word(key))); }

int32_t HostArrayLength(int32_t nameIndex, int32_t dimension) {
    return static_cast<int32_t>(
        CallHost(kHostArrayLength, static_cast<uint32_t>(nameIndex), static_cast<uint32_t>(dimension)));
}

int32_t HostFindVariable(int32_t nameIndex, HostLocator* locator) {
    return static_cast<int32_t>(
        CallHost(kHostFindVariable, static_cast<uint32_t>(nameIndex), 0xFFFFFFFFu, Word(locator)));
}

int32_t HostNameIndex(const char* name) {
    return static_cast<int32_t>(CallHost(kHostNameIndex, Word(name)));
}

void ReturnText(const char* text) {
    uint32_t length = TextLength(text);
    MemHandle handle = AllocHandle(length + 1, kLibraryTag);
    if (handle == 0) return;  // no result, and nothing reported
    std::memcpy(HandlePtr(handle), text, length + 1);
    HostValue value{};
    value.type = 'H';
    value.width = 0;
    value.length = length;
    value.handle = handle;
    HostReturn(&value);
}

void ReturnLogical(int32_t truth) {
    HostValue value{};
    value.type = 'L';
    value.length = truth != 0 ? 1 : 0;
    HostReturn(&value);
}

void ReleaseLoadedText(const HostValue* value) {
    if (value->type == 'C') FreeHandle(value->handle);
}
