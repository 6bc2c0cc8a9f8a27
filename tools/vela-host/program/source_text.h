// How a program file's bytes are read. A file that is valid UTF-8 and holds characters
// beyond ASCII was written so (as a Linux editor saves it): its text literals are UTF-8
// and are converted to the code page of the open table when they are used (a character
// that page lacks is a run-time error). Any other file is in the tables' code page, and
// its texts are taken byte by byte. A UTF-8 byte order mark at the start is skipped.
#pragma once

#include "program/ast.h"

#include <string_view>

namespace tryit::program {

// Parses the program file's bytes (throws ParseError, as ParseProgram does).
Program ReadProgram(std::string_view bytes);

// Whether ReadProgram takes these bytes as UTF-8.
bool IsUtf8Program(std::string_view bytes);

}  // namespace tryit::program
