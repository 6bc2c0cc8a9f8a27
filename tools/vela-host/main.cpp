// vela-host: the try-it program. It loads the module into the emulated host, serves the
// host's services from a real work area, and browses a table or runs a host program, in
// the terminal or (--batch) without one.
#include "batch.h"
#include "program/evaluator.h"
#include "program/interpreter.h"
#include "program/parser.h"
#include "session.h"
#include "terminal/terminal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using namespace tryit;

constexpr const char* kUsage =
    "usage: vela-host [--module PATH] TABLE.dbf               browse a table in the terminal\n"
    "       vela-host [--module PATH] PROGRAM.prg             run a host program in the terminal\n"
    "       vela-host [--module PATH] --batch PROGRAM.prg     run it without a terminal\n"
    "       vela-host --help\n"
    "The module is the one beside vela-host unless --module names another. In batch mode\n"
    "what the program prints and the host's messages go to standard output.\n";

struct Options {
    std::string module = vhost::DefaultModulePath();
    std::string file;
    bool batch = false;
    bool help = false;
};

bool EndsWithDbf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".dbf";
}

std::optional<Options> ParseCommandLine(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--batch") {
            o.batch = true;
        } else if (a == "--module" && i + 1 < argc) {
            o.module = argv[++i];
        } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
            return std::nullopt;
        } else {
            o.file = a;
        }
    }
    if (o.help) return o;
    if (o.file.empty() || (o.batch && EndsWithDbf(o.file))) return std::nullopt;
    return o;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return !in.bad();
}

// Table mode: the table ordered on UPPER() of its first character field, _VELAINTER
// filled with the code page's case pairs, the search started, the browse. Gives the
// message that stopped it, "" when the browse ran.
std::string BrowseTable(Session& session, const std::string& path) {
    std::string error;
    if (!session.area().use(path, error)) return error;
    const Table& table = session.area().table();
    const std::vector<Field>& fields = table.fields();
    auto character = std::find_if(fields.begin(), fields.end(), [](const Field& f) { return f.type == 'C'; });
    if (character == fields.end()) return path + ": the table has no character field to order the browse on";

    // The key is built with the field bound, not written as text: any name a table holds works.
    program::Evaluator evaluator(&session);
    evaluator.serveHostEvaluations();
    program::Expr key =
        program::Call("UPPER", {program::BoundField(table, static_cast<int>(character - fields.begin()))});
    session.area().indexOn(character->name, [&](int record) { return evaluator.eval(key, record).text; });

    std::vector<vhost::Value> pairs;
    for (auto [lower, upper] : session.codePage().nationalPairs()) {
        pairs.push_back(vhost::Value::Number(lower, 0));
        pairs.push_back(vhost::Value::Number(upper, 0));
    }
    if (!pairs.empty()) session.host().setArray("_VELAINTER", static_cast<int>(pairs.size() / 2), 2, pairs);
    session.host().call("VELAINIT", {vhost::Arg::Text("U"), vhost::Arg::Text(""), vhost::Arg::Text("Seek:")});
    session.reportHostEvents();
    program::RunBrowse(session, table.alias());
    return "";
}

int RunTable(const Options& o) {
    std::string stopped;
    try {
        TerminalFrontend terminal;
        Session session(terminal, o.module);
        terminal.attach(session);
        stopped = BrowseTable(session, o.file);
    } catch (const std::exception& e) {
        stopped = std::string("vela-host: ") + e.what();
    }
    // The terminal is given back by now: the message shows on the person's screen.
    if (stopped.empty()) return 0;
    std::cerr << stopped << '\n';
    return 1;
}

int RunProgram(const Options& o) {
    std::string source;
    if (!ReadFile(o.file, source)) {
        std::cerr << o.file << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    program::Program parsed;
    try {
        parsed = program::ParseProgram(source);
    } catch (const program::ParseError& e) {
        std::cerr << o.file << ":" << e.what() << '\n';
        return 1;
    }

    std::string stopped;
    try {
        if (o.batch) {
            BatchFrontend batch(std::cout);
            Session session(batch, o.module);
            program::Interpreter(session, o.file).run(parsed);
        } else {
            TerminalFrontend terminal;
            Session session(terminal, o.module);
            terminal.attach(session);
            program::Interpreter(session, o.file).run(parsed);
            terminal.waitForKey();
        }
    } catch (const program::ProgramStopped& e) {
        stopped = e.what();
    } catch (const std::exception& e) {
        stopped = std::string("vela-host: ") + e.what();
    }
    std::cout.flush();
    if (stopped.empty()) return 0;
    std::cerr << stopped << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseCommandLine(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << kUsage;
        return 0;
    }
    return EndsWithDbf(options->file) ? RunTable(*options) : RunProgram(*options);
}
