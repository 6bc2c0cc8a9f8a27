// What a person types, as the terminal reports it, turned into the host's key events:
// printable characters become single bytes of the table's code page, control characters
// and the keys of the PC keyboard get the host's codes and modifier flags.
#pragma once

#include "keys.h"
#include "workarea/codepage.h"

#include <map>
#include <optional>

namespace tryit::term {

// A key that is not a character: a function key, a cursor key or Tab, with the
// modifiers held (kShift, kCtrl, kAlt).
struct NamedKey {
    enum Base { kFunction, kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kTab } base;
    int function = 0;        // 1..12 for kFunction
    uint32_t modifiers = 0;
};

// The host's event for a named key: 256 plus the PC scan code of the key with those
// modifiers (Ctrl before Alt before Shift where the keyboard has one code for several),
// and the flags of every modifier held.
KeyEvent Encode(NamedKey key);

// Keys the terminal reports as codes of its own (modified cursor keys), found in its
// description at start.
using ExtendedKeys = std::map<int, NamedKey>;

// One input as the terminal gives it: a character, or a curses key code. `alt` when an
// Esc came just before it (the terminal's way of sending Alt+key).
struct RawInput {
    bool keyCode = false;
    int value = 0;           // a Unicode character or a curses KEY_ code
    bool alt = false;
};

// The host's key event, or nothing for input that is no key of the host (a character
// the code page does not have, a curses code without a PC key).
std::optional<KeyEvent> Decode(RawInput input, const CodePage& page, const ExtendedKeys& extended);

// A curses key code as a named key, without the Alt of an Esc prefix.
std::optional<NamedKey> NamedFromCurses(int code, const ExtendedKeys& extended);

}  // namespace tryit::term
