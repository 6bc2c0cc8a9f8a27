/*
 * Chooses an encoding from the environment and converts code page bytes to it; only the UTF-8
 * conversion consults the code page.
 */
#include "output_encoding.h"

#include <cctype>
#include <cstdlib>

namespace tryit {

bool EnvironmentSaysUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset and the next is asked.
        if (value == nullptr || *value == '\0') continue;
        std::string v(value);
        for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The first non-empty variable decides alone: LC_ALL=C beside LANG=en_US.UTF-8 gives
        // false.
        return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
    }
    return false;
}

OutputEncoding LocaleEncoding() { return EnvironmentSaysUtf8() ? OutputEncoding::kUtf8 : OutputEncoding::kAscii; }

std::string Encoded(std::string_view bytes, const CodePage& page, OutputEncoding encoding) {
    switch (encoding) {
    case OutputEncoding::kRaw: return std::string(bytes);
    case OutputEncoding::kUtf8: return page.toUtf8(bytes);
    case OutputEncoding::kAscii: break;
    }
    std::string out(bytes);
    for (char& c : out) {
        // Without the cast, bytes above 127 would be negative where char is signed.
        if (static_cast<unsigned char>(c) > 127) c = '?';
    }
    return out;
}

}  // namespace tryit
