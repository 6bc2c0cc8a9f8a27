/*
 * Computes the value of an expression tree by recursion, for the program's statements and for
 * expressions the library sends back while one of its calls runs. Names resolve against the open
 * table and then the host's variables; calls resolve against arrays, built-ins and the module's
 * functions in turn. Failures travel as exceptions, and the service for the library turns nearly
 * all of them into negated error numbers. The session is optional: literals, arithmetic and some
 * built-ins work without it, and whatever needs the host asks session(), which throws when there
 * is none.
 */
#include "program/evaluator.h"

#include "program/errors.h"
#include "program/parser.h"
#include "program/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace tryit::program {

using vhost::Value;

// The session is not owned and may be null. Once serving has begun it must outlive the evaluator,
// since the destructor reaches into its host.
Evaluator::Evaluator(Session* session) : session_(session) {}

Evaluator::~Evaluator() {
    // The host's callback captures `this`, so it must go before the object does. An evaluator that
    // never served leaves the callback alone, as it may belong to another.
    if (serving_) session_->host().evaluator = nullptr;
}

void Evaluator::serveHostEvaluations() {
    if (session_ == nullptr) return;
    session_->host().evaluator = [this](const std::string& expression, Value& result) {
        return serveEvaluate(expression, result);
    };
    serving_ = true;
}

// Runs inside a library call: nothing may be thrown back through the library's frames,
// so every failure becomes the negated host error number the service gives.
int32_t Evaluator::serveEvaluate(const std::string& expression, Value& result) {
    try {
        result = eval(ParseExpression(expression));
        // Checked inside the try, so that a RunError from it also reaches the library as a number.
        if (IsNumber(result)) FiniteNumber(NumberOf(result), expression);   // the library takes no infinity
        return 0;
    } catch (const ParseError&) {
        return -kErrorSyntax;
    } catch (const RunError& e) {
        return -e.hostError;
    } catch (const std::bad_alloc&) {
        throw;   // the host's own failure: the service hands it on once the library returned
    } catch (...) {
        // HostErrorRaised arrives here too, when the expression itself called a library function
        // that raised an error; the result is then -10.
        return -kErrorSyntax;
    }
}

Session& Evaluator::session(const std::string& what) {
    if (session_ == nullptr) throw RunError(what + ": no host to ask");
    return *session_;
}

const CodePage& Evaluator::codePage() const {
    // Without a session, texts are taken to be in code page 437.
    return session_ != nullptr ? session_->codePage() : *CodePage::Numbered(437);
}

std::string Evaluator::inCodePage(const std::string& utf8) const {
    std::string bytes;
    char32_t lacking = 0;
    if (codePage().fromUtf8(utf8, bytes, lacking)) return bytes;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(lacking));
    throw RunError(std::string("a text of the program holds ") + code + ", which code page " +
                       std::to_string(codePage().number()) + " lacks",
                   kErrorArgument);
}

// Looks field names up once, ahead of evaluation over many records. A name that is no field of the
// table stays unbound and is looked up again when evaluated. The tree keeps the table's address,
// so the binding counts only while that same Table object is the open one.
void Evaluator::Bind(Expr& expr, const Table& table) {
    if (expr.kind == Expr::kName) {
        expr.boundField = table.fieldIndex(expr.name);
        expr.boundTable = expr.boundField >= 0 ? &table : nullptr;
    }
    for (Expr& arg : expr.args) Bind(arg, table);
}

Expr BoundField(const Table& table, int field) {
    Expr e;
    e.kind = Expr::kName;
    // at() throws std::out_of_range for a field index the table does not have.
    e.name = table.fields().at(static_cast<size_t>(field)).name;
    e.boundTable = &table;
    e.boundField = field;
    return e;
}

Expr Call(std::string function, std::vector<Expr> args) {
    Expr e;
    e.kind = Expr::kCall;
    e.name = std::move(function);
    e.args = std::move(args);
    return e;
}

// A `record` above 0 makes fields read from that record; otherwise they come from the current one.
// The number is passed down through the whole tree, so an index key can be computed without moving
// the record pointer.
Value Evaluator::eval(const Expr& e, int record) {
    switch (e.kind) {
    case Expr::kText: return Value::Text(e.utf8 ? inCodePage(e.text) : e.text);
    case Expr::kNumber: return Value::Number(e.number, e.decimals);
    case Expr::kLogical: return Value::Logical(e.logical);
    case Expr::kName: return name(e, record);
    case Expr::kCall: return call(e, record);
    case Expr::kAdd: return sum(e, record);
    case Expr::kNegate: {
        Value v = eval(e.args[0], record);
        if (!IsNumber(v)) throw RunError("- needs a number", kErrorTypeMismatch);
        // A negated integer becomes an ordinary number with 0 decimals.
        return Value::Number(-NumberOf(v), v.kind == Value::kInteger ? 0 : v.decimals);
    }
    case Expr::kReference: throw RunError("@" + e.name + ": a reference is an argument of a library function");
    }
    throw RunError("an expression outside the subset");
}

namespace {

// total + term, in place: texts joined, numbers added with the more decimals of the two.
void Add(Value& total, const Value& term) {
    if (total.kind == Value::kText && term.kind == Value::kText) {
        total.text += term.text;
        return;
    }
    if (IsNumber(total) && IsNumber(term)) {
        auto decimals = [](const Value& v) { return v.kind == Value::kInteger ? 0 : v.decimals; };
        // A negative count of decimals in either term makes the sum's count -1. Otherwise the
        // larger wins: 1.5 + 2.25 has 2 decimals.
        int d = decimals(total) < 0 || decimals(term) < 0 ? -1 : std::max(decimals(total), decimals(term));
        total = Value::Number(NumberOf(total) + NumberOf(term), d);
        return;
    }
    throw RunError("+ needs two texts or two numbers", kErrorTypeMismatch);
}

}  // namespace

// A chain of + from the left, in one loop however many terms it has.
Value Evaluator::sum(const Expr& e, int record) {
    // The first term sets the type for the chain: a text followed by a number is a type mismatch,
    // as nothing is converted.
    Value total = eval(e.args[0], record);
    for (size_t i = 1; i < e.args.size(); i++) Add(total, eval(e.args[i], record));
    return total;
}

// A field of the open table first, then a memory variable (an array's name alone stands
// for its first element), as the host resolves a name.
Value Evaluator::name(const Expr& e, int record) {
    if (session_ != nullptr && session_->area().open()) {
        const Table& table = session_->area().table();
        // The bound index is used only if the open table is the one it was bound to; for another
        // table the field is searched by name.
        int field = e.boundTable == &table ? e.boundField : table.fieldIndex(e.name);
        if (field >= 0) return table.value(record > 0 ? record : session_->area().recno(), field);
    }
    Session& s = session(e.name);
    // `dimensions` is negative when the variable does not exist, 0 for a plain variable, and 1 or
    // 2 for an array.
    vhost::Host::Shape shape = s.host().shape(e.name);
    if (shape.dimensions < 0) throw RunError(e.name + ": no such field or variable", kErrorNoVariable);
    if (shape.dimensions == 0) return *s.host().var(e.name);
    Value first;
    uint32_t problem = s.host().element(e.name, 1, shape.dimensions == 2 ? 1 : 0, first);
    if (problem != 0) throw RunError(ElementProblem(e.name, problem), static_cast<int32_t>(problem));
    return first;
}

// name(...): an array element when such an array exists, else a function.
Value Evaluator::call(const Expr& e, int record) {
    // Arrays come first, so an array named like a built-in hides it; built-ins in turn hide
    // library functions of the same name.
    if (session_ != nullptr && session_->host().shape(e.name).dimensions > 0) return element(e, record);
    if (std::optional<Value> v = builtin(e, record)) return *v;
    if (session_ != nullptr && session_->host().routine(e.name) != nullptr) return library(e, record);
    throw RunError(e.name + "(): no such function or array", kErrorNoVariable);
}

std::string ElementProblem(const std::string& name, uint32_t hostError) {
    switch (hostError) {
    case vhost::kHostErrorNoVariable: return name + ": no such variable";
    case vhost::kHostErrorNotArray: return name + ": not an array";
    default: return name + ": subscript out of range";
    }
}

// Turns subscripts into a row and column counted from 1, with column 0 for a single dimension. One
// subscript into a two-dimensional array counts along the rows: with 3 columns, subscript 5 gives
// row (5-1)/3+1 = 2 and column (5-1)%3+1 = 2. Whether the array exists and holds that position is
// left to the host's element call.
Evaluator::Position Evaluator::elementPosition(const std::string& name, const std::vector<Expr>& subscripts,
                                               int record) {
    if (subscripts.empty() || subscripts.size() > 2) throw RunError(name + ": one or two subscripts", kErrorSubscript);
    std::vector<int> at;
    for (const Expr& subscript : subscripts) {
        Value v = eval(subscript, record);
        if (!IsNumber(v)) throw RunError(name + ": a subscript must be a number", kErrorTypeMismatch);
        at.push_back(WholeNumber(NumberOf(v), name + ": a subscript", 1, kMostElements));
    }
    vhost::Host::Shape shape = session(name).host().shape(name);
    if (at.size() == 2) return {at[0], at[1]};
    if (shape.dimensions == 2 && shape.columns > 0) {
        return {(at[0] - 1) / shape.columns + 1, (at[0] - 1) % shape.columns + 1};
    }
    return {at[0], 0};
}

Value Evaluator::element(const Expr& e, int record) {
    Position at = elementPosition(e.name, e.args, record);
    Value v;
    uint32_t problem = session(e.name).host().element(e.name, at.row, at.column, v);
    if (problem != 0) throw RunError(ElementProblem(e.name, problem), static_cast<int32_t>(problem));
    return v;
}

// A function of the module's table, called as the host calls it: integer literals go
// as integers, other numbers as numbers, @name by reference. A function that gives no
// result gives .T.; one that raised a host error ends the statement.
Value Evaluator::library(const Expr& e, int record) {
    Session& s = session(e.name);
    // Refused before any argument is evaluated, so nested calls have no effect in that case.
    if (e.args.size() > static_cast<size_t>(kParamBlockMaxSlots)) {
        throw RunError(e.name + "(): too many arguments", kErrorArgument);
    }
    std::string what = e.name + "(): an argument";
    std::vector<vhost::Arg> args;
    for (const Expr& arg : e.args) {
        if (arg.kind == Expr::kReference) {
            // The variable's name is passed without reading its value.
            args.push_back(vhost::Arg::Ref(arg.name));
        } else if (arg.kind == Expr::kNumber && arg.integer) {
            args.push_back(vhost::Arg::Integer(WholeNumber(arg.number, what)));
        } else {
            Value v = eval(arg, record);
            if (v.kind == Value::kNumber) FiniteNumber(v.number, what);
            args.push_back(vhost::Arg::Of(std::move(v)));
        }
    }
    vhost::Outcome outcome = s.host().call(e.name, args);
    // Reported before the throw: whoever catches HostErrorRaised relies on the error having been
    // shown already.
    s.reportHostEvents();
    if (outcome.raised) throw HostErrorRaised{};
    return outcome.returned ? outcome.result : Value::Logical(true);
}

}  // namespace tryit::program
