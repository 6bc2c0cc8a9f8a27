#define NCURSES_WIDECHAR 1
#include "overlays.h"

#include <ncurses.h>

#include <algorithm>

namespace tryit::term {

namespace {

// The first eight of the host's border bytes: top, bottom, left, right, then the
// corners top-left, top-right, bottom-left, bottom-right.
Frame FrameOf(const std::string& border) {
    if (border.size() < 8) return kSingleFrame;
    auto b = [&](size_t i) { return static_cast<unsigned char>(border[i]); };
    return {b(0), b(1), b(2), b(3), b(4), b(5), b(6), b(7)};
}

// How far a window that ends past the screen's edge moves back so that it ends on the
// last column (row); one larger than the screen starts at 0.
int ShiftToFit(int first, int last, int screen) {
    if (last < screen) return 0;
    return -std::min(first, last - (screen - 1));
}

// A window that does not fit on a small screen is placed so that it does: moved left to
// end at the last column, up to end on the last line. The window keeps its rectangle; only
// where it is drawn changes.
void DrawLibraryWindow(const vhost::Window& w, const CodePage& page) {
    int left = w.left + ShiftToFit(w.left, w.right, COLS), right = w.right + (left - w.left);
    int top = w.top + ShiftToFit(w.top, w.bottom, LINES), bottom = w.bottom + (top - w.top);
    for (int r = top + 1; r < bottom; r++) PutBlanks({r, left + 1}, right - left - 1);
    DrawFrame({top, left}, {bottom, right}, FrameOf(w.border));
    int rows = std::min(static_cast<int>(w.grid.size()), bottom - top - 1);
    for (int r = 0; r < rows; r++) {
        PutBytes({top + 1 + r, left + 1}, w.grid[static_cast<size_t>(r)], page, 0, right - left - 1);
    }
}

// Text width in characters, not bytes.
int Width(const std::string& utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void DrawLibraryWindows(vhost::Host& host, const CodePage& page) {
    for (vhost::Window* w : host.libraryWindows()) {
        if (w->visible && !w->removed) DrawLibraryWindow(*w, page);
    }
}

void DrawCentredBox(const std::vector<std::string>& lines, BoxKind kind, const std::string& button) {
    const std::string hint = kind == BoxKind::kNotice ? "" : button.empty() ? "press a key" : "[ " + button + " ]";
    int width = Width(hint) + 2;
    for (const std::string& line : lines) width = std::max(width, Width(line));
    width = std::min(width + 4, COLS);
    int height = std::min(static_cast<int>(lines.size()) + 2, LINES);
    At topLeft{(LINES - height) / 2, (COLS - width) / 2};
    At bottomRight{topLeft.row + height - 1, topLeft.column + width - 1};
    for (int r = topLeft.row; r <= bottomRight.row; r++) PutBlanks({r, topLeft.column}, width);
    DrawFrame(topLeft, bottomRight, kind == BoxKind::kError ? kDoubleFrame : kSingleFrame);
    for (int i = 0; i < height - 2; i++) {
        PutText({topLeft.row + 1 + i, topLeft.column + 2}, lines[static_cast<size_t>(i)], 0, width - 4);
    }
    if (!hint.empty()) {
        int start = bottomRight.column - Width(hint) - 2;
        PutText({bottomRight.row, start}, " " + hint + " ");
    }
}

}  // namespace tryit::term
