// The parser of the host-program subset. A program is parsed whole before it runs; the
// first statement outside the subset stops it, with the line and column where it goes
// wrong and the reason.
#pragma once

#include "program/ast.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tryit::program {

// what(): "line:column: reason"; the column counts bytes from 1.
struct ParseError : std::runtime_error {
    ParseError(int line, int column, const std::string& reason)
        : std::runtime_error(std::to_string(line) + ":" + std::to_string(column) + ": " + reason),
          line(line), column(column), reason(reason) {}
    int line;
    int column;
    std::string reason;
};

// Throws ParseError.
Program ParseProgram(std::string_view source);

// One expression, as the host's expression service takes it (line 1).
Expr ParseExpression(std::string_view text);

}  // namespace tryit::program
