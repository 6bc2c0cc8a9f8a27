#define NCURSES_WIDECHAR 1
#include "input.h"

#include <ncurses.h>

#include <string>

namespace tryit::term {

namespace {

struct CapabilityBase {
    const char* name;
    NamedKey::Base base;
};
constexpr CapabilityBase kModifiable[] = {
    {"kHOM", NamedKey::kHome}, {"kUP", NamedKey::kUp},   {"kPRV", NamedKey::kPgUp},
    {"kLFT", NamedKey::kLeft}, {"kRIT", NamedKey::kRight}, {"kEND", NamedKey::kEnd},
    {"kDN", NamedKey::kDown},  {"kNXT", NamedKey::kPgDn}, {"kIC", NamedKey::kIns},
    {"kDC", NamedKey::kDel},
};

// The suffix of an extended capability name says which modifiers are held (xterm's
// numbering: 1 + Shift 1 + Alt 2 + Ctrl 4).
uint32_t ModifiersOfSuffix(int suffix) {
    int bits = suffix - 1;
    return ((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0);
}

}  // namespace

void InputReader::start() {
    extended_.clear();
    for (const CapabilityBase& cap : kModifiable) {
        for (int suffix = 2; suffix <= 8; suffix++) {
            std::string name = std::string(cap.name) + std::to_string(suffix);
            const char* sequence = tigetstr(name.c_str());
            if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
            int code = key_defined(sequence);
            if (code > 0) extended_[code] = NamedKey{cap.base, 0, ModifiersOfSuffix(suffix)};
        }
    }
}

Input InputReader::read(int milliseconds) {
    wint_t c = 0;
    wtimeout(stdscr, milliseconds);
    int kind = wget_wch(stdscr, &c);
    if (kind == ERR) return {};
    if (kind == KEY_CODE_YES && c == KEY_RESIZE) return {Input::kResize, {}};
    Input in{Input::kKey, {kind == KEY_CODE_YES, static_cast<int>(c), false}};
    // An Esc with more input right behind it is the terminal's Alt prefix; curses has
    // already waited its short ESCDELAY for a sequence it knows.
    if (!in.raw.keyCode && c == 27) {
        wtimeout(stdscr, 0);
        wint_t next = 0;
        int nextKind = wget_wch(stdscr, &next);
        if (nextKind != ERR && !(nextKind == KEY_CODE_YES && next == KEY_RESIZE)) {
            in.raw = {nextKind == KEY_CODE_YES, static_cast<int>(next), true};
        } else if (nextKind != ERR) {
            ungetch(KEY_RESIZE);   // a plain Esc; the resize comes next
        }
    }
    return in;
}

}  // namespace tryit::term
