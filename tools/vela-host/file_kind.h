// What vela-host opens by name (a table, a host program) must be a regular file: a FIFO
// would block the open, a folder reads as nothing, a device as 0 bytes. One check for
// every such name, before anything opens it.
#pragma once

#include <string>

namespace tryit {

// "" when `path` (or what a symbolic link at `path` leads to) is a regular file; else
// the message that names it and says what it is: "no such file", "is a folder", "is a
// FIFO", "is a device", "is a socket", or the system's reason.
std::string NotARegularFile(const std::string& path);

}  // namespace tryit
