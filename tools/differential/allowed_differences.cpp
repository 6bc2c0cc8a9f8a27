#include "allowed_differences.h"

namespace differential {

// None so far: every line of both builds must read the same. What the records leave out
// or reduce for both builds alike is not a difference of the builds but of their places:
// addresses (reduced to null or not, observation.cpp), and the words of the handle
// table's slots, which hold the platform's reference of each block (Win32's handle of a
// movable block, our own reference on Linux): only which slots are held, and their
// blocks' tags, are compared. No movable block's size reaches the host.
void NormalizeAllowed(std::string&) {}

}  // namespace differential
