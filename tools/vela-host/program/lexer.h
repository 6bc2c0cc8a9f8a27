// The words of one statement of a host program: names, numbers, texts, logicals and the
// few symbols of the subset. The parser pulls them one at a time, so a command whose
// argument is a file name can take the rest of the line as it stands. A word outside
// the subset comes as a bad token that says what is wrong with it.
#pragma once

#include <string>
#include <string_view>

namespace tryit::program {

struct Token {
    enum Kind { kEnd, kWord, kNumber, kText, kLogical, kSymbol, kBad } kind = kEnd;
    size_t start = 0;       // the offset of its first byte in the line (the line's end for kEnd)
    std::string spelling;   // as written in the line
    std::string value;      // a word in upper case; a text without its delimiters
    double number = 0;
    int decimals = 0;
    bool integer = false;
    bool logical = false;
    char symbol = 0;
    std::string problem;    // kBad: what is wrong ("text not closed", "unexpected byte 0x00")

    bool is(char c) const { return kind == kSymbol && symbol == c; }
};

// A line's code: up to its comment (`&&` outside a text starts one), trailing blanks
// dropped. A ';' that ends the code outside a text continues the statement on the next
// line: `continues`, and the ';' is the code's last byte.
struct LineCode {
    std::string_view code;
    bool continues = false;
};
LineCode CodeOfLine(std::string_view line);

// A word of the program as a message quotes it: control bytes as \xNN (never raw), and
// cut short when it is long.
std::string ShownWord(std::string_view word);

class Lexer {
public:
    explicit Lexer(std::string_view line) : line_(line) {}

    const Token& peek();
    Token next();
    // The rest of the line after the tokens taken, blanks trimmed, as one token (kEnd
    // when nothing is left).
    Token rest();

private:
    Token scan();
    void skipBlanks();
    Token text(size_t start);
    Token number(size_t start);
    Token bad(size_t start, std::string problem);

    std::string_view line_;
    size_t position_ = 0;
    bool peeked_ = false;
    Token ahead_;
};

}  // namespace tryit::program
