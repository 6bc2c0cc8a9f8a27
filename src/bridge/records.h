// The binary boundary between the host and vela50: every record that crosses it,
// laid out byte for byte, with its size and field offsets checked at compile time.
// The library and the emulated host both include this header; nothing else defines
// these layouts. All words are 32-bit little-endian; addresses are 32-bit.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "vela50 is a 32-bit module: records hold addresses in 32-bit words");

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
constexpr int kEntryAreaBytes = 2 + 36 * 32;

struct EntryRequest {
    uint32_t argA;        // first argument; result word of ops 0, 2, 6, 11, 14, 16, 18
    uint32_t argB;        // second argument; second result word of ops 0 and 14
    uint8_t unused8[12];  // not read
    uint32_t op;          // operation number, 0 to 18 defined
    uint32_t routine;     // routine to call (ops 1, 10, 11); the service entry (op 0)
    uint8_t unused28[8];  // not read
    uint8_t area[kEntryAreaBytes];  // a ParamBlock (op 1) or a HostEvent (op 11)
};
static_assert(offsetof(EntryRequest, argA) == 0);
static_assert(offsetof(EntryRequest, argB) == 4);
static_assert(offsetof(EntryRequest, op) == 20);
static_assert(offsetof(EntryRequest, routine) == 24);
static_assert(offsetof(EntryRequest, area) == 36);

// DispatchAPI operations.
enum EntryOp : uint32_t {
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

constexpr uint32_t kTableCookie = 5000;  // second result word of ops 0 and 14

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
static_assert(sizeof(HostValue) == 36);
static_assert(offsetof(HostValue, type) == 0);
static_assert(offsetof(HostValue, width) == 2);
static_assert(offsetof(HostValue, length) == 4);
static_assert(offsetof(HostValue, integer) == 8);
static_assert(offsetof(HostValue, real) == 12);
static_assert(offsetof(HostValue, handle) == 28);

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
static_assert(sizeof(HostLocator) == 13);
static_assert(offsetof(HostLocator, opaque) == 1);
static_assert(offsetof(HostLocator, subscriptCount) == 7);
static_assert(offsetof(HostLocator, subscript1) == 9);
static_assert(offsetof(HostLocator, subscript2) == 11);

// The parameters of an op 1 call: a 16-bit count, then 36-byte slots back to back.
// A slot holds a HostValue, or a HostLocator in its first 13 bytes when it starts with 'R'.
// Slots are not 4-aligned (they start at byte 2): read them with memcpy only.
constexpr int kParamSlotBytes = 36;
constexpr int kParamBlockMaxSlots = (kEntryAreaBytes - 2) / kParamSlotBytes;

#pragma pack(push, 1)
struct ParamBlock {
    int16_t count;        // number of parameters the host program passed
    uint8_t slots[kParamBlockMaxSlots][kParamSlotBytes];
};
#pragma pack(pop)
static_assert(offsetof(ParamBlock, count) == 0);
static_assert(offsetof(ParamBlock, slots) == 2);
static_assert(sizeof(ParamBlock) <= sizeof(EntryRequest::area));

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
static_assert(sizeof(HostEvent) == 36);
static_assert(offsetof(HostEvent, kind) == 0);
static_assert(offsetof(HostEvent, time) == 2);
static_assert(offsetof(HostEvent, keyCode) == 18);
static_assert(offsetof(HostEvent, modifiers) == 32);

enum HostEventKind : uint16_t { kEventIdle = 0, kEventKey = 17 };

// The routine shapes DispatchAPI calls (conventions are the library's own).
using FunctionRoutine = void (*)(ParamBlock* params);
using TwoWordRoutine = void (*)(uint32_t argA, uint32_t argB);
using EventRoutine = int32_t (*)(uint32_t argA, HostEvent* event);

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
static_assert(sizeof(FunctionEntry) == 14);
static_assert(offsetof(FunctionEntry, name) == 0);
static_assert(offsetof(FunctionEntry, routine) == 4);
static_assert(offsetof(FunctionEntry, paramCount) == 8);
static_assert(offsetof(FunctionEntry, paramTypes) == 10);
static_assert(sizeof(FunctionTable) == 10);
static_assert(offsetof(FunctionTable, next) == 0);
static_assert(offsetof(FunctionTable, count) == 4);
static_assert(offsetof(FunctionTable, entries) == 6);

struct ServiceRequest;
using ServiceEntry = int32_t(VELA_FASTCALL*)(ServiceRequest* request);
using DispatchEntry = int32_t(VELA_FASTCALL*)(EntryRequest* request);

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
static_assert(sizeof(ServiceRequest) == 28);
static_assert(offsetof(ServiceRequest, argA) == 0);
static_assert(offsetof(ServiceRequest, argB) == 4);
static_assert(offsetof(ServiceRequest, argC) == 8);
static_assert(offsetof(ServiceRequest, argD) == 12);
static_assert(offsetof(ServiceRequest, service) == 16);
static_assert(offsetof(ServiceRequest, status) == 20);
static_assert(offsetof(ServiceRequest, extra) == 24);

// The host services the library calls, by number.
enum HostService : uint32_t {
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
constexpr uint32_t kWindowOptions = 0x920;   // HostOpenWindow argB
constexpr uint32_t kWindowShow = 3;          // HostWindowState: show
constexpr uint32_t kWindowRemove = 1;        // HostWindowState: off the screen for good
constexpr int kWindowTitleBytes = 80;        // HostWindowTitle buffer, terminator included
constexpr uint32_t kBellChar = 7;

// Records passed by address with some services.
struct WindowRect { int32_t left, top, right, bottom; };              // service 41 argA
struct WindowBorder { uint32_t zero; const char* border; };           // service 41 extra
struct CursorPosition { int32_t column, row, one; };                   // service 44 argB
struct ClearRect { int32_t left, top, right, bottom, zero, one; };     // service 48 extra
struct MessageButtons { const char* first; const char* second; const char* third; };  // 82
static_assert(sizeof(WindowRect) == 16);
static_assert(sizeof(WindowBorder) == 8);
static_assert(sizeof(CursorPosition) == 12);
static_assert(sizeof(ClearRect) == 24);
static_assert(sizeof(MessageButtons) == 12);

// ---------------------------------------------------------------------------------------
// The shared handle tables, in host memory, one pair per host thread.

using MemHandle = uint32_t;   // slot number; 0 names nothing

struct HandleTable {
    uint16_t hint;       // slot where the search for a free slot starts
    uint16_t capacity;   // number of slots, slot 0 included
    uint32_t slots[];    // block reference of MemHandle i; 0 when free
};
static_assert(offsetof(HandleTable, hint) == 0);
static_assert(offsetof(HandleTable, capacity) == 2);
static_assert(offsetof(HandleTable, slots) == 4);

#pragma pack(push, 1)
struct PointerRegistry {
    uint16_t hint;       // slot where the search for a free slot starts
    uint16_t count;      // number of occupied slots
    uint16_t capacity;   // number of slots, slot 0 included
    uint32_t slots[];    // pointer registered under id i; 0 when free
};
#pragma pack(pop)
static_assert(offsetof(PointerRegistry, hint) == 0);
static_assert(offsetof(PointerRegistry, count) == 2);
static_assert(offsetof(PointerRegistry, capacity) == 4);
static_assert(offsetof(PointerRegistry, slots) == 6);

// A block: a 16-bit tag, then the data HandlePtr points to.
constexpr uint32_t kBlockHeaderBytes = 2;
constexpr uint16_t kLibraryTag = 16;   // tag of every block the library allocates

// Error numbers the library raises itself.
constexpr uint32_t kErrorHandle = 182;     // allocating or resizing a handle failed
constexpr uint32_t kErrorParamType = 901;  // a parameter of the wrong type letter
