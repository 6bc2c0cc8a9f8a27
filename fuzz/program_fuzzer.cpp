// libFuzzer target: raw bytes as a host program, as vela-host reads a program file. The
// parser takes the whole input; each expression of a program it accepts is evaluated
// without a host (literals, +, UPPER, STR, CHR, ...: what needs a work area or the
// module is refused), and the input is also parsed as one expression, as the host's
// expression service takes one. Refusals are expected; a crash or a sanitizer report
// is a finding.
//
//   build/fuzz32/program_fuzzer -max_total_time=120 -max_len=131072 [CORPUS] fuzz/corpus-program
#include "program/errors.h"
#include "program/evaluator.h"
#include "program/parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace tryit::program;

void Evaluate(Evaluator& evaluator, const Expr& e) {
    try {
        evaluator.eval(e);
    } catch (const RunError&) {
    }
}

void EvaluateAll(const Program& program) {
    Evaluator evaluator(nullptr);
    for (const Statement& s : program.statements) {
        for (const Expr& e : s.values) Evaluate(evaluator, e);
        for (const Expr& e : s.subscripts) Evaluate(evaluator, e);
        for (const Dimension& d : s.dimensions) {
            Evaluate(evaluator, d.rows);
            if (d.twoDimensional) Evaluate(evaluator, d.columns);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        EvaluateAll(ParseProgram(text));
    } catch (const ParseError&) {
    }
    try {
        Evaluator evaluator(nullptr);
        Evaluate(evaluator, ParseExpression(text));
    } catch (const ParseError&) {
    }
    return 0;
}
