// What is drawn over the browse or the screen: the windows the library opened (its own
// window with the label and the key), and the host's centred boxes (messages, errors).
#pragma once

#include "emulated_host.h"
#include "paint.h"

#include <string>
#include <vector>

namespace tryit::term {

// Every window of the library that is shown and not taken away, at its screen rectangle
// (moved in from the edge where it does not fit on the screen), with its border from its
// border bytes and its grid text in the code page.
void DrawLibraryWindows(vhost::Host& host, const CodePage& page);

// A box centred on the screen holding these lines (UTF-8); an error box has a double
// frame. Its bottom line shows the button a message box was given ("[ Ok ]"), or else
// tells that a key closes it.
enum class BoxKind { kMessage, kError, kNotice };
void DrawCentredBox(const std::vector<std::string>& lines, BoxKind kind, const std::string& button = "");

}  // namespace tryit::term
