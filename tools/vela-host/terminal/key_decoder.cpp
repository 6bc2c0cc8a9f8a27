/*
 * Turns terminal bytes into host key events in two stages. SequenceDecoder collects bytes in
 * pending_, and next() takes one step at a time off its front, passing over dropped input, until
 * it has a whole RawInput or needs more bytes. Decode then makes a KeyEvent of that input, through
 * Encode for named keys and through the code page for characters. The paste state lasts between
 * calls, so a paste may arrive in several feeds. A caller passes `settled` once the delay has run
 * out, which resolves whatever is still unfinished.
 */
#include "key_decoder.h"

#include <algorithm>

namespace tryit::term {

namespace {

// PC scan codes of the cursor keys, plain (Shift gives the same), with Ctrl, with Alt.
struct CursorCodes {
    uint32_t plain, ctrl, alt;
};
// Encode indexes this by NamedKey::Base, so the rows must keep the enum's order. The kFunction row
// only holds its place, and kTab has no row; Encode handles both before it looks here.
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
    // Needs n from 1 to 12: F3 is `first` + 2, F12 is `f11` + 1.
    return n <= 10 ? first + static_cast<uint32_t>(n - 1) : f11 + static_cast<uint32_t>(n - 11);
}

uint32_t TabCode(uint32_t modifiers) {
    if (modifiers & kCtrl) return 256 + 148;
    if (modifiers & kAlt) return 256 + 165;
    if (modifiers & kShift) return key::kShiftTab;
    return key::kTab;
}

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr size_t kLongestSequence = 64;   // longer: no sequence of a key, dropped

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
uint32_t ModifiersOfParameter(int parameter) {
    // A missing parameter reads as 0 and means no modifiers; 6 gives bits 5, which is Shift and
    // Ctrl.
    int bits = parameter > 0 ? parameter - 1 : 0;
    return ((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0);
}

// The numbers of a CSI sequence's parameters ("1;5" gives 1 and 5); false when they
// hold anything but digits and semicolons.
bool Parameters(std::string_view text, int numbers[2]) {
    numbers[0] = numbers[1] = 0;
    int n = 0;
    for (char c : text) {
        if (c == ';') {
            // There is room for two numbers, so a second semicolon refuses the sequence.
            if (++n > 1) return false;
        } else if (c >= '0' && c <= '9') {
            // The cap keeps a long run of digits from overflowing the int; 1000 is still no key in
            // KeyOfNumber.
            numbers[n] = std::min(numbers[n] * 10 + (c - '0'), 1000);
        } else {
            return false;
        }
    }
    return true;
}

std::optional<NamedKey> CursorOfFinal(char final) {
    using N = NamedKey;
    switch (final) {
    case 'A': return N{N::kUp};
    case 'B': return N{N::kDown};
    case 'C': return N{N::kRight};
    case 'D': return N{N::kLeft};
    case 'H': return N{N::kHome};
    case 'F': return N{N::kEnd};
    case 'P': return N{N::kFunction, 1};
    case 'Q': return N{N::kFunction, 2};
    case 'R': return N{N::kFunction, 3};
    case 'S': return N{N::kFunction, 4};
    case 'Z': return N{N::kTab, 0, kShift};
    default: return std::nullopt;
    }
}

// The keys of Esc [ n ~.
std::optional<NamedKey> KeyOfNumber(int number) {
    using N = NamedKey;
    switch (number) {
    case 1: case 7: return N{N::kHome};
    case 2: return N{N::kIns};
    case 3: return N{N::kDel};
    case 4: case 8: return N{N::kEnd};
    case 5: return N{N::kPgUp};
    case 6: return N{N::kPgDn};
    // The numbering skips 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21 is F10 and 23
    // is F11.
    case 11: case 12: case 13: case 14: case 15: return N{N::kFunction, number - 10};
    case 17: case 18: case 19: case 20: case 21: return N{N::kFunction, number - 11};
    case 23: case 24: return N{N::kFunction, number - 12};
    default: return std::nullopt;
    }
}

// How long the sequence at the start of `s` (an Esc, then [ or O) is; 0 while it is
// unfinished. `broken` is set when a byte breaks the sequence's form: it ends there.
size_t SequenceLength(std::string_view s, bool& broken) {
    // Reads s[1] unchecked: callers pass at least the Esc and the byte after it.
    broken = false;
    if (s[1] == 'O') return s.size() >= 3 ? 3 : 0;
    // The three bytes after M are data of any value, so the length is fixed here instead of
    // looking for a final byte.
    if (s.size() >= 3 && s[2] == 'M') return s.size() >= 6 ? 6 : 0;      // X10 mouse report
    if (s.size() >= 3 && s[2] == '[') return s.size() >= 4 ? 4 : 0;      // the Linux console's F1-F5
    size_t i = 2;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) i++;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) i++;
    if (i == s.size()) {
        // No final byte yet: wait for more, but give up at 64 bytes so that endless parameters
        // cannot hold back the keys behind them.
        if (i < kLongestSequence) return 0;
        broken = true;
        return i;
    }
    if (s[i] >= 0x40 && s[i] <= 0x7E) return i + 1;
    // The offending byte is not counted, so it is read afresh: in Esc [ 1 Esc the length is 3 and
    // the second Esc starts a new input.
    broken = true;
    return i;
}

}  // namespace

std::optional<NamedKey> NamedFromSequence(std::string_view s) {
    if (s.size() < 3 || s[0] != kEsc) return std::nullopt;
    if (s[1] == 'O') return s.size() == 3 ? CursorOfFinal(s[2]) : std::nullopt;
    if (s[1] != '[') return std::nullopt;
    if (s.size() == 4 && s[2] == '[' && s[3] >= 'A' && s[3] <= 'E') {
        return NamedKey{NamedKey::kFunction, s[3] - 'A' + 1};
    }
    char final = s.back();
    int numbers[2];
    // The text between the [ and the final byte: Esc [1;5A gives "1;5", so Up with Ctrl.
    if (!Parameters(s.substr(2, s.size() - 3), numbers)) return std::nullopt;
    std::optional<NamedKey> key = final == '~' ? KeyOfNumber(numbers[0]) : CursorOfFinal(final);
    if (!key) return std::nullopt;
    // Without a number, or 1 before the modifier (Esc [1;5A): the key of the final byte.
    if (final != '~' && numbers[0] > 1) return std::nullopt;
    // Added to the modifiers, not put in their place, since Esc [Z already brings Shift.
    key->modifiers |= ModifiersOfParameter(numbers[1]);
    return key;
}

KeyEvent Encode(NamedKey k) {
    uint32_t code;
    if (k.base == NamedKey::kFunction) {
        code = FunctionCode(k.function, k.modifiers);
    } else if (k.base == NamedKey::kTab) {
        code = TabCode(k.modifiers);
    } else {
        const CursorCodes& c = kCursor[k.base];
        // Ctrl+Left is 256 + 115 = 371; with Shift held as well the code stays 371 and only the
        // flags differ.
        code = 256 + ((k.modifiers & kCtrl) ? c.ctrl : (k.modifiers & kAlt) ? c.alt : c.plain);
    }
    return {code, k.modifiers};
}

std::optional<KeyEvent> Decode(RawInput in, const CodePage& page) {
    uint32_t alt = in.alt ? kAlt : 0;
    if (in.named) {
        in.key.modifiers |= alt;
        return Encode(in.key);
    }
    char32_t c = in.character;
    // Backspace, Tab, Enter and Esc must be picked out before the rule for codes below 32, which
    // would make them Ctrl keys. Ctrl+H arrives as 8 and so is Backspace.
    if (c == 127 || c == 8) return KeyEvent{key::kBackspace, alt};
    if (c == 9) return in.alt ? Encode({NamedKey::kTab, 0, kAlt}) : KeyEvent{key::kTab, 0};
    if (c == 13) return KeyEvent{key::kEnter, alt};
    if (c == 27) return KeyEvent{key::kEsc, alt};
    if (c == 0) return std::nullopt;   // Ctrl+Space: no key of the host
    if (c < 32) return KeyEvent{static_cast<uint32_t>(c), kCtrl | alt};
    int byte = page.byteOf(c);
    if (byte < 0) return std::nullopt;
    return KeyEvent{static_cast<uint32_t>(byte), alt};
}

// ---------------------------------------------------------------------------------------
// Cutting the bytes into inputs.

std::optional<RawInput> SequenceDecoder::next(bool settled) {
    for (;;) {
        // Fresh for each step, so nothing a dropped step wrote gets into the next input.
        RawInput out;
        size_t used = 0;
        Step step = take(settled, out, used);
        if (step == kNeedMore) return std::nullopt;
        // Every step other than kNeedMore uses at least one byte, so the loop comes to an end.
        pending_.erase(0, used);
        if (step == kInput) return out;
    }
}

SequenceDecoder::Step SequenceDecoder::take(bool settled, RawInput& out, size_t& used) {
    if (pending_.empty()) return kNeedMore;
    // Asked before the Esc test, so an Esc inside a paste starts no key sequence.
    if (pasting_) return pasted(settled, out, used);
    if (pending_[0] == kEsc) return escape(settled, out, used);
    return character(0, settled, out, used);
}

// Inside a paste: printable characters, until the end marker.
SequenceDecoder::Step SequenceDecoder::pasted(bool settled, RawInput& out, size_t& used) {
    std::string_view rest(pending_);
    if (rest.substr(0, kPasteEnd.size()) == kPasteEnd) {
        used = kPasteEnd.size();
        pasting_ = false;
        return kDropped;
    }
    // What waits may be the start of the end marker, such as Esc [2, and is held back. Once
    // settled it is read as characters: the Esc is dropped and "[2" comes as text.
    if (!settled && kPasteEnd.substr(0, rest.size()) == rest) return kNeedMore;
    Step step = character(0, settled, out, used);
    if (step == kInput && (out.character < 0x20 || out.character == 0x7F)) return kDropped;
    return step;
}

SequenceDecoder::Step SequenceDecoder::character(size_t at, bool settled, RawInput& out, size_t& used) const {
    auto b = static_cast<unsigned char>(pending_[at]);
    // The number of bytes that follow the lead byte: 0xC3 has 1, 0xE2 has 2, 0xF0 has 3. A stray
    // continuation byte gives -1 and is dropped. Without UTF-8 each byte is a character.
    int extra = !utf8_ || b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    used = at + 1;
    if (extra < 0) return kDropped;
    if (at + static_cast<size_t>(extra) >= pending_.size()) {
        if (settled) return kDropped;
        return kNeedMore;
    }
    // The mask keeps the lead byte's payload: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    for (int k = 1; k <= extra; k++) {
        auto cont = static_cast<unsigned char>(pending_[at + static_cast<size_t>(k)]);
        // `used` still ends at the lead byte, so the byte that did not fit is read again as the
        // start of something else.
        if ((cont >> 6) != 2) return kDropped;
        c = (c << 6) | (cont & 0x3F);
    }
    used = at + 1 + static_cast<size_t>(extra);
    out.character = c;
    return kInput;
}

SequenceDecoder::Step SequenceDecoder::escape(bool settled, RawInput& out, size_t& used) {
    if (pending_.size() == 1) {
        if (!settled) return kNeedMore;
        out.character = 27;
        used = 1;
        return kInput;
    }
    char second = pending_[1];
    if (second == '[' || second == 'O') return sequence(0, settled, out, used);
    // Two Escs may begin Alt with a cursor key (Esc Esc [A), so wait for a third byte; once
    // settled they are Alt+Esc.
    if (second == kEsc && pending_.size() == 2 && !settled) return kNeedMore;
    if (second == kEsc && pending_.size() > 2 && (pending_[2] == '[' || pending_[2] == 'O')) {
        Step step = sequence(1, settled, out, used);
        if (step == kInput) out.alt = true;
        return step;
    }
    Step step = character(1, settled, out, used);
    if (step == kInput) out.alt = true;
    return step;
}

// The sequence from the Esc at `at`: a key, or dropped.
SequenceDecoder::Step SequenceDecoder::sequence(size_t at, bool settled, RawInput& out, size_t& used) {
    std::string_view rest = std::string_view(pending_).substr(at);
    bool broken = false;
    size_t length = SequenceLength(rest, broken);
    if (length == 0) {
        if (!settled) return kNeedMore;
        if (rest.size() == 2) {   // Esc [ or Esc O alone: Alt with the character
            out.character = static_cast<unsigned char>(rest[1]);
            out.alt = true;
            used = at + 2;
            return kInput;
        }
        // An unfinished sequence reaches to the end of the buffer, so dropping it empties the
        // buffer.
        used = pending_.size();
        return kDropped;
    }
    used = at + length;
    if (broken) return kDropped;
    std::string whole(rest.substr(0, length));
    if (whole == kPasteStart) {
        pasting_ = true;
        return kDropped;
    }
    auto known = known_.find(whole);
    if (known != known_.end()) {
        out.named = true;
        out.key = known->second;
        return kInput;
    }
    // CursorOfFinal has no key for M, so without this the sequence would be dropped below.
    if (whole == "\x1bOM") {   // the keypad's Enter
        out.character = 13;
        return kInput;
    }
    std::optional<NamedKey> key = NamedFromSequence(whole);
    if (!key) return kDropped;
    out.named = true;
    out.key = *key;
    return kInput;
}

}  // namespace tryit::term
