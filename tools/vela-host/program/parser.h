// The parser of the host-program subset. A program is parsed whole before it runs; the
// first line outside the subset stops it, with its line number and the word it stopped at.
#pragma once

#include "program/ast.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tryit::program {

struct ParseError : std::runtime_error {
    ParseError(int line, std::string word)
        : std::runtime_error(word), line(line), word(std::move(word)) {}
    int line;
    std::string word;
};

// Throws ParseError.
Program ParseProgram(std::string_view source);

// One expression, as the host's expression service takes it (line 1).
Expr ParseExpression(std::string_view text);

}  // namespace tryit::program
