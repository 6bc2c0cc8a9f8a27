// The bench of the search tests: the host fixture with a work area of names in its
// index and a browse window, and the few words a host program uses around a search.
#pragma once

#include "host_fixture.h"

#include <string>
#include <vector>

// The HandleTable as the host sees it: the hint and every slot.
struct TableState {
    uint16_t hint = 0;
    std::vector<uint32_t> slots;
    bool operator==(const TableState&) const = default;
};

inline TableState StateOf(HandleTable* table) {
    TableState state;
    state.hint = table->hint;
    state.slots.assign(table->slots, table->slots + table->capacity);
    return state;
}

class SearchTest : public HostTest {
protected:
    using HostTest::HostTest;

    // Record numbers follow this order; the index sorts the keys byte by byte.
    static std::vector<std::string> Names() {
        return {"ADAMS",  "Adams", "BAKER",    "BROWN",    "Baker", "Brown",
                "CLARK",  "Clark", "VAN DYKE", "Van Dyke", "baker", "brown",
                "van dyke", "DAVIS", "SMITH",  "SMYTHE"};
    }
    // The record whose key is `key`, counted from 1.
    static int Record(const std::string& key) {
        std::vector<std::string> names = Names();
        for (size_t i = 0; i < names.size(); i++) {
            if (names[i] == key) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    void SetUp() override {
        HostTest::SetUp();
        host->useTable(Names());
        browse = host->openWindow("Customers", 60, 15);
    }

    // VELAINIT that must succeed.
    ::testing::AssertionResult Start(const std::vector<Arg>& args = {}) {
        vhost::Outcome outcome = call("VELAINIT", args);
        if (outcome.raised) {
            return ::testing::AssertionFailure() << "VELAINIT raised " << outcome.errorNumber << " '"
                                                 << outcome.errorMessage << "'";
        }
        if (!host->handlerActive()) return ::testing::AssertionFailure() << "no handler registered";
        return ::testing::AssertionSuccess();
    }

    std::string Searched() { return call("VELASEARCH").result.text; }
    bool Found() { return call("VELAFOUND").result.logical; }
    int Seeks() const { return host->count(kHostSeek); }
    // The text of the latest seek, as the host received it.
    std::string LastSought() const {
        auto seeks = host->calls(kHostSeek);
        return seeks.empty() ? std::string() : seeks.back()->text;
    }
    // The search has ended: no handler, nothing of the library's in the HandleTable.
    ::testing::AssertionResult NoSearchLeft() {
        if (host->handlerActive()) return ::testing::AssertionFailure() << "a handler is still registered";
        if (host->libraryBlocks() != 0) {
            return ::testing::AssertionFailure() << host->libraryBlocks() << " library blocks left";
        }
        if (host->copyBlocks() != 0) {
            return ::testing::AssertionFailure() << host->copyBlocks() << " loaded copies left";
        }
        if (host->openLibraryWindow() != nullptr) return ::testing::AssertionFailure() << "own window still open";
        return ::testing::AssertionSuccess();
    }

    // The key of the latest event as the handler left it (the record is packed: read
    // its fields by value).
    uint32_t EventKeyCode() const { return host->lastEvent.keyCode; }
    uint32_t EventModifiers() const { return host->lastEvent.modifiers; }

    uint32_t browse = 0;
};

constexpr uint32_t kCtrl = 0x2000;
constexpr uint32_t kAlt = 0x4000;
constexpr uint32_t kShift = 0x1000;
