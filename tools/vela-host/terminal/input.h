// Reading the person's keys from the terminal: curses input with a time limit, the Esc
// prefix of Alt+key, and the modified cursor keys the terminal's description names.
#pragma once

#include "key_decoder.h"

namespace tryit::term {

struct Input {
    enum Kind { kNothing, kKey, kResize } kind = kNothing;
    RawInput raw;
};

class InputReader {
public:
    // Once curses runs: learns the codes the terminal gives its modified cursor keys.
    void start();
    // Waits at most `milliseconds` (negative: until something comes).
    Input read(int milliseconds);
    const ExtendedKeys& extended() const { return extended_; }

private:
    ExtendedKeys extended_;
};

}  // namespace tryit::term
