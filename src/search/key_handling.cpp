// Keystroke and idle handling. The handler keeps nothing of its own: it works on the
// search state, and allocates nothing per event (the key value and the title buffer
// live in its frame).
#include "search/key_handling.h"

#include "bridge/entry.h"
#include "bridge/handles.h"
#include "bridge/host_services.h"
#include "bridge/texts.h"
#include "search/case_conversion.h"
#include "search/display.h"
#include "search/search_state.h"

#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kCtrlFlag = 0x2000;
constexpr uint32_t kAltFlag = 0x4000;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kCtrlY = 0x2019;
constexpr uint32_t kCtrlW = 23;      // the exit key is handed on to the host as Ctrl+W
constexpr uint32_t kCtrlF1 = 0x215E; // also the result when Ctrl+F1 is swallowed

// The key as HostSeek takes it: a text of width 1; its length and handle are set per seek.
constexpr HostValue kSoughtKey = {'C', 0, 1, 0, 0, 0.0, {}, 0, {}};

enum KeyAction { kType, kPassOn, kEndSearch, kSwallow, kCtrlF1Key };

// Sums of key code and modifiers that are not typing, in ascending order. Codes from 256
// up are 256 plus a PC scan code; 0x1000, 0x2000 and 0x4000 are Shift, Ctrl and Alt.
struct KeyRow {
    uint32_t first;
    uint32_t last;
    KeyAction action;
};
constexpr KeyRow kKeyTable[] = {
    {9, 9, kPassOn},            // Tab
    {13, 13, kPassOn},          // Enter
    {27, 27, kEndSearch},       // Esc
    {315, 324, kPassOn},        // F1 to F10
    {327, 329, kPassOn},        // Home, Up, PgUp
    {331, 331, kPassOn},        // Left
    {333, 333, kPassOn},        // Right
    {335, 338, kPassOn},        // End, Down, PgDn, Ins
    {339, 339, kSwallow},       // Del
    {389, 390, kPassOn},        // F11, F12
    {4367, 4367, kPassOn},      // Shift+Tab
    {8202, 8202, kSwallow},     // Ctrl+Enter
    {8209, 8209, kEndSearch},   // Ctrl+Q
    {8215, 8215, kEndSearch},   // Ctrl+W
    {8542, 8542, kCtrlF1Key},   // Ctrl+F1
    {8548, 8551, kPassOn},      // Ctrl+F7 to Ctrl+F10
};

constexpr bool Ascending(const KeyRow (&rows)[std::size(kKeyTable)]) {
    for (size_t i = 0; i < std::size(kKeyTable); i++) {
        if (rows[i].first > rows[i].last) return false;
        if (i > 0 && rows[i].first <= rows[i - 1].last) return false;
    }
    return true;
}
static_assert(Ascending(kKeyTable), "the key table's rows ascend and do not overlap");

// The rows are in ascending order: the first row that does not end below the sum is the
// only one that can hold it.
KeyAction ActionOf(uint32_t sum) {
    for (const KeyRow& row : kKeyTable) {
        if (sum <= row.last) return sum >= row.first ? row.action : kType;
    }
    return kType;
}

// Most actions apply only in the windows the title filter names.
inline bool InFilteredWindow() { return searchState.titleFilter == 0 || TitleMatches() != 0; }

// The search ends; the host then handles the key itself.
int32_t EndSearch() {
    if (InFilteredWindow()) SearchClose();
    return 0;
}

// The character a typed key adds, by case mode; conversions see the key code alone.
int32_t TypedCharacter(const char* key, uint32_t keyCode, uint32_t sum) {
    const SearchState& s = searchState;
    int32_t code = static_cast<int32_t>(keyCode);
    switch (s.caseMode) {
    case 'L':
        return ToLowerX(code);
    case 'U':
        return ToUpperX(code);
    case 'P':
        // Upper case at the start of the typed part and after a space.
        if (s.keyPos == s.prefixLen || key[s.keyPos - 1] == ' ') return ToUpperX(code);
        return ToLowerX(code);
    default:
        return static_cast<int32_t>(sum);
    }
}

// Seeks the key; a key not found with NEAR off puts the record pointer back, after
// the bell when BELL is on.
void SeekKey(const HostValue* keyValue) {
    SearchState& s = searchState;
    int32_t position = HostRecordPosition();
    s.lastFound = HostSeek(keyValue);
    if (s.lastFound == 0 && s.nearOn == 0) {
        if (s.bellOn != 0) HostPutChar(kBellChar);
        HostGoToRecord(position);
    }
}

// The key takes another character: it is shorter than the key length and the buffer.
bool KeyHasRoom() {
    const SearchState& s = searchState;
    return s.keyPos < s.keyLength && s.keyPos < kMaxKeyText;
}

// Backspace or a typed character, then the seek of the key as it stands. The key
// buffer stays locked through the keystroke's requests.
int32_t TypeKey(uint32_t keyCode, uint32_t sum) {
    SearchState& s = searchState;
    if (!InFilteredWindow()) return 0;
    // Only a running search has a key buffer; an event after the close changes nothing.
    if (s.keyBufferHeld == 0) return 0;
    char* key = static_cast<char*>(KeepLocked(s.keyBuffer));
    if (sum == kBackspace) {
        s.keyPos--;
        ClearKeyArea();
    } else if (KeyHasRoom()) {
        // The conversion may ask the host, and a nested keystroke meanwhile may fill the
        // key: the character goes in only if there is still room.
        char typed = static_cast<char>(TypedCharacter(key, keyCode, sum));
        if (KeyHasRoom()) key[s.keyPos++] = typed;
    }
    if (s.keyPos < s.prefixLen) {
        s.keyPos = s.prefixLen;  // the prefix stays; nothing to write or seek
    } else {
        key[s.keyPos] = '\0';
        // The text ends at keyPos, or earlier at a typed key whose low byte is 0.
        int32_t length = s.keyPos;
        bool calc = s.keyType == kKeyCalc;
        if (calc) {
            // The key as typed is kept aside while the padded key is sought.
            int32_t typedLength = static_cast<int32_t>(TextLength(key));
            std::memcpy(s.keyBackup, key, static_cast<size_t>(typedLength) + 1);
            length = RightJustifyKey(key, typedLength);
        }
        std::memcpy(s.lastSearch, key, static_cast<size_t>(length) + 1);
        HostValue keyValue = kSoughtKey;
        // A calc key is sought at the key length, which is never taken as negative.
        int32_t sought = calc ? (s.keyLength > 0 ? s.keyLength : 0) : s.keyPos;
        keyValue.length = static_cast<uint32_t>(sought);
        keyValue.handle = s.keyBuffer;
        ShowKey(key);
        SeekKey(&keyValue);
        // Typing goes on from the unpadded key, copied up to its terminator: a nested
        // keystroke while the host served a request may have replaced it.
        if (calc) std::strcpy(key, s.keyBackup);
    }
    s.restartTimer = 1;
    ReleaseKept();
    return 1;
}

}  // namespace

// The handler works on the search as it stands: a nested call that ends it or starts
// another while the host serves one of the handler's requests ends the handler quietly.
int32_t OnEvent(uint32_t, HostEvent* event) {
    ClaimGeneration();
    uint16_t kind = event->kind;
    if (kind == kEventIdle) return OnIdle(event);
    if (kind == kEventKey) return OnKey(event);
    return 0;
}

int32_t OnKey(HostEvent* event) {
    SearchState& s = searchState;
    if (s.active == 0) return 0;
    uint32_t keyCode = event->keyCode;
    uint32_t modifiers = event->modifiers;
    // The exit key wins over every other key; the host receives it as Ctrl+W.
    if (keyCode == static_cast<uint32_t>(s.exitKey)) {
        if (InFilteredWindow()) {
            SearchClose();
            event->keyCode = kCtrlW;
            event->modifiers = kCtrlFlag;
        }
        return 0;
    }
    uint32_t sum = keyCode + modifiers;
    if (sum == kCtrlY) return ResetKey(event);
    if (modifiers == kCtrlFlag || modifiers == kAltFlag) return 0;
    switch (ActionOf(sum)) {
    case kPassOn:
        return 0;
    case kEndSearch:
        return EndSearch();
    case kSwallow:
        return 1;
    case kCtrlF1Key:
        return s.titleFilter != 0 ? 0 : static_cast<int32_t>(kCtrlF1);
    case kType:
        break;
    }
    return TypeKey(keyCode, sum);
}

int32_t OnIdle(HostEvent* event) {
    SearchState& s = searchState;
    uint64_t time = event->time;
    // The pause is measured from the first idle event after the last typed key.
    if (s.restartTimer != 0) {
        s.lastKeyTime = time;
        s.restartTimer = 0;
    }
    uint64_t elapsed = time - s.lastKeyTime;
    if (elapsed > s.resetInterval && s.keyPos > s.prefixLen) {
        s.keyPos = s.prefixLen;
        ClearKeyArea();
        s.lastKeyTime = time;
    }
    return 0;
}

int32_t ResetKey(HostEvent* event) {
    SearchState& s = searchState;
    s.keyPos = s.prefixLen;
    ClearKeyArea();
    s.lastKeyTime = event->time;
    return 1;
}

int32_t TitleMatches() {
    const SearchState& s = searchState;
    const char* filter = static_cast<const char*>(KeepLocked(s.titleText));
    char title[kWindowTitleBytes] = {};
    HostWindowTitle(HostCurrentWindow(), title);
    title[kWindowTitleBytes - 1] = '\0';  // whatever the host wrote, the text ends here
    bool equal = TextEqual(title, filter);
    ReleaseKept();
    return equal ? 1 : 0;
}

int32_t RightJustifyKey(char* text, int32_t length) {
    int32_t keyLength = searchState.keyLength;
    if (length >= keyLength) return length;
    int32_t pad = keyLength - length;
    std::memmove(text + pad, text, static_cast<size_t>(length) + 1);
    std::memset(text, ' ', static_cast<size_t>(pad));
    return keyLength;
}
