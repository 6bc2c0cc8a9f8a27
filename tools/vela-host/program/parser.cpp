#include "program/parser.h"

#include "program/key_labels.h"
#include "program/lexer.h"

#include "names.h"

#include <utility>

namespace tryit::program {

namespace {

// A statement refused: the byte of its text where it goes wrong, and why.
struct Refusal {
    size_t offset;
    std::string reason;
};

// A command word as the host takes it: whole, or cut to four letters or more.
bool IsCommand(const std::string& word, std::string_view command) {
    if (word == command) return true;
    return word.size() >= 4 && word.size() <= command.size() && command.compare(0, word.size(), word) == 0;
}

bool IsCommandWord(const std::string& word) {
    for (std::string_view command :
         {"SET", "USE", "INDEX", "GO", "GOTO", "STORE", "DIMENSION", "RELEASE", "BROWSE", "KEYBOARD"}) {
        if (IsCommand(word, command)) return true;
    }
    return false;
}

Expr Negated(Expr operand) {
    Expr negated;
    negated.kind = Expr::kNegate;
    negated.args.push_back(std::move(operand));
    return negated;
}

class LineParser {
public:
    LineParser(std::string_view text, int line) : lexer_(text), line_(line) {}

    Statement statement();
    Expr wholeExpression() {
        Expr e = expression();
        end();
        return e;
    }

private:
    // A bad token's own problem says more than what was expected in its place.
    [[noreturn]] void fail(const Token& at, const std::string& reason) {
        throw Refusal{at.start, at.kind == Token::kBad ? at.problem : reason};
    }
    [[noreturn]] void unexpected(const Token& at) { fail(at, "unexpected " + ShownWord(at.spelling)); }
    // The first word of `text` from byte `from` on, where `text` stands at `start` of the line.
    [[noreturn]] void unexpectedIn(std::string_view text, size_t from, size_t start) {
        Lexer after(text.substr(from));
        Token t = after.next();
        t.start += start + from;
        unexpected(t);
    }
    void end() {
        if (!atEnd()) unexpected(lexer_.peek());
    }
    bool atEnd() { return lexer_.peek().kind == Token::kEnd; }
    bool peekWord(std::string_view word) {
        const Token& t = lexer_.peek();
        return t.kind == Token::kWord && t.value == word;
    }
    void expectWord(std::string_view word) {
        Token t = lexer_.next();
        if (t.kind != Token::kWord || !IsCommand(t.value, word)) fail(t, "expected " + std::string(word));
    }
    void expectSymbol(char symbol) {
        Token t = lexer_.next();
        if (!t.is(symbol)) fail(t, std::string("expected ") + symbol);
    }
    std::string name() {
        Token t = lexer_.next();
        if (t.kind != Token::kWord) fail(t, "expected a name");
        return t.value;
    }

    Expr expression();
    Expr unary();
    Expr primary();
    std::vector<Expr> arguments();

    Statement set(Statement s);
    Statement use(Statement s);
    Statement indexOn(Statement s);
    Statement go(Statement s);
    Statement store(Statement s);
    Statement assignment(Statement s, std::string target);
    Statement dimension(Statement s);
    Statement release(Statement s);
    Statement browse(Statement s);
    Statement keyboard(Statement s);

    // One level deeper (parentheses, a call's arguments). Nesting deeper than the host
    // allows is refused rather than followed down the stack; with chains of + and runs
    // of minus signs taken in loops, this bounds every tree the parser builds.
    struct Deeper {
        Deeper(LineParser& p, const Token& at) : parser(p) {
            if (++parser.depth_ > kMostNesting) parser.fail(at, "nested too deeply");
        }
        ~Deeper() { parser.depth_--; }
        LineParser& parser;
    };
    static constexpr int kMostNesting = 64;

    Lexer lexer_;
    int line_;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------------------
// Expressions: terms joined by +, unary minus, parentheses, calls.

// A chain of + is one node with all its terms, however many.
Expr LineParser::expression() {
    Expr first = unary();
    if (!lexer_.peek().is('+')) return first;
    Expr chain;
    chain.kind = Expr::kAdd;
    chain.args.push_back(std::move(first));
    while (lexer_.peek().is('+')) {
        lexer_.next();
        chain.args.push_back(unary());
    }
    return chain;
}

// Minus signs, as many as written, counted in a loop: an even run still asks for a
// number (- -x is x when x is one), so it keeps two negations.
Expr LineParser::unary() {
    size_t signs = 0;
    for (; lexer_.peek().is('-'); signs++) lexer_.next();
    Expr operand = primary();
    if (signs == 0) return operand;
    if (operand.kind == Expr::kNumber) {   // a negative literal stays a literal
        if (signs % 2 == 1) operand.number = -operand.number;
        return operand;
    }
    Expr negated = Negated(std::move(operand));
    return signs % 2 == 1 ? negated : Negated(std::move(negated));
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
            Deeper deeper(*this, lexer_.peek());
            lexer_.next();
            e.kind = Expr::kCall;
            e.args = arguments();
        } else {
            e.kind = Expr::kName;
        }
        return e;
    case Token::kSymbol:
        if (t.is('(')) {
            Deeper deeper(*this, t);
            e = expression();
            expectSymbol(')');
            return e;
        }
        if (t.is('@')) fail(t, "@name passes a variable only as an argument of a function");
        break;
    default: break;
    }
    fail(t, "expected an expression");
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
        if (!t.is(',')) fail(t, "expected , or )");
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
            if (!lexer_.peek().is(',')) unexpected(lexer_.peek());
            lexer_.next();
        }
    }
    if (first.is('=')) {
        lexer_.next();
        s.kind = Statement::kEvaluate;
        s.values.push_back(wholeExpression());
        return s;
    }
    if (first.kind != Token::kWord) fail(first, "expected a command");

    Token word = lexer_.next();
    const std::string& w = word.value;
    if (lexer_.peek().is('=')) return assignment(std::move(s), w);
    if (lexer_.peek().is('(') && !IsCommandWord(w)) return assignment(std::move(s), w);
    if (w == "SET") return set(std::move(s));
    if (w == "USE") return use(std::move(s));
    if (IsCommand(w, "INDEX")) return indexOn(std::move(s));
    if (w == "GO" || w == "GOTO") return go(std::move(s));
    if (IsCommand(w, "STORE")) return store(std::move(s));
    if (IsCommand(w, "DIMENSION")) return dimension(std::move(s));
    if (IsCommand(w, "RELEASE")) return release(std::move(s));
    if (IsCommand(w, "BROWSE")) return browse(std::move(s));
    if (IsCommand(w, "KEYBOARD")) return keyboard(std::move(s));
    fail(word, "unknown command " + ShownWord(word.spelling));
}

Statement LineParser::set(Statement s) {
    Token what = lexer_.next();
    if (what.kind != Token::kWord) fail(what, "expected a setting");
    if (IsCommand(what.value, "LIBRARY")) {
        expectWord("TO");
        s.kind = Statement::kSetLibrary;
        s.name = lexer_.rest().value;   // none: SET LIBRARY TO alone
        // ADDITIVE keeps the libraries loaded before; vela-host holds one library at a
        // time, so the line loads the one it names, as without the word.
        size_t last = s.name.find_last_of(" \t");
        if (last != std::string::npos && IsCommand(vhost::NameUpper(s.name.substr(last + 1)), "ADDITIVE")) {
            s.name.erase(s.name.find_last_not_of(" \t", last) + 1);
        }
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
                fail(tag, "expected a tag name");
            }
        }
        end();
        return s;
    }
    for (std::string_view setting : {"NEAR", "BELL", "TALK", "EXACT"}) {
        if (!IsCommand(what.value, setting)) continue;
        Token value = lexer_.next();
        if (value.kind != Token::kWord || (value.value != "ON" && value.value != "OFF")) fail(value, "expected ON or OFF");
        s.kind = Statement::kSetting;
        s.name = setting;
        s.on = value.value == "ON";
        end();
        return s;
    }
    fail(what, "unknown setting " + ShownWord(what.spelling));
}

// USE name: a file name as written, or in quotes when it has blanks.
Statement LineParser::use(Statement s) {
    s.kind = Statement::kUse;
    Token rest = lexer_.rest();
    const std::string& text = rest.value;
    if (rest.kind == Token::kEnd) fail(rest, "expected a table name");
    char open = text.front();
    if (open == '"' || open == '\'') {
        size_t close = text.find(open, 1);
        if (close == std::string::npos) fail(rest, "text not closed");
        if (close == 1) fail(rest, "expected a table name");
        if (close + 1 != text.size()) unexpectedIn(text, close + 1, rest.start);
        s.name = text.substr(1, close - 1);
        return s;
    }
    size_t blank = text.find_first_of(" \t");
    if (blank != std::string::npos) unexpectedIn(text, blank, rest.start);
    s.name = text;
    return s;
}

Statement LineParser::indexOn(Statement s) {
    expectWord("ON");
    s.kind = Statement::kIndexOn;
    s.values.push_back(expression());
    expectWord("TAG");
    s.name = name();
    end();
    return s;
}

Statement LineParser::go(Statement s) {
    if (peekWord("TOP")) {
        lexer_.next();
        s.kind = Statement::kGoTop;
    } else {
        if (peekWord("BOTTOM")) fail(lexer_.peek(), "GO BOTTOM is not supported");
        s.kind = Statement::kGo;
        s.values.push_back(expression());
    }
    end();
    return s;
}

// STORE value TO name, ...: each variable (every element of an array) gets the value.
Statement LineParser::store(Statement s) {
    s.kind = Statement::kAssign;
    s.values.push_back(expression());
    expectWord("TO");
    for (;;) {
        s.names.push_back(name());
        if (atEnd()) break;
        expectSymbol(',');
    }
    s.name = s.names.front();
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
        if (peekWord("ALL")) fail(lexer_.peek(), "RELEASE ALL is not supported");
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
    if (text.kind != Token::kText) fail(text, "expected a text");
    if (std::optional<BadLabel> bad = KeysOfText(text.value, s.keys)) {
        throw Refusal{text.start + 1 + bad->at,
                      bad->closed ? "unknown key label " + ShownWord(bad->label) : "key label not closed"};
    }
    Expr literal;
    literal.text = text.value;
    s.values.push_back(std::move(literal));
    end();
    return s;
}

// ---------------------------------------------------------------------------------------
// Lines.

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\f\v") == std::string_view::npos; }

// A comment line: `*` first, or the command NOTE (NOTE = 1 assigns a variable NOTE).
bool IsCommentLine(std::string_view line) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    if (line[first] == '*') return true;
    Lexer words(line.substr(first));
    Token word = words.next();
    if (word.kind != Token::kWord || word.value != "NOTE") return false;
    return !words.peek().is('=');
}

// One statement's text: a line's code, joined with the lines it continues onto (each ';'
// that continues one becomes a blank), and where each byte of it was written.
class StatementText {
public:
    void add(LineCode code, int line) {
        pieces_.push_back({text_.size(), line});
        if (!code.continues) {
            text_ += code.code;
            return;
        }
        code.code.remove_suffix(1);
        text_ += code.code;
        text_ += ' ';
    }
    const std::string& text() const { return text_; }
    int firstLine() const { return pieces_.front().line; }

    // The line, and the column from 1, of a byte of the text (or of its end).
    std::pair<int, int> where(size_t offset) const {
        size_t i = pieces_.size() - 1;
        while (i > 0 && pieces_[i].at > offset) i--;
        return {pieces_[i].line, static_cast<int>(offset - pieces_[i].at + 1)};
    }

private:
    struct Piece {
        size_t at;   // the text from here on was written at the start of `line`
        int line;
    };
    std::string text_;
    std::vector<Piece> pieces_;
};

Statement ParseStatement(const StatementText& text) {
    try {
        return LineParser(text.text(), text.firstLine()).statement();
    } catch (const Refusal& refusal) {
        auto [line, column] = text.where(refusal.offset);
        throw ParseError(line, column, refusal.reason);
    }
}

// The source's lines one by one, numbered from 1. A line ends at LF, CR LF or a lone CR
// (as editors of each platform save it); end-of-file marks (0x1A) that DOS editors leave
// at the end are not part of the program.
class Lines {
public:
    explicit Lines(std::string_view source) : source_(source) {
        while (!source_.empty() && source_.back() == '\x1A') source_.remove_suffix(1);
    }
    bool next(std::string_view& line, int& number) {
        if (start_ >= source_.size()) return false;
        size_t end = source_.find_first_of("\r\n", start_);
        if (end == std::string_view::npos) end = source_.size();
        line = source_.substr(start_, end - start_);
        start_ = end + (source_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        number = ++number_;
        return true;
    }

private:
    std::string_view source_;
    size_t start_ = 0;
    int number_ = 0;
};

}  // namespace

Program ParseProgram(std::string_view source) {
    Program program;
    Lines lines(source);
    std::string_view line;
    int number = 0;
    while (lines.next(line, number)) {
        if (IsCommentLine(line)) continue;
        LineCode code = CodeOfLine(line);
        if (IsBlankLine(code.code)) continue;
        StatementText text;
        text.add(code, number);
        while (code.continues && lines.next(line, number)) {
            code = CodeOfLine(line);
            text.add(code, number);
        }
        program.statements.push_back(ParseStatement(text));
    }
    return program;
}

Expr ParseExpression(std::string_view text) {
    try {
        return LineParser(CodeOfLine(text).code, 1).wholeExpression();
    } catch (const Refusal& refusal) {
        throw ParseError(1, static_cast<int>(refusal.offset + 1), refusal.reason);
    }
}

}  // namespace tryit::program
