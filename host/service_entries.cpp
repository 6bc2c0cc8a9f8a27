// The pool of service entries: one fastcall routine per slot, each serving the Host
// bound to its slot.
#include "service_entries.h"

#include "emulated_host.h"

#include <array>
#include <atomic>
#include <stdexcept>
#include <utility>

namespace vhost {

namespace {

constexpr size_t kEntries = 16;  // hosts alive at once: a test may hold a few, the runner two

std::array<std::atomic<Host*>, kEntries> boundHosts{};

template <size_t Slot>
int32_t VELA_FASTCALL EntryOfSlot(ServiceRequest* request) {
    if (Host* host = boundHosts[Slot].load()) host->serve(*request);
    return 0;
}

template <size_t... Slots>
constexpr std::array<ServiceEntry, kEntries> MakeEntries(std::index_sequence<Slots...>) {
    return {&EntryOfSlot<Slots>...};
}

constexpr std::array<ServiceEntry, kEntries> kEntryOfSlot = MakeEntries(std::make_index_sequence<kEntries>{});

}  // namespace

ServiceEntry BindServiceEntry(Host* host) {
    for (size_t slot = 0; slot < kEntries; slot++) {
        Host* none = nullptr;
        if (boundHosts[slot].compare_exchange_strong(none, host)) return kEntryOfSlot[slot];
    }
    throw std::runtime_error("more emulated hosts alive than service entries");
}

void UnbindServiceEntry(ServiceEntry entry) {
    for (size_t slot = 0; slot < kEntries; slot++) {
        if (kEntryOfSlot[slot] == entry) boundHosts[slot].store(nullptr);
    }
}

}  // namespace vhost
