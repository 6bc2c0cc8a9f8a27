/*
 * Turns the text of a KEYBOARD command into buffered keys. `KeysOfText` walks the bytes and passes
 * what stands in braces to `KeyOfLabel`, which first tries a pause, then takes off one modifier
 * prefix and looks for a named key, a function key or a letter, in that order. Each step gives an
 * empty optional for what it does not know, and at the end that becomes the BadLabel of the
 * caller.
 */
#include "program/key_labels.h"

#include "names.h"

#include <cctype>
#include <cstdlib>

namespace tryit::program {

namespace {

// A named key's code alone, with Shift, with Ctrl and with Alt (256 plus the PC scan
// code for the keys that have one); the event's modifiers are the flag of the modifier.
struct NamedKey {
    const char* name;
    uint32_t plain, shift, ctrl, alt;
};

// Starts at 256, so these codes never meet the one-byte codes of typed characters: Alt+Enter is
// 256 + 28 = 284.
constexpr uint32_t Scan(uint32_t code) { return 256 + code; }

// Names are in upper case because the lookup compares them exactly with the upper-cased label.
// Only TAB has a code of its own for Shift; in the other rows the event's modifier flag alone
// tells Shift from the plain key.
constexpr NamedKey kNamed[] = {
    {"ESC", key::kEsc, key::kEsc, key::kEsc, Scan(1)},
    {"BACKSPACE", key::kBackspace, key::kBackspace, 127, Scan(14)},
    {"ENTER", key::kEnter, key::kEnter, 10, Scan(28)},
    {"TAB", key::kTab, key::kShiftTab, Scan(148), Scan(165)},
    {"HOME", key::kHome, key::kHome, Scan(119), Scan(151)},
    {"UPARROW", key::kUp, key::kUp, Scan(141), Scan(152)},
    {"PGUP", key::kPgUp, key::kPgUp, Scan(132), Scan(153)},
    {"LEFTARROW", key::kLeft, key::kLeft, Scan(115), Scan(155)},
    {"RIGHTARROW", key::kRight, key::kRight, Scan(116), Scan(157)},
    {"END", key::kEnd, key::kEnd, Scan(117), Scan(159)},
    {"DNARROW", key::kDown, key::kDown, Scan(145), Scan(160)},
    {"PGDN", key::kPgDn, key::kPgDn, Scan(118), Scan(161)},
    {"INS", key::kIns, key::kIns, Scan(146), Scan(162)},
    {"DEL", key::kDel, key::kDel, Scan(147), Scan(163)},
};

// The label in upper case, blanks around it dropped.
std::string Upper(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return vhost::NameUpper(text);
}

// F1..F12 with a modifier flag (0 for none).
std::optional<KeyEvent> FunctionKey(const std::string& name, uint32_t modifier) {
    // At most two digits follow the F, so the number below cannot overflow.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
    for (size_t i = 1; i < name.size(); i++) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    }
    int n = std::atoi(name.c_str() + 1);
    // A leading zero is refused along with the range: F0, F01 and F13 are all unknown.
    if (n < 1 || n > 12 || name[1] == '0') return std::nullopt;
    uint32_t first = key::kF1, f11 = key::kF11;
    if (modifier == kShift) first = key::kShiftF1, f11 = key::kShiftF11;
    if (modifier == kCtrl) first = key::kCtrlF1, f11 = key::kCtrlF11;
    if (modifier == kAlt) first = key::kAltF1, f11 = key::kAltF11;
    // The codes run on from F1 to F10 and start anew at F11, hence two bases: F7 is `first` + 6,
    // F12 is `f11` + 1.
    uint32_t code = n <= 10 ? first + static_cast<uint32_t>(n - 1) : f11 + static_cast<uint32_t>(n - 11);
    return KeyEvent{code, modifier};
}

// Expects a letter and a modifier: with none it would act as for Shift. The label arrives in upper
// case, so the letter is lowered first; Alt keeps it so, while SHIFT+A gives 97 - 97 + 65 = 65
// without a flag.
std::optional<KeyEvent> Letter(char letter, uint32_t modifier) {
    auto lower = static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(letter)));
    if (modifier == kCtrl) return CtrlLetter(letter);
    if (modifier == kAlt) return KeyEvent{lower, kAlt};
    return KeyEvent{lower - 'a' + 'A', 0};   // Shift+letter types the capital
}

std::optional<KeyEvent> NamedOrLetter(const std::string& name, uint32_t modifier) {
    for (const NamedKey& k : kNamed) {
        if (name != k.name) continue;
        uint32_t code = modifier == kShift ? k.shift : modifier == kCtrl ? k.ctrl : modifier == kAlt ? k.alt : k.plain;
        return KeyEvent{code, modifier};
    }
    if (auto f = FunctionKey(name, modifier)) return f;
    // A letter is a label only with a modifier: {A} is refused, as plain letters are typed without
    // braces. Digits have no such form, so {CTRL+1} is refused too.
    if (modifier != 0 && name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return Letter(name[0], modifier);
    }
    return std::nullopt;
}

// "PAUSE n": n seconds, decimals allowed, more than none.
std::optional<BufferedKey> Pause(std::string_view label) {
    size_t i = 0;
    while (i < label.size() && (label[i] == ' ' || label[i] == '\t')) i++;
    std::string word;
    while (i < label.size() && std::isalpha(static_cast<unsigned char>(label[i]))) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(label[i++])));
    }
    // A blank must follow the word, so "PAUSE" alone and "PAUSE5" are no pauses.
    if (word != "PAUSE" || i >= label.size() || (label[i] != ' ' && label[i] != '\t')) return std::nullopt;
    while (i < label.size() && (label[i] == ' ' || label[i] == '\t')) i++;
    std::string number;
    bool digits = false, point = false;
    for (; i < label.size() && label[i] != ' ' && label[i] != '\t'; i++) {
        char c = label[i];
        // Only digits and one point pass, which keeps out signs, exponents and "1.2.3" before
        // strtod sees them.
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else {
            return std::nullopt;
        }
        number += c;
    }
    while (i < label.size() && (label[i] == ' ' || label[i] == '\t')) i++;
    // "." alone has no digit, and anything after the number, as in "PAUSE 1 2", is refused.
    if (!digits || i != label.size()) return std::nullopt;
    double seconds = std::strtod(number.c_str(), nullptr);
    // Zero is refused; 86400 seconds is the longest pause taken.
    if (!(seconds > 0) || seconds > 86400) return std::nullopt;
    BufferedKey pause;
    pause.pauseSeconds = seconds;
    return pause;
}

}  // namespace

std::optional<BufferedKey> KeyOfLabel(std::string_view label) {
    if (auto pause = Pause(label)) return pause;
    std::string name = Upper(label);
    uint32_t modifier = 0;
    for (auto [prefix, flag] : {std::pair{"CTRL+", kCtrl}, std::pair{"ALT+", kAlt}, std::pair{"SHIFT+", kShift}}) {
        std::string_view p(prefix);
        // The name must be longer than the prefix, so "CTRL+" alone stays whole and matches no
        // key. Only one prefix is taken off: "CTRL+ALT+X" leaves "ALT+X", which is unknown.
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
            modifier = flag;
            name.erase(0, p.size());
            break;
        }
    }
    std::optional<KeyEvent> key = NamedOrLetter(name, modifier);
    if (!key) return std::nullopt;
    BufferedKey buffered;
    buffered.key = *key;
    return buffered;
}

// Stops at the first bad label, and the keys before it stay in `keys`. A closing brace outside a
// label is typed as itself.
std::optional<BadLabel> KeysOfText(std::string_view text, std::vector<BufferedKey>& keys) {
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '{') {
            BufferedKey typed;
            // Through unsigned char, so that a byte such as 0xE9 gives 233 and not a negative
            // number.
            typed.key = {static_cast<unsigned char>(text[i]), 0};
            keys.push_back(typed);
            continue;
        }
        size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) return BadLabel{i, std::string(text.substr(i)), false};
        // In "x{F1}" the braces are at 1 and 4, so the label is the 2 bytes from 2. An empty
        // label, {}, is unknown.
        std::optional<BufferedKey> key = KeyOfLabel(text.substr(i + 1, close - i - 1));
        if (!key) return BadLabel{i, std::string(text.substr(i, close - i + 1)), true};
        keys.push_back(*key);
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    return std::nullopt;
}

}  // namespace tryit::program
