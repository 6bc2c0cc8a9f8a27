// The module as the host holds it: loaded by path, op 0 run with the package's service
// entry and the shared handle tables, the function table read, closed on unload.
#include "glue.h"
#include "module_loader.h"

#include <cstring>
#include <vector>

namespace vela {

namespace {

constexpr uint16_t kHandleCapacity = 1024;
constexpr uint16_t kRegistryCapacity = 256;

// The module is given the addresses of both memory blocks at op 0, so the vectors must not be
// resized while it is loaded. The table stays null until op 0 has succeeded.
struct Library {
    void* handle = nullptr;
    DispatchEntry dispatch = nullptr;
    const FunctionTable* table = nullptr;
    std::vector<uint32_t> handleMemory, registryMemory;   // words, so both are aligned
    // A depth rather than a flag: a service can call back into the module, and the inner return
    // must not end the outer call.
    int running = 0;
};

Library g_library;

EntryRequest NewRequest(uint32_t op) {
    EntryRequest request;
    std::memset(&request, 0, sizeof request);
    request.op = op;
    return request;
}

// Runs one of the module's simple operations; its result replaces argA in the request.
uint32_t Op(uint32_t op, uint32_t argA, uint32_t argB = 0) {
    EntryRequest request = NewRequest(op);
    request.argA = argA;
    request.argB = argB;
    Dispatch(request);
    return request.argA;
}

// The extra words hold each table's own fields ahead of its entries: 1 + 1024 words for handles, 2
// + 256 for the registry.
void NewTables() {
    g_library.handleMemory.assign(1 + kHandleCapacity, 0);
    auto* handles = reinterpret_cast<HandleTable*>(g_library.handleMemory.data());
    handles->hint = 1;
    handles->capacity = kHandleCapacity;
    g_library.registryMemory.assign(2 + kRegistryCapacity, 0);
    auto* registry = reinterpret_cast<PointerRegistry*>(g_library.registryMemory.data());
    registry->hint = 1;
    registry->count = 0;
    registry->capacity = kRegistryCapacity;
}

}  // namespace

bool Loaded() { return g_library.dispatch != nullptr; }
bool Running() { return g_library.running > 0; }

// Needs a loaded module, as the entry is called without a check.
int32_t Dispatch(EntryRequest& request) {
    g_library.running++;
    int32_t result = g_library.dispatch(&request);
    g_library.running--;
    return result;
}

std::string LoadModule(const std::string& path) {
    // The old module goes first, so a failed load leaves none loaded.
    UnloadModule();
    std::string error;
    void* handle = OpenModule(path, error);
    if (handle == nullptr) return error;
    DispatchEntry dispatch = ModuleEntry(handle);
    if (dispatch == nullptr) {
        CloseModule(handle);
        return path + ": no DispatchAPI entry";
    }
    // These fields and the tables must be set before op 0, because Dispatch calls through
    // g_library and the request carries the tables' addresses.
    g_library.handle = handle;
    g_library.dispatch = dispatch;
    NewTables();
    EntryRequest request = NewRequest(kOpInit);
    // Requests carry addresses in 32 bits, here and below.
    request.routine = reinterpret_cast<uint32_t>(&ServeRequest);
    request.argA = reinterpret_cast<uint32_t>(g_library.handleMemory.data());
    request.argB = reinterpret_cast<uint32_t>(g_library.registryMemory.data());
    Dispatch(request);
    if (request.argB != kTableCookie || request.argA == 0) {
        // The table is still null here, so no close row is run.
        UnloadModule();
        return path + ": op 0 gave no function table";
    }
    g_library.table = reinterpret_cast<const FunctionTable*>(request.argA);
    OpenScreenLayer();   // the window layer, before anything is drawn over
    return "";
}

// Names are compared with case, and the row points into the module's table, so it must not be kept
// past an unload.
const FunctionEntry* FindFunction(const char* name) {
    if (g_library.table == nullptr) return nullptr;
    for (int i = 0; i < g_library.table->count; i++) {
        const FunctionEntry& row = g_library.table->entries[i];
        if (row.name != nullptr && std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

void UnloadModule() {
    if (g_library.handle == nullptr) return;
    if (g_library.table != nullptr) {
        for (int i = 0; i < g_library.table->count; i++) {
            const FunctionEntry& row = g_library.table->entries[i];
            // Rows with this count are the close rows; they run while the handler, the windows and
            // the code still exist.
            if (row.paramCount != -3) continue;
            EntryRequest request = NewRequest(kOpCallFunction);
            request.routine = reinterpret_cast<uint32_t>(row.routine);
            Dispatch(request);
        }
    }
    DropHandlers();
    CloseAllWindows();
    CloseModule(g_library.handle);
    // Reset last: it releases the table memory once the module is closed and makes Loaded() false.
    g_library = Library{};
}

MemHandle NewText(const char* bytes, size_t length, uint16_t tag) {
    // One byte more than the text for the terminator: "abc" asks for 4. The tag travels in argB.
    MemHandle handle = Op(kOpAllocHandle, static_cast<uint32_t>(length + 1), tag);
    if (handle == 0) return 0;
    char* data = HandleData(handle);
    if (data == nullptr) return 0;
    // An empty text may come with a null pointer.
    if (length > 0) std::memcpy(data, bytes, length);
    data[length] = '\0';
    return handle;
}

char* HandleData(MemHandle handle) {
    return reinterpret_cast<char*>(Op(kOpHandlePtr, handle));
}

void FreeHandle(MemHandle handle) {
    // Zero is what NewText gives on failure, so its result can be passed here unchecked.
    if (handle != 0) Op(kOpFreeHandle, handle);
}

}  // namespace vela
