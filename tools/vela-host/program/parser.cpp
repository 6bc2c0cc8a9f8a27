#include "program/parser.h"

#include "program/key_labels.h"
#include "program/lexer.h"

namespace tryit::program {

namespace {

// A command word as the host takes it: whole, or cut to four letters or more.
bool IsCommand(const std::string& word, std::string_view command) {
    if (word == command) return true;
    return word.size() >= 4 && word.size() <= command.size() && command.compare(0, word.size(), word) == 0;
}

bool IsCommandWord(const std::string& word) {
    for (std::string_view command : {"SET", "USE", "INDEX", "GO", "DIMENSION", "RELEASE", "BROWSE", "KEYBOARD"}) {
        if (IsCommand(word, command)) return true;
    }
    return false;
}

class LineParser {
public:
    LineParser(std::string_view line, int number) : lexer_(line), line_(number) {}

    Statement statement();
    Expr wholeExpression() {
        Expr e = expression();
        end();
        return e;
    }

private:
    [[noreturn]] void fail(const Token& at) {
        throw ParseError(line_, at.kind == Token::kEnd ? lexer_.lastSpelling() : at.spelling);
    }
    void end() {
        if (lexer_.peek().kind != Token::kEnd) fail(lexer_.peek());
    }
    bool atEnd() { return lexer_.peek().kind == Token::kEnd; }
    bool peekWord(std::string_view word) {
        const Token& t = lexer_.peek();
        return t.kind == Token::kWord && t.value == word;
    }
    void expectWord(std::string_view word) {
        Token t = lexer_.next();
        if (t.kind != Token::kWord || t.value != word) fail(t);
    }
    void expectSymbol(char symbol) {
        Token t = lexer_.next();
        if (!t.is(symbol)) fail(t);
    }
    std::string name() {
        Token t = lexer_.next();
        if (t.kind != Token::kWord) fail(t);
        return t.value;
    }

    Expr expression();
    Expr unary();
    Expr primary();
    std::vector<Expr> arguments();

    Statement set(Statement s);
    Statement use(Statement s);
    Statement assignment(Statement s, std::string target);
    Statement dimension(Statement s);
    Statement release(Statement s);
    Statement browse(Statement s);
    Statement keyboard(Statement s);

    // Nesting deeper than the host allows is refused rather than followed down the stack.
    struct Nested {
        explicit Nested(LineParser& p) : parser(p) {
            if (++parser.depth_ > kMostNesting) parser.fail(parser.lexer_.peek());
        }
        ~Nested() { parser.depth_--; }
        LineParser& parser;
    };
    static constexpr int kMostNesting = 64;

    Lexer lexer_;
    int line_;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------
// Expressions: terms joined by +, a unary minus, parentheses, calls.

Expr LineParser::expression() {
    Nested nested(*this);
    Expr left = unary();
    while (lexer_.peek().is('+')) {
        lexer_.next();
        Expr sum;
        sum.kind = Expr::kAdd;
        sum.args.push_back(std::move(left));
        sum.args.push_back(unary());
        left = std::move(sum);
    }
    return left;
}

Expr LineParser::unary() {
    if (!lexer_.peek().is('-')) return primary();
    Nested nested(*this);
    lexer_.next();
    Expr operand = unary();
    if (operand.kind == Expr::kNumber) {   // a negative literal stays a literal
        operand.number = -operand.number;
        return operand;
    }
    Expr negated;
    negated.kind = Expr::kNegate;
    negated.args.push_back(std::move(operand));
    return negated;
}

Expr LineParser::primary() {
    Token t = lexer_.next();
    Expr e;
    switch (t.kind) {
    case Token::kText:
        e.kind = Expr::kText;
        e.text = t.value;
        return e;
    case Token::kNumber:
        e.kind = Expr::kNumber;
        e.number = t.number;
        e.decimals = t.decimals;
        e.integer = t.integer;
        return e;
    case Token::kLogical:
        e.kind = Expr::kLogical;
        e.logical = t.logical;
        return e;
    case Token::kWord:
        e.name = t.value;
        if (lexer_.peek().is('(')) {
            lexer_.next();
            e.kind = Expr::kCall;
            e.args = arguments();
        } else {
            e.kind = Expr::kName;
        }
        return e;
    case Token::kSymbol:
        if (t.is('(')) {
            e = expression();
            expectSymbol(')');
            return e;
        }
        break;
    default: break;
    }
    fail(t);
}

// After "(": arguments up to ")"; an argument may be @name, passed by reference.
std::vector<Expr> LineParser::arguments() {
    std::vector<Expr> args;
    if (lexer_.peek().is(')')) {
        lexer_.next();
        return args;
    }
    for (;;) {
        if (lexer_.peek().is('@')) {
            lexer_.next();
            Expr reference;
            reference.kind = Expr::kReference;
            reference.name = name();
            args.push_back(std::move(reference));
        } else {
            args.push_back(expression());
        }
        Token t = lexer_.next();
        if (t.is(')')) return args;
        if (!t.is(',')) fail(t);
    }
}

// ---------------------------------------------------------------------------------------
// Statements.

Statement LineParser::statement() {
    Statement s;
    s.line = line_;
    const Token& first = lexer_.peek();
    if (first.is('?')) {
        lexer_.next();
        s.kind = Statement::kPrint;
        if (atEnd()) return s;
        for (;;) {
            s.values.push_back(expression());
            if (atEnd()) return s;
            expectSymbol(',');
        }
    }
    if (first.is('=')) {
        lexer_.next();
        s.kind = Statement::kEvaluate;
        s.values.push_back(wholeExpression());
        return s;
    }
    if (first.kind != Token::kWord) fail(first);

    Token word = lexer_.next();
    const std::string& w = word.value;
    if (lexer_.peek().is('=')) return assignment(std::move(s), w);
    if (lexer_.peek().is('(') && !IsCommandWord(w)) return assignment(std::move(s), w);
    if (w == "SET") return set(std::move(s));
    if (w == "USE") return use(std::move(s));
    if (IsCommand(w, "INDEX")) {
        expectWord("ON");
        s.kind = Statement::kIndexOn;
        s.values.push_back(expression());
        expectWord("TAG");
        s.name = name();
        end();
        return s;
    }
    if (w == "GO") {
        if (peekWord("TOP")) {
            lexer_.next();
            s.kind = Statement::kGoTop;
        } else {
            if (peekWord("BOTTOM")) fail(lexer_.peek());
            s.kind = Statement::kGo;
            s.values.push_back(expression());
        }
        end();
        return s;
    }
    if (IsCommand(w, "DIMENSION")) return dimension(std::move(s));
    if (IsCommand(w, "RELEASE")) return release(std::move(s));
    if (IsCommand(w, "BROWSE")) return browse(std::move(s));
    if (IsCommand(w, "KEYBOARD")) return keyboard(std::move(s));
    fail(word);
}

Statement LineParser::set(Statement s) {
    Token what = lexer_.next();
    if (what.kind != Token::kWord) fail(what);
    if (IsCommand(what.value, "LIBRARY")) {
        expectWord("TO");
        s.kind = Statement::kSetLibrary;
        s.name = lexer_.rest();   // none: the library is released
        return s;
    }
    if (IsCommand(what.value, "ORDER")) {
        expectWord("TO");
        s.kind = Statement::kSetOrder;
        if (peekWord("TAG")) lexer_.next();
        if (!atEnd()) {
            Token tag = lexer_.next();
            if (tag.kind == Token::kNumber && tag.integer && tag.number == 0) {
                s.name.clear();   // SET ORDER TO 0: record order
            } else if (tag.kind == Token::kWord) {
                s.name = tag.value;
            } else {
                fail(tag);
            }
        }
        end();
        return s;
    }
    for (std::string_view setting : {"NEAR", "BELL", "TALK", "EXACT"}) {
        if (what.value != setting) continue;
        Token value = lexer_.next();
        if (value.kind != Token::kWord || (value.value != "ON" && value.value != "OFF")) fail(value);
        s.kind = Statement::kSetting;
        s.name = what.value;
        s.on = value.value == "ON";
        end();
        return s;
    }
    fail(what);
}

// USE name: a file name as written, or in quotes when it has blanks.
Statement LineParser::use(Statement s) {
    s.kind = Statement::kUse;
    std::string rest = lexer_.rest();
    if (rest.empty()) fail(Token{});
    char open = rest.front();
    if (open == '"' || open == '\'') {
        size_t close = rest.find(open, 1);
        if (close == std::string::npos || close + 1 != rest.size() || close == 1) {
            Token bad;
            bad.kind = Token::kBad;
            bad.spelling = rest;
            fail(bad);
        }
        s.name = rest.substr(1, close - 1);
        return s;
    }
    size_t blank = rest.find_first_of(" \t");
    if (blank != std::string::npos) {
        Lexer after(std::string_view(rest).substr(blank));
        fail(after.next());
    }
    s.name = rest;
    return s;
}

Statement LineParser::assignment(Statement s, std::string target) {
    s.kind = Statement::kAssign;
    s.name = std::move(target);
    if (lexer_.peek().is('(')) {
        lexer_.next();
        s.subscripts.push_back(expression());
        if (lexer_.peek().is(',')) {
            lexer_.next();
            s.subscripts.push_back(expression());
        }
        expectSymbol(')');
    }
    expectSymbol('=');
    s.values.push_back(wholeExpression());
    return s;
}

Statement LineParser::dimension(Statement s) {
    s.kind = Statement::kDimension;
    for (;;) {
        Dimension d;
        d.name = name();
        expectSymbol('(');
        d.rows = expression();
        if (lexer_.peek().is(',')) {
            lexer_.next();
            d.columns = expression();
            d.twoDimensional = true;
        }
        expectSymbol(')');
        s.dimensions.push_back(std::move(d));
        if (atEnd()) return s;
        expectSymbol(',');
    }
}

Statement LineParser::release(Statement s) {
    s.kind = Statement::kRelease;
    for (;;) {
        if (peekWord("ALL")) fail(lexer_.peek());
        s.names.push_back(name());
        if (atEnd()) return s;
        expectSymbol(',');
    }
}

Statement LineParser::browse(Statement s) {
    s.kind = Statement::kBrowse;
    if (atEnd()) return s;
    expectWord("TITLE");
    s.values.push_back(expression());
    end();
    return s;
}

Statement LineParser::keyboard(Statement s) {
    s.kind = Statement::kKeyboard;
    Token text = lexer_.next();
    if (text.kind != Token::kText) fail(text);
    std::string unknown = KeysOfText(text.value, s.keys);
    if (!unknown.empty()) throw ParseError(line_, unknown);
    Expr literal;
    literal.text = text.value;
    s.values.push_back(std::move(literal));
    end();
    return s;
}

bool IsCommentLine(std::string_view line) {
    size_t first = line.find_first_not_of(" \t\r");
    return first != std::string_view::npos && line[first] == '*';
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos; }

}  // namespace

Program ParseProgram(std::string_view source) {
    Program program;
    int number = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(start, end - start);
        start = end + 1;
        number++;
        if (IsCommentLine(line)) continue;
        line = WithoutComment(line);
        if (IsBlankLine(line)) continue;
        program.statements.push_back(LineParser(line, number).statement());
    }
    return program;
}

Expr ParseExpression(std::string_view text) {
    return LineParser(WithoutComment(text), 1).wholeExpression();
}

}  // namespace tryit::program
