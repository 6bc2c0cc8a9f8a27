// Windows for the library. The current window is the Harbour screen (handle 1), whose
// title the program sets with VelaTitle(). Both are windows of hbct's window layer: at
// load the program's output moves into a full-screen window of its own (hbct's window 0
// would write through into any window above it), and the library's window opens above
// that one. A browse that repaints the screen then draws beneath the library's window,
// which stays visible, and when it is removed the layer shows what lies under it. The
// window is drawn with the library's border bytes; its text goes inside the border.
#include "glue.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "hbapigt.h"
#include "ctwin.h"

namespace vela {

namespace {

constexpr uint32_t kScreen = 1;

struct LibraryWindow {
    int layer = 0;               // the hbct window
    int width = 0, height = 0;   // inside the border
    int column = 0, row = 0;     // output position inside the border
};

std::map<uint32_t, LibraryWindow> g_windows;
uint32_t g_nextWindow = 2;
std::string g_title;
int g_screenLayer = 0;   // the hbct window the program's output goes to
int g_screenColumn = 0, g_screenRow = 0;   // output position on the screen

// Runs `draw` with the window's layer selected, the screen selected again after.
template <typename Draw>
void InLayer(const LibraryWindow& w, Draw draw) {
    int previous = hb_ctwCurrentWindow();
    hb_ctwSelectWindow(w.layer, HB_FALSE);
    draw();
    hb_ctwSelectWindow(previous, HB_FALSE);
}

// The first eight border bytes: top, bottom, left, right, then the corners top-left,
// top-right, bottom-left, bottom-right; Harbour's frame text runs clockwise from the
// top-left corner.
std::string FrameOf(const char* border) {
    if (border == nullptr || std::strlen(border) < 8) return "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
    const char frame[] = {border[4], border[0], border[5], border[3], border[7], border[1], border[6], border[2], 0};
    return frame;
}

}  // namespace

void OpenScreenLayer() {
    if (!hb_ctwInit() || g_screenLayer > 0) return;
    int row = 0, column = 0;
    hb_gtGetPos(&row, &column);
    g_screenLayer = hb_ctwCreateWindow(0, 0, hb_gtMaxRow(), hb_gtMaxCol(), HB_FALSE, -1, HB_TRUE);
    if (g_screenLayer > 0) hb_ctwSelectWindow(g_screenLayer, HB_TRUE);
    hb_gtSetPos(row, column);
}

uint32_t OpenWindow(const WindowRect& rect, const WindowBorder* border) {
    OpenScreenLayer();
    int previous = hb_ctwCurrentWindow();
    LibraryWindow w;
    w.layer = hb_ctwCreateWindow(rect.top, rect.left, rect.bottom, rect.right, HB_TRUE, -1, HB_FALSE);
    hb_ctwSelectWindow(previous, HB_FALSE);
    w.width = std::max(0, rect.right - rect.left - 1);
    w.height = std::max(1, rect.bottom - rect.top - 1);
    std::string frame = FrameOf(border != nullptr ? border->border : nullptr);
    InLayer(w, [&] { hb_gtBox(0, 0, rect.bottom - rect.top, rect.right - rect.left, frame.c_str()); });
    uint32_t handle = g_nextWindow++;
    g_windows[handle] = w;
    return handle;
}

void WindowState(uint32_t window, uint32_t state) {
    auto found = g_windows.find(window);
    if (found == g_windows.end()) return;
    if (state == kWindowShow) hb_ctwVisible(found->second.layer, HB_CTW_VISIBLE);
    if (state == kWindowRemove) {
        hb_ctwCloseWindow(found->second.layer);
        g_windows.erase(found);
    }
    hb_gtFlush();
}

void SetCursor(uint32_t window, const CursorPosition& position) {
    if (window == kScreen) {
        g_screenColumn = position.column;
        g_screenRow = position.row;
        return;
    }
    auto found = g_windows.find(window);
    if (found == g_windows.end()) return;
    found->second.column = position.column;
    found->second.row = position.row;
}

uint32_t CurrentWindow() { return kScreen; }

void WindowTitle(uint32_t window, char* buffer) {
    std::string title = window == kScreen ? g_title : "";
    size_t n = std::min(title.size(), static_cast<size_t>(kWindowTitleBytes - 1));
    std::memcpy(buffer, title.data(), n);
    buffer[n] = '\0';
}

void ClearArea(uint32_t window, const ClearRect& area) {
    if (window == kScreen) {
        int left = std::max(0, area.left), right = std::min(hb_gtMaxCol(), area.right);
        if (left > right) return;
        std::string blanks(static_cast<size_t>(right - left + 1), ' ');
        for (int r = std::max(0, area.top); r <= std::min(hb_gtMaxRow(), area.bottom); r++) {
            hb_gtWriteAt(r, left, blanks.c_str(), blanks.size());
        }
        hb_gtFlush();
        return;
    }
    auto found = g_windows.find(window);
    if (found == g_windows.end()) return;
    LibraryWindow& w = found->second;
    int left = std::max(0, area.left), right = std::min(w.width - 1, area.right);
    int top = std::max(0, area.top), bottom = std::min(w.height - 1, area.bottom);
    if (left > right || top > bottom) return;
    std::string blanks(static_cast<size_t>(right - left + 1), ' ');
    InLayer(w, [&] {
        for (int r = top; r <= bottom; r++) hb_gtWriteAt(r + 1, left + 1, blanks.c_str(), blanks.size());
    });
    hb_gtFlush();
}

// Text at the output position, cut at the window's edge; the position moves on.
void WriteText(uint32_t window, const char* text) {
    size_t length = std::strlen(text);
    if (window == kScreen) {
        hb_gtWriteAt(g_screenRow, g_screenColumn, text, length);
        g_screenColumn += static_cast<int>(length);
        hb_gtFlush();
        return;
    }
    auto found = g_windows.find(window);
    if (found == g_windows.end()) return;
    LibraryWindow& w = found->second;
    if (w.row >= 0 && w.row < w.height && w.column >= 0 && w.column < w.width) {
        size_t room = static_cast<size_t>(w.width - w.column);
        InLayer(w, [&] { hb_gtWriteAt(w.row + 1, w.column + 1, text, std::min(length, room)); });
    }
    w.column += static_cast<int>(length);
    hb_gtFlush();
}

void CloseAllWindows() {
    for (auto& [handle, w] : g_windows) hb_ctwCloseWindow(w.layer);
    g_windows.clear();
}

void SetTitle(const std::string& title) { g_title = title; }
const std::string& Title() { return g_title; }

}  // namespace vela
