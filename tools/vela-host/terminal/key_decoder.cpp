#define NCURSES_WIDECHAR 1
#include "key_decoder.h"

#include <ncurses.h>

namespace tryit::term {

namespace {

// PC scan codes of the cursor keys, plain (Shift gives the same), with Ctrl, with Alt.
struct CursorCodes {
    uint32_t plain, ctrl, alt;
};
constexpr CursorCodes kCursor[] = {
    /* kFunction */ {0, 0, 0},
    /* kHome  */ {71, 119, 151}, /* kUp   */ {72, 141, 152}, /* kPgUp */ {73, 132, 153},
    /* kLeft  */ {75, 115, 155}, /* kRight */ {77, 116, 157}, /* kEnd  */ {79, 117, 159},
    /* kDown  */ {80, 145, 160}, /* kPgDn */ {81, 118, 161}, /* kIns  */ {82, 146, 162},
    /* kDel   */ {83, 147, 163},
};

// F1-F10 are consecutive scan codes; F11 and F12 came later and sit elsewhere.
uint32_t FunctionCode(int n, uint32_t modifiers) {
    uint32_t first, f11;
    if (modifiers & kCtrl) {
        first = key::kCtrlF1, f11 = key::kCtrlF11;
    } else if (modifiers & kAlt) {
        first = key::kAltF1, f11 = key::kAltF11;
    } else if (modifiers & kShift) {
        first = key::kShiftF1, f11 = key::kShiftF11;
    } else {
        first = key::kF1, f11 = key::kF11;
    }
    return n <= 10 ? first + static_cast<uint32_t>(n - 1) : f11 + static_cast<uint32_t>(n - 11);
}

uint32_t TabCode(uint32_t modifiers) {
    if (modifiers & kCtrl) return 256 + 148;
    if (modifiers & kAlt) return 256 + 165;
    if (modifiers & kShift) return key::kShiftTab;
    return key::kTab;
}

// Shifted and keypad keys that curses reports with codes of their own.
std::optional<NamedKey> StandardNamed(int code) {
    using N = NamedKey;
    switch (code) {
    case KEY_HOME: case KEY_A1: return N{N::kHome};
    case KEY_UP: return N{N::kUp};
    case KEY_PPAGE: case KEY_A3: return N{N::kPgUp};
    case KEY_LEFT: return N{N::kLeft};
    case KEY_RIGHT: return N{N::kRight};
    case KEY_END: case KEY_C1: return N{N::kEnd};
    case KEY_DOWN: return N{N::kDown};
    case KEY_NPAGE: case KEY_C3: return N{N::kPgDn};
    case KEY_IC: return N{N::kIns};
    case KEY_DC: return N{N::kDel};
    case KEY_BTAB: return N{N::kTab, 0, kShift};
    case KEY_SHOME: return N{N::kHome, 0, kShift};
    case KEY_SR: return N{N::kUp, 0, kShift};
    case KEY_SPREVIOUS: return N{N::kPgUp, 0, kShift};
    case KEY_SLEFT: return N{N::kLeft, 0, kShift};
    case KEY_SRIGHT: return N{N::kRight, 0, kShift};
    case KEY_SEND: return N{N::kEnd, 0, kShift};
    case KEY_SF: return N{N::kDown, 0, kShift};
    case KEY_SNEXT: return N{N::kPgDn, 0, kShift};
    case KEY_SIC: return N{N::kIns, 0, kShift};
    case KEY_SDC: return N{N::kDel, 0, kShift};
    default: return std::nullopt;
    }
}

}  // namespace

KeyEvent Encode(NamedKey k) {
    uint32_t code;
    if (k.base == NamedKey::kFunction) {
        code = FunctionCode(k.function, k.modifiers);
    } else if (k.base == NamedKey::kTab) {
        code = TabCode(k.modifiers);
    } else {
        const CursorCodes& c = kCursor[k.base];
        code = 256 + ((k.modifiers & kCtrl) ? c.ctrl : (k.modifiers & kAlt) ? c.alt : c.plain);
    }
    return {code, k.modifiers};
}

std::optional<NamedKey> NamedFromCurses(int code, const ExtendedKeys& extended) {
    // xterm's way, which curses follows: F13-F24 are Shift+F1-F12, F25-F36 Ctrl, F37-F48
    // Ctrl+Shift, F49-F60 Alt, F61-F63 Alt+Shift.
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
        static constexpr uint32_t kGroups[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
        int n = code - KEY_F(1);
        return NamedKey{NamedKey::kFunction, n % 12 + 1, kGroups[n / 12]};
    }
    if (auto named = StandardNamed(code)) return named;
    auto found = extended.find(code);
    if (found != extended.end()) return found->second;
    return std::nullopt;
}

std::optional<KeyEvent> Decode(RawInput in, const CodePage& page, const ExtendedKeys& extended) {
    uint32_t alt = in.alt ? kAlt : 0;
    if (in.keyCode) {
        if (in.value == KEY_BACKSPACE) return KeyEvent{key::kBackspace, alt};
        if (in.value == KEY_ENTER) return KeyEvent{key::kEnter, alt};
        std::optional<NamedKey> named = NamedFromCurses(in.value, extended);
        if (!named) return std::nullopt;
        named->modifiers |= alt;
        return Encode(*named);
    }
    int c = in.value;
    if (c == 127 || c == 8) return KeyEvent{key::kBackspace, alt};
    if (c == 9) return in.alt ? Encode({NamedKey::kTab, 0, kAlt}) : KeyEvent{key::kTab, 0};
    if (c == 13) return KeyEvent{key::kEnter, alt};
    if (c == 27) return KeyEvent{key::kEsc, alt};
    if (c == 0) return std::nullopt;   // Ctrl+Space: no key of the host
    if (c < 32) return KeyEvent{static_cast<uint32_t>(c), kCtrl | alt};
    int byte = page.byteOf(static_cast<char32_t>(c));
    if (byte < 0) return std::nullopt;
    return KeyEvent{static_cast<uint32_t>(byte), alt};
}

}  // namespace tryit::term
