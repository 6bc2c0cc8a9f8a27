#include "program/lexer.h"

#include "names.h"

#include <cctype>
#include <cstdlib>

namespace tryit::program {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

char Closing(char open) { return open == '[' ? ']' : open; }

}  // namespace

std::string_view WithoutComment(std::string_view line) {
    char inside = 0;   // the closing delimiter of the text we are in
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (inside != 0) {
            if (c == inside) inside = 0;
        } else if (c == '\'' || c == '"' || c == '[') {
            inside = Closing(c);
        } else if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            return line.substr(0, i);
        }
    }
    return line;
}

void Lexer::skipBlanks() {
    while (position_ < line_.size() && IsBlank(line_[position_])) position_++;
}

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
    if (token.kind != Token::kEnd) last_ = token.spelling;
    return token;
}

std::string Lexer::rest() {
    if (peeked_) {
        // Give back the token looked at: the rest starts where it started.
        position_ -= ahead_.spelling.size();
        peeked_ = false;
    }
    skipBlanks();
    std::string_view text = line_.substr(position_);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    position_ = line_.size();
    if (!text.empty()) last_ = std::string(text);
    return std::string(text);
}

Token Lexer::scan() {
    skipBlanks();
    Token t;
    if (position_ >= line_.size()) return t;
    size_t start = position_;
    char c = line_[position_];

    if (IsNameStart(c)) {
        while (position_ < line_.size() && IsNamePart(line_[position_])) position_++;
        t.kind = Token::kWord;
        t.spelling = std::string(line_.substr(start, position_ - start));
        t.value = vhost::NameUpper(t.spelling);
        return t;
    }
    if (c == '\'' || c == '"' || c == '[') {
        size_t end = line_.find(Closing(c), position_ + 1);
        if (end == std::string_view::npos) {
            t.kind = Token::kBad;   // an unterminated text
            t.spelling = std::string(line_.substr(start));
            position_ = line_.size();
            return t;
        }
        t.kind = Token::kText;
        t.value = std::string(line_.substr(start + 1, end - start - 1));
        position_ = end + 1;
        t.spelling = std::string(line_.substr(start, position_ - start));
        return t;
    }
    // .T. and .F. (the host's logical literals)
    if (c == '.' && position_ + 2 < line_.size() && line_[position_ + 2] == '.') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line_[position_ + 1])));
        if (letter == 'T' || letter == 'F') {
            position_ += 3;
            t.kind = Token::kLogical;
            t.logical = letter == 'T';
            t.spelling = std::string(line_.substr(start, 3));
            return t;
        }
    }
    if (IsDigit(c) || (c == '.' && position_ + 1 < line_.size() && IsDigit(line_[position_ + 1]))) {
        while (position_ < line_.size() && IsDigit(line_[position_])) position_++;
        bool point = position_ < line_.size() && line_[position_] == '.';
        size_t fraction = 0;
        if (point) {
            position_++;
            while (position_ < line_.size() && IsDigit(line_[position_])) {
                position_++;
                fraction++;
            }
        }
        t.kind = Token::kNumber;
        t.spelling = std::string(line_.substr(start, position_ - start));
        t.number = std::strtod(t.spelling.c_str(), nullptr);
        t.decimals = static_cast<int>(fraction);
        t.integer = !point && t.number <= 2147483647.0;
        if (position_ < line_.size() && IsNameStart(line_[position_])) {  // 12abc
            while (position_ < line_.size() && !IsBlank(line_[position_])) position_++;
            t.kind = Token::kBad;
            t.spelling = std::string(line_.substr(start, position_ - start));
        }
        return t;
    }
    if (c == '(' || c == ')' || c == ',' || c == '+' || c == '-' || c == '=' || c == '@' || c == '?') {
        position_++;
        t.kind = Token::kSymbol;
        t.symbol = c;
        t.spelling = std::string(1, c);
        return t;
    }
    // Anything else is outside the subset: the word runs to the next blank.
    while (position_ < line_.size() && !IsBlank(line_[position_])) position_++;
    t.kind = Token::kBad;
    t.spelling = std::string(line_.substr(start, position_ - start));
    return t;
}

}  // namespace tryit::program
