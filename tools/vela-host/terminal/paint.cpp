// Turns code page bytes and UTF-8 text into curses cells, one column per character. Both kinds
// become Unicode characters and meet in PutCharacter, which clips and substitutes; box bytes go
// that way too on a UTF-8 terminal, but otherwise become ACS cells. The flag behind that choice
// has to be set before anything is drawn, and curses has to be running, since it supplies LINES,
// COLS and the ACS cells. Nothing here refreshes: the cells show once the caller does.
#define NCURSES_WIDECHAR 1
#include "paint.h"

#include <ncurses.h>

#include <algorithm>
#include <vector>

namespace tryit::term {

namespace {

bool unicodeTerminal = false;

bool OnScreen(At at) { return at.row >= 0 && at.row < LINES && at.column >= 0 && at.column < COLS; }

// A character as a cell: controls and what the terminal cannot show become '?'.
void PutCharacter(At at, char32_t c, unsigned attributes) {
    if (!OnScreen(at)) return;
    // Comes before the control test, which would turn a zero byte into '?'.
    if (c == 0) c = ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD || (!unicodeTerminal && c >= 0x80)) c = '?';
    wchar_t text[2] = {static_cast<wchar_t>(c), 0};
    cchar_t cell;
    setcchar(&cell, text, static_cast<attr_t>(attributes), 0, nullptr);
    mvadd_wch(at.row, at.column, &cell);
}

// The line-drawing set of a terminal without UTF-8.
chtype AcsOf(unsigned char b) {
    switch (b) {
    case 0xC4: case 0xCD: return ACS_HLINE;
    case 0xB3: case 0xBA: return ACS_VLINE;
    case 0xDA: case 0xC9: return ACS_ULCORNER;
    case 0xBF: case 0xBB: return ACS_URCORNER;
    case 0xC0: case 0xC8: return ACS_LLCORNER;
    case 0xD9: case 0xBC: return ACS_LRCORNER;
    case 0xC5: case 0xCE: return ACS_PLUS;
    // ASCII border bytes stay as they are; other bytes, such as the tee 0xC2, become '+'.
    default: return b < 0x80 ? b : '+';
    }
}

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte.
std::u32string FromUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xE2 >> 4 is 14, so two; a stray continuation
        // byte such as 0x82 gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out += 0xFFFD;
            i++;
            continue;
        }
        char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; k++) {
            unsigned char cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cont >> 6) != 2) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out += ok ? c : 0xFFFD;
        // After a broken sequence only the lead byte is skipped, so an ASCII character right
        // behind it still shows.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

void SetUnicodeTerminal(bool unicode) { unicodeTerminal = unicode; }

void PutByte(At at, unsigned char byte, const CodePage& page, unsigned attributes) {
    PutCharacter(at, page.unicode(byte), attributes);
}

void PutBytes(At at, std::string_view bytes, const CodePage& page, unsigned attributes, int width) {
    // Cells left of the screen still count: from column -2, a width of 3 shows only the third
    // byte.
    if (width < 0) width = COLS - at.column;
    for (int i = 0; i < width && i < static_cast<int>(bytes.size()); i++) {
        PutByte({at.row, at.column + i}, static_cast<unsigned char>(bytes[static_cast<size_t>(i)]), page, attributes);
    }
}

void PutText(At at, std::string_view utf8, unsigned attributes, int width) {
    if (width < 0) width = COLS - at.column;
    // Decoded first, so that width counts characters and a cut never splits one.
    std::u32string text = FromUtf8(utf8);
    for (int i = 0; i < width && i < static_cast<int>(text.size()); i++) {
        PutCharacter({at.row, at.column + i}, text[static_cast<size_t>(i)], attributes);
    }
}

void PutBoxByte(At at, unsigned char cp437, unsigned attributes) {
    if (unicodeTerminal) {
        PutByte(at, cp437, *CodePage::Numbered(437), attributes);
    } else if (OnScreen(at)) {
        // This way bypasses PutCharacter, hence the check of its own.
        mvaddch(at.row, at.column, AcsOf(cp437) | static_cast<chtype>(attributes));
    }
}

void PutWrittenText(const std::vector<std::string>& grid, At origin, int rows, int columns, const CodePage& page,
                    int highlighted) {
    rows = std::min(rows, static_cast<int>(grid.size()));
    for (int r = 0; r < rows; r++) {
        const std::string& line = grid[static_cast<size_t>(r)];
        int width = std::min(columns, static_cast<int>(line.size()));
        for (int c = 0; c < width; c++) {
            unsigned char byte = static_cast<unsigned char>(line[static_cast<size_t>(c)]);
            // Blanks are skipped, so what was drawn beneath stays, and a highlighted row is
            // reversed only under its characters.
            if (byte != ' ') PutByte({origin.row + r, origin.column + c}, byte, page, r == highlighted ? A_REVERSE : 0);
        }
    }
}

void PutBlanks(At at, int count, unsigned attributes) {
    for (int i = 0; i < count; i++) PutCharacter({at.row, at.column + i}, ' ', attributes);
}

void DrawFrame(At a, At b, Frame f, unsigned attributes) {
    for (int c = a.column + 1; c < b.column; c++) {
        PutBoxByte({a.row, c}, f.top, attributes);
        PutBoxByte({b.row, c}, f.bottom, attributes);
    }
    for (int r = a.row + 1; r < b.row; r++) {
        PutBoxByte({r, a.column}, f.left, attributes);
        PutBoxByte({r, b.column}, f.right, attributes);
    }
    PutBoxByte(a, f.topLeft, attributes);
    PutBoxByte({a.row, b.column}, f.topRight, attributes);
    PutBoxByte({b.row, a.column}, f.bottomLeft, attributes);
    PutBoxByte(b, f.bottomRight, attributes);
}

void DrawTitledFrame(At a, At b, Frame f, std::string_view title, unsigned attributes) {
    DrawFrame(a, b, f, attributes);
    int inside = b.column - a.column - 1;
    // One blank on each side of the title.
    int length = static_cast<int>(FromUtf8(title).size()) + 2;
    if (title.empty() || inside < 3) return;
    if (length > inside) length = inside;
    // With columns 0 and 20 and the title "Help", inside is 19 and length 6: blanks fill 7 to 12,
    // the title 8 to 11.
    int start = a.column + 1 + (inside - length) / 2;
    PutBlanks({a.row, start}, length, attributes);
    // The early return leaves length at least 3, so this width stays positive; a negative one
    // would mean the rest of the line.
    PutText({a.row, start + 1}, title, attributes, length - 2);
}

std::vector<std::string> SplitLines(std::string_view text) {
    // Starts with one line, so an empty text gives one empty line and a final line break adds an
    // empty last one.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace tryit::term
