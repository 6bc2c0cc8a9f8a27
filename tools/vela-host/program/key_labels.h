// The text of a KEYBOARD command as key events: each byte is a key, and inside braces
// the host's key labels ({ESC}, {CTRL+Y}, {F1}, ...) and vela-host's own {PAUSE n}.
#pragma once

#include "keys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tryit::program {

// One label without its braces ("CTRL+Y", "pause 0.5"; letter case does not matter).
std::optional<BufferedKey> KeyOfLabel(std::string_view label);

// A label KeysOfText refuses: where its brace is in the text, the label with its braces
// (or the text from a brace that is not closed).
struct BadLabel {
    size_t at = 0;
    std::string label;
    bool closed = true;
};

// Appends the keys of `text` to `keys`. Gives the first label that is not known, if any.
std::optional<BadLabel> KeysOfText(std::string_view text, std::vector<BufferedKey>& keys);

}  // namespace tryit::program
