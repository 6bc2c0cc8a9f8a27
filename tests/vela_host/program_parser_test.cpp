// The parser of the host-program subset: what each statement becomes, and the line and
// word at which a line outside the subset is refused.
#include "program/parser.h"

#include <gtest/gtest.h>

namespace {

using tryit::program::Expr;
using tryit::program::ParseError;
using tryit::program::ParseExpression;
using tryit::program::ParseProgram;
using tryit::program::Program;
using tryit::program::Statement;

Statement Only(const std::string& line) {
    Program p = ParseProgram(line);
    EXPECT_EQ(p.statements.size(), 1u) << line;
    return p.statements.empty() ? Statement{} : p.statements[0];
}

struct Accepted {
    const char* line;
    Statement::Kind kind;
    const char* name;   // the statement's name field
};

class Accepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(Accepts, AsTheStatementItIs) {
    const Accepted& c = GetParam();
    Statement s = Only(c.line);
    EXPECT_EQ(s.kind, c.kind) << c.line;
    EXPECT_EQ(s.name, c.name) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, Accepts, ::testing::Values(
    Accepted{"SET LIBRARY TO vela50", Statement::kSetLibrary, "vela50"},
    Accepted{"set library to ./lib/vela50.so", Statement::kSetLibrary, "./lib/vela50.so"},
    Accepted{"USE data/Customers.DBF", Statement::kUse, "data/Customers.DBF"},
    Accepted{"USE \"my tables/old customers\"", Statement::kUse, "my tables/old customers"},
    Accepted{"INDEX ON UPPER(last) + first TAG name", Statement::kIndexOn, "NAME"},
    Accepted{"SET ORDER TO name", Statement::kSetOrder, "NAME"},
    Accepted{"SET ORDER TO TAG name", Statement::kSetOrder, "NAME"},
    Accepted{"SET ORDER TO 0", Statement::kSetOrder, ""},
    Accepted{"SET ORDER TO", Statement::kSetOrder, ""},
    Accepted{"GO 12", Statement::kGo, ""},
    Accepted{"go top", Statement::kGoTop, ""},
    Accepted{"SET EXACT ON", Statement::kSetting, "EXACT"},
    Accepted{"x = 1", Statement::kAssign, "X"},
    Accepted{"a(2, 1) = 'z'", Statement::kAssign, "A"},
    Accepted{"DIMENSION a(3), b(2, 2)", Statement::kDimension, ""},
    Accepted{"DIME a(3)", Statement::kDimension, ""},
    Accepted{"RELEASE x, y", Statement::kRelease, ""},
    Accepted{"=VELAINIT(\"U\", @prefix)", Statement::kEvaluate, ""},
    Accepted{"? 'a', 1", Statement::kPrint, ""},
    Accepted{"?", Statement::kPrint, ""},
    Accepted{"BROWSE", Statement::kBrowse, ""},
    Accepted{"BROW TITLE \"Customers\"", Statement::kBrowse, ""},
    Accepted{"KEYBOARD \"ab{ENTER}\"", Statement::kKeyboard, ""},
    // A command word followed by = is a memory variable of that name.
    Accepted{"browse = 3", Statement::kAssign, "BROWSE"}));

struct Refused {
    const char* source;
    int line;
    const char* word;
};

class Refuses : public ::testing::TestWithParam<Refused> {};

TEST_P(Refuses, WithTheLineAndTheWord) {
    const Refused& c = GetParam();
    try {
        ParseProgram(c.source);
        ADD_FAILURE() << "accepted: " << c.source;
    } catch (const ParseError& e) {
        EXPECT_EQ(e.line, c.line) << c.source;
        EXPECT_EQ(e.word, c.word) << c.source;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Refuses, ::testing::Values(
    Refused{"LIST ALL", 1, "LIST"},
    Refused{"? 1\n\n* comment\nSKIP 2", 4, "SKIP"},
    Refused{"SET DELETED ON", 1, "DELETED"},
    Refused{"SET NEAR MAYBE", 1, "MAYBE"},
    Refused{"USE", 1, "USE"},
    Refused{"USE customers EXCLUSIVE", 1, "EXCLUSIVE"},
    Refused{"INDEX ON LAST TO last.idx", 1, "TO"},
    Refused{"GO BOTTOM", 1, "BOTTOM"},
    Refused{"? 1 - 2", 1, "-"},
    Refused{"? \"open", 1, "\"open"},
    Refused{"? 'a' 'b'", 1, "'b'"},
    Refused{"? a $ b", 1, "$"},
    Refused{"? 12abc", 1, "12abc"},
    Refused{"x = ", 1, "="},
    Refused{"DIMENSION a(", 1, "("},
    Refused{"RELEASE ALL", 1, "ALL"},
    Refused{"BROWSE FIELDS last", 1, "FIELDS"},
    Refused{"KEYBOARD \"a{FOO}b\"", 1, "{FOO}"},
    Refused{"KEYBOARD \"{ESC\"", 1, "{ESC"},
    Refused{"KEYBOARD x", 1, "x"},
    Refused{"? @x", 1, "@"},
    Refused{"x", 1, "x"}));

TEST(Parser, SkipsCommentsAndKeepsLineNumbers) {
    Program p = ParseProgram("* a comment line\n  * another\n\nx = 1 && a comment after\r\n? \"a && b\"\n");
    ASSERT_EQ(p.statements.size(), 2u);
    EXPECT_EQ(p.statements[0].line, 4);
    EXPECT_EQ(p.statements[1].line, 5);
    EXPECT_EQ(p.statements[1].values[0].text, "a && b");   // inside a text it is no comment
}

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

TEST(Parser, TextsInAllThreeDelimitersAndReferences) {
    Expr e = ParseExpression("F('a\"b', \"c'd\", [e'\"f], @name)");
    ASSERT_EQ(e.args.size(), 4u);
    EXPECT_EQ(e.args[0].text, "a\"b");
    EXPECT_EQ(e.args[1].text, "c'd");
    EXPECT_EQ(e.args[2].text, "e'\"f");
    EXPECT_EQ(e.args[3].kind, Expr::kReference);
    EXPECT_EQ(e.args[3].name, "NAME");
}

TEST(Parser, PlusJoinsFromTheLeftAndParenthesesGroup) {
    Expr e = ParseExpression("a + (b + c)");
    ASSERT_EQ(e.kind, Expr::kAdd);
    EXPECT_EQ(e.args[0].kind, Expr::kName);
    EXPECT_EQ(e.args[1].kind, Expr::kAdd);
}

TEST(Parser, RefusesNestingDeeperThanTheHostAllows) {
    EXPECT_NO_THROW(ParseExpression(std::string(60, '(') + "1" + std::string(60, ')')));
    EXPECT_THROW(ParseExpression(std::string(100, '(') + "1" + std::string(100, ')')), ParseError);
    EXPECT_THROW(ParseExpression(std::string(100, '-') + "1"), ParseError);
}

TEST(Parser, KeyboardKeepsItsKeysInOrder) {
    Statement s = Only("KEYBOARD 'a{CTRL+Y}{PAUSE 0.5}'");
    ASSERT_EQ(s.keys.size(), 3u);
    EXPECT_EQ(s.keys[0].key.code, static_cast<uint32_t>('a'));
    EXPECT_EQ(s.keys[1].key.sum(), 8217u);
    EXPECT_DOUBLE_EQ(s.keys[2].pauseSeconds, 0.5);
}

}  // namespace
