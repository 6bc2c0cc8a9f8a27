// The words of one line of a host program: names, numbers, texts, logicals and the few
// symbols of the subset. The parser pulls them one at a time, so a command whose
// argument is a file name can take the rest of the line as it stands.
#pragma once

#include <string>
#include <string_view>

namespace tryit::program {

struct Token {
    enum Kind { kEnd, kWord, kNumber, kText, kLogical, kSymbol, kBad } kind = kEnd;
    std::string spelling;   // as written in the line
    std::string value;      // a word in upper case; a text without its delimiters
    double number = 0;
    int decimals = 0;
    bool integer = false;
    bool logical = false;
    char symbol = 0;

    bool is(char c) const { return kind == kSymbol && symbol == c; }
};

// The line without its comment: `&&` outside a text starts one.
std::string_view WithoutComment(std::string_view line);

class Lexer {
public:
    explicit Lexer(std::string_view line) : line_(line) {}

    const Token& peek();
    Token next();
    // The rest of the line after the tokens taken, blanks trimmed.
    std::string rest();
    // The spelling of the latest token taken ("" before the first).
    const std::string& lastSpelling() const { return last_; }

private:
    Token scan();
    void skipBlanks();

    std::string_view line_;
    size_t position_ = 0;
    bool peeked_ = false;
    Token ahead_;
    std::string last_;
};

}  // namespace tryit::program
