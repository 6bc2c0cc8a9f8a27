// The call gate to the host's service entry and one wrapper per host service. A service
// call on a thread without op 0, and every return from HostRaiseError or
// HostRaiseUserError, unwinds to the innermost DispatchAPI activation: those calls never
// return to their caller. Nor does any request during which a nested call superseded
// the activation's search (see the activation chain in bridge/entry.h).
#pragma once

#include "bridge/records.h"

// The five packing forms of a service request; each gives `argA` as found after the call.
uint32_t CallHost(HostService service, uint32_t a);
uint32_t CallHost(HostService service, uint32_t a, uint32_t b);
uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c);
uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
uint32_t CallHost(HostService service, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                  const void* extra);

void HostPutChar(uint32_t character);
void HostReturn(const HostValue* value);
int32_t HostRecordPosition();
void HostGoToRecord(int32_t position);
int32_t HostLoadVariable(const HostLocator* locator, HostValue* value);  // 0 or error number
uint32_t HostOpenWindow(const WindowRect* rect, const char* border);
void HostWindowState(uint32_t window, uint32_t state);
void HostSetCursor(uint32_t window, int32_t column, int32_t row);
uint32_t HostCurrentWindow();
void HostWindowTitle(uint32_t window, char* buffer);  // kWindowTitleBytes bytes
void HostClearArea(uint32_t window, int32_t left, int32_t top, int32_t right, int32_t bottom);
void HostWriteText(uint32_t window, const char* text);
int32_t HostEvaluate(HostValue* value, const char* expression);  // negative: error number
uint32_t HostActivateHandler(EventRoutine handler);
void HostDeactivateHandler(uint32_t handlerId);
void HostMessageBox(const char* text);
[[noreturn]] void HostRaiseError(uint32_t number);
[[noreturn]] void HostRaiseUserError(const char* message);
int32_t HostSeek(const HostValue* key);   // nonzero when found
int32_t HostArrayLength(int32_t nameIndex, int32_t dimension);  // 1 rows, 2 columns
int32_t HostFindVariable(int32_t nameIndex, HostLocator* locator);  // nonzero when found
int32_t HostNameIndex(const char* name);  // negative when the host has no such name

// The result of the library function the host is calling.
void ReturnText(const char* text);
void ReturnLogical(int32_t truth);

// A loaded (HostLoadVariable) or evaluated (HostEvaluate) value's text is a fresh copy
// of the library's: this frees it. A value of another type carries none.
void ReleaseLoadedText(const HostValue* value);
