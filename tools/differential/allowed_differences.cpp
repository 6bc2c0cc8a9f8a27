#include "allowed_differences.h"

namespace differential {

// None so far: every line of both builds must read the same.
void NormalizeAllowed(std::string&) {}

}  // namespace differential
