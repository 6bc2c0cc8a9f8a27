// vela-host: the try-it program. It loads the module into the emulated host, serves the
// host's services from a real work area, and browses a table or runs a host program, in
// the terminal or (--batch) without one.
#include "batch.h"
#include "file_kind.h"
#include "program/evaluator.h"
#include "program/interpreter.h"
#include "program/parser.h"
#include "program/source_text.h"
#include "session.h"
#include "terminal/terminal.h"

#include <algorithm>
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
    "usage: vela-host [--module PATH] TABLE.dbf                 browse a table in the terminal\n"
    "       vela-host [--module PATH] PROGRAM.prg               run a host program in the terminal\n"
    "       vela-host [--module PATH] --batch [--raw] PROGRAM.prg\n"
    "                                                           run it without a terminal\n"
    "       vela-host --help\n"
    "The module is the one beside vela-host unless --module names another; a program with\n"
    "SET LIBRARY TO loads what it names, and `vela50` is the --module one. In batch mode\n"
    "what the program prints, the host's messages and errors go to standard output, in the\n"
    "locale's character set (--raw: the table's code page bytes). The exit status is 1 when\n"
    "an error occurred, 2 for a wrong command line.\n";

struct Options {
    std::string module;   // --module PATH; "" when not given
    std::string file;
    bool batch = false;
    bool raw = false;
    bool help = false;

    std::string defaultModule() const { return module.empty() ? vhost::DefaultModulePath() : module; }
};

bool EndsWithDbf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".dbf";
}

// A module named without a folder is the file of that name in the current folder, as a
// person means it; the loader would look for such a name on the system's library path.
std::string ModuleArgument(const std::string& path) {
    return path.find_first_of("/\\:") == std::string::npos ? "./" + path : path;
}

std::optional<Options> ParseCommandLine(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--batch") {
            o.batch = true;
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--module" && i + 1 < argc) {
            o.module = ModuleArgument(argv[++i]);
        } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
            return std::nullopt;
        } else {
            o.file = a;
        }
    }
    if (o.help) return o;
    if (o.file.empty() || (o.batch && EndsWithDbf(o.file)) || (o.raw && !o.batch)) return std::nullopt;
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

// A stop signal or the end of the terminal: by now the library is closed and the
// terminal given back (or left alone when it is gone).
int Ended(const TerminalEnded& e) {
    std::cout.flush();
    std::cerr << e.reason << '\n';
    return e.status;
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
        Session session(terminal, o.defaultModule());
        terminal.attach(session);
        stopped = BrowseTable(session, o.file);
    } catch (const TerminalEnded& e) {
        return Ended(e);
    } catch (const std::exception& e) {
        stopped = Stopped(e);
    }
    // The terminal is given back by now: the message shows on the person's screen.
    if (stopped.empty()) return 0;
    std::cerr << stopped << '\n';
    return 1;
}

// A program with SET LIBRARY TO starts without a module; every run-time error is shown
// and the program goes on. Status 1 when one occurred (or the program did not parse).
int RunProgram(const Options& o) {
    std::string source;
    if (std::string problem = ReadProgramFile(o.file, source); !problem.empty()) {
        std::cerr << problem << '\n';
        return 1;
    }
    program::Program parsed;
    try {
        parsed = program::ReadProgram(source);
    } catch (const program::ParseError& e) {
        std::cerr << o.file << ":" << e.what() << '\n';
        return 1;
    }

    std::string startModule = program::LoadsLibrary(parsed) ? "" : o.defaultModule();
    int errors = 0;
    std::string stopped;
    try {
        if (o.batch) {
            EndBatchOnStopSignals();
            BatchFrontend batch(std::cout, o.raw ? OutputEncoding::kRaw : LocaleEncoding());
            Session session(batch, startModule);
            batch.attach(session);
            program::Interpreter(session, o.file, o.module).run(parsed);
            errors = session.errorsReported();
        } else {
            TerminalFrontend terminal;
            Session session(terminal, startModule);
            terminal.attach(session);
            program::Interpreter(session, o.file, o.module).run(parsed);
            errors = session.errorsReported();
            terminal.waitForKey();
        }
    } catch (const TerminalEnded& e) {
        return Ended(e);
    } catch (const std::exception& e) {
        stopped = Stopped(e);
    }
    std::cout.flush();
    if (!stopped.empty()) std::cerr << stopped << '\n';
    return stopped.empty() && errors == 0 ? 0 : 1;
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
