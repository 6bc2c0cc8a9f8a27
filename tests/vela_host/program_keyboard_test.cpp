// KEYBOARD's key labels as the host's key events: codes and modifier words as the library
// knows them, {PAUSE n}, and the labels that are refused.
#include "program/key_labels.h"

#include <gtest/gtest.h>

namespace {

using tryit::BufferedKey;
using tryit::KeyEvent;
using tryit::program::KeyOfLabel;
using tryit::program::KeysOfText;

// A label as written between the braces, without them, and the event it must give. In the rows
// below CTRL+ sets 0x2000, ALT+ 0x4000 and SHIFT+ 0x1000, but SHIFT+a is just the capital 'A' with
// no flag.
struct LabelCase {
    const char* label;
    uint32_t code, modifiers;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, GiveTheHostsKeyEvent) {
    const LabelCase& c = GetParam();
    std::optional<BufferedKey> key = KeyOfLabel(c.label);
    ASSERT_TRUE(key.has_value()) << c.label;
    // A zero pause tells a key press from a {PAUSE n} entry, as both come back as a BufferedKey.
    EXPECT_EQ(key->pauseSeconds, 0) << c.label;
    EXPECT_EQ(key->key, (KeyEvent{c.code, c.modifiers})) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Keys, Labels, ::testing::Values(
    LabelCase{"ESC", 27, 0}, LabelCase{"BACKSPACE", 8, 0}, LabelCase{"ENTER", 13, 0}, LabelCase{"TAB", 9, 0},
    LabelCase{"DNARROW", 336, 0}, LabelCase{"UPARROW", 328, 0}, LabelCase{"LEFTARROW", 331, 0},
    LabelCase{"RIGHTARROW", 333, 0}, LabelCase{"PGDN", 337, 0}, LabelCase{"PGUP", 329, 0},
    LabelCase{"HOME", 327, 0}, LabelCase{"END", 335, 0}, LabelCase{"INS", 338, 0}, LabelCase{"DEL", 339, 0},
    LabelCase{"F1", 315, 0}, LabelCase{"F10", 324, 0}, LabelCase{"F11", 389, 0}, LabelCase{"F12", 390, 0},
    // Ctrl+letter is the control character with the Ctrl flag: Ctrl+Y sums to 8217.
    LabelCase{"CTRL+Y", 25, 0x2000}, LabelCase{"ctrl+w", 23, 0x2000}, LabelCase{"CTRL+Q", 17, 0x2000},
    LabelCase{"CTRL+F1", 350, 0x2000}, LabelCase{"CTRL+F12", 394, 0x2000}, LabelCase{"CTRL+ENTER", 10, 0x2000},
    LabelCase{"CTRL+HOME", 375, 0x2000},
    LabelCase{"ALT+X", 'x', 0x4000}, LabelCase{"ALT+F1", 360, 0x4000},
    LabelCase{"SHIFT+TAB", 271, 0x1000}, LabelCase{"SHIFT+F1", 340, 0x1000}, LabelCase{"SHIFT+a", 'A', 0}));

class BadLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(BadLabels, AreRefused) { EXPECT_FALSE(KeyOfLabel(GetParam()).has_value()) << GetParam(); }

// Near misses of the accepted forms: F0 and F13 lie just outside F1 to F12, F01 has a leading
// zero, and CTRL+ followed by nothing, two letters or a digit names no key. A bare A is refused
// because a plain letter is typed without braces. PAUSE wants one number above zero and nothing
// after it.
INSTANTIATE_TEST_SUITE_P(Keys, BadLabels, ::testing::Values(
    "FOO", "", "F0", "F13", "F01", "CTRL+", "CTRL+AB", "CTRL+1", "SHIFT", "A", "PAUSE", "PAUSE -1", "PAUSE 0",
    "PAUSE 1.2.3", "PAUSE 2 s", "DOWN"));

TEST(KeyboardText, PausesTakeTheirSecondsWithDecimals) {
    for (auto [label, seconds] : {std::pair{"PAUSE 2", 2.0}, std::pair{"pause 0.25", 0.25}, std::pair{"PAUSE .5", 0.5}}) {
        std::optional<BufferedKey> key = KeyOfLabel(label);
        ASSERT_TRUE(key.has_value()) << label;
        EXPECT_DOUBLE_EQ(key->pauseSeconds, seconds) << label;
    }
}

TEST(KeyboardText, EachByteIsAKeyAndLabelsStandForOne) {
    std::vector<BufferedKey> keys;
    // KeysOfText returns a value only when it refuses a label; the keys come back through the
    // second argument. Two plain bytes, {ESC}, the pause and Z make the five entries.
    EXPECT_FALSE(KeysOfText("a\x94{ESC}{PAUSE 1}Z", keys).has_value());
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].key, (KeyEvent{'a', 0}));
    EXPECT_EQ(keys[1].key, (KeyEvent{0x94, 0}));   // a code page byte, not a negative char
    EXPECT_EQ(keys[2].key, (KeyEvent{27, 0}));
    EXPECT_DOUBLE_EQ(keys[3].pauseSeconds, 1.0);
    EXPECT_EQ(keys[4].key, (KeyEvent{'Z', 0}));
}

TEST(KeyboardText, NamesTheFirstLabelItRefusesAndWhereItIs) {
    struct Case {
        const char* text;
        // Offset of the label's opening brace, counted from 0: in the first case ab takes 0 and 1
        // and {ESC} 2 to 6, so {NOPE} is at 7.
        size_t at;
        const char* label;
        // False when the text ends before a closing brace; the label then runs to the end of the
        // text.
        bool closed;
    } cases[] = {
        {"ab{ESC}{NOPE}{ALSO}", 7, "{NOPE}", true},
        {"x{CTRL+Y", 1, "{CTRL+Y", false},
        {"{CTRL+}", 0, "{CTRL+}", true},
    };
    for (const Case& c : cases) {
        std::vector<BufferedKey> keys;
        std::optional<tryit::program::BadLabel> bad = KeysOfText(c.text, keys);
        ASSERT_TRUE(bad.has_value()) << c.text;
        EXPECT_EQ(bad->at, c.at) << c.text;
        EXPECT_EQ(bad->label, c.label) << c.text;
        EXPECT_EQ(bad->closed, c.closed) << c.text;
    }
}

}  // namespace
