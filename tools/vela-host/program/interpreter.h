// Runs a parsed host program on a session, statement by statement. A host error the
// library raises is shown and the program goes on with its next statement; bad input at
// run time (a table that cannot be opened, an unknown field) stops it.
#pragma once

#include "program/ast.h"
#include "program/evaluator.h"
#include "session.h"

#include <stdexcept>
#include <string>

namespace tryit::program {

// "file:line: reason": what stopped the program.
struct ProgramStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The size a BROWSE window starts with; the terminal fits it to the screen.
constexpr int kBrowseRows = 20;
constexpr int kBrowseColumns = 80;

class Interpreter {
public:
    // `path`: the program's file, for messages and for finding tables beside it.
    Interpreter(Session& session, std::string path);

    // Throws ProgramStopped.
    void run(Program& program);

private:
    void execute(Statement& s);
    void use(const Statement& s);
    void indexOn(Statement& s);
    void go(const Statement& s);
    void assign(const Statement& s);
    void dimension(const Statement& s);
    void print(const Statement& s);
    void browse(const Statement& s);
    TableArea& openArea();

    Session& session_;
    std::string path_;
    Evaluator evaluator_;
};

// Finds a table as USE does: `.dbf` added when missing; a relative path in the current
// folder first, then in `besideFolder`; the last part of the name in any letter case.
// Gives the path to open (the name as written, when nothing is found).
std::string FindTable(const std::string& name, const std::string& besideFolder);

// Runs a BROWSE of the open table through the session's frontend.
void RunBrowse(Session& session, const std::string& title);

}  // namespace tryit::program
