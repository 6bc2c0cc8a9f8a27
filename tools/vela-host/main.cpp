// vela-host: the try-it program. It loads the module into the emulated host, serves the
// host's services from a real work area, and browses a table or runs a host program, in
// the terminal or (--batch) without one.
#include "batch.h"
#include "file_kind.h"
#include "program/evaluator.h"
#include "program/interpreter.h"
#include "program/parser.h"
#include "session.h"
#include "terminal/terminal.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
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

// Gives "" and the file's bytes in `text`, or the message naming the file and the reason.
std::string ReadProgramFile(const std::string& path, std::string& text) {
    if (std::string problem = NotARegularFile(path); !problem.empty()) return problem;
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": " + std::strerror(errno);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return path + ": could not be read";
    text = bytes.str();
    return "";
}

constexpr const char* kOutOfMemory = "vela-host: out of memory";

// The message of what stopped vela-host.
std::string Stopped(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return kOutOfMemory;
    return std::string("vela-host: ") + e.what();
}

// Table mode: the table ordered on UPPER() of its first character field, _VELAINTER
// filled with the code page's case pairs, the search started, the browse. Gives the
// message that stopped it, "" when the browse ran.
std::string BrowseTable(Session& session, const std::string& path) {
    std::string error;
    if (!session.area().use(path, error)) return error;
    const Table& table = session.area().table();
    const Field* character = nullptr;
    for (const Field& f : table.fields()) {
        if (f.type == 'C' && character == nullptr) character = &f;
    }
    if (character == nullptr) return path + ": the table has no character field to order the browse on";

    program::Evaluator evaluator(&session);
    evaluator.serveHostEvaluations();
    program::Expr key = program::ParseExpression("UPPER(" + character->name + ")");
    program::Evaluator::Bind(key, table);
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
    // Refused before the terminal is taken, without one too.
    std::string stopped = NotARegularFile(o.file);
    if (!stopped.empty()) {
        std::cerr << stopped << '\n';
        return 1;
    }
    try {
        TerminalFrontend terminal;
        Session session(terminal, o.module);
        terminal.attach(session);
        stopped = BrowseTable(session, o.file);
    } catch (const std::exception& e) {
        stopped = Stopped(e);
    }
    // The terminal is given back by now: the message shows on the person's screen.
    if (stopped.empty()) return 0;
    std::cerr << stopped << '\n';
    return 1;
}

int RunProgram(const Options& o) {
    std::string source;
    if (std::string problem = ReadProgramFile(o.file, source); !problem.empty()) {
        std::cerr << problem << '\n';
        return 1;
    }
    program::Program parsed;
    try {
        parsed = program::ParseProgram(source);
    } catch (const program::ParseError& e) {
        std::cerr << o.file << ":" << e.line << ": " << e.word << '\n';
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
        stopped = Stopped(e);
    }
    std::cout.flush();
    if (stopped.empty()) return 0;
    std::cerr << stopped << '\n';
    return 1;
}

int Run(int argc, char** argv) {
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

}  // namespace

// Whatever escapes (memory may run out anywhere, even while a message is made) ends
// vela-host with a message and status 1; the message for memory needs none.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(kOutOfMemory, stderr);
        std::fputs("\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vela-host: %s\n", e.what());
    } catch (...) {
        std::fputs("vela-host: stopped by a failure of its own\n", stderr);
    }
    return 1;
}
