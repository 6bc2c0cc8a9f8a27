// DispatchAPI's operations, the function table, the unwind and its nesting.
#include "host_fixture.h"

#include <cstring>
#include <thread>

namespace {

using EntryTest = HostTest;

TEST_F(EntryTest, FunctionTableHasElevenRowsInOrder) {
    const FunctionTable* table = host->table();
    ASSERT_NE(table, nullptr);
    // EXPECT_EQ takes its arguments by reference, so the header fields are copied to locals, as
    // the row fields are below.
    void* next = table->next;
    int16_t rowCount = table->count;
    EXPECT_EQ(next, nullptr);
    // This has to be an ASSERT: the loop reads eleven entries and would run past the end of a
    // shorter table.
    ASSERT_EQ(rowCount, 11);
    struct Row { const char* name; int16_t count; const char* types; };
    // The expected rows hold one ".?" for each parameter. VELACLOSE is the exception in the count
    // column: its -3 goes with an empty type text, just as a count of 0 does.
    const Row rows[] = {
        {"VELAINIT", 4, ".?,.?,.?,.?"}, {"EVENTHANDLER", 0, ""}, {"VELAPERS", 2, ".?,.?"},
        {"VELACANC", 0, ""}, {"VELACLOSE", -3, ""}, {"VELAFOUND", 0, ""}, {"VELAABOUT", 0, ""},
        {"VELASEARCH", 0, ""}, {"VELASUSP", 0, ""}, {"VELAGO", 0, ""}, {"VELAVERS", 0, ""},
    };
    for (int i = 0; i < 11; i++) {
        // Packed rows: copy each field out before comparing.
        const FunctionEntry& entry = table->entries[i];
        const char* name = entry.name;
        int16_t count = entry.paramCount;
        const char* types = entry.paramTypes;
        FunctionRoutine routine = entry.routine;
        EXPECT_STREQ(name, rows[i].name) << "row " << i;
        EXPECT_EQ(count, rows[i].count) << rows[i].name;
        EXPECT_STREQ(types, rows[i].types) << rows[i].name;
        EXPECT_NE(routine, nullptr) << rows[i].name;
    }
    // Rows 3 and 4 differ in name and parameter count but must share one routine.
    FunctionRoutine cancel = table->entries[3].routine;
    FunctionRoutine close = table->entries[4].routine;
    EXPECT_EQ(cancel, close) << "VELACANC and VELACLOSE";
}

TEST_F(EntryTest, OpFourteenGivesTheTableAndChangesNothing) {
    EntryRequest request{};
    request.op = kOpTable;
    // The pattern makes a write to the first byte of the area visible, since a zeroed area would
    // hide a stray zero.
    std::memset(request.area, 0x5A, sizeof request.area);
    int slotsBefore = host->usedSlots();
    EXPECT_EQ(host->dispatch(request), 0);
    EXPECT_EQ(reinterpret_cast<const FunctionTable*>(request.argA), host->table());
    EXPECT_EQ(request.argB, kTableCookie);
    EXPECT_EQ(request.area[0], 0x5A);
    EXPECT_EQ(host->usedSlots(), slotsBefore);
    EXPECT_TRUE(host->log.empty());
}

// Uses no fixture, because HostTest supplies a host that is already set up. Here the module is
// loaded bare, so the table request is the first operation it gets.
TEST(EntryLoad, OpFourteenBeforeOpZeroAndNoTablesWithoutOpZero) {
    vhost::Module module;
    ASSERT_TRUE(module.load(vhost::DefaultModulePath())) << module.error();
    EntryRequest request{};
    request.op = kOpTable;
    EXPECT_EQ(module.dispatch()(&request), 0);
    EXPECT_NE(request.argA, 0u);
    EXPECT_EQ(request.argB, kTableCookie);
    // No op 0 on this thread: no tables, so allocation gives 0.
    EntryRequest alloc{};
    // The return value is 0 here just as it is on success, so the failure shows only in argA,
    // where the requested 10 must be replaced by 0.
    alloc.op = kOpAllocHandle;
    alloc.argA = 10;
    alloc.argB = 1;
    EXPECT_EQ(module.dispatch()(&alloc), 0);
    EXPECT_EQ(alloc.argA, 0u);
}

TEST_F(EntryTest, UndefinedOperationsChangeNothing) {
    // These are numbers the dispatcher gives no meaning to. The largest 32-bit value checks that a
    // number far out of range is also ignored.
    for (uint32_t op : {3u, 5u, 7u, 8u, 9u, 12u, 13u, 15u, 19u, 0xFFFFFFFFu}) {
        EntryRequest request{};
        request.op = op;
        // Two different fillers, so that clearing, swapping or overwriting either argument would
        // show.
        request.argA = 0x11111111;
        request.argB = 0x22222222;
        std::memset(request.area, 0x33, sizeof request.area);
        EXPECT_EQ(host->dispatch(request), 0) << op;
        EXPECT_EQ(request.argA, 0x11111111u) << op;
        EXPECT_EQ(request.argB, 0x22222222u) << op;
        for (uint8_t byte : request.area) ASSERT_EQ(byte, 0x33) << op;
    }
    EXPECT_TRUE(host->log.empty());
}

TEST_F(EntryTest, SecondOpZeroReplacesTheTables) {
    // 36 bytes: a four-byte header and eight slots of four bytes. The library works on this memory
    // until host->init() at the end, so the vector must outlive that call.
    std::vector<uint8_t> memory(4 + 4 * 8, 0);
    auto* other = reinterpret_cast<HandleTable*>(memory.data());
    other->hint = 1;
    other->capacity = 8;
    int before = host->usedSlots();
    EntryRequest again{};
    again.op = kOpInit;
    again.routine = reinterpret_cast<uint32_t>(reinterpret_cast<void*>(host->serviceEntry()));
    again.argA = reinterpret_cast<uint32_t>(other);
    // The registry is the host's own, so only the handle table changes hands.
    again.argB = reinterpret_cast<uint32_t>(host->registry());
    host->dispatch(again);
    EXPECT_EQ(reinterpret_cast<const FunctionTable*>(again.argA), host->table());
    EXPECT_EQ(again.argB, kTableCookie);
    MemHandle h = static_cast<MemHandle>(host->dispatchOp(kOpAllocHandle, 3, 9));
    // The handle is the slot's index: the hint of 1 leads to the first allocation in slot 1, which
    // the next check reads directly.
    EXPECT_EQ(h, 1u);
    EXPECT_NE(other->slots[1], 0u) << "the block went into the second table";
    EXPECT_EQ(host->usedSlots(), before);
    host->dispatchOp(kOpFreeHandle, h);
    EXPECT_EQ(other->slots[1], 0u);
    host->init();  // back to the host's own table
}

// A thread where op 0 never ran: handle and pointer operations give 0 and change
// nothing, and a function ends at its first service call without reaching the host.
TEST_F(EntryTest, ThreadWithoutOpZero) {
    // Taken before this thread allocates its block, which is why the later check expects one slot
    // more.
    int slotsBefore = host->usedSlots();
    size_t logBefore = host->log.size();
    MemHandle mine = static_cast<MemHandle>(host->dispatchOp(kOpAllocHandle, 4, 7));
    ASSERT_NE(mine, 0u);
    uint32_t id = host->dispatchOp(kOpRegisterPointer, 0x1234);
    ASSERT_NE(id, 0u);
    // Taken again after the setup calls, so that only services asked for by the other thread could
    // change the size.
    logBefore = host->log.size();
    DispatchEntry dispatch = host->entry();
    void* about = host->routine("VELAABOUT");
    void* cancel = host->routine("VELACANC");
    struct Seen { uint32_t alloc, ptr, reg, lookup; int32_t r1, r2; } seen{};
    // The lambda writes to seen by reference. That needs no lock, because this thread waits in
    // join() before reading it.
    std::thread other([&] {
        EntryRequest r{};
        r.op = kOpAllocHandle; r.argA = 8; r.argB = 1; dispatch(&r); seen.alloc = r.argA;
        // The request is reset before each operation, since the answer comes back in argA and an
        // old one could pass for a new one.
        r = EntryRequest{}; r.op = kOpHandlePtr; r.argA = mine; dispatch(&r); seen.ptr = r.argA;
        r = EntryRequest{}; r.op = kOpRegisterPointer; r.argA = 0x99; dispatch(&r); seen.reg = r.argA;
        r = EntryRequest{}; r.op = kOpLookupPointer; r.argA = id; dispatch(&r); seen.lookup = r.argA;
        // The free and the unregister act on a real handle and a real id. After the join, the slot
        // count and the lookup on this thread show that neither had any effect.
        r = EntryRequest{}; r.op = kOpFreeHandle; r.argA = mine; dispatch(&r);
        r = EntryRequest{}; r.op = kOpUnregisterPointer; r.argA = id; dispatch(&r);
        r = EntryRequest{}; r.op = kOpCallFunction; r.routine = reinterpret_cast<uint32_t>(about);
        seen.r1 = dispatch(&r);
        r = EntryRequest{}; r.op = kOpCallFunction; r.routine = reinterpret_cast<uint32_t>(cancel);
        seen.r2 = dispatch(&r);
    });
    other.join();
    EXPECT_EQ(seen.alloc, 0u);
    EXPECT_EQ(seen.ptr, 0u);
    EXPECT_EQ(seen.reg, 0u);
    EXPECT_EQ(seen.lookup, 0u);
    EXPECT_EQ(seen.r1, 0);
    EXPECT_EQ(seen.r2, 0);
    EXPECT_EQ(host->log.size(), logBefore) << "no service reached the host";
    EXPECT_EQ(host->usedSlots(), slotsBefore + 1) << "the block of this thread is still there";
    EXPECT_EQ(host->dispatchOp(kOpLookupPointer, id), 0x1234u);
    host->dispatchOp(kOpFreeHandle, mine);
    host->dispatchOp(kOpUnregisterPointer, id);
}

// An error service ends the routine: DispatchAPI returns 0, and the next call finds the
// unwind point as it was.
TEST_F(EntryTest, ErrorServiceUnwindsToTheHost) {
    // The fault stays in the list for all three rounds, so each call must unwind afresh; an unwind
    // point left stale by one round would show in the next.
    host->faults.push_back({kHostMessageBox, "", 0, vhost::Fault::kRaise, 1234});
    for (int round = 0; round < 3; round++) {
        auto outcome = call("VELAABOUT");
        EXPECT_EQ(outcome.dispatchResult, 0);
        EXPECT_TRUE(outcome.raised);
        EXPECT_EQ(outcome.errorNumber, 1234u);
        // DispatchAPI gives 0 either way, so raised and returned are what tell an unwound call
        // from one that ran to its end.
        EXPECT_FALSE(outcome.returned);
    }
    host->faults.clear();
    auto normal = call("VELAVERS");
    EXPECT_TRUE(normal.returned);
    EXPECT_FALSE(normal.raised);
    EXPECT_EQ(normal.result.text, "5.00");
}

// While the host serves A's service it enters the library again (B). An error below B
// ends B only; A's own error afterwards still lands in A.
TEST_F(EntryTest, NestedActivationsUnwindToTheInnermost) {
    void* about = host->routine("VELAABOUT");
    for (uint32_t nestedOp : {kOpAllocHandle, kOpHandlePtr, kOpCallFunction}) {
        SCOPED_TRACE(nestedOp);
        host->errors.clear();
        host->boxes.clear();
        // Starts at -1 so that the later check for 0 also proves that the hook ran and the nested
        // dispatch came back.
        int32_t nestedResult = -1;
        host->onService = [&](ServiceRequest& request) {
            if (request.service != kHostMessageBox) return;
            EntryRequest b{};
            b.op = nestedOp;
            b.routine = reinterpret_cast<uint32_t>(about);
            // The pointer lookup gets handle 0, which needs no block. For the allocation, 16 and 5
            // are its arguments.
            b.argA = nestedOp == kOpHandlePtr ? 0 : 16;
            b.argB = 5;
            nestedResult = host->dispatch(b);
            // After the dispatch b.argA holds the new handle. Freeing it here leaves no block
            // behind from this round.
            if (nestedOp == kOpAllocHandle) host->dispatchOp(kOpFreeHandle, b.argA);
        };
        // Every message box raises: B's (inside the hook) and then A's own.
        host->faults = {{kHostMessageBox, "", 0, vhost::Fault::kRaise, 77}};
        auto outcome = call("VELAABOUT");
        EXPECT_EQ(nestedResult, 0);
        EXPECT_EQ(outcome.dispatchResult, 0);
        EXPECT_TRUE(outcome.raised);
        EXPECT_EQ(outcome.errorNumber, 77u);
        // A's own message box always raises one error. A second comes only when B is a function
        // call, because B then runs VELAABOUT and meets the same fault; the other two operations
        // show no box.
        EXPECT_EQ(host->errors.size(), nestedOp == kOpCallFunction ? 2u : 1u);
        // The hook refers to locals of this round, so it must be removed before they go out of
        // scope.
        host->onService = nullptr;
        host->faults.clear();
        EXPECT_TRUE(call("VELAVERS").returned);
    }
}

}  // namespace
