// What the terminal reports, as the host's key events: characters as bytes of the
// table's code page, control keys, the Esc prefix of Alt, and the PC scan codes of the
// function and cursor keys with their modifiers.
#define NCURSES_WIDECHAR 1
#include "terminal/key_decoder.h"

#include <ncurses.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using tryit::KeyEvent;
using tryit::kAlt;
using tryit::kCtrl;
using tryit::kShift;
using tryit::term::Decode;
using tryit::term::ExtendedKeys;
using tryit::term::NamedKey;
using tryit::term::RawInput;

constexpr int kCtrlLeftCode = 600;   // a code the terminal's description gave Ctrl+Left

struct Case {
    const char* what;
    RawInput input;
    std::optional<KeyEvent> expected;
};

RawInput Char(int c, bool alt = false) { return {false, c, alt}; }
RawInput Code(int code, bool alt = false) { return {true, code, alt}; }

const Case kCases[] = {
    {"letter", Char('a'), KeyEvent{'a', 0}},
    {"n with tilde is one byte of cp850", Char(0x00F1), KeyEvent{0xA4, 0}},
    {"capital o with diaeresis", Char(0x00D6), KeyEvent{0x99, 0}},
    {"a character cp850 lacks is dropped", Char(0x20AC), std::nullopt},
    {"DEL is Backspace", Char(127), KeyEvent{8, 0}},
    {"^H is Backspace", Char(8), KeyEvent{8, 0}},
    {"curses Backspace", Code(KEY_BACKSPACE), KeyEvent{8, 0}},
    {"Tab", Char(9), KeyEvent{9, 0}},
    {"Enter", Char(13), KeyEvent{13, 0}},
    {"keypad Enter", Code(KEY_ENTER), KeyEvent{13, 0}},
    {"Esc", Char(27), KeyEvent{27, 0}},
    {"Ctrl+Y", Char(25), KeyEvent{25, kCtrl}},
    {"Ctrl+W", Char(23), KeyEvent{23, kCtrl}},
    {"Ctrl+Q", Char(17), KeyEvent{17, kCtrl}},
    {"Ctrl+J is no Enter", Char(10), KeyEvent{10, kCtrl}},
    {"Ctrl+Space is no key", Char(0), std::nullopt},
    {"Alt+x", Char('x', true), KeyEvent{'x', kAlt}},
    {"Alt+Ctrl+Y", Char(25, true), KeyEvent{25, kCtrl | kAlt}},
    {"Alt+Backspace", Char(127, true), KeyEvent{8, kAlt}},
    {"F1", Code(KEY_F(1)), KeyEvent{315, 0}},
    {"F10", Code(KEY_F(10)), KeyEvent{324, 0}},
    {"F11", Code(KEY_F(11)), KeyEvent{389, 0}},
    {"F12", Code(KEY_F(12)), KeyEvent{390, 0}},
    {"Shift+F1 as F13", Code(KEY_F(13)), KeyEvent{340, kShift}},
    {"Shift+F12 as F24", Code(KEY_F(24)), KeyEvent{392, kShift}},
    {"Ctrl+F1 as F25", Code(KEY_F(25)), KeyEvent{350, kCtrl}},
    {"Ctrl+F12 as F36", Code(KEY_F(36)), KeyEvent{394, kCtrl}},
    {"Ctrl+Shift+F1 as F37", Code(KEY_F(37)), KeyEvent{350, kCtrl | kShift}},
    {"Alt+F1 as F49", Code(KEY_F(49)), KeyEvent{360, kAlt}},
    {"Alt+F1 by the Esc prefix", Code(KEY_F(1), true), KeyEvent{360, kAlt}},
    {"Alt+F11 by the Esc prefix", Code(KEY_F(11), true), KeyEvent{395, kAlt}},
    {"Shift+Tab", Code(KEY_BTAB), KeyEvent{271, kShift}},
    {"Home", Code(KEY_HOME), KeyEvent{327, 0}},
    {"Up", Code(KEY_UP), KeyEvent{328, 0}},
    {"PgUp", Code(KEY_PPAGE), KeyEvent{329, 0}},
    {"Left", Code(KEY_LEFT), KeyEvent{331, 0}},
    {"Right", Code(KEY_RIGHT), KeyEvent{333, 0}},
    {"End", Code(KEY_END), KeyEvent{335, 0}},
    {"Down", Code(KEY_DOWN), KeyEvent{336, 0}},
    {"PgDn", Code(KEY_NPAGE), KeyEvent{337, 0}},
    {"Ins", Code(KEY_IC), KeyEvent{338, 0}},
    {"Del", Code(KEY_DC), KeyEvent{339, 0}},
    {"Shift+Left keeps Left's code", Code(KEY_SLEFT), KeyEvent{331, kShift}},
    {"Alt+Up by the Esc prefix", Code(KEY_UP, true), KeyEvent{256 + 152, kAlt}},
    {"Ctrl+Left from the terminal's description", Code(kCtrlLeftCode), KeyEvent{256 + 115, kCtrl}},
    {"a curses code without a PC key", Code(KEY_MOUSE), std::nullopt},
};

TEST(TerminalKeys, DecodesAsTheHostDeliversKeys) {
    const tryit::CodePage& cp850 = *tryit::CodePage::Numbered(850);
    ExtendedKeys extended{{kCtrlLeftCode, NamedKey{NamedKey::kLeft, 0, kCtrl}}};
    for (const Case& c : kCases) {
        std::optional<KeyEvent> got = Decode(c.input, cp850, extended);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->code, c.expected->code) << c.what;
            EXPECT_EQ(got->modifiers, c.expected->modifiers) << c.what;
        }
    }
}

// The sums the library knows its keys by.
TEST(TerminalKeys, ControlKeysSumToTheLibrarysCodes) {
    const tryit::CodePage& cp437 = *tryit::CodePage::Numbered(437);
    EXPECT_EQ(Decode(Char(25), cp437, {})->sum(), 8217u);   // Ctrl+Y
    EXPECT_EQ(Decode(Char(23), cp437, {})->sum(), 8215u);   // Ctrl+W
    EXPECT_TRUE(tryit::ClosesBrowse(*Decode(Char(17), cp437, {})));   // Ctrl+Q
    EXPECT_TRUE(tryit::ClosesBrowse(*Decode(Char(27), cp437, {})));   // Esc
}

}  // namespace
