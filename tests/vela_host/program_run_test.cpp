// Host programs run on a session with the module: how names resolve, arrays, what stops
// a program and what only ends a statement, how arguments reach the library, and the
// host's expression service answering with the program's evaluator.
#include "program/errors.h"
#include "program/interpreter.h"
#include "program/values.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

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
        {Value::Number(std::numeric_limits<double>::infinity(), 2), "**********"},
        {Value::Number(-std::numeric_limits<double>::infinity(), -1), "**********"},
        {Value::Number(std::nan(""), 0), "**********"},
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

TEST(Values, StrShowsStarsForANumberThatIsNotFinite) {
    EXPECT_EQ(tryit::program::Str(std::numeric_limits<double>::infinity(), 5), "*****");
    EXPECT_EQ(tryit::program::Str(-std::numeric_limits<double>::infinity(), 1), "*");
    EXPECT_EQ(tryit::program::Str(std::nan(""), 3), "***");
}

// Every count, size, position and code goes through this one conversion: truncated
// toward zero, and an invalid argument (11) when it is not finite or out of range.
TEST(Values, WholeNumbersAreFiniteAndInRange) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min(), kMost = std::numeric_limits<int32_t>::max();
    struct Case {
        double number;
        int32_t least, most;
        int32_t whole;          // when `message` is empty
        const char* message;
    } cases[] = {
        {2.9, 0, 9, 2, ""},
        {-2.9, -9, 9, -2, ""},
        {9.99, 0, 9, 9, ""},
        {2147483647.5, kLeast, kMost, kMost, ""},
        {-2147483648.5, kLeast, kMost, kLeast, ""},
        {10, 0, 9, 0, "X must be from 0 to 9"},
        {-1, 0, 9, 0, "X must be from 0 to 9"},
        {2147483648.0, kLeast, kMost, 0, "X must be from -2147483648 to 2147483647"},
        {-2147483649.0, kLeast, kMost, 0, "X must be from -2147483648 to 2147483647"},
        {kInfinity, kLeast, kMost, 0, "X is not a finite number"},
        {-kInfinity, 0, 9, 0, "X is not a finite number"},
        {std::nan(""), 0, 9, 0, "X is not a finite number"},
    };
    for (const Case& c : cases) {
        try {
            int32_t whole = tryit::program::WholeNumber(c.number, "X", c.least, c.most);
            EXPECT_STREQ(c.message, "") << c.number << " gave " << whole;
            EXPECT_EQ(whole, c.whole) << c.number;
        } catch (const tryit::program::RunError& e) {
            EXPECT_EQ(e.what(), std::string(c.message)) << c.number;
            EXPECT_EQ(e.hostError, tryit::program::kErrorArgument) << c.number;
        }
    }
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

// Numbers that are not finite: z is infinite (a literal past the largest double), q is
// not a number. Wherever a whole number is needed they are invalid arguments.
const std::string kInfinite = "1" + std::string(400, '0');
const std::string kNonFinite = "z = " + kInfinite + "\nq = z + -z\nDIMENSION a(2)\nUSE people\n";

INSTANTIATE_TEST_SUITE_P(NotFinite, RunTimeErrors, ::testing::Values(
    RunTimeError{"USE people\nGO 3000000000", "2: GO: the record must be from -2147483648 to 2147483647"},
    RunTimeError{"USE people\nGO -3000000000", "2: GO: the record must be from -2147483648 to 2147483647"},
    RunTimeError{"DIMENSION b(-1)", "1: DIMENSION B: the number of rows must be from 0 to 65000"},
    RunTimeError{"DIMENSION b(2, 0)", "1: DIMENSION B: the number of columns must be from 1 to 65000"},
    RunTimeError{"DIMENSION b(300, 300)", "1: DIMENSION B: the number of elements must be from 0 to 65000"},
    RunTimeError{"DIMENSION b(65000, 65000)", "1: DIMENSION B: the number of elements must be from 0 to 65000"},
    RunTimeError{"? STR(1, 256)", "1: STR(): the length must be from 0 to 255"},
    RunTimeError{"? CHR(256)", "1: CHR(): the code must be from 0 to 255"},
    RunTimeError{"DIMENSION a(2)\n? a(0)", "2: A: a subscript must be from 1 to 65000"},
    RunTimeError{"DIMENSION a(2)\n? a(1, 70000)", "2: A: a subscript must be from 1 to 65000"},
    RunTimeError{"DIMENSION a(2)\na(-1) = 1", "2: A: a subscript must be from 1 to 65000"}));

struct NonFinite {
    const char* line;      // after kNonFinite: lines 1 to 4
    const char* message;   // the error shown at line 5
};

class NotFiniteNumbers : public ProgramBench, public ::testing::WithParamInterface<NonFinite> {};

TEST_P(NotFiniteNumbers, AreInvalidArgumentsWhereAWholeNumberIsNeeded) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run(kNonFinite + GetParam().line), dir + "/test.prg:5: " + GetParam().message + "\n");
    EXPECT_EQ(errors, 1);
}

INSTANTIATE_TEST_SUITE_P(Uses, NotFiniteNumbers, ::testing::Values(
    NonFinite{"GO z", "GO: the record is not a finite number"},
    NonFinite{"DIMENSION b(z)", "DIMENSION B: the number of rows is not a finite number"},
    NonFinite{"DIMENSION b(q)", "DIMENSION B: the number of rows is not a finite number"},
    NonFinite{"DIMENSION b(2, q)", "DIMENSION B: the number of columns is not a finite number"},
    NonFinite{"? STR(1, z)", "STR(): the length is not a finite number"},
    NonFinite{"? STR(1, q)", "STR(): the length is not a finite number"},
    NonFinite{"? CHR(q)", "CHR(): the code is not a finite number"},
    NonFinite{"? CHR(z)", "CHR(): the code is not a finite number"},
    NonFinite{"? a(q)", "A: a subscript is not a finite number"},
    NonFinite{"? a(1, z)", "A: a subscript is not a finite number"},
    NonFinite{"a(q) = 1", "A: a subscript is not a finite number"},
    NonFinite{"=VELAPERS('keylen', z)", "VELAPERS(): an argument is not a finite number"},
    NonFinite{"=VELAPERS('keylen', q)", "VELAPERS(): an argument is not a finite number"}));

TEST_F(Program, GoToARecordThatIsNotANumberLeavesThePointer) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run(kNonFinite + "GO 2\nGO q\n? 'next'"), dir + "/test.prg:6: GO: the record is not a finite number\nnext\n");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(session->area().recno(), 2);
}

// The host's expression service gives the same refusals as negated host errors; a
// result that is not finite is not given to the library.
TEST_F(Program, TheExpressionServiceRefusesNumbersThatAreNotFinite) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    Run(kNonFinite);
    ASSERT_EQ(errors, 0);
    struct Case {
        const char* expression;
        int32_t status;
    } cases[] = {
        {"CHR(q)", -11}, {"STR(1, z)", -11}, {"a(q)", -11}, {"a(0)", -11}, {"a(3)", -31},
        {"z", -11},      {"q", -11},         {"-z", -11},   {"STR(z)", 0}, {"a(2)", 0},
    };
    vhost::Host& host = session->host();
    for (const Case& c : cases) {
        Value v;
        EXPECT_EQ(host.evaluator(c.expression, v), c.status) << c.expression;
    }
    Value v;
    ASSERT_EQ(host.evaluator("STR(q, 4)", v), 0);
    EXPECT_EQ(v, Value::Text("****"));
}

// Chains of a million terms evaluate in a loop, in every statement that takes an
// expression, and so do runs of a million minus signs; a million arguments are refused
// by count. Nothing here goes deeper into the stack than a chain of two.
std::string Chain(const std::string& first, const std::string& next, size_t terms) {
    std::string text = first;
    for (size_t i = 1; i < terms; i++) text += next;
    return text;
}

constexpr size_t kMillion = 1000000;

struct Long {
    const char* name;
    std::string (*program)();
    std::string printed;
    const char* error;     // the error shown, after "test.prg:"; "" for none
};

void PrintTo(const Long& c, std::ostream* out) { *out << c.name; }

class LongChains : public ProgramBench, public ::testing::WithParamInterface<Long> {};

TEST_P(LongChains, EvaluateInALoop) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    const char* error = GetParam().error;
    EXPECT_EQ(Run(GetParam().program()), GetParam().printed + (*error == 0 ? "" : dir + "/test.prg:" + error + "\n"));
    EXPECT_EQ(errors, *error == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Million, LongChains, ::testing::Values(
    Long{"numbers_assigned", [] { return "x = " + Chain("1", " + 1", kMillion) + "\n? x"; }, "1000000\n", ""},
    Long{"texts_printed", [] { return "? " + Chain("'ab'", "+'ab'", kMillion); }, Chain("ab", "ab", kMillion) + "\n", ""},
    // Each four terms add up to 1: a negative literal, parentheses, a run of signs.
    Long{"mixed",
         [] { return "one = 1\n? " + Chain("1", "+ -1 + (2 + -2) + - -one + 1", kMillion / 4) + " + - -1 + -one"; },
         "250000\n", ""},
    Long{"index_key", [] { return "USE people\nINDEX ON " + Chain("UPPER(LAST)", "+''", kMillion) + " TAG k\n? LAST"; },
         "Jones     \n", ""},
    Long{"go_record", [] { return "USE people\nGO " + Chain("0", "+0", kMillion) + " + 2\n? RECNO()"; }, "2\n", ""},
    Long{"dimension_and_subscript",
         [] { return "DIMENSION a(" + Chain("0", "+0", kMillion) + "+3)\na(" + Chain("1", "+0", kMillion) + ") = 'x'\n? a(1), a(3)"; },
         "x .F.\n", ""},
    Long{"even_signs", [] { return "x = 5\n? " + Chain("-", " -", kMillion) + "x"; }, "5\n", ""},
    Long{"odd_signs", [] { return "x = 5\n? " + Chain("-", " -", kMillion + 1) + "x"; }, "-5\n", ""},
    Long{"signs_on_a_text", [] { return "? " + Chain("-", "-", kMillion) + "'a'"; }, "", "1: - needs a number"},
    Long{"a_text_at_the_end", [] { return "? " + Chain("1", "+1", kMillion) + "+'a'"; }, "",
         "1: + needs two texts or two numbers"},
    Long{"builtin_arguments", [] { return "? STR(" + Chain("1", ",1", kMillion) + ")"; }, "",
         "1: STR(): wrong number of arguments"},
    Long{"library_arguments", [] { return "=VELAVERS(" + Chain("1", ",1", kMillion) + ")"; }, "",
         "1: VELAVERS(): too many arguments"}),
    [](const ::testing::TestParamInfo<Long>& info) { return std::string(info.param.name); });

TEST_F(Program, TheExpressionServiceTakesAMillionTermChain) {
    Value v;
    ASSERT_TRUE(session->host().evaluator);
    EXPECT_EQ(session->host().evaluator(Chain("2", "+2", kMillion), v), 0);
    EXPECT_EQ(v, Value::Number(2000000, 0));
}

// Arrays with no rows: a _VELAINTER of 2 columns and none pairs nothing, and is no error.
TEST_F(Program, AnArrayMayHaveNoRows) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run("DIMENSION e(0), _VELAINTER(0, 2)\ne = 1\n_VELAINTER = 2\n"
                  "USE people\nINDEX ON UPPER(LAST) TAG last\n=VELAINIT('U')\nKEYBOARD 'jo'\nBROWSE\n"
                  "? RECNO(), VELASEARCH()\n? e(1)"),
              "2 JO\n" + dir + "/test.prg:10: E: subscript out of range\n");
    EXPECT_EQ(errors, 1);
    vhost::Host::Shape shape = session->host().shape("_VELAINTER");
    EXPECT_EQ(shape.dimensions, 2);
    EXPECT_EQ(shape.rows, 0);
    EXPECT_EQ(shape.columns, 2);
}

// STORE: one value for each name, every element of an array, a variable even where a
// field of that name is what an expression reads.
TEST_F(Program, StoreGivesOneValueToEachVariable) {
    Table("people", {{"Smith", 7}, {"Jones", 8}});
    EXPECT_EQ(Run("STORE 'v' TO a, b\n? a + b\nDIMENSION c(2)\nSTORE 7 TO c, d\n? c(1), c(2), d\n"
                  "USE people\nSTORE 'x' TO last\n? last"),
              "vv\n7 7 7\nSmith     \n");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(session->host().var("LAST"), Value::Text("x"));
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
