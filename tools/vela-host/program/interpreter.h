// Runs a parsed host program on a session, statement by statement. Every run-time error
// (one the library raises, an unknown function or field, a table that cannot be opened,
// ...) is shown where it happened and the program goes on with its next statement; the
// session counts them.
#pragma once

#include "program/ast.h"
#include "program/evaluator.h"
#include "program/find_file.h"
#include "session.h"

#include <string>

namespace tryit::program {

// The size a BROWSE window starts with; the terminal fits it to the screen.
constexpr int kBrowseRows = 20;
constexpr int kBrowseColumns = 80;

class Interpreter {
public:
    // `path`: the program's file, for messages and for finding tables and modules beside
    // it. `vela50`: the module SET LIBRARY TO vela50 loads ("": the one found beside the
    // program or beside vela-host).
    Interpreter(Session& session, std::string path, std::string vela50 = "");

    void run(Program& program);

private:
    void execute(Statement& s);
    void setLibrary(const Statement& s);
    void keyboard(const Statement& s);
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
    LibraryPlaces libraries_;
};

// Whether the program has a SET LIBRARY TO: it then starts without a module.
bool LoadsLibrary(const Program& program);

// Runs a BROWSE of the open table through the session's frontend.
void RunBrowse(Session& session, const std::string& title);

}  // namespace tryit::program
