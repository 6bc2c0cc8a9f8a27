// The evaluator of host-program expressions: literals, fields of the open table, memory
// variables and array elements, `+`, the built-in functions of the subset and the
// library's functions through the module's function table. The host's expression
// service (HostEvaluate) goes through it too, so the library's own evaluations
// ("SET('TALK')", "ROW()", "_DBLCLICK", ...) see what a program sees.
#pragma once

#include "program/ast.h"
#include "session.h"

#include <optional>
#include <string>
#include <vector>

namespace tryit::program {

class Evaluator {
public:
    // Without a session only what needs no host evaluates (literals, +, UPPER, STR, ...).
    explicit Evaluator(Session* session);
    ~Evaluator();   // the host's expression service no longer comes here
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // Serves the host's expression service from now on.
    void serveHostEvaluations();

    // Evaluates at the current record, or at `record` (INDEX ON builds its keys so).
    // Throws RunError, or HostErrorRaised after a library call that raised.
    vhost::Value eval(const Expr& expr, int record = 0);

    // Binds the names in `expr` that are fields of `table` to the field, once.
    static void Bind(Expr& expr, const Table& table);

    static constexpr int32_t kMostElements = 65000;   // the host's limit for one array

    // An array element's row and column (from 1) for these subscripts; a single
    // subscript of a two-dimensional array counts its elements row by row.
    struct Position {
        int row, column;
    };
    Position elementPosition(const std::string& name, const std::vector<Expr>& subscripts, int record = 0);

    const CodePage& codePage() const;
    // A text literal of a program read as UTF-8, in the code page of the open table.
    // Throws RunError for a character the page lacks.
    std::string inCodePage(const std::string& utf8) const;

private:
    vhost::Value name(const Expr& e, int record);
    vhost::Value call(const Expr& e, int record);
    vhost::Value sum(const Expr& e, int record);
    vhost::Value element(const Expr& e, int record);
    vhost::Value library(const Expr& e, int record);
    std::optional<vhost::Value> builtin(const Expr& e, int record);
    int32_t serveEvaluate(const std::string& expression, vhost::Value& result);
    Session& session(const std::string& what);

    Session* session_;
    bool serving_ = false;
};

// Expressions built without text, so that any name a table holds works: a field of
// `table` bound to it, and a call of a function.
Expr BoundField(const Table& table, int field);
Expr Call(std::string function, std::vector<Expr> args);

// The host's message for an element access that failed with this host error number.
std::string ElementProblem(const std::string& name, uint32_t hostError);

}  // namespace tryit::program
