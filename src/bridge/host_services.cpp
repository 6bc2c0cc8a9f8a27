// The call gate and the service wrappers. Each wrapper passes exactly the words of its
// service; the fixed words have no meaning to the library and are the same every call.
#include "bridge/host_services.h"

#include "bridge/entry.h"
#include "bridge/handles.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

uint32_t Word(const void* address) { return reinterpret_cast<uint32_t>(address); }

// Runs one request through the host's service entry. A thread without op 0 has no
// entry: the call unwinds at once. So does the return from an error service.
uint32_t RunGate(ServiceRequest* request) {
    ServiceEntry entry = CurrentServiceEntry();
    if (entry == nullptr) UnwindToEntry();
    request->status = 0;
    entry(request);
    if (request->service == kHostRaiseError || request->service == kHostRaiseUserError) {
        UnwindToEntry();
    }
    return request->argA;
}

}  // namespace

uint32_t CallHost(HostService service, uint32_t a) {
    ServiceRequest request{};
    request.service = service;
    request.argA = a;
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b) {
    ServiceRequest request{};
    request.service = service;
    request.argA = a;
    request.argB = b;
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c) {
    ServiceRequest request{};
    request.service = service;
    request.argA = a;
    request.argB = b;
    request.argC = c;
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    ServiceRequest request{};
    request.service = service;
    request.argA = a;
    request.argB = b;
    request.argC = c;
    request.argD = d;
    return RunGate(&request);
}

uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                  const void* extra) {
    ServiceRequest request{};
    request.service = service;
    request.argA = a;
    request.argB = b;
    request.argC = c;
    request.argD = d;
    request.extra = Word(extra);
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

void HostRaiseError(uint32_t number) {
    CallHost(kHostRaiseError, number);
    UnwindToEntry();  // the gate has unwound already; this only tells the compiler
}

void HostRaiseUserError(const char* message) {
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
    TextCopy(static_cast<char*>(HandlePtr(handle)), text);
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

void FormatText(char* out, uint32_t size, const char* format, ...) {
    if (size == 0) return;
    va_list args;
    va_start(args, format);
#if defined(_WIN32)
    // The C runtime's own formatter: it leaves a cut text unterminated, so the last
    // byte is set here.
    _vsnprintf(out, size, format, args);
#else
    std::vsnprintf(out, size, format, args);
#endif
    va_end(args);
    out[size - 1] = '\0';
}

uint32_t TextLength(const char* text) {
    uint32_t length = 0;
    while (text[length] != '\0') length++;
    return length;
}

void TextCopy(char* to, const char* from) {
    uint32_t i = 0;
    do {
        to[i] = from[i];
    } while (from[i++] != '\0');
}

bool TextEqual(const char* a, const char* b) {
    uint32_t i = 0;
    while (a[i] != '\0' && a[i] == b[i]) i++;
    return a[i] == b[i];
}
