// VELAINIT: reads its parameters into the search state, allocates the key buffer, reads
// the exit key, the reset interval and the host settings, sets up the display and, last
// of all, registers the event handler, so the handler never sees a partly built search.
#include "search/activation.h"

#include "bridge/entry.h"
#include "bridge/handles.h"
#include "bridge/host_services.h"
#include "search/case_conversion.h"
#include "search/display.h"
#include "search/key_handling.h"
#include "search/loaded_value.h"
#include "search/search_state.h"

#include <cstring>

namespace {

constexpr int kCaseModeSlot = 0;
constexpr int kPrefixSlot = 1;
constexpr int kLabelSlot = 2;
constexpr int kTitleSlot = 3;
constexpr int16_t kMaxParams = 4;

// Event time units per second of a reset interval given in seconds.
constexpr double kTimeUnitsPerSecond = 900.0;
// The interval before any source is read; a source whose product is exactly this
// counts as not set, and _DBLCLICK is used.
constexpr uint64_t kUnsetInterval = 9999;

// A setting's text is "ON" or "OFF"; only its length is looked at.
constexpr uint32_t kOnLength = 2;

// Copies text parameter `slot` into a new NUL-terminated block of the library, held
// from then on (`held` is set), and releases a loaded text (FetchParam keeps it until
// then). Gives the text's length.
uint32_t CopyTextParam(ParamBlock* params, int slot, MemHandle* block, int32_t* held) {
    HostValue value;
    FetchParam(params, slot, 'C', &value);
    uint32_t length = value.length;
    MemHandle copy = length < UINT32_MAX ? AllocHandle(length + 1, kLibraryTag) : 0;
    if (copy == 0) CloseAndRaise(kErrorHandle);
    *block = copy;
    *held = 1;
    char* text = static_cast<char*>(HandlePtr(copy));
    if (length > 0) std::memcpy(text, HandlePtr(value.handle), length);
    text[length] = '\0';
    ReleaseKept();
    return length;
}

void ReadTitleParam(ParamBlock* params) {
    SearchState& s = searchState;
    uint32_t length = CopyTextParam(params, kTitleSlot, &s.titleText, &s.titleHeld);
    if (length > 0) s.titleFilter = 1;
}

// A non-empty label gives an own window, the label "*" the inline display.
void ReadLabelParam(ParamBlock* params) {
    SearchState& s = searchState;
    uint32_t length = CopyTextParam(params, kLabelSlot, &s.labelText, &s.labelHeld);
    s.labelLen = static_cast<int32_t>(length);
    s.displayMode = length > 0 ? kDisplayOwnWindow : kDisplayNone;
    if (length == 1 && *static_cast<const char*>(HandlePtr(s.labelText)) == '*') {
        s.displayMode = kDisplayInline;
    }
}

// The key buffer holds at most 250 characters, prefix included: a longer prefix ends
// the search (which releases the prefix copy just made).
void ReadPrefixParam(ParamBlock* params) {
    SearchState& s = searchState;
    uint32_t length = CopyTextParam(params, kPrefixSlot, &s.prefixText, &s.prefixHeld);
    s.prefixLen = static_cast<int32_t>(length);
    if (length > static_cast<uint32_t>(kMaxKeyText)) {
        SearchClose();
        HostRaiseUserError("VelaInit: prefix can not exceed 250");
    }
}

// The raise releases a loaded text too.
[[noreturn]] void RefuseCaseMode() {
    SearchClose();
    HostRaiseUserError("First parm must be U, L, A, or P");
}

void ReadCaseModeParam(ParamBlock* params) {
    HostValue value;
    FetchParam(params, kCaseModeSlot, 'C', &value);
    if (value.length != 1) RefuseCaseMode();
    char mode = *static_cast<const char*>(HandlePtr(value.handle));
    switch (mode) {
    case 'A': case 'a': searchState.caseMode = 'A'; break;
    case 'L': case 'l': searchState.caseMode = 'L'; break;
    case 'P': case 'p': searchState.caseMode = 'P'; break;
    case 'U': case 'u': searchState.caseMode = 'U'; break;
    default: RefuseCaseMode();
    }
    ReleaseKept();
}

// Parameters are read from the last to the first. An absent prefix or label is empty:
// the texts of an earlier activation were released with it.
void ReadParams(ParamBlock* params, int16_t count) {
    SearchState& s = searchState;
    if (count < 2) s.prefixLen = 0;
    if (count < 3) s.labelLen = 0;
    if (count >= 4) ReadTitleParam(params);
    if (count >= 3) ReadLabelParam(params);
    if (count >= 2) ReadPrefixParam(params);
    if (count >= 1) ReadCaseModeParam(params);
}

// The key starts as the prefix; the prefix copy is not needed after that.
void StartKey() {
    SearchState& s = searchState;
    MemHandle buffer = AllocHandle(kKeyBufferBytes, kLibraryTag);
    if (buffer == 0) CloseAndRaise(kErrorHandle);
    s.keyBuffer = buffer;
    s.keyBufferHeld = 1;
    if (s.prefixLen > 0 && s.prefixHeld == 1) {
        std::memcpy(HandlePtr(s.keyBuffer), HandlePtr(s.prefixText), static_cast<size_t>(s.prefixLen));
    }
    s.keyPos = s.prefixLen;
    if (s.prefixHeld == 1) {
        FreeHandle(s.prefixText);
        s.prefixHeld = 0;
    }
}

// Seconds to event time units, truncated toward zero. The product is kept in a double
// first, so no extended precision changes the truncation; a negative product stays
// negative (and, taken unsigned, never elapses).
uint64_t IntervalOf(double seconds) {
    double product = seconds * kTimeUnitsPerSecond;
    return static_cast<uint64_t>(TruncateToInt64(product));
}

// The host memory variable `name` when it exists and holds a number. A failed load
// ends the search with the host's error number.
bool LoadNumberVariable(const char* name, double* number) {
    int32_t index = HostNameIndex(name);
    if (index < 0) return false;
    HostLocator locator{};
    if (HostFindVariable(index, &locator) == 0) return false;
    locator.subscript1 = 0;
    locator.subscript2 = 0;
    HostValue value{};
    int32_t status = HostLoadVariable(&locator, &value);
    if (status != 0) CloseAndRaise(static_cast<uint32_t>(status));
    return TakeNumber(&value, number);
}

// _VDBLCLICK when it is a number whose interval is not exactly the unset value, else
// the host's own _DBLCLICK.
uint64_t ReadResetInterval() {
    uint64_t interval = kUnsetInterval;
    double seconds = 0;
    if (LoadNumberVariable("_VDBLCLICK", &seconds)) interval = IntervalOf(seconds);
    if (interval != kUnsetInterval) return interval;
    HostValue value{};
    int32_t result = HostEvaluate(&value, "_DBLCLICK");
    if (result < 0) CloseAndRaise(static_cast<uint32_t>(result));
    if (TakeNumber(&value, &seconds)) interval = IntervalOf(seconds);
    return interval;
}

// SET('TALK'), SET('NEAR') or SET('BELL'): 1 when ON. The result's text is released.
int32_t ReadSetting(const char* expression) {
    HostValue value{};
    int32_t result = HostEvaluate(&value, expression);
    if (result < 0) CloseAndRaise(static_cast<uint32_t>(result));
    ReleaseLoadedText(&value);
    return value.length == kOnLength ? 1 : 0;
}

// What an earlier search left: its texts, or an own window that is still on the screen
// because the host raised an error while the close took it away.
bool LeftOver() {
    const SearchState& s = searchState;
    return s.keyBufferHeld == 1 || s.prefixHeld == 1 || s.labelHeld == 1 || s.titleHeld == 1 ||
           s.displayOpen == 1;
}

}  // namespace

// The claim comes first, before the close: a nested VELACANC or VELAINIT while the host
// serves any request of this call, the close's included, wins, and the call gate ends
// this activation quietly. So every step below writes into a search that is still its
// own. The handler is registered last: events never see a partly built search.
void VelaInit(ParamBlock* params) {
    ClaimNextGeneration();
    SearchState& s = searchState;
    s.lastSearch[0] = '\0';
    if (LeftOver()) SearchClose();
    s.active = 1;
    int16_t count = params->count;
    if (count > kMaxParams || count < 0) {
        HostRaiseUserError("usage: =Vela([U/L/A[,prefix][,prefix]]");
    }
    ReadParams(params, count);
    PrepareStandardCase();
    StartKey();
    int32_t exitKey = ReadNumericVariable("_VEXITKEY");
    s.exitKey = exitKey != 0 ? exitKey : kDefaultExitKey;
    s.resetInterval = ReadResetInterval();
    if (ReadSetting("SET('TALK')") == 1 && s.displayMode == kDisplayNone) s.displayMode = kDisplayOwnWindow;
    if (s.displayMode != kDisplayNone) OpenDisplay();
    if (s.labelHeld == 1) {
        FreeHandle(s.labelText);
        s.labelHeld = 0;
    }
    s.nearOn = ReadSetting("SET('NEAR')");
    s.bellOn = ReadSetting("SET('BELL')");
    s.handlerId = HostActivateHandler(&OnEvent);
}

void FetchParam(ParamBlock* params, int index, char expected, HostValue* value) {
    const uint8_t* slot = params->slots[index];
    if (slot[0] == 'R') {
        // A parameter passed by reference: the host loads a copy that is the library's,
        // kept until the caller releases it (or a raise does).
        HostLocator locator;
        std::memcpy(&locator, slot, sizeof locator);
        *value = HostValue{};
        int32_t status = HostLoadVariable(&locator, value);
        if (status != 0) CloseAndRaise(static_cast<uint32_t>(status));
        if (value->type == 'C') KeepCopy(value->handle);
    } else {
        std::memcpy(value, slot, sizeof *value);
    }
    // A text whose handle names no block has no characters to read: it is refused as
    // a value of the wrong type would be.
    bool unreadable = value->type == 'C' && value->length > 0 && HandlePtr(value->handle) == nullptr;
    if (value->type != expected || unreadable) CloseAndRaise(kErrorParamType);
}

int32_t ReadNumericVariable(const char* name) {
    double number = 0;
    return LoadNumberVariable(name, &number) ? TruncateToInt32(number) : 0;
}
