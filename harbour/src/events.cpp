// Events for the library's handler. Every key Inkey() reads passes the inkey filter
// (HB_GTI_INKEYFILTER): it becomes the host's key event and goes to the handler first;
// a key the handler takes never comes out of Inkey(), a key it rewrites comes out
// rewritten. Idle events come from the idle task while Inkey() waits. While the library
// runs a request (an Alert() open), keys belong to that dialog.
//
// The clock counts 900 units a second. The real clock serves terminals; the simulated
// one serves headless runs, with vela-host's batch rules: keys typed ahead with
// VelaKeyboard() (the host's key labels, {PAUSE n} among them) reach the keyboard buffer
// one at a time from the idle task (a key the GT's inkey read block gives would skip the
// inkey filter, so the buffer it is), each key moves the clock on by 90 units, and a pause
// delivers idle events every 45 units until it has passed.
//
// A browse does not know that the record pointer moved under it: with VelaMovedKey(.T.)
// a key the handler takes that moved the record comes out as K_VELA_MOVED, on which a
// dbEdit() user function returns DE_REFRESH and a TBrowse loop calls RefreshAll(). When the typed-ahead keys are
// used up, Inkey() gets Esc, which the library does not see: a headless browse then ends
// as vela-host's batch browse does when its buffer is empty.
#include "glue.h"
#include "host_keys.h"

#include <chrono>
#include <cstring>
#include <deque>

#include "hbapigt.h"
#include "hbgtcore.h"
#include "inkey.ch"

namespace vela {

namespace {

constexpr uint64_t kKeyUnits = 90;
constexpr uint64_t kIdleUnits = 45;
constexpr int kMovedKey = 1150;   // K_VELA_MOVED of vela.ch

struct Typed {
    HostKey key;
    uint64_t pauseUnits = 0;   // > 0: a pause, not a key
};

struct Events {
    uint32_t handlerId = 0, routine = 0, nextId = 1;
    bool simulated = false;
    uint64_t simulatedNow = 1000;
    uint64_t lastIdle = 0;
    std::deque<Typed> script;
    uint64_t pauseLeft = 0;
    bool endKeyQueued = false;   // the Esc that ends a headless run is in the buffer
    bool movedKey = false;       // a taken key that moved the record comes out as kMovedKey
};

Events g_events;

uint64_t RealNow() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) * 9 / 10;
}

// op 11 with the event; gives argA (nonzero: the handler took the key).
uint32_t Deliver(HostEvent& event) {
    EntryRequest request;
    std::memset(&request, 0, sizeof request);
    request.op = kOpCallEvent;
    request.routine = g_events.routine;
    std::memcpy(request.area, &event, sizeof event);
    Dispatch(request);
    std::memcpy(&event, request.area, sizeof event);
    RaisePendingError("Vela event");
    return request.argA;
}

void DeliverIdle() {
    HostEvent event{};
    event.kind = kEventIdle;
    event.time = Now();
    g_events.lastIdle = event.time;
    Deliver(event);
}

// The extended code of the key Inkey() just took from the buffer: the filter is given
// the standard code when the caller asked for those, and those are ambiguous.
int ExtendedKey(int given) {
    if (HB_INKEY_ISEXT(given)) return given;
    int extended = 0;
    PHB_GT gt = hb_gt_Base();
    if (gt != nullptr) {
        if (gt->inkeyBufferSize > 0) {
            int last = (gt->inkeyTail + gt->inkeyBufferSize - 1) % gt->inkeyBufferSize;
            extended = gt->inkeyBuffer[last];
        }
        hb_gt_BaseFree(gt);
    }
    if (HB_INKEY_ISEXT(extended) && hb_inkeyKeyStd(extended) == given) return extended;
    // A key of a KEYBOARD text: a character, controls as Ctrl with a letter.
    if (given >= 0 && given <= 255) return HB_INKEY_NEW_CHAR(given);
    return 0;
}

void NextScripted(bool deliverIdle) {
    if (g_events.pauseLeft > 0) {
        uint64_t step = g_events.pauseLeft < kIdleUnits ? g_events.pauseLeft : kIdleUnits;
        g_events.simulatedNow += step;
        g_events.pauseLeft -= step;
        if (deliverIdle && g_events.handlerId != 0) DeliverIdle();
        return;
    }
    if (hb_inkeyNext(HB_INKEY_ALL | HB_INKEY_EXT) != 0) return;   // the program has a key to read
    if (g_events.script.empty()) {
        if (!g_events.endKeyQueued) {
            g_events.endKeyQueued = true;
            hb_inkeyPut(HB_INKEY_NEW_KEY(HB_KX_ESC, 0));
        }
        return;
    }
    Typed next = g_events.script.front();
    g_events.script.pop_front();
    if (next.pauseUnits > 0) {
        g_events.pauseLeft = next.pauseUnits;
        return;
    }
    hb_inkeyPut(ExtendedOf(next.key));
}

}  // namespace

uint64_t Now() { return g_events.simulated ? g_events.simulatedNow : RealNow(); }

uint32_t ActivateHandler(uint32_t routine) {
    g_events.routine = routine;
    g_events.handlerId = g_events.nextId++;
    return g_events.handlerId;
}

void DeactivateHandler(uint32_t id) {
    if (id != 0 && id == g_events.handlerId) g_events.handlerId = 0;
}

void DropHandlers() { g_events.handlerId = 0; }

int FilterKey(int key) {
    if (key == 0) return key;
    int extended = ExtendedKey(key);
    if (g_events.endKeyQueued && extended == HB_INKEY_NEW_KEY(HB_KX_ESC, 0)) {
        g_events.endKeyQueued = false;
        return key;
    }
    if (Running() || Serving()) return key;
    if (g_events.handlerId == 0 || !Loaded()) return key;
    std::optional<HostKey> host = HostKeyOf(extended);
    if (!host) return key;
    if (g_events.simulated) g_events.simulatedNow += kKeyUnits;
    HostEvent event{};
    event.kind = kEventKey;
    event.time = Now();
    event.keyCode = host->code;
    event.modifiers = host->modifiers;
    uint32_t before = RecordPosition();
    if (Deliver(event) != 0) {   // the handler took it
        if (!g_events.movedKey || RecordPosition() == before) return 0;
        return HB_INKEY_ISEXT(key) ? HB_INKEY_NEW_EVENT(kMovedKey) : kMovedKey;
    }
    if (event.keyCode == host->code && event.modifiers == host->modifiers) return key;
    int rewritten = ExtendedOf(HostKey{event.keyCode, event.modifiers});
    return HB_INKEY_ISEXT(key) ? rewritten : hb_inkeyKeyStd(rewritten);
}

// While the library runs a request (an Alert() open) the typed-ahead keys still come,
// for the dialog, and so they do with no library loaded; idle events wait until the
// library is back.
void IdleTick() {
    bool libraryFree = Loaded() && !Running() && !Serving();
    if (g_events.simulated) {
        NextScripted(libraryFree);
        return;
    }
    if (libraryFree && g_events.handlerId != 0 && Now() - g_events.lastIdle >= kIdleUnits) DeliverIdle();
}

// Typed-ahead keys for a headless run; switches to the simulated clock.
void TypeAhead(const std::vector<std::pair<HostKey, double>>& keys) {
    g_events.simulated = true;
    g_events.endKeyQueued = false;
    for (const auto& [key, pause] : keys) {
        Typed typed{key, 0};
        if (pause > 0) typed.pauseUnits = static_cast<uint64_t>(pause * 900.0 + 0.5);
        g_events.script.push_back(typed);
    }
}

size_t TypedAhead() { return g_events.script.size(); }

bool SetMovedKey(bool on) {
    bool previous = g_events.movedKey;
    g_events.movedKey = on;
    return previous;
}

}  // namespace vela
