// Putting characters on the curses screen: code page bytes through their Unicode
// characters, the PC box characters of the host's window borders as the terminal's line
// drawing, and frames. Everything is clipped to the screen.
#pragma once

#include "workarea/codepage.h"

#include <string>
#include <string_view>
#include <vector>

namespace tryit::term {

// Whether the terminal takes UTF-8 (else only ASCII and the line-drawing set show).
void SetUnicodeTerminal(bool unicode);

// A screen position, row and column from 0.
struct At {
    int row, column;
};

// One character of a code page at a position, with attributes (A_REVERSE, A_BOLD).
void PutByte(At at, unsigned char byte, const CodePage& page, unsigned attributes = 0);
// Code page bytes from a position, at most `width` cells (the rest of the line when
// negative).
void PutBytes(At at, std::string_view bytes, const CodePage& page, unsigned attributes = 0, int width = -1);
// A text in UTF-8 (the program's own words: status, labels of boxes).
void PutText(At at, std::string_view utf8, unsigned attributes = 0, int width = -1);
// A byte of the PC code page 437 as the host draws borders with it.
void PutBoxByte(At at, unsigned char cp437, unsigned attributes = 0);
// What the library wrote into a host window's grid: its non-blank characters, grid cell
// (0, 0) at `origin`, at most `rows` by `columns`; row `highlighted` in reverse video.
void PutWrittenText(const std::vector<std::string>& grid, At origin, int rows, int columns, const CodePage& page,
                    int highlighted = -1);
// `count` blanks from a position.
void PutBlanks(At at, int count, unsigned attributes = 0);

// A frame from its eight PC border bytes: top, bottom, left, right, then the corners
// top-left, top-right, bottom-left, bottom-right; the inside is not touched.
struct Frame {
    unsigned char top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight;
};
constexpr Frame kSingleFrame{0xC4, 0xC4, 0xB3, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
constexpr Frame kDoubleFrame{0xCD, 0xCD, 0xBA, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
void DrawFrame(At topLeft, At bottomRight, Frame frame, unsigned attributes = 0);
// A frame with a title centred in its top line.
void DrawTitledFrame(At topLeft, At bottomRight, Frame frame, std::string_view utf8Title,
                     unsigned attributes = 0);

// The lines of a text split at CR LF, CR or LF.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tryit::term
