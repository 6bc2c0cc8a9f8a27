// The display of the typed key. All coordinates live in the search state; this file
// sets them up once per activation and writes with them at each keystroke.
#include "search/display.h"

#include "bridge/handles.h"
#include "bridge/host_services.h"
#include "bridge/texts.h"
#include "search/loaded_value.h"
#include "search/search_state.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kMaxLabel = 56;         // a longer label would push the window off screen
constexpr int32_t kWindowRight = 78;
constexpr int32_t kWindowLeftEdge = 60;   // the window's left column is this minus the label
constexpr int32_t kOwnWindowWidth = 16;   // typed characters the own window shows

// Code page 437 single-line box: horizontal, vertical, the four corners; twice.
constexpr char kBorder[] =
    "\xC4\xC4\xB3\xB3\xDA\xBF\xC0\xD9"
    "\xC4\xC4\xB3\xB3\xDA\xBF\xC0\xD9";
static_assert(sizeof kBorder == 17);

// The coordinate an evaluated value holds: an integer unchanged, a number truncated;
// anything else counts as 0.
int32_t CoordinateOf(const HostValue* value) {
    double number = 0;
    return TakeNumber(value, &number) ? TruncateToInt32(number) : 0;
}

// ROW() or COL(). `mustSucceed`: a negative result ends the search with that number.
int32_t EvaluateCoordinate(const char* expression, bool mustSucceed) {
    HostValue value{};
    int32_t result = HostEvaluate(&value, expression);
    if (mustSucceed && result < 0) CloseAndRaise(static_cast<uint32_t>(result));
    return CoordinateOf(&value);
}

// WCOL() - 1, as the host's 16-bit column count: an integer's low 16 bits less one, a
// number less 1.0 truncated to its low 16 bits. Anything else counts as an integer 0.
int32_t EvaluateLastColumn() {
    HostValue value{};
    int32_t result = HostEvaluate(&value, "WCOL()");
    if (result < 0) CloseAndRaise(static_cast<uint32_t>(result));
    if (value.type == 'N') return static_cast<int16_t>(TruncateToInt32(value.real - 1.0));
    if (value.type == 'I') return static_cast<int16_t>(value.integer) - 1;
    ReleaseLoadedText(&value);
    return -1;
}

// Inline: the typed text goes where the host's output cursor stands, up to the last
// column of the current window.
void OpenInline() {
    SearchState& s = searchState;
    uint32_t window = HostCurrentWindow();
    int32_t row = EvaluateCoordinate("ROW()", true);
    int32_t column = EvaluateCoordinate("COL()", false);
    int32_t lastColumn = EvaluateLastColumn();
    s.displayWindow = window;
    s.clearTop = row;
    s.clearBottom = ClampToInt32(int64_t{row} + 1);
    s.clearLeft = column;
    s.labelLen = column;
    s.clearRight = lastColumn;
    s.displayWidth = ClampToInt32(int64_t{s.clearRight} - s.labelLen);
    s.textRow = s.clearTop;
    s.textCol = s.clearLeft;
    HostSetCursor(s.displayWindow, s.textCol, s.textRow);
    s.displayOpen = 1;
}

// Own window: a bordered box at the top right, the label at its left, the typed text
// after the label. From its opening the window is the search's: a close takes it away
// with the rest.
void OpenOwnWindow() {
    SearchState& s = searchState;
    WindowRect rect = {kWindowLeftEdge - s.labelLen, 1, kWindowRight, 3};
    s.displayWindow = HostOpenWindow(&rect, kBorder);
    s.displayOpen = 1;
    s.clearLeft = s.labelLen;
    s.clearTop = 0;
    s.clearRight = s.labelLen + 17;
    s.clearBottom = 1;
    s.displayWidth = kOwnWindowWidth;
    HostWindowState(s.displayWindow, kWindowShow);
    if (s.labelLen > 0 && s.labelHeld == 1) {
        HostSetCursor(s.displayWindow, 0, 0);
        HostWriteText(s.displayWindow, static_cast<const char*>(HandlePtr(s.labelText)));
    }
    s.textRow = 0;
    s.textCol = s.labelLen;
}

}  // namespace

void OpenDisplay() {
    if (searchState.labelLen > kMaxLabel) searchState.labelLen = kMaxLabel;
    if (searchState.displayMode == kDisplayInline) {
        OpenInline();
    } else if (searchState.displayMode == kDisplayOwnWindow) {
        OpenOwnWindow();
    }
}

void ShowKey(const char* key) {
    const SearchState& s = searchState;
    if (s.displayOpen == 0) return;
    HostSetCursor(s.displayWindow, s.textCol, s.textRow);
    // The typed part without the prefix; once it is longer than the display, its last
    // displayWidth characters. Never beyond the end of the text given, which a typed
    // zero byte may end early: the text is read after the request, as it then stands.
    if (s.displayWidth <= 0) {
        HostWriteText(s.displayWindow, key + TextLength(key));
        return;
    }
    int32_t start = s.prefixLen;
    if (s.keyPos - s.prefixLen > s.displayWidth) start = s.keyPos - s.displayWidth;
    // Without a prefix and within the display the text starts at the key's start.
    if (start > 0) {
        const void* end = std::memchr(key, '\0', static_cast<size_t>(start));
        if (end != nullptr) start = static_cast<int32_t>(static_cast<const char*>(end) - key);
    }
    HostWriteText(s.displayWindow, key + start);
}

void ClearKeyArea() {
    const SearchState& s = searchState;
    if (s.displayOpen == 0) return;
    HostClearArea(s.displayWindow, s.clearLeft, s.clearTop, s.clearRight, s.clearBottom);
}
