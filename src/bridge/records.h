// The binary boundary between the host and vela50: every record that crosses it,
// laid out byte for byte, with its size and field offsets checked at compile time.
// The library and the emulated host both include this header; nothing else defines
// these layouts. All words are 32-bit little-endian; addresses are 32-bit.
// A host may be written in C (C11, or C99 with the compiler's _Static_assert) or in C++:
// the header reads the same in both.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A compile-time check, and a named constant usable as an array size, in C and in C++.
#ifdef __cplusplus
#define VELA_ASSERT(condition) static_assert(condition, #condition)
#define VELA_CONSTANT(type, name, value) constexpr type name = value
#define VELA_ENUM(name, type) enum name : type
#else
#define VELA_ASSERT(condition) _Static_assert(condition, #condition)
#define VELA_CONSTANT(type, name, value) enum { name = value }
#define VELA_ENUM(name, type) enum name
#endif

// Each record is also a type name of its own in C.
typedef struct EntryRequest EntryRequest;
typedef struct HostValue HostValue;
typedef struct HostLocator HostLocator;
typedef struct ParamBlock ParamBlock;
typedef struct HostEvent HostEvent;
typedef struct FunctionEntry FunctionEntry;
typedef struct FunctionTable FunctionTable;
typedef struct ServiceRequest ServiceRequest;
typedef struct WindowRect WindowRect;
typedef struct WindowBorder WindowBorder;
typedef struct CursorPosition CursorPosition;
typedef struct ClearRect ClearRect;
typedef struct MessageButtons MessageButtons;
typedef struct HandleTable HandleTable;
typedef struct PointerRegistry PointerRegistry;

VELA_ASSERT(sizeof(void*) == 4);  // a 32-bit module: records hold addresses in 32-bit words

// The one calling convention of the boundary: DispatchAPI and the host's service entry.
#if defined(_WIN32)
#define VELA_FASTCALL __fastcall
#else
#define VELA_FASTCALL __attribute__((fastcall))
#endif

// What a module exports: DispatchAPI, and in the test module its fault switch.
#if defined(_WIN32)
#define VELA_EXPORT __declspec(dllexport)
#else
#define VELA_EXPORT __attribute__((visibility("default")))
#endif

// ---------------------------------------------------------------------------------------
// Entry side: what the host hands to DispatchAPI.

// Size of the EntryRequest area the emulated host reserves; the library never relies on
// it: it reads only as many ParamBlock slots as the block's count and its own needs allow.
VELA_CONSTANT(int, kEntryAreaBytes, 2 + 36 * 32);

struct EntryRequest {
    uint32_t argA;        // first argument; result word of ops 0, 2, 6, 11, 14, 16, 18
    uint32_t argB;        // second argument; second result word of ops 0 and 14
    uint8_t unused8[12];  // not read
    uint32_t op;          // operation number, 0 to 18 defined
    uint32_t routine;     // routine to call (ops 1, 10, 11); the service entry (op 0)
    uint8_t unused28[8];  // not read
    uint8_t area[kEntryAreaBytes];  // a ParamBlock (op 1) or a HostEvent (op 11)
};
VELA_ASSERT(offsetof(EntryRequest, argA) == 0);
VELA_ASSERT(offsetof(EntryRequest, argB) == 4);
VELA_ASSERT(offsetof(EntryRequest, op) == 20);
VELA_ASSERT(offsetof(EntryRequest, routine) == 24);
VELA_ASSERT(offsetof(EntryRequest, area) == 36);

// DispatchAPI operations.
VELA_ENUM(EntryOp, uint32_t) {
    kOpInit = 0,             // store the thread context, then as kOpTable
    kOpCallFunction = 1,     // routine(ParamBlock*)
    kOpAllocHandle = 2,      // argA = AllocHandle(argA, low 16 bits of argB)
    kOpFreeHandle = 4,       // FreeHandle(argA)
    kOpHandlePtr = 6,        // argA = HandlePtr(argA)
    kOpCallTwoWords = 10,    // routine(argA, argB)
    kOpCallEvent = 11,       // argA = routine(argA, HostEvent*)
    kOpTable = 14,           // argA = FunctionTable, argB = 5000
    kOpRegisterPointer = 16, // argA = RegisterPointer(argA)
    kOpUnregisterPointer = 17,
    kOpLookupPointer = 18,   // argA = LookupPointer(argA)
    kOpLast = 18,
};

VELA_CONSTANT(uint32_t, kTableCookie, 5000);  // second result word of ops 0 and 14

// Host value: a parameter, a loaded variable, an evaluated expression or a result.
// Packed to 4 so that `real` lies at byte 12 on both targets (Windows would align it to 8).
#pragma pack(push, 4)
struct HostValue {
    char type;            // 'C' text, 'N' number, 'I' integer, 'L' logical, 'H' text result
    uint8_t unused1;
    int16_t width;        // 1 on the key given to HostSeek, 0 on an 'H' result
    uint32_t length;      // text bytes without terminator ('C', 'H'); 1 or 0 for 'L'
    int32_t integer;      // value of an 'I'
    double real;          // value of an 'N'
    uint8_t unused20[8];
    uint32_t handle;      // MemHandle of the text of a 'C' or 'H'
    uint8_t unused32[4];
};
#pragma pack(pop)
VELA_ASSERT(sizeof(HostValue) == 36);
VELA_ASSERT(offsetof(HostValue, type) == 0);
VELA_ASSERT(offsetof(HostValue, width) == 2);
VELA_ASSERT(offsetof(HostValue, length) == 4);
VELA_ASSERT(offsetof(HostValue, integer) == 8);
VELA_ASSERT(offsetof(HostValue, real) == 12);
VELA_ASSERT(offsetof(HostValue, handle) == 28);

// Reference to a host variable or array element: in a by-reference ParamBlock slot, or
// filled by HostFindVariable.
#pragma pack(push, 1)
struct HostLocator {
    char type;            // 'R'
    uint8_t opaque[6];    // the host's; copied unchanged, never interpreted
    int16_t subscriptCount;  // 2 for a two-dimensional array
    int16_t subscript1;   // row, from 1; 0 for a plain variable
    int16_t subscript2;   // column, from 1; 0 for a plain variable
};
#pragma pack(pop)
VELA_ASSERT(sizeof(HostLocator) == 13);
VELA_ASSERT(offsetof(HostLocator, opaque) == 1);
VELA_ASSERT(offsetof(HostLocator, subscriptCount) == 7);
VELA_ASSERT(offsetof(HostLocator, subscript1) == 9);
VELA_ASSERT(offsetof(HostLocator, subscript2) == 11);

// The parameters of an op 1 call: a 16-bit count, then 36-byte slots back to back.
// A slot holds a HostValue, or a HostLocator in its first 13 bytes when it starts with 'R'.
// Slots are not 4-aligned (they start at byte 2): read them with memcpy only.
VELA_CONSTANT(int, kParamSlotBytes, 36);
VELA_CONSTANT(int, kParamBlockMaxSlots, (kEntryAreaBytes - 2) / kParamSlotBytes);

#pragma pack(push, 1)
struct ParamBlock {
    int16_t count;        // number of parameters the host program passed
    uint8_t slots[kParamBlockMaxSlots][kParamSlotBytes];
};
#pragma pack(pop)
VELA_ASSERT(offsetof(ParamBlock, count) == 0);
VELA_ASSERT(offsetof(ParamBlock, slots) == 2);
VELA_ASSERT(sizeof(ParamBlock) <= sizeof(((EntryRequest*)0)->area));

// An event delivered through op 11.
#pragma pack(push, 1)
struct HostEvent {
    uint16_t kind;        // 0 idle, 17 key; others ignored
    uint64_t time;        // time stamp, 900 units per second for the reset interval
    uint8_t unused10[8];
    uint32_t keyCode;     // key code; the handler may rewrite it
    uint8_t unused22[10];
    uint32_t modifiers;   // 0x1000 Shift, 0x2000 Ctrl, 0x4000 Alt; may be rewritten
};
#pragma pack(pop)
VELA_ASSERT(sizeof(HostEvent) == 36);
VELA_ASSERT(offsetof(HostEvent, kind) == 0);
VELA_ASSERT(offsetof(HostEvent, time) == 2);
VELA_ASSERT(offsetof(HostEvent, keyCode) == 18);
VELA_ASSERT(offsetof(HostEvent, modifiers) == 32);

VELA_ENUM(HostEventKind, uint16_t) { kEventIdle = 0, kEventKey = 17 };

// The routine shapes DispatchAPI calls (conventions are the library's own).
typedef void (*FunctionRoutine)(ParamBlock* params);
typedef void (*TwoWordRoutine)(uint32_t argA, uint32_t argB);
typedef int32_t (*EventRoutine)(uint32_t argA, HostEvent* event);

// The header of the library's function table and its rows; both in the library's data.
#pragma pack(push, 1)
struct FunctionEntry {
    const char* name;         // NUL-terminated upper-case name
    FunctionRoutine routine;  // called through op 1 with the ParamBlock
    int16_t paramCount;       // -3 marks the routine the host calls when it unloads the library
    const char* paramTypes;   // ".?" per parameter, comma separated; "" when none
};
struct FunctionTable {
    void* next;             // null; never read by the library
    int16_t count;          // number of rows
    FunctionEntry* entries;
};
#pragma pack(pop)
VELA_ASSERT(sizeof(FunctionEntry) == 14);
VELA_ASSERT(offsetof(FunctionEntry, name) == 0);
VELA_ASSERT(offsetof(FunctionEntry, routine) == 4);
VELA_ASSERT(offsetof(FunctionEntry, paramCount) == 8);
VELA_ASSERT(offsetof(FunctionEntry, paramTypes) == 10);
VELA_ASSERT(sizeof(FunctionTable) == 10);
VELA_ASSERT(offsetof(FunctionTable, next) == 0);
VELA_ASSERT(offsetof(FunctionTable, count) == 4);
VELA_ASSERT(offsetof(FunctionTable, entries) == 6);

typedef int32_t(VELA_FASTCALL* ServiceEntry)(ServiceRequest* request);
typedef int32_t(VELA_FASTCALL* DispatchEntry)(EntryRequest* request);

// ---------------------------------------------------------------------------------------
// Service side: what the library hands to the host's service entry.

struct ServiceRequest {
    uint32_t argA;     // first argument; on return the service's result
    uint32_t argB;
    uint32_t argC;
    uint32_t argD;
    uint32_t service;  // service number
    uint32_t status;   // 0 before each call; not read afterwards
    uint32_t extra;    // address of a further record (services 41, 48, 82)
};
VELA_ASSERT(sizeof(ServiceRequest) == 28);
VELA_ASSERT(offsetof(ServiceRequest, argA) == 0);
VELA_ASSERT(offsetof(ServiceRequest, argB) == 4);
VELA_ASSERT(offsetof(ServiceRequest, argC) == 8);
VELA_ASSERT(offsetof(ServiceRequest, argD) == 12);
VELA_ASSERT(offsetof(ServiceRequest, service) == 16);
VELA_ASSERT(offsetof(ServiceRequest, status) == 20);
VELA_ASSERT(offsetof(ServiceRequest, extra) == 24);

// The host services the library calls, by number.
VELA_ENUM(HostService, uint32_t) {
    kHostPutChar = 1,
    kHostReturn = 11,
    kHostRecordPosition = 12,
    kHostGoToRecord = 15,
    kHostLoadVariable = 30,
    kHostOpenWindow = 41,
    kHostWindowState = 43,
    kHostSetCursor = 44,
    kHostCurrentWindow = 45,
    kHostWindowTitle = 47,
    kHostClearArea = 48,
    kHostWriteText = 53,
    kHostEvaluate = 55,
    kHostActivateHandler = 56,
    kHostDeactivateHandler = 57,
    kHostMessageBox = 82,
    kHostRaiseError = 83,
    kHostRaiseUserError = 84,
    kHostSeek = 86,
    kHostArrayLength = 89,
    kHostFindVariable = 92,
    kHostNameIndex = 93,
};

// Fixed words of some services; the host gives them no meaning the library relies on.
VELA_CONSTANT(uint32_t, kWindowOptions, 0x920);   // HostOpenWindow argB
VELA_CONSTANT(uint32_t, kWindowShow, 3);          // HostWindowState: show
VELA_CONSTANT(uint32_t, kWindowRemove, 1);        // HostWindowState: off the screen for good
VELA_CONSTANT(int, kWindowTitleBytes, 80);        // HostWindowTitle buffer, terminator included
VELA_CONSTANT(uint32_t, kBellChar, 7);

// Records passed by address with some services.
struct WindowRect { int32_t left, top, right, bottom; };              // service 41 argA
struct WindowBorder { uint32_t zero; const char* border; };           // service 41 extra
struct CursorPosition { int32_t column, row, one; };                   // service 44 argB
struct ClearRect { int32_t left, top, right, bottom, zero, one; };     // service 48 extra
struct MessageButtons { const char* first; const char* second; const char* third; };  // 82
VELA_ASSERT(sizeof(WindowRect) == 16);
VELA_ASSERT(sizeof(WindowBorder) == 8);
VELA_ASSERT(sizeof(CursorPosition) == 12);
VELA_ASSERT(sizeof(ClearRect) == 24);
VELA_ASSERT(sizeof(MessageButtons) == 12);

// ---------------------------------------------------------------------------------------
// The shared handle tables, in host memory, one pair per host thread.

typedef uint32_t MemHandle;   // slot number; 0 names nothing

struct HandleTable {
    uint16_t hint;       // slot where the search for a free slot starts
    uint16_t capacity;   // number of slots, slot 0 included
    uint32_t slots[];    // block reference of MemHandle i; 0 when free
};
VELA_ASSERT(offsetof(HandleTable, hint) == 0);
VELA_ASSERT(offsetof(HandleTable, capacity) == 2);
VELA_ASSERT(offsetof(HandleTable, slots) == 4);

#pragma pack(push, 1)
struct PointerRegistry {
    uint16_t hint;       // slot where the search for a free slot starts
    uint16_t count;      // number of occupied slots
    uint16_t capacity;   // number of slots, slot 0 included
    uint32_t slots[];    // pointer registered under id i; 0 when free
};
#pragma pack(pop)
VELA_ASSERT(offsetof(PointerRegistry, hint) == 0);
VELA_ASSERT(offsetof(PointerRegistry, count) == 2);
VELA_ASSERT(offsetof(PointerRegistry, capacity) == 4);
VELA_ASSERT(offsetof(PointerRegistry, slots) == 6);

// A block: a 16-bit tag, then the data HandlePtr points to.
VELA_CONSTANT(uint32_t, kBlockHeaderBytes, 2);
VELA_CONSTANT(uint16_t, kLibraryTag, 16);   // tag of every block the library allocates

// Error numbers the library raises itself.
VELA_CONSTANT(uint32_t, kErrorHandle, 182);     // allocating or resizing a handle failed
VELA_CONSTANT(uint32_t, kErrorParamType, 901);  // a parameter of the wrong type letter
