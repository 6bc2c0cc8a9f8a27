// The search state with its load-time values, and the end of the search.
#include "search/search_state.h"

#include "bridge/entry.h"
#include "bridge/handles.h"
#include "bridge/host_services.h"

SearchState searchState = {
    .keyBuffer = 0,
    .labelText = 0,
    .prefixText = 0,
    .titleText = 0,
    .keyType = kKeyStandard,
    .keyLength = kMaxKeyText,
    .active = 1,
    .exitKey = kDefaultExitKey,
    .lastFound = 0,
    .keyBufferHeld = 0,
    .prefixHeld = 0,
    .labelHeld = 0,
    .titleHeld = 0,
    .titleFilter = 0,
    .displayMode = kDisplayNone,
    .displayOpen = 0,
    .nearOn = 0,
    .bellOn = 0,
    .restartTimer = 0,
    .keyPos = 0,
    .prefixLen = 0,
    .labelLen = 0,
    .displayWidth = 0,
    .caseMode = 'A',
    .keyBackup = {},
    .lastSearch = {},
    .resetInterval = 0,
    .lastKeyTime = 0,
    .textCol = 0,
    .textRow = 0,
    .clearLeft = 0,
    .clearTop = 0,
    .clearRight = 0,
    .clearBottom = 0,
    .handlerId = 0,
    .displayWindow = 0,
};

namespace {

// A routine of any running activation may keep the block locked: it is told the block
// is gone.
void ReleaseIfHeld(MemHandle handle, int32_t& held) {
    if (held == 1) {
        ForgetLocked(handle);
        FreeHandle(handle);
    }
    held = 0;
}

// Releases every text the library holds, each once: a flag is cleared with its release.
void ReleaseHeldTexts() {
    ReleaseIfHeld(searchState.prefixText, searchState.prefixHeld);
    ReleaseIfHeld(searchState.labelText, searchState.labelHeld);
    ReleaseIfHeld(searchState.keyBuffer, searchState.keyBufferHeld);
    ReleaseIfHeld(searchState.titleText, searchState.titleHeld);
    // The filter goes with its text at once: should the host raise an error while it
    // takes the window away, no filter may be left naming a released block.
    searchState.titleFilter = 0;
}

}  // namespace

// The end of a search moves the generation on. A caller that works on the search has
// claimed it, and the call gate ends that caller should a nested call supersede it here;
// the others (VELACANC, VELACLOSE, VELAPERS's parameter errors) need the two checks.
void SearchClose() {
    uint32_t generation = MoveGenerationOn();
    // Always, with the latest id: 0 before the first activation.
    HostDeactivateHandler(searchState.handlerId);
    // A nested call while the host served the request has ended this search already,
    // or started another that stays.
    if (CurrentGeneration() != generation) return;
    ReleaseHeldTexts();
    // An inline display writes into the host's own window, which stays as it is.
    if (searchState.displayOpen == 1 && searchState.displayMode != kDisplayInline) {
        HostWindowState(searchState.displayWindow, kWindowRemove);
        if (CurrentGeneration() != generation) return;
    }
    searchState.displayMode = kDisplayNone;
    searchState.displayOpen = 0;
    searchState.titleFilter = 0;
}

void CloseAndRaise(uint32_t code) {
    SearchClose();
    HostRaiseError(code);
}

void VelaClose(ParamBlock*) { SearchClose(); }
