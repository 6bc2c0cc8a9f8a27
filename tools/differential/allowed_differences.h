// The differences between the two builds that the library's contract allows, each
// listed once with its reason. A recorded line is rewritten so that the allowed part
// reads the same on both builds; every other difference is a finding.
#pragma once

#include <string>

namespace differential {

void NormalizeAllowed(std::string& line);

}  // namespace differential
