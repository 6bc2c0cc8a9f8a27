/*
 * Cuts a program line into tokens. `CodeOfLine` finds where the code ends and whether the line
 * continues; the Lexer scans forward from `position_`, choosing the kind of token by its first
 * character. `peek` holds one token in `ahead_` until `next` takes it or `rest` gives it back.
 * Input it cannot read becomes a kBad token with its problem, not an exception, and the position
 * has then moved past it, so scanning can go on.
 */
#include "program/lexer.h"

#include "names.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tryit::program {

namespace {

constexpr size_t kLongestShownWord = 40;

// A newline is not a blank: `scan` refuses it as a control byte.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsSymbol(char c) {
    return c == '(' || c == ')' || c == ',' || c == '+' || c == '-' || c == '=' || c == '@' || c == '?';
}

char Closing(char open) { return open == '[' ? ']' : open; }

std::string Hex(char c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return text;
}

// .T., .F., .Y., .N. in either case: the logical's value, or -1 when it is none.
int LogicalLetter(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'T':
    case 'Y': return 1;
    case 'F':
    case 'N': return 0;
    default: return -1;
    }
}

}  // namespace

// Tracks open texts so that `&&` inside one is not taken for a comment: `? 'a && b' && note`
// leaves `? 'a && b'`. A text that is never closed runs to the end of the line and hides any
// comment after it.
LineCode CodeOfLine(std::string_view line) {
    char inside = 0;   // the closing delimiter of the text we are in
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (inside != 0) {
            if (c == inside) inside = 0;
        } else if (c == '\'' || c == '"' || c == '[') {
            inside = Closing(c);
        } else if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            end = i;
            break;
        }
    }
    LineCode result{line.substr(0, end)};
    while (!result.code.empty() && IsBlank(result.code.back())) result.code.remove_suffix(1);
    // Tested after the comment and blanks are gone, so `x = 1 + ; && more` continues. The
    // semicolon stays in the code, and one inside an unclosed text does not count.
    result.continues = inside == 0 && !result.code.empty() && result.code.back() == ';';
    return result;
}

// Makes a word fit for a message: control bytes appear as \x01 and the like. The limit counts
// bytes of the word, not of the result, and a word of exactly 40 gets no dots.
std::string ShownWord(std::string_view word) {
    std::string shown;
    for (size_t i = 0; i < word.size() && i < kLongestShownWord; i++) {
        shown += IsControl(word[i]) ? "\\x" + Hex(word[i]) : std::string(1, word[i]);
    }
    if (word.size() > kLongestShownWord) shown += "...";
    return shown;
}

void Lexer::skipBlanks() {
    while (position_ < line_.size() && IsBlank(line_[position_])) position_++;
}

// The reference is to `ahead_`, whose content `next` moves away; copy what must outlive that call.
const Token& Lexer::peek() {
    if (!peeked_) {
        ahead_ = scan();
        peeked_ = true;
    }
    return ahead_;
}

Token Lexer::next() {
    Token token = peeked_ ? std::move(ahead_) : scan();
    peeked_ = false;
    return token;
}

// Takes what is left of the line as one text without cutting it up, so `my file-2.dbf` stays
// whole. Nothing but blanks gives kEnd.
Token Lexer::rest() {
    if (peeked_) {
        position_ = ahead_.start;   // give back the token looked at
        peeked_ = false;
    }
    skipBlanks();
    std::string_view text = line_.substr(position_);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    Token t;
    t.start = position_;
    t.kind = text.empty() ? Token::kEnd : Token::kText;
    t.spelling = t.value = std::string(text);
    position_ = line_.size();
    return t;
}

// The spelling runs from `start` to `position_`, so callers move the position past the bad part
// first.
Token Lexer::bad(size_t start, std::string problem) {
    Token t;
    t.kind = Token::kBad;
    t.start = start;
    t.spelling = std::string(line_.substr(start, position_ - start));
    t.problem = std::move(problem);
    return t;
}

// A text in '', "" or []: it ends at its closing delimiter on the same line.
Token Lexer::text(size_t start) {
    // There is no escape for the delimiter: a text that holds one needs another pair, as in
    // "it's".
    size_t end = line_.find(Closing(line_[start]), start + 1);
    if (end == std::string_view::npos) {
        // The whole rest of the line belongs to the unclosed text; nothing of it is scanned again.
        position_ = line_.size();
        return bad(start, "text not closed");
    }
    Token t;
    t.kind = Token::kText;
    t.start = start;
    t.value = std::string(line_.substr(start + 1, end - start - 1));
    position_ = end + 1;
    t.spelling = std::string(line_.substr(start, position_ - start));
    return t;
}

// Digits with a decimal point or without: an integer literal when it has none and fits.
Token Lexer::number(size_t start) {
    while (position_ < line_.size() && IsDigit(line_[position_])) position_++;
    // "12." is a number too: it has no decimals, yet the point keeps it from being an integer. A
    // start such as ".5" has simply no digits before the point.
    bool point = position_ < line_.size() && line_[position_] == '.';
    size_t fraction = 0;
    if (point) {
        position_++;
        while (position_ < line_.size() && IsDigit(line_[position_])) {
            position_++;
            fraction++;
        }
    }
    // Exponents are not read, so 1e5 is refused as one word instead of falling apart into 1 and
    // e5.
    if (position_ < line_.size() && IsNameStart(line_[position_])) {  // 12abc
        while (position_ < line_.size() && !IsBlank(line_[position_]) && !IsControl(line_[position_])) position_++;
        return bad(start, "malformed number " + ShownWord(line_.substr(start, position_ - start)));
    }
    Token t;
    t.kind = Token::kNumber;
    t.start = start;
    t.spelling = std::string(line_.substr(start, position_ - start));
    t.number = std::strtod(t.spelling.c_str(), nullptr);
    t.decimals = static_cast<int>(fraction);
    // A minus sign is a symbol of its own, so only the upper limit matters: 2147483647 is an
    // integer, 2147483648 is not.
    t.integer = !point && t.number <= 2147483647.0;
    return t;
}

Token Lexer::scan() {
    skipBlanks();
    Token t;
    t.start = position_;
    // The position stays at the end, so asking again gives the same token.
    if (position_ >= line_.size()) return t;
    size_t start = position_;
    char c = line_[position_];

    if (IsNameStart(c)) {
        while (position_ < line_.size() && IsNamePart(line_[position_])) position_++;
        t.kind = Token::kWord;
        t.spelling = std::string(line_.substr(start, position_ - start));
        // The upper-case value lets words match in any letter case, while the spelling keeps what
        // was written.
        t.value = vhost::NameUpper(t.spelling);
        return t;
    }
    if (c == '\'' || c == '"' || c == '[') return text(start);
    // Tried before numbers, as both may start with a point. Just one letter fits between the
    // points, so `.AND.` is not a logical and ends up as an unexpected word.
    if (c == '.' && position_ + 2 < line_.size() && line_[position_ + 2] == '.' &&
        LogicalLetter(line_[position_ + 1]) >= 0) {
        t.kind = Token::kLogical;
        t.logical = LogicalLetter(line_[position_ + 1]) == 1;
        t.spelling = std::string(line_.substr(start, 3));
        position_ += 3;
        return t;
    }
    if (IsDigit(c) || (c == '.' && position_ + 1 < line_.size() && IsDigit(line_[position_ + 1]))) return number(start);
    if (IsSymbol(c)) {
        position_++;
        t.kind = Token::kSymbol;
        t.symbol = c;
        t.spelling = std::string(1, c);
        return t;
    }
    if (IsControl(c)) {
        position_++;
        return bad(start, "unexpected byte 0x" + Hex(c));
    }
    // Anything else is outside the subset: the word runs to the next blank.
    while (position_ < line_.size() && !IsBlank(line_[position_]) && !IsControl(line_[position_])) position_++;
    // The first byte is neither blank nor control, so at least one is consumed. No symbol ends the
    // word: `a*b` gives the word a, then "unexpected *b".
    return bad(start, "unexpected " + ShownWord(line_.substr(start, position_ - start)));
}

}  // namespace tryit::program
