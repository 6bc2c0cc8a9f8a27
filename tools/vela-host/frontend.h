// What differs between the terminal and the batch run: where output goes, how a message
// box and a host error are shown, the bell, and how a BROWSE gets its keys.
#pragma once

#include <string>

namespace tryit {

class Browse;

class Frontend {
public:
    virtual ~Frontend() = default;
    virtual void print(const std::string& line) = 0;    // one line of `?`, code page bytes
    // A message box with the button the library named ("" for none); a key closes it.
    virtual void message(const std::string& text, const std::string& button) = 0;
    virtual void error(const std::string& text) = 0;    // the host's error box: "Error N" or a message
    virtual void bell() = 0;
    // Runs the browse until it closes: keys from the keyboard buffer first, then (in the
    // terminal) from the person; idle events while no key comes.
    virtual void run(Browse& browse) = 0;
};

}  // namespace tryit
