/*
 * Carries out a parsed program one statement at a time against the session's host, table area and
 * library. `run` notes the place of each statement and hands it to `execute`, which picks a
 * handler by the statement's kind; the handlers turn expressions into values through the
 * evaluator. A handler that cannot go on throws, and `run` alone turns that into a report.
 * Handlers and evaluator work on the same session, so what one statement assigns, opens or loads
 * is there for the expressions of the next. Statements on the current table need an earlier USE,
 * which `openArea` checks.
 */
#include "program/interpreter.h"

#include "browse.h"
#include "program/errors.h"
#include "program/key_labels.h"
#include "program/values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace tryit::program {

using vhost::Value;
namespace fs = std::filesystem;

namespace {

// Checks only the type, with `what` naming the statement in the message; whether the number is
// whole and in range is left to WholeNumber.
double NumberFor(const Value& v, const std::string& what) {
    if (!IsNumber(v)) throw RunError(what + " needs a number", kErrorTypeMismatch);
    return NumberOf(v);
}

// The variable, or every element of the array of that name.
void SetWhole(vhost::Host& host, const std::string& name, const Value& v) {
    // The shape has negative dimensions for an unknown name and 0 for a plain variable; both take
    // the value as a variable. An array without rows runs no pass below, so it stays an array and
    // nothing is set.
    vhost::Host::Shape shape = host.shape(name);
    if (shape.dimensions <= 0) {
        host.setVar(name, v);
        return;
    }
    for (int r = 1; r <= shape.rows; r++) {
        // A one-dimensional array is addressed with column 0, and `max` gives it one pass per row
        // even when its shape has no columns.
        for (int c = 1; c <= std::max(shape.columns, 1); c++) host.setElement(name, r, shape.dimensions == 2 ? c : 0, v);
    }
}

}  // namespace

void RunBrowse(Session& session, const std::string& title) {
    Browse browse(session, title, kBrowseRows, kBrowseColumns);
    session.frontend().run(browse);
}

// A SET LIBRARY TO without a name counts too, although it only releases the module.
bool LoadsLibrary(const Program& program) {
    return std::any_of(program.statements.begin(), program.statements.end(),
                       [](const Statement& s) { return s.kind == Statement::kSetLibrary; });
}

Interpreter::Interpreter(Session& session, std::string path, std::string vela50)
    : session_(session), path_(std::move(path)), evaluator_(&session) {
    // From here on the host's own expression service is answered by this evaluator, which lives as
    // long as the interpreter.
    evaluator_.serveHostEvaluations();
    // Reads the member `path_`, since the parameter was moved from in the initializer list.
    libraries_.programFolder = fs::path(path_).parent_path().string();
    libraries_.hostFolder = vhost::DefaultModulePath("");
    libraries_.vela50 = std::move(vela50);
}

// Every error is shown where it happened, and the program goes on with its next line.
void Interpreter::run(Program& program) {
    for (Statement& s : program.statements) {
        // Set before the statement runs, so that an error raised deep in a library call is already
        // shown with its place, as in `main.prg:12`.
        session_.setErrorPlace(path_ + ":" + std::to_string(s.line));
        try {
            execute(s);
        } catch (const HostErrorRaised&) {
            // Shown already, by the session.
        } catch (const RunError& e) {
            session_.reportError(e.what());
        }
    }
    // Errors after the run must not be put down to the last statement.
    session_.setErrorPlace("");
}

// The statement is not const because INDEX ON binds field names inside its own expression tree.
void Interpreter::execute(Statement& s) {
    vhost::Host& host = session_.host();
    switch (s.kind) {
    case Statement::kSetLibrary: setLibrary(s); break;
    case Statement::kUse: use(s); break;
    case Statement::kIndexOn: indexOn(s); break;
    case Statement::kSetOrder:
        if (!openArea().setOrder(s.name)) throw RunError("no index tag " + s.name);
        break;
    case Statement::kGo: go(s); break;
    case Statement::kGoTop: openArea().goTop(); break;
    case Statement::kSetting: host.set(s.name, s.on); break;
    case Statement::kAssign: assign(s); break;
    case Statement::kDimension: dimension(s); break;
    case Statement::kRelease:
        for (const std::string& name : s.names) host.releaseVar(name);
        break;
    // The value is dropped; the expression is evaluated for its effects, such as those of a
    // library function.
    case Statement::kEvaluate: evaluator_.eval(s.values[0]); break;
    case Statement::kPrint: print(s); break;
    case Statement::kBrowse: browse(s); break;
    case Statement::kKeyboard: keyboard(s); break;
    }
}

TableArea& Interpreter::openArea() {
    // Handlers call this before they evaluate anything, so a missing table is reported ahead of a
    // fault in the expressions.
    if (!session_.area().open()) throw RunError("no table is open");
    return session_.area();
}

// The module loaded before is released (its close runs) whether or not the new one loads.
void Interpreter::setLibrary(const Statement& s) {
    if (s.name.empty()) {
        session_.releaseLibrary();
        return;
    }
    std::string reason;
    // FindLibrary gives a path even when it finds nothing, so a missing module also fails here,
    // with the loader's reason.
    if (!session_.loadLibrary(FindLibrary(s.name, libraries_), reason)) {
        throw RunError("cannot load the library " + s.name + ": " + reason);
    }
}

// The keys of a program read as UTF-8 are the characters of the open table's code page.
void Interpreter::keyboard(const Statement& s) {
    std::vector<BufferedKey> keys;
    const Expr& text = s.values[0];
    // Only a literal read as UTF-8 is turned into keys at this point, because the code page
    // depends on the table open when the statement runs. Other texts bring their keys ready in
    // `s.keys`.
    if (text.utf8) {
        KeysOfText(evaluator_.inCodePage(text.text), keys);
    } else {
        keys = s.keys;
    }
    session_.keyboard().insert(session_.keyboard().end(), keys.begin(), keys.end());
}

void Interpreter::use(const Statement& s) {
    // A program path without a folder has an empty parent, which becomes `.` below, the current
    // folder.
    std::string beside = fs::path(path_).parent_path().string();
    std::string error;
    if (!session_.area().use(FindTable(s.name, beside.empty() ? "." : beside), error)) throw RunError(error);
}

// The key expression is bound to the table's fields once, then evaluated per record.
void Interpreter::indexOn(Statement& s) {
    TableArea& area = openArea();
    Expr& key = s.values[0];
    Evaluator::Bind(key, area.table());
    // Evaluates for the record asked for and checks each key, since the type of an expression is
    // known only from its value. A throw from here leaves INDEX ON through `run`.
    auto keyOf = [&](int record) {
        Value v = evaluator_.eval(key, record);
        if (v.kind != Value::kText) {
            throw RunError("INDEX ON needs a text key (STR() and DTOS() make one)", kErrorTypeMismatch);
        }
        return v.text;
    };
    keyOf(1);   // an unknown field stops here, also on an empty table
    area.indexOn(s.name, keyOf);
}

void Interpreter::go(const Statement& s) {
    TableArea& area = openArea();
    int32_t record = WholeNumber(NumberFor(evaluator_.eval(s.values[0]), "GO"), "GO: the record");
    // Records count from 1, so with an empty table every number is refused.
    if (record < 1 || record > area.reccount()) {
        throw RunError("GO " + std::to_string(record) + ": the table has records 1 to " +
                       std::to_string(area.reccount()));
    }
    area.go(record);
}

// name = value and STORE value TO names make memory variables (every element, when a
// name is an array); name(r, c) = value sets one element.
void Interpreter::assign(const Statement& s) {
    vhost::Host& host = session_.host();
    // The value comes before the subscripts and before any change: when it fails, no name of a
    // STORE list has been touched.
    Value v = evaluator_.eval(s.values[0]);
    // Variables get an integer result as an ordinary number with no decimals.
    if (v.kind == Value::kInteger) v = Value::Number(v.integer, 0);
    if (s.subscripts.empty()) {
        if (s.names.empty()) SetWhole(host, s.name, v);
        for (const std::string& name : s.names) SetWhole(host, name, v);
        return;
    }
    // Unlike a plain name, a subscripted one must already be an array; the two ways to fail carry
    // different host error numbers.
    vhost::Host::Shape shape = host.shape(s.name);
    if (shape.dimensions < 0) throw RunError(ElementProblem(s.name, vhost::kHostErrorNoVariable), kErrorNoVariable);
    if (shape.dimensions == 0) throw RunError(ElementProblem(s.name, vhost::kHostErrorNotArray), kErrorNotArray);
    // One subscript is enough for a two-dimensional array: in one of 2 rows and 3 columns, element
    // 4 is row 2, column 1.
    Evaluator::Position at = evaluator_.elementPosition(s.name, s.subscripts);
    uint32_t problem = host.setElement(s.name, at.row, at.column, v);
    if (problem != 0) throw RunError(ElementProblem(s.name, problem), static_cast<int32_t>(problem));
}

// A new array's elements are .F.; an array dimensioned again keeps its elements in order.
// An array may have no rows (a _VELAINTER that pairs nothing).
void Interpreter::dimension(const Statement& s) {
    vhost::Host& host = session_.host();
    constexpr int32_t most = Evaluator::kMostElements;
    // The arrays are made one after another, so those before a failing one stay dimensioned.
    for (const Dimension& d : s.dimensions) {
        std::string what = "DIMENSION " + d.name;
        int32_t rows = WholeNumber(NumberFor(evaluator_.eval(d.rows), what), what + ": the number of rows", 0, most);
        int32_t columns = d.twoDimensional
                              ? WholeNumber(NumberFor(evaluator_.eval(d.columns), what), what + ": the number of columns", 1, most)
                              : 1;
        // Multiplied as double because 65000 by 65000 does not fit in 32 bits. It must come before
        // the `rows * columns` of the resize, which relies on the product being at most 65000.
        WholeNumber(double(rows) * columns, what + ": the number of elements", 0, most);
        std::vector<Value> elements;
        vhost::Host::Shape old = host.shape(d.name);
        // Copies the old elements row by row; an unknown name or a plain variable gives none.
        // Going from 2 by 2 to 2 by 3, the old (2, 1) is the third element and becomes (1, 3).
        for (int r = 1; old.dimensions > 0 && r <= old.rows; r++) {
            for (int c = 1; c <= std::max(old.columns, 1); c++) {
                Value v;
                host.element(d.name, r, old.dimensions == 2 ? c : 0, v);
                elements.push_back(v);
            }
        }
        // Cuts off the elements that no longer fit, or fills up with .F. when the array grows.
        elements.resize(static_cast<size_t>(rows * columns), Value::Logical(false));
        if (d.twoDimensional) {
            host.setArray(d.name, rows, columns, std::move(elements));
        } else {
            host.setArray1(d.name, std::move(elements));
        }
    }
}

void Interpreter::print(const Statement& s) {
    std::string line;
    for (size_t i = 0; i < s.values.size(); i++) {
        if (i > 0) line += ' ';
        line += Shown(evaluator_.eval(s.values[i]));
    }
    // Printed only once every value is known: an error in one of them prints nothing of the line.
    // Without values the line is empty.
    session_.print(line);
}

void Interpreter::browse(const Statement& s) {
    TableArea& area = openArea();
    // The table's alias is the title unless the statement gives one.
    std::string title = area.table().alias();
    if (!s.values.empty()) {
        Value v = evaluator_.eval(s.values[0]);
        if (v.kind != Value::kText) throw RunError("BROWSE TITLE needs a text", kErrorTypeMismatch);
        title = v.text;
    }
    RunBrowse(session_, title);
}

}  // namespace tryit::program
