// The host's names (memory variables, fields, tags, settings, commands, key labels)
// are the same in any letter case: they are kept and compared in upper case, letter by
// letter in the C locale.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vhost {

inline std::string NameUpper(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace vhost
