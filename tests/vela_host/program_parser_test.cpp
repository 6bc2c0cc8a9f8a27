// The parser of the host-program subset: what each statement becomes, and the line and
// word at which a line outside the subset is refused.
#include "program/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tryit::program::Expr;
using tryit::program::ParseError;
using tryit::program::ParseExpression;
using tryit::program::ParseProgram;
using tryit::program::Program;
using tryit::program::Statement;

// Parses source that must hold exactly one statement and hands it back. The count is checked with
// EXPECT because ASSERT cannot be used in a function that returns a value; an empty program
// therefore still needs the default Statement, or the index would read past an empty vector.
Statement Only(const std::string& line) {
    Program p = ParseProgram(line);
    EXPECT_EQ(p.statements.size(), 1u) << line;
    return p.statements.empty() ? Statement{} : p.statements[0];
}

struct Accepted {
    const char* line;
    Statement::Kind kind;
    // Upper case for variables, tags and settings, but as written for library and table names,
    // which may be paths. Empty where the statement names nothing or keeps its names elsewhere, as
    // RELEASE and DIMENSION do.
    const char* name;   // the statement's name field
};

class Accepts : public ::testing::TestWithParam<Accepted> {};

// Only the kind and the name are compared here. A STORE to several variables shows its first one
// in name; the full list is checked in StoreGivesTheValueToEachName.
TEST_P(Accepts, AsTheStatementItIs) {
    const Accepted& c = GetParam();
    Statement s = Only(c.line);
    EXPECT_EQ(s.kind, c.kind) << c.line;
    EXPECT_EQ(s.name, c.name) << c.line;
}

// Words cut to four letters, such as inde, stor, keyb and titl, must be taken like the full ones,
// in either case. Several spellings must also end as the same statement: SET ORDER TO with nothing
// or with 0 both leave the name empty, and GO and GOTO are one kind.
INSTANTIATE_TEST_SUITE_P(Lines, Accepts, ::testing::Values(
    Accepted{"SET LIBRARY TO vela50", Statement::kSetLibrary, "vela50"},
    Accepted{"set library to ./lib/vela50.so", Statement::kSetLibrary, "./lib/vela50.so"},
    Accepted{"SET LIBRARY TO", Statement::kSetLibrary, ""},        // releases the library
    Accepted{"SET LIBRARY TO vela50 ADDITIVE", Statement::kSetLibrary, "vela50"},
    Accepted{"set libr to ../lib/vela50.so  addi", Statement::kSetLibrary, "../lib/vela50.so"},
    Accepted{"SET LIBRARY TO ADDITIVE", Statement::kSetLibrary, "ADDITIVE"},   // a module of that name
    Accepted{"set libr to  \t", Statement::kSetLibrary, ""},
    Accepted{"USE data/Customers.DBF", Statement::kUse, "data/Customers.DBF"},
    Accepted{"USE \"my tables/old customers\"", Statement::kUse, "my tables/old customers"},
    Accepted{"INDEX ON UPPER(last) + first TAG name", Statement::kIndexOn, "NAME"},
    Accepted{"inde on last tag x", Statement::kIndexOn, "X"},
    Accepted{"SET ORDER TO name", Statement::kSetOrder, "NAME"},
    Accepted{"SET ORDER TO TAG name", Statement::kSetOrder, "NAME"},
    Accepted{"SET ORDER TO 0", Statement::kSetOrder, ""},
    Accepted{"SET ORDER TO", Statement::kSetOrder, ""},
    Accepted{"GO 12", Statement::kGo, ""},
    Accepted{"GOTO 12", Statement::kGo, ""},
    Accepted{"go top", Statement::kGoTop, ""},
    Accepted{"SET EXACT ON", Statement::kSetting, "EXACT"},
    Accepted{"set exac off", Statement::kSetting, "EXACT"},
    Accepted{"x = 1", Statement::kAssign, "X"},
    Accepted{"a(2, 1) = 'z'", Statement::kAssign, "A"},
    Accepted{"STORE 0 TO _vexitkey", Statement::kAssign, "_VEXITKEY"},
    Accepted{"stor 'u' TO a, b", Statement::kAssign, "A"},
    Accepted{"DIMENSION a(3), b(2, 2)", Statement::kDimension, ""},
    Accepted{"DIMENSION _VELAINTER(0, 2)", Statement::kDimension, ""},
    Accepted{"DIME a(3)", Statement::kDimension, ""},
    Accepted{"RELEASE x, y", Statement::kRelease, ""},
    Accepted{"=VELAINIT(\"U\", @prefix)", Statement::kEvaluate, ""},
    Accepted{"? 'a', 1", Statement::kPrint, ""},
    Accepted{"?", Statement::kPrint, ""},
    Accepted{"? .T., .f., .Y., .n.", Statement::kPrint, ""},
    Accepted{"BROWSE", Statement::kBrowse, ""},
    Accepted{"BROW TITLE \"Customers\"", Statement::kBrowse, ""},
    Accepted{"browse titl 'x'", Statement::kBrowse, ""},
    Accepted{"KEYBOARD \"ab{ENTER}\"", Statement::kKeyboard, ""},
    Accepted{"keyb 'a'", Statement::kKeyboard, ""},
    // A statement goes on on the next line after a ';' that ends its line.
    Accepted{"? 'a', ;\n  'b'", Statement::kPrint, ""},
    Accepted{"x = 1 + ; && the rest follows\n2", Statement::kAssign, "X"},
    Accepted{"USE ;\ncustomers", Statement::kUse, "customers"},
    // A command word followed by = is a memory variable of that name.
    Accepted{"browse = 3", Statement::kAssign, "BROWSE"},
    Accepted{"note = 3", Statement::kAssign, "NOTE"}));

struct Refused {
    // A std::string rather than a const char*, since one row holds a zero byte that would end a C
    // string early.
    std::string source;
    int line;
    // Line and column both count from 1. Where something is missing at the end of a line, the
    // column is one past the last character that counts, without trailing blanks or a comment:
    // "USE" gives 4, and "x = 1 +   && comment" gives 8.
    int column;
    std::string reason;
};

class Refuses : public ::testing::TestWithParam<Refused> {};

TEST_P(Refuses, WithTheLineTheColumnAndTheReason) {
    const Refused& c = GetParam();
    try {
        ParseProgram(c.source);
        ADD_FAILURE() << "accepted: " << c.source;
    } catch (const ParseError& e) {
        EXPECT_EQ(e.line, c.line) << c.source;
        EXPECT_EQ(e.column, c.column) << c.source;
        EXPECT_EQ(e.reason, c.reason) << c.source;
        // The message is put together from the same three fields, so a refusal of LIST ALL reads
        // "1:1: unknown command LIST".
        EXPECT_EQ(e.what(), std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.reason);
    }
}

// Wraps the number 1 in depth copies of open and close: Nested("(", 2, ")") is "((1))". An open
// text with two parentheses adds two levels per copy, so 33 copies of "F((" make 66.
std::string Nested(const std::string& open, int depth, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; i++) text += open;
    text += "1";
    for (int i = 0; i < depth; i++) text += close;
    return text;
}

// For nesting, the column is that of the parenthesis that opens level 65. With "F((" after "x = ",
// 32 copies use up 64 levels and 96 characters, and the next call's parenthesis is two further on:
// 4 + 96 + 2 = 102. Long words in a reason are cut to 40 characters and "...", so a message stays
// short whatever the source holds.
INSTANTIATE_TEST_SUITE_P(Lines, Refuses, ::testing::Values(
    Refused{"LIST ALL", 1, 1, "unknown command LIST"},
    Refused{"? 1\n\n* comment\n  SKIP 2", 4, 3, "unknown command SKIP"},
    Refused{"x", 1, 1, "unknown command x"},
    Refused{") x", 1, 1, "expected a command"},
    Refused{"SET DELETED ON", 1, 5, "unknown setting DELETED"},
    Refused{"SET NEAR MAYBE", 1, 10, "expected ON or OFF"},
    Refused{"SET LIBRARY vela50", 1, 13, "expected TO"},
    Refused{"USE", 1, 4, "expected a table name"},
    Refused{"USE customers EXCLUSIVE", 1, 15, "unexpected EXCLUSIVE"},
    Refused{"USE 'old customers' b", 1, 21, "unexpected b"},
    Refused{"USE \"old", 1, 5, "text not closed"},
    Refused{"INDEX ON LAST TO last.idx", 1, 15, "expected TAG"},
    Refused{"GO BOTTOM", 1, 4, "GO BOTTOM is not supported"},
    Refused{"STORE 1", 1, 8, "expected TO"},
    Refused{"STORE 1 TO a(1)", 1, 13, "expected ,"},
    Refused{"? 1 - 2", 1, 5, "unexpected -"},
    Refused{"? \"open", 1, 3, "text not closed"},
    Refused{"? 'a' 'b'", 1, 7, "unexpected 'b'"},
    Refused{"? a $ b", 1, 5, "unexpected $"},
    Refused{"? 12abc", 1, 3, "malformed number 12abc"},
    Refused{"? (1 + 2", 1, 9, "expected )"},
    Refused{"? F(1 2)", 1, 7, "expected , or )"},
    Refused{"?? 1", 1, 2, "expected an expression"},
    Refused{"x = ", 1, 4, "expected an expression"},
    Refused{"x = 1 +   && comment", 1, 8, "expected an expression"},
    Refused{"DIMENSION a(", 1, 13, "expected an expression"},
    Refused{"RELEASE ALL", 1, 9, "RELEASE ALL is not supported"},
    Refused{"BROWSE FIELDS last", 1, 8, "expected TITLE"},
    Refused{"KEYBOARD \"a{FOO}b\"", 1, 12, "unknown key label {FOO}"},
    Refused{"KEYBOARD 'ab' \n KEYBOARD '{CTRL+}'", 2, 12, "unknown key label {CTRL+}"},
    Refused{"KEYBOARD \"{ESC\"", 1, 11, "key label not closed"},
    Refused{"KEYBOARD x", 1, 10, "expected a text"},
    Refused{"? @x", 1, 3, "@name passes a variable only as an argument of a function"},
    // Control bytes are named by their value, never written raw.
    Refused{std::string("? 1\0", 4), 1, 4, "unexpected byte 0x00"},
    Refused{"\x1b[2J", 1, 1, "unexpected byte 0x1B"},
    Refused{"? 'a' 'b\x07'", 1, 7, "unexpected 'b\\x07'"},
    Refused{"KEYBOARD '{\x01}'", 1, 11, "unknown key label {\\x01}"},
    Refused{"? 'a' " + std::string(100, 'b'), 1, 7, "unexpected " + std::string(40, 'b') + "..."},
    // In a statement that goes on over lines, the line and column where it was written.
    Refused{"? 1 + ;\n  2 + ;\n  $", 3, 3, "unexpected $"},
    Refused{"x = 1 + ;\n", 1, 10, "expected an expression"},
    // Deeper than 64: parentheses, calls, both.
    Refused{"? " + Nested("(", 65, ")"), 1, 67, "nested too deeply"},
    Refused{"? " + Nested("UPPER(", 65, ")"), 1, 2 + 64 * 6 + 6, "nested too deeply"},
    Refused{"x = " + Nested("F((", 33, "))"), 1, 4 + 32 * 3 + 2, "nested too deeply"}));

TEST(Parser, SkipsCommentsAndKeepsLineNumbers) {
    Program p = ParseProgram("* a comment line\n  * another\n\nx = 1 && a comment after\r\n? \"a && b\"\n"
                             "NOTE a comment too\n  note\n? 'a;', ;\n 'b' ;\r\n + 'c'\n&& only a comment\n? 1");
    ASSERT_EQ(p.statements.size(), 4u);
    EXPECT_EQ(p.statements[0].line, 4);
    EXPECT_EQ(p.statements[1].line, 5);
    EXPECT_EQ(p.statements[1].values[0].text, "a && b");   // inside a text it is no comment
    EXPECT_EQ(p.statements[2].line, 8);                    // a statement over three lines
    ASSERT_EQ(p.statements[2].values.size(), 2u);
    EXPECT_EQ(p.statements[2].values[0].text, "a;");       // inside a text it continues nothing
    EXPECT_EQ(p.statements[2].values[1].kind, Expr::kAdd);
    EXPECT_EQ(p.statements[3].line, 12);
}

// Line ends as each platform's editors save them, and the end-of-file marks DOS editors
// leave at the end: the same statements on the same lines.
TEST(Parser, TakesEveryLineEndAndADosEndOfFileMark) {
    const char* sources[] = {
        "? 1\n\n? 'a'\n",   "? 1\r\n\r\n? 'a'\r\n", "? 1\r\r? 'a'\r",
        "? 1\n\r\n? 'a'",   "? 1\n\n? 'a'\x1a",       "? 1\r\n\r\n? 'a'\r\n\x1a\x1a",
    };
    for (const char* source : sources) {
        Program p = ParseProgram(source);
        ASSERT_EQ(p.statements.size(), 2u) << source;
        EXPECT_EQ(p.statements[0].line, 1) << source;
        EXPECT_EQ(p.statements[1].line, 3) << source;
        EXPECT_EQ(p.statements[1].values.at(0).text, "a") << source;
    }
    // A mark before the end is a byte of the program like any other.
    EXPECT_THROW(ParseProgram("? 1\x1a\n? 2"), ParseError);
}

// Whether a literal is an integer goes by how it is written, and trailing zeros count as decimals:
// 1.50 has two, .5 has one, and 10 and -3 are integers.
TEST(Parser, NumbersKeepTheirDecimalsAndIntegersAreMarked) {
    Expr e = ParseExpression("VELAPERS('keylen', 10, 1.50, -3, .5)");
    ASSERT_EQ(e.kind, Expr::kCall);
    ASSERT_EQ(e.args.size(), 5u);
    EXPECT_EQ(e.name, "VELAPERS");
    EXPECT_TRUE(e.args[1].integer);
    EXPECT_FALSE(e.args[2].integer);
    EXPECT_EQ(e.args[2].decimals, 2);
    EXPECT_TRUE(e.args[3].integer);        // a negative literal stays an integer literal
    EXPECT_EQ(e.args[3].number, -3);
    EXPECT_EQ(e.args[4].decimals, 1);
}

// A text ends only at the delimiter that matches its opening one, so the other kinds can stand
// inside it unescaped. The reference keeps its name in upper case and without the @; it is
// accepted here because it is a function's argument.
TEST(Parser, TextsInAllThreeDelimitersAndReferences) {
    Expr e = ParseExpression("F('a\"b', \"c'd\", [e'\"f], @name)");
    ASSERT_EQ(e.args.size(), 4u);
    EXPECT_EQ(e.args[0].text, "a\"b");
    EXPECT_EQ(e.args[1].text, "c'd");
    EXPECT_EQ(e.args[2].text, "e'\"f");
    EXPECT_EQ(e.args[3].kind, Expr::kReference);
    EXPECT_EQ(e.args[3].name, "NAME");
}

// The outer sum holds a, the group and 1 as three operands side by side. The parenthesised b + c
// keeps a node of its own with two operands instead of being merged into the outer one.
TEST(Parser, AChainOfPlusIsOneNodeAndParenthesesGroup) {
    Expr e = ParseExpression("a + (b + c) + 1");
    ASSERT_EQ(e.kind, Expr::kAdd);
    ASSERT_EQ(e.args.size(), 3u);
    EXPECT_EQ(e.args[0].kind, Expr::kName);
    EXPECT_EQ(e.args[1].kind, Expr::kAdd);
    EXPECT_EQ(e.args[1].args.size(), 2u);
    EXPECT_EQ(e.args[2].kind, Expr::kNumber);
}

// A run of minus signs: a literal takes the sign; anything else keeps one negation, or
// two for an even run (which still asks for a number).
TEST(Parser, RunsOfMinusSignsStayShallow) {
    struct Case {
        const char* text;
        Expr::Kind kind;
        // How many kNegate nodes stand above the operand: three signs before x leave one, two
        // signs leave two. A literal has none, since its sign goes into the number.
        int negations;
        double number;
    } cases[] = {
        {"- - - 3", Expr::kNumber, 0, -3}, {"- - 3", Expr::kNumber, 0, 3}, {"-x", Expr::kNegate, 1, 0},
        {"- - x", Expr::kNegate, 2, 0},    {"- - - x", Expr::kNegate, 1, 0},
    };
    for (const Case& c : cases) {
        Expr e = ParseExpression(c.text);
        EXPECT_EQ(e.kind, c.kind) << c.text;
        int negations = 0;
        const Expr* at = &e;
        for (; at->kind == Expr::kNegate; at = &at->args[0]) negations++;
        EXPECT_EQ(negations, c.negations) << c.text;
        // The number is compared for literals only; in the rows with x the 0 is just a filler.
        if (c.kind == Expr::kNumber) {
            EXPECT_EQ(e.number, c.number) << c.text;
        }
    }
}

TEST(Parser, LogicalsInEitherSpelling) {
    Statement s = Only("? .T., .t., .Y., .y., .F., .f., .N., .n.");
    ASSERT_EQ(s.values.size(), 8u);
    for (size_t i = 0; i < s.values.size(); i++) {
        EXPECT_EQ(s.values[i].kind, Expr::kLogical) << i;
        // The four true spellings come first in the line, so indexes 0 to 3 must be true and 4 to
        // 7 false.
        EXPECT_EQ(s.values[i].logical, i < 4) << i;
    }
}

// The value is parsed once and stored once, beside a list of two names, rather than as one
// assignment per name.
TEST(Parser, StoreGivesTheValueToEachName) {
    Statement s = Only("STORE 'x' TO a, _vexitkey");
    EXPECT_EQ(s.names, (std::vector<std::string>{"A", "_VEXITKEY"}));
    ASSERT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.values[0].text, "x");
}

// A chain of a million terms, and a million arguments, parse in loops: the tree is as
// shallow as a short one, and copying and destroying it recurse no deeper.
TEST(Parser, MillionTermChainsAndArgumentListsStayFlat) {
    constexpr size_t kTerms = 1000000;
    std::string chain = "x = 1";
    std::string arguments = "? F(1";
    // Starts at 1 because both texts already hold their first term, which makes exactly kTerms
    // operands and arguments.
    for (size_t i = 1; i < kTerms; i++) {
        chain += " + 1";
        arguments += ",1";
    }
    Program p = ParseProgram(chain + "\n" + arguments + ")");
    ASSERT_EQ(p.statements.size(), 2u);
    EXPECT_EQ(p.statements[0].values[0].kind, Expr::kAdd);
    EXPECT_EQ(p.statements[0].values[0].args.size(), kTerms);
    EXPECT_EQ(p.statements[1].values[0].args.size(), kTerms);
    // Copied while the first tree is still alive, so that the end of the test destroys two of
    // them. A tree nested one level per plus sign would recurse a million calls deep here and
    // could exhaust the stack.
    Program copy = p;
    EXPECT_EQ(copy.statements[0].values[0].args.size(), kTerms);
}

// 64 levels is the last depth accepted, and a call counts as one level just as a bare parenthesis
// does. The minus signs in "-(" add none of their own, or 64 copies would already be too many.
TEST(Parser, TakesNestingAsDeepAsTheHostAllows) {
    EXPECT_NO_THROW(ParseExpression(Nested("(", 64, ")")));
    EXPECT_NO_THROW(ParseExpression(Nested("F(", 64, ")")));
    EXPECT_NO_THROW(ParseExpression(Nested("-(", 64, ")")));
    try {
        ParseExpression("1 + " + Nested("(", 65, ")"));
        ADD_FAILURE() << "65 parentheses accepted";
    } catch (const ParseError& e) {
        // The four characters of "1 + " come before the parentheses, so the 65th stands in column
        // 4 + 65 = 69.
        EXPECT_EQ(e.what(), std::string("1:69: nested too deeply"));
    }
}

// A pause is an entry in the same list as the key presses, which keeps its place among them. For
// Ctrl+Y the sum is the code 25 plus the flag 0x2000, that is 25 + 8192 = 8217.
TEST(Parser, KeyboardKeepsItsKeysInOrder) {
    Statement s = Only("KEYBOARD 'a{CTRL+Y}{PAUSE 0.5}'");
    ASSERT_EQ(s.keys.size(), 3u);
    EXPECT_EQ(s.keys[0].key.code, static_cast<uint32_t>('a'));
    EXPECT_EQ(s.keys[1].key.sum(), 8217u);
    EXPECT_DOUBLE_EQ(s.keys[2].pauseSeconds, 0.5);
}

}  // namespace
