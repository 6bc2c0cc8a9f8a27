// What the terminal sends, as the host's key events: characters as bytes of the table's
// code page, control keys, the Esc prefix of Alt, the PC scan codes of the function and
// cursor keys with their modifiers, and sequences of no key (mouse and paste markers,
// unknown keys) dropped whole.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tryit::KeyEvent;
using tryit::kAlt;
using tryit::kCtrl;
using tryit::kShift;
using tryit::term::Decode;
using tryit::term::KnownSequences;
using tryit::term::NamedKey;
using tryit::term::SequenceDecoder;

// A sequence the terminal's description gave Ctrl+Left (rxvt's), unknown to the common forms.
const KnownSequences kKnown{{"\x1bOd", NamedKey{NamedKey::kLeft, 0, kCtrl}}};

struct Case {
    const char* what;
    std::string bytes;
    std::vector<KeyEvent> expected;
};

KeyEvent K(uint32_t code, uint32_t modifiers = 0) { return {code, modifiers}; }
KeyEvent Scan(uint32_t scan, uint32_t modifiers = 0) { return {256 + scan, modifiers}; }

const Case kCases[] = {
    // Characters.
    {"letters", "ab", {K('a'), K('b')}},
    {"n with tilde is one byte of cp850", "\xC3\xB1", {K(0xA4)}},
    {"capital o with diaeresis", "\xC3\x96", {K(0x99)}},
    {"a character cp850 lacks is dropped", "\xE2\x82\xAC" "a", {K('a')}},
    {"a broken UTF-8 byte is dropped", "\xC3" "a", {K('a')}},
    {"DEL is Backspace", "\x7F", {K(8)}},
    {"^H is Backspace", "\x08", {K(8)}},
    {"Tab", "\t", {K(9)}},
    {"Enter", "\r", {K(13)}},
    {"Ctrl+Y", "\x19", {K(25, kCtrl)}},
    {"Ctrl+W", "\x17", {K(23, kCtrl)}},
    {"Ctrl+Q", "\x11", {K(17, kCtrl)}},
    {"Ctrl+C", "\x03", {K(3, kCtrl)}},
    {"Ctrl+J is no Enter", "\n", {K(10, kCtrl)}},
    {"Ctrl+Space is no key", std::string(1, '\0'), {}},
    // Esc and Alt.
    {"a lone Esc", "\x1b", {K(27)}},
    {"Esc, then a letter later, is Alt+letter", "\x1bx", {K('x', kAlt)}},
    {"Alt+Ctrl+Y", "\x1b\x19", {K(25, kCtrl | kAlt)}},
    {"Alt+Backspace", "\x1b\x7F", {K(8, kAlt)}},
    {"Alt+[ when nothing follows", "\x1b[", {K('[', kAlt)}},
    {"Alt+Esc", "\x1b\x1b", {K(27, kAlt)}},
    // Function keys.
    {"F1 by SS3", "\x1bOP", {K(315)}},
    {"F4 by SS3", "\x1bOS", {K(318)}},
    {"F5", "\x1b[15~", {K(319)}},
    {"F10", "\x1b[21~", {K(324)}},
    {"F11", "\x1b[23~", {K(389)}},
    {"F12", "\x1b[24~", {K(390)}},
    {"Shift+F1", "\x1b[1;2P", {K(340, kShift)}},
    {"Ctrl+F5", "\x1b[15;5~", {K(354, kCtrl)}},
    {"Ctrl+F12", "\x1b[24;5~", {K(394, kCtrl)}},
    {"Alt+F1 by the modifier", "\x1b[1;3P", {K(360, kAlt)}},
    {"Alt+F1 by the Esc prefix", "\x1b\x1bOP", {K(360, kAlt)}},
    {"Alt+F11 by the Esc prefix", "\x1b\x1b[23~", {K(395, kAlt)}},
    {"the Linux console's F1", "\x1b[[A", {K(315)}},
    // Cursor keys.
    {"Up", "\x1b[A", {K(328)}},
    {"Down by SS3", "\x1bOB", {K(336)}},
    {"Right", "\x1b[C", {K(333)}},
    {"Left", "\x1b[D", {K(331)}},
    {"Home", "\x1b[H", {K(327)}},
    {"End", "\x1b[F", {K(335)}},
    {"Home as 1~", "\x1b[1~", {K(327)}},
    {"End as 4~", "\x1b[4~", {K(335)}},
    {"Ins", "\x1b[2~", {K(338)}},
    {"Del", "\x1b[3~", {K(339)}},
    {"PgUp", "\x1b[5~", {K(329)}},
    {"PgDn", "\x1b[6~", {K(337)}},
    {"Shift+Tab", "\x1b[Z", {K(271, kShift)}},
    {"Shift+Left keeps Left's code", "\x1b[1;2D", {K(331, kShift)}},
    {"Ctrl+Left", "\x1b[1;5D", {Scan(115, kCtrl)}},
    {"Ctrl+PgDn", "\x1b[6;5~", {Scan(118, kCtrl)}},
    {"Alt+Up by the modifier", "\x1b[1;3A", {Scan(152, kAlt)}},
    {"Alt+Up by the Esc prefix", "\x1b\x1b[A", {Scan(152, kAlt)}},
    {"the keypad's Enter", "\x1bOM", {K(13)}},
    {"Ctrl+Left from the terminal's description", "\x1bOd", {Scan(115, kCtrl)}},
    // Sequences of no key of the host: dropped whole, what follows is kept.
    {"an SGR mouse press and release", "\x1b[<0;12;4M\x1b[<0;12;4mS", {K('S')}},
    {"an X10 mouse report", "\x1b[M !!x", {K('x')}},
    {"an X10 mouse report with bytes above 127", "\x1b[M\xE0\xA1\xB2y", {K('y')}},
    {"focus in and out", "\x1b[I\x1b[Oz", {K('z')}},
    {"an unknown function key", "\x1b[99~a", {K('a')}},
    {"F13 by its number", "\x1b[25~a", {K('a')}},
    {"a CSI with an intermediate byte", "\x1b[2 qa", {K('a')}},
    {"a private CSI", "\x1b[?1;2ca", {K('a')}},
    {"an unknown SS3 key", "\x1bOXa", {K('a')}},
    {"an unfinished CSI at the end", "a\x1b[12;4", {K('a')}},
    {"a CSI broken by a control byte", "\x1b[1\x19", {K(25, kCtrl)}},
    {"pasted text is typed, its controls dropped", "\x1b[200~sm\ri\x1b[201~t", {K('s'), K('m'), K('i'), K('t')}},
    {"an Esc in pasted text does not end the paste", "\x1b[200~a\x1b" "b\x1b[201~", {K('a'), K('b')}},
};

// All bytes at once, then what is left taken as it is.
std::vector<KeyEvent> AtOnce(const std::string& bytes) {
    SequenceDecoder decoder;
    decoder.setKnown(kKnown);
    decoder.feed(bytes);
    std::vector<KeyEvent> events;
    const tryit::CodePage& cp850 = *tryit::CodePage::Numbered(850);
    for (bool settled : {false, true}) {
        while (auto raw = decoder.next(settled)) {
            if (auto key = Decode(*raw, cp850)) events.push_back(*key);
        }
    }
    EXPECT_FALSE(decoder.unfinished());
    return events;
}

// One byte at a time, as a slow terminal sends them: the same inputs.
std::vector<KeyEvent> ByteByByte(const std::string& bytes) {
    SequenceDecoder decoder;
    decoder.setKnown(kKnown);
    std::vector<KeyEvent> events;
    const tryit::CodePage& cp850 = *tryit::CodePage::Numbered(850);
    auto take = [&](bool settled) {
        while (auto raw = decoder.next(settled)) {
            if (auto key = Decode(*raw, cp850)) events.push_back(*key);
        }
    };
    for (char c : bytes) {
        decoder.feed(std::string_view(&c, 1));
        take(false);
    }
    take(true);
    return events;
}

TEST(TerminalKeys, DecodesAsTheHostDeliversKeys) {
    for (const Case& c : kCases) {
        EXPECT_EQ(AtOnce(c.bytes), c.expected) << c.what;
        EXPECT_EQ(ByteByByte(c.bytes), c.expected) << c.what << ", byte by byte";
    }
}

// An Esc waits for what may follow: only when nothing more comes is it the Esc key.
TEST(TerminalKeys, EscWaitsUntilTheInputSettles) {
    SequenceDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.next(false).has_value());
    EXPECT_TRUE(decoder.unfinished());
    decoder.feed("[A");
    auto up = decoder.next(false);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(Decode(*up, *tryit::CodePage::Numbered(437)), (KeyEvent{328, 0}));
    decoder.feed("\x1b");
    auto esc = decoder.next(true);
    ASSERT_TRUE(esc.has_value());
    EXPECT_EQ(Decode(*esc, *tryit::CodePage::Numbered(437)), (KeyEvent{27, 0}));
}

// Without UTF-8 each byte is its own character (Latin-1).
TEST(TerminalKeys, BytesAreCharactersWithoutUtf8) {
    SequenceDecoder decoder(false);
    decoder.feed("\xF1");
    auto n = decoder.next(false);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(Decode(*n, *tryit::CodePage::Numbered(850)), (KeyEvent{0xA4, 0}));
}

// The sums the library knows its keys by.
TEST(TerminalKeys, ControlKeysSumToTheLibrarysCodes) {
    EXPECT_EQ(AtOnce("\x19").at(0).sum(), 8217u);   // Ctrl+Y
    EXPECT_EQ(AtOnce("\x17").at(0).sum(), 8215u);   // Ctrl+W
    EXPECT_TRUE(tryit::ClosesBrowse(AtOnce("\x11").at(0)));   // Ctrl+Q
    EXPECT_TRUE(tryit::ClosesBrowse(AtOnce("\x1b").at(0)));   // Esc
}

}  // namespace
