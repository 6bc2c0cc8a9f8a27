// Host programs run on a session with the module: how names resolve, arrays, what stops
// a program and what only ends a statement, how arguments reach the library, and the
// host's expression service answering with the program's evaluator.
#include "program/interpreter.h"
#include "program/values.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

namespace {

using tryit::program::FindTable;
using vhost::Value;

TEST(Values, PrintAsTheHostPrintsThem) {
    struct Case {
        Value value;
        const char* shown;
    } cases[] = {
        {Value::Number(1.5, 2), "1.50"},  {Value::Number(3, -1), "3"},      {Value::Number(0.1, -1), "0.1"},
        {Value::Number(-0.0, 2), "0.00"}, {Value::Number(-7, 0), "-7"},     {Value::Integer(-5), "-5"},
        {Value::Logical(true), ".T."},    {Value::Logical(false), ".F."},   {Value::Date("20240131"), "01/31/24"},
        {Value::Date("        "), "  /  /  "}, {Value::Text(" a "), " a "},
    };
    for (const Case& c : cases) EXPECT_EQ(tryit::program::Shown(c.value), c.shown);
}

TEST(Values, StrRoundsHalvesAwayFromZeroAndRightJustifies) {
    struct Case {
        double number;
        int width;
        const char* text;
    } cases[] = {{2.5, 10, "         3"}, {-2.5, 4, "  -3"}, {0.4, 3, "  0"}, {-0.4, 2, " 0"},
                 {123, 2, "**"},          {100041, 10, "    100041"}, {5, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(tryit::program::Str(c.number, c.width), c.text) << c.number;
}

using Program = ProgramBench;

TEST_F(Program, AFieldComesBeforeAVariableOfItsNameInAnyLetterCase) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run("USE people\nLAST = 'variable'\n? last, n, RECNO()\nGO 2\n? Last + '|'"),
              "Smith      7 1\nJones     |\n");
    EXPECT_EQ(errors, 0);
}

TEST_F(Program, ArraysKeepTheirElementsInRowOrder) {
    EXPECT_EQ(Run("DIMENSION a(2, 3)\na(2, 1) = 5\n? a(2, 1), a(4), a(1, 1), a\n"
                  "DIMENSION a(3, 3)\n? a(2, 1), a(3, 3)\n"
                  "a = 'all'\n? a(1, 1) + a(3, 3)\n"
                  "DIMENSION b(2)\nb(2) = 1.25\n? b(2), b(1)"),
              "5 5 .F. .F.\n5 .F.\nallall\n1.25 .F.\n");
    EXPECT_EQ(errors, 0);
}

struct RunTimeError {
    const char* program;
    const char* message;   // after "file:"
};

// The error shows with its place, as the host's error box; the next line runs.
class RunTimeErrors : public ProgramBench, public ::testing::WithParamInterface<RunTimeError> {};

TEST_P(RunTimeErrors, ShowWhereTheyHappenedAndTheProgramGoesOn) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run(GetParam().program + std::string("\n? 'next'")),
              dir + "/test.prg:" + GetParam().message + "\nnext\n");
    EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(BadInput, RunTimeErrors, ::testing::Values(
    RunTimeError{"USE people\n? nope", "2: NOPE: no such field or variable"},
    RunTimeError{"? nope(1)", "1: NOPE(): no such function or array"},
    RunTimeError{"=VELAFOO()", "1: VELAFOO(): no such function or array"},
    RunTimeError{"USE people\nGO 3", "2: GO 3: the table has records 1 to 2"},
    RunTimeError{"USE people\nSET ORDER TO name", "2: no index tag NAME"},
    RunTimeError{"USE people\nINDEX ON N TAG n", "2: INDEX ON needs a text key (STR() and DTOS() make one)"},
    RunTimeError{"GO TOP", "1: no table is open"},
    RunTimeError{"BROWSE", "1: no table is open"},
    RunTimeError{"DIMENSION a(2)\n? a(3)", "2: A: subscript out of range"},
    RunTimeError{"x = 1\nx(1) = 2", "2: X: not an array"},
    RunTimeError{"? 'a' + 1", "1: + needs two texts or two numbers"},
    RunTimeError{"? STR('a')", "1: STR(): needs a number"},
    RunTimeError{"? SET('DELETED')", "1: SET('DELETED') is not known here"}));

// A program read as UTF-8 has its texts in the open table's code page (1252, as shapelib
// writes the tables; 437 while none is open); a program in code page bytes keeps them.
TEST_F(Program, TextsOfAUtf8ProgramAreInTheTablesCodePage) {
    Table("people", {{"Smith", 7}});
    EXPECT_EQ(Run("? 'é'"), "\x82\n");
    EXPECT_EQ(Run("USE people\n? 'é', UPPER('é') + 'x'"), "\xE9 \xC9x\n");
    EXPECT_EQ(Run("? '\xE9', UPPER('\xE9')"), "\xE9 \xC9\n");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Run("? 'Ω'\n? 'ok'"), dir + "/test.prg:1: a text of the program holds U+03A9, which code page 1252 lacks\nok\n");
    EXPECT_EQ(errors, 1);
}

TEST_F(Program, AHostErrorEndsOnlyItsStatement) {
    EXPECT_EQ(Run("? 'a', VELAPERS('x')\n? 'b'"), dir + "/test.prg:1: VelaPers: unrecognized 'x'.\nb\n");
    EXPECT_EQ(errors, 1);
}

// Integer literals go as the host's integers; numbers, and variables, as numbers.
TEST_F(Program, OnlyAnIntegerLiteralIsAnInteger) {
    EXPECT_EQ(Run("=VELAPERS('keylen', 3)\n=VELAPERS('keylen', 3.0)\nk = 3\n=VELAPERS('keylen', k)"),
              dir + "/test.prg:2: Error 901\n" + dir + "/test.prg:4: Error 901\n");
}

TEST_F(Program, ReferencesReachTheLibraryAsTheHostPassesThem) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run("USE people\nINDEX ON UPPER(LAST) TAG last\nmode = 'u'\n=VELAINIT(@mode)\n"
                  "KEYBOARD 'jo'\nBROWSE\n? RECNO(), VELASEARCH()\n=VELAINIT(@nosuch)"),
              "2 JO\n" + dir + "/test.prg:8: Error 12\n");
}

// The library's own evaluations come to the program's evaluator: _DBLCLICK and the
// settings as the program left them, ROW(), COL() and WCOL() of the output window.
TEST_F(Program, TheHostsExpressionServiceUsesTheProgramsEvaluator) {
    Run("SET NEAR ON\n_DBLCLICK = 2");
    vhost::Host& host = session->host();
    ASSERT_TRUE(host.evaluator);
    Value v;
    EXPECT_EQ(host.evaluator("SET('NEAR')", v), 0);
    EXPECT_EQ(v, Value::Text("ON"));
    EXPECT_EQ(host.evaluator("_DBLCLICK", v), 0);
    EXPECT_EQ(v, Value::Number(2));
    EXPECT_EQ(host.evaluator("WCOL()", v), 0);
    EXPECT_EQ(v, Value::Number(80));
    EXPECT_EQ(host.evaluator("nosuch", v), -12);
    EXPECT_EQ(host.evaluator("1 +", v), -10);
    EXPECT_EQ(host.evaluator("UPPER(1)", v), -11);
}

TEST_F(Program, AnInlineDisplayWritesAtTheCursorOfTheOutputWindow) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    session->host().setCursor(3, 10);   // the screen's output position
    Run("USE people\nINDEX ON UPPER(LAST) TAG last\n=VELAINIT('U', '', '*')\nKEYBOARD 'smi'\nBROWSE");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(session->host().window(1).line(3).substr(10, 4), "SMI ");
}

TEST_F(Program, UseFindsTheTableBesideTheProgramInAnyLetterCase) {
    Table("Mixed", {{"a", 1}, {"b", 2}, {"c", 3}});
    EXPECT_EQ(Run("USE mixed\n? RECCOUNT()"), "3\n");   // the current folder has none
    EXPECT_EQ(FindTable(dir + "/MIXED", ""), dir + "/Mixed.dbf");
    EXPECT_EQ(FindTable("mixed.DBF", dir), dir + "/Mixed.dbf");
    EXPECT_EQ(FindTable("nosuch", dir), "nosuch.dbf");   // named as written, for the message
}

}  // namespace
