// The character set vela-host writes in: the locale's (UTF-8 when the environment names a
// UTF-8 locale, else ASCII with '?' for what it lacks), or the code page's own bytes.
#pragma once

#include "workarea/codepage.h"

#include <string>
#include <string_view>

namespace tryit {

enum class OutputEncoding {
    kRaw,     // the table's code page bytes as they are
    kUtf8,
    kAscii,   // characters beyond ASCII as '?'
};

// Whether the locale the environment names (LC_ALL, LC_CTYPE or LANG, the first one set)
// is a UTF-8 one.
bool EnvironmentSaysUtf8();

// kUtf8 or kAscii, by the environment's locale.
OutputEncoding LocaleEncoding();

// Code page bytes in the encoding.
std::string Encoded(std::string_view bytes, const CodePage& page, OutputEncoding encoding);

}  // namespace tryit
