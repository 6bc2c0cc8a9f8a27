// Reading the person's keys from the terminal: its bytes, read as they come, cut into
// whole inputs (see SequenceDecoder), with a time limit. A resize, a stop signal and the
// end of the terminal (end of input, a read error, a hangup) come as inputs too.
#pragma once

#include "key_decoder.h"

#include <chrono>

namespace tryit::term {

struct Input {
    enum Kind { kNothing, kKey, kResize, kStop, kGone } kind = kNothing;
    RawInput raw;
};

class InputReader {
public:
    // Once curses runs: learns the sequences the terminal's description gives its keys,
    // and whether its characters come in UTF-8.
    void start(bool utf8);
    // Waits at most `milliseconds` (negative: until something comes).
    Input read(int milliseconds);

private:
    SequenceDecoder decoder_;
    std::chrono::steady_clock::time_point lastByte_;   // when the terminal last sent bytes
};

}  // namespace tryit::term
