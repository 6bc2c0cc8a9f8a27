// What a person types, as the terminal sends it, turned into the host's key events: the
// bytes are cut into whole inputs (a character, or an escape sequence taken whole), the
// sequences of the PC keyboard's keys become named keys, and those get the host's codes
// and modifier flags. Printable characters become single bytes of the table's code page.
#pragma once

#include "keys.h"
#include "workarea/codepage.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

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

// One whole input: a character (Unicode), or a named key. `alt` when an Esc came just
// before it (the terminal's way of sending Alt+key).
struct RawInput {
    bool named = false;
    char32_t character = 0;
    NamedKey key{NamedKey::kFunction};
    bool alt = false;
};

// The host's key event, or nothing for input that is no key of the host (a character
// the code page does not have, Ctrl+Space).
std::optional<KeyEvent> Decode(RawInput input, const CodePage& page);

// Sequences the terminal's description names for its keys, looked up before the common
// ones (xterm's, the Linux console's).
using KnownSequences = std::map<std::string, NamedKey>;

// Cuts the terminal's bytes into inputs. A sequence is taken whole by its form: CSI is
// Esc [ parameters (0x30-0x3F) intermediates (0x20-0x2F) and a final byte (0x40-0x7E),
// SS3 is Esc O and one byte, an X10 mouse report is Esc [ M and three bytes. Sequences
// of no key (mouse reports, focus reports, keys the host lacks) are dropped; text pasted
// between Esc [200~ and Esc [201~ comes as its printable characters, its control
// characters dropped. Esc followed by anything else is Alt with it; an Esc with nothing
// after it within the terminal's short delay is Esc itself.
class SequenceDecoder {
public:
    explicit SequenceDecoder(bool utf8 = true) : utf8_(utf8) {}
    void setUtf8(bool utf8) { utf8_ = utf8; }
    void setKnown(KnownSequences known) { known_ = std::move(known); }

    void feed(std::string_view bytes) { pending_ += bytes; }
    // The next whole input. With `settled` (nothing more came within the delay) what is
    // left unfinished is taken as it is: a lone Esc is Esc, Esc [ is Alt+[, the rest of
    // an unfinished sequence is dropped.
    std::optional<RawInput> next(bool settled);
    // Whether bytes wait that are not yet a whole input.
    bool unfinished() const { return !pending_.empty(); }

private:
    enum Step { kInput, kDropped, kNeedMore };
    // Looks at the bytes waiting; `used` says how many the input or the dropped
    // sequence took.
    Step take(bool settled, RawInput& out, size_t& used);
    Step pasted(bool settled, RawInput& out, size_t& used);
    Step character(size_t at, bool settled, RawInput& out, size_t& used) const;
    Step escape(bool settled, RawInput& out, size_t& used);
    Step sequence(size_t at, bool settled, RawInput& out, size_t& used);

    bool utf8_;
    bool pasting_ = false;
    KnownSequences known_;
    std::string pending_;
};

// The named key of a whole CSI or SS3 sequence (Esc included), by the common forms:
// cursor keys, Home/End, Ins/Del/PgUp/PgDn, F1-F12, Shift+Tab, with xterm's modifier
// parameter (1 + Shift 1 + Alt 2 + Ctrl 4).
std::optional<NamedKey> NamedFromSequence(std::string_view sequence);

}  // namespace tryit::term
