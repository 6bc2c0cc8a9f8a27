// The differential runner: the Linux module and its Windows twin in one process (a
// winelib program), each driven through its own emulated host with the same session
// input, and what the two hosts saw compared action by action. Two pairs: the test
// modules vela50_faults.so and vela50_faults.dll (with the library's fault hooks) and
// the product modules vela50.so and vela50.dll (whose missing switch leaves the hooks
// out). Inputs are files of the session fuzzer's form (a corpus) and inputs of a seeded
// generator of the runner's own.
//
//   differential [--count N] [--seed S] [--workers W --worker I] [--findings DIR]
//                [--pair faults|product] [--actions N] [--show] [FILE|DIRECTORY]...
//
// Prints each finding (the input, the action, the first differing line of each host, or
// a broken invariant of the action driver's checks that both share) and writes its input
// to DIR; ends with a tally line for scripts/differential.sh.
// --show prints the Linux module's record of each input, line by line.
// Exits 1 when there was a finding.
#include "comparison.h"
#include "module.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using differential::Difference;
using differential::SessionRecord;

struct Pair {
    std::string name;
    std::string linuxModule, windowsModule;
    uint64_t inputs = 0, findings = 0;
};

struct Options {
    uint64_t count = 0;
    uint64_t seed = 0;
    bool seedGiven = false;
    uint32_t workers = 1, worker = 0;
    std::string findings;
    std::string pair;
    size_t actions = 400;  // as the fuzzer runs a session
    bool show = false;     // print the Linux module's record of each input
    std::vector<std::string> paths;
};

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr, "differential: %s\nusage: differential [--count N] [--seed S] [--workers W --worker I] "
                         "[--findings DIR] [--pair faults|product] [--actions N] [--show] [FILE|DIRECTORY]...\n", why);
    std::exit(2);
}

uint64_t NumberArg(int argc, char** argv, int& i) {
    if (i + 1 >= argc) Usage("an option lacks its number");
    char* end = nullptr;
    uint64_t n = std::strtoull(argv[++i], &end, 10);
    if (end == argv[i] || *end != '\0') Usage("not a number");
    return n;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--count") o.count = NumberArg(argc, argv, i);
        else if (a == "--seed") { o.seed = NumberArg(argc, argv, i); o.seedGiven = true; }
        else if (a == "--workers") o.workers = static_cast<uint32_t>(NumberArg(argc, argv, i));
        else if (a == "--worker") o.worker = static_cast<uint32_t>(NumberArg(argc, argv, i));
        else if (a == "--actions") o.actions = NumberArg(argc, argv, i);
        else if (a == "--show") o.show = true;
        else if (a == "--findings" && i + 1 < argc) o.findings = argv[++i];
        else if (a == "--pair" && i + 1 < argc) o.pair = argv[++i];
        else if (!a.empty() && a[0] == '-') Usage(("unknown option " + a).c_str());
        else o.paths.push_back(a);
    }
    if (o.workers == 0 || o.worker >= o.workers) Usage("--worker must be below --workers");
    if (!o.pair.empty() && o.pair != "faults" && o.pair != "product") Usage("--pair is faults or product");
    if (!o.seedGiven) {
        if (const char* fromEnvironment = std::getenv("VELA_DIFF_SEED")) {
            o.seed = std::strtoull(fromEnvironment, nullptr, 10);
        } else {
            o.seed = std::random_device{}();
        }
    }
    return o;
}

// The folder of this program, as a Linux path: the Linux modules lie beside it.
std::string ProgramFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Usage), &info) == 0 || info.dli_fname == nullptr) return "./";
    std::string path = info.dli_fname;
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corpus: files given, and the files of folders given, in name order.
std::vector<std::string> CorpusFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& p : paths) {
        if (!fs::is_directory(p)) {
            files.push_back(p);
            continue;
        }
        std::vector<std::string> inFolder;
        for (const auto& entry : fs::directory_iterator(p)) {
            if (entry.is_regular_file()) inFolder.push_back(entry.path().string());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

// Generated input number `index` of the campaign `seed`: 1 to 2048 bytes, the fuzzer's
// length limit, each input made from a seed of its own so that any share of the
// numbers between workers gives the same inputs.
std::string GeneratedInput(uint64_t seed, uint64_t index) {
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                           static_cast<uint32_t>(index), static_cast<uint32_t>(index >> 32)};
    std::mt19937 generator(sequence);
    size_t length = 1 + generator() % 2048;
    std::string input(length, '\0');
    for (char& c : input) c = static_cast<char>(generator() & 0xFF);
    return input;
}

std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

class Runner {
public:
    Runner(const Options& options) : options_(options) {
        std::string folder = ProgramFolder();
        if (options.pair != "product") pairs_.push_back({"faults", folder + "vela50_faults.so", vhost::DefaultModulePath("vela50_faults.dll")});
        if (options.pair != "faults") pairs_.push_back({"product", folder + "vela50.so", vhost::DefaultModulePath("vela50.dll")});
        // Every module stays loaded for the whole run; each session's hosts load it again.
        for (const Pair& pair : pairs_) {
            for (const std::string& path : {pair.linuxModule, pair.windowsModule}) {
                auto module = std::make_unique<vhost::Module>();
                if (!module->load(path)) throw std::runtime_error(module->error());
                pinned_.push_back(std::move(module));
            }
        }
    }

    void run(const std::string& name, const std::string& input) {
        if (!options_.findings.empty()) {
            // Kept when a module brings the process down, for the script to report.
            std::ofstream(current(), std::ios::binary) << input;
        }
        bool trace = std::getenv("VELA_TRACE") != nullptr;
        for (Pair& pair : pairs_) {
            if (trace) std::fprintf(stderr, "--- %s on %s\n", name.c_str(), pair.linuxModule.c_str());
            SessionRecord onLinux = differential::RecordSession(pair.linuxModule, input, options_.actions, trace);
            if (trace) std::fprintf(stderr, "--- %s on %s\n", name.c_str(), pair.windowsModule.c_str());
            SessionRecord onWindows = differential::RecordSession(pair.windowsModule, input, options_.actions, trace);
            pair.inputs++;
            if (options_.show) show(pair, onLinux);
            if (auto difference = differential::FirstDifference(onLinux, onWindows)) {
                pair.findings++;
                report(pair, name, input, *difference, onLinux.size());
            } else if (size_t action = 0; auto broken = differential::FirstViolation(onLinux, action)) {
                // The same on both builds, and still a fault: the driver's checks failed.
                pair.findings++;
                report(pair, name, input, {action, 0, *broken, *broken}, onLinux.size());
            }
        }
    }

    void finish(double seconds, uint64_t corpus, uint64_t generated) {
        if (!options_.findings.empty()) fs::remove(current());
        std::printf("tally worker %u corpus %llu generated %llu seconds %.2f", options_.worker,
                    static_cast<unsigned long long>(corpus), static_cast<unsigned long long>(generated), seconds);
        for (const Pair& pair : pairs_) {
            std::printf(" %s %llu %llu", pair.name.c_str(), static_cast<unsigned long long>(pair.inputs),
                        static_cast<unsigned long long>(pair.findings));
        }
        std::printf("\n");
    }

    bool found() const {
        for (const Pair& pair : pairs_) {
            if (pair.findings != 0) return true;
        }
        return false;
    }

private:
    std::string current() const { return options_.findings + "/worker-" + std::to_string(options_.worker) + ".current"; }

    void report(const Pair& pair, const std::string& name, const std::string& input, const Difference& d,
                size_t actions) {
        std::string saved = "(not saved)";
        if (!options_.findings.empty()) {
            saved = options_.findings + "/" + pair.name + "-" + Hex(std::hash<std::string>{}(input));
            std::ofstream(saved, std::ios::binary) << input;
        }
        std::printf("finding (%s pair): input %s, %s, line %zu; saved as %s\n  %s: %s\n  %s: %s\n",
                    pair.name.c_str(), name.c_str(), differential::ActionName(d, actions).c_str(), d.line,
                    saved.c_str(), fs::path(pair.linuxModule).filename().c_str(), d.onLinux.substr(0, 2000).c_str(),
                    fs::path(pair.windowsModule).filename().c_str(), d.onWindows.substr(0, 2000).c_str());
        std::fflush(stdout);
    }

    static void show(const Pair& pair, const SessionRecord& record) {
        for (size_t a = 0; a < record.size(); a++) {
            for (const std::string& line : record[a].lines) std::printf("%s %zu: %s\n", pair.name.c_str(), a, line.c_str());
        }
    }

    const Options& options_;
    std::vector<Pair> pairs_;
    std::vector<std::unique_ptr<vhost::Module>> pinned_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    if (!options.findings.empty()) fs::create_directories(options.findings);
    try {
        Runner runner(options);
        auto start = std::chrono::steady_clock::now();
        std::vector<std::string> corpus = CorpusFiles(options.paths);
        uint64_t corpusRun = 0, generatedRun = 0;
        for (size_t i = options.worker; i < corpus.size(); i += options.workers) {
            runner.run(corpus[i], ReadFile(corpus[i]));
            corpusRun++;
        }
        for (uint64_t k = options.worker; k < options.count; k += options.workers) {
            runner.run("generated " + std::to_string(options.seed) + ":" + std::to_string(k), GeneratedInput(options.seed, k));
            generatedRun++;
        }
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        runner.finish(elapsed.count(), corpusRun, generatedRun);
        return runner.found() ? 1 : 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "differential: %s\n", failure.what());
        return 2;
    }
}
