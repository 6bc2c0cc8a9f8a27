// Prints what a table of customers costs at 10,000 and 1,000,000 records: opening it,
// INDEX ON UPPER(LAST), and one keystroke of the incremental search from the key event
// to the record pointer, through the real module and the table's work area. Beside it,
// the same keys found by a linear scan of the same keys in memory: the first record in
// index order whose key starts with the typed text.
//
//   workarea_bench [COUNT...]     10000 1000000 by default

#include "emulated_host.h"
#include "keys.h"
#include "workarea/table_area.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What a person types, in lower case, one search each; the last is found nowhere.
const char32_t* const kWords[] = {U"smith", U"ñúñez", U"öztürk", U"åkesson", U"müller", U"garcía",
                                  U"van dyke", U"zúñiga", U"þórsson", U"wright", U"o'brien", U"xylophone"};

constexpr int kRounds = 5;  // each word typed this many times, so a cold first run counts little

std::string Typed(const tryit::CodePage& page, const char32_t* word) {
    std::string bytes;
    for (const char32_t* c = word; *c != 0; c++) bytes += static_cast<char>(page.byteOf(*c));
    return bytes;
}

// The linear scan: every key looked at, the least one that starts with `prefix` kept
// (the lower record number among equal keys, as the index orders them).
int Scan(const vhost::IndexOrder& order, int count, const std::string& prefix) {
    int best = 0;
    for (int record = 1; record <= count; record++) {
        const std::string& key = order.keyOf(record);
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        if (best == 0 || key < order.keyOf(best)) best = record;
    }
    return best;
}

struct Figures {
    int count = 0;
    double writeMs = 0, openMs = 0, indexMs = 0;
    std::vector<double> keyUs, seekUs, scanUs;
    int keys = 0, disagreements = 0;
};

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One typed character: the key it made, and where the keystroke left the pointer.
struct Keystroke {
    std::string prefix;
    bool found;
    int record;
};

// Types a word, timing each key event alone, then Ctrl+Y for the next word.
void Type(vhost::Host& host, tryit::TableArea& area, const std::string& typed, Figures& f,
          std::vector<Keystroke>& keystrokes) {
    std::string prefix;
    for (char c : typed) {
        Clock::time_point start = Clock::now();
        host.key(static_cast<unsigned char>(c));
        f.keyUs.push_back(MillisecondsSince(start) * 1000);
        host.advance(0.1);  // a brisk typist: well inside the reset interval
        prefix += static_cast<char>(area.table().codePage().upper(static_cast<unsigned char>(c)));
        keystrokes.push_back({prefix, area.found(), host.recno()});
    }
    tryit::KeyEvent reset = tryit::CtrlLetter('y');
    host.key(reset.code, reset.modifiers);
}

// The same keys by the index order's seek alone and by the linear scan, each checked
// against where the keystroke left the pointer. Run after the typing, so that a scan's
// sweep through every key does not leave the keystrokes' caches cold.
void Compare(const tryit::TableArea& area, const std::vector<Keystroke>& keystrokes, Figures& f) {
    std::vector<int> sought;
    for (const Keystroke& k : keystrokes) {
        Clock::time_point start = Clock::now();
        vhost::IndexOrder::Seek seek = area.order()->seek(k.prefix, false, false);
        f.seekUs.push_back(MillisecondsSince(start) * 1000);
        sought.push_back(seek.found ? seek.record : 0);
    }
    for (size_t i = 0; i < keystrokes.size(); i++) {
        const Keystroke& k = keystrokes[i];
        Clock::time_point start = Clock::now();
        int scanned = Scan(*area.order(), area.reccount(), k.prefix);
        f.scanUs.push_back(MillisecondsSince(start) * 1000);
        f.keys++;
        // Not found with NEAR off: the library puts the pointer back, the scan finds 0.
        bool agree = sought[i] == scanned && (scanned != 0 ? k.found && k.record == scanned : !k.found);
        if (!agree) f.disagreements++;
    }
}

bool Measure(const std::string& dir, int count, Figures& f) {
    f.count = count;
    std::string table = dir + "/customers-" + std::to_string(count) + ".dbf";
    std::string writer = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/sample_writer";
    Clock::time_point start = Clock::now();
    std::string command = writer + " " + table + " " + std::to_string(count);
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "workarea_bench: %s failed\n", command.c_str());
        return false;
    }
    f.writeMs = MillisecondsSince(start);

    tryit::TableArea area;
    std::string error;
    start = Clock::now();
    if (!area.use(table, error)) {
        std::fprintf(stderr, "workarea_bench: %s\n", error.c_str());
        return false;
    }
    f.openMs = MillisecondsSince(start);
    const tryit::Table& t = area.table();
    int last = t.fieldIndex("LAST");
    start = Clock::now();
    area.indexOn("LAST", [&](int record) { return t.codePage().upper(t.value(record, last).text); });
    f.indexMs = MillisecondsSince(start);

    vhost::Host host;
    host.attachWorkArea(&area);
    std::vector<vhost::Value> elements;
    auto pairs = t.codePage().nationalPairs();
    for (auto [lower, upper] : pairs) {
        elements.push_back(vhost::Value::Number(lower));
        elements.push_back(vhost::Value::Number(upper));
    }
    host.setArray("_VELAINTER", static_cast<int>(pairs.size()), 2, elements);
    vhost::Outcome init = host.call("VELAINIT", {vhost::Arg::Text("U"), vhost::Arg::Text(""), vhost::Arg::Text("Seek:")});
    if (init.raised) {
        std::fprintf(stderr, "workarea_bench: VELAINIT raised %u %s\n", init.errorNumber, init.errorMessage.c_str());
        return false;
    }
    std::vector<Keystroke> keystrokes;
    for (int round = 0; round < kRounds; round++) {
        for (const char32_t* word : kWords) Type(host, area, Typed(t.codePage(), word), f, keystrokes);
    }
    host.call("VELACANC");
    Compare(area, keystrokes, f);
    std::filesystem::remove(table);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; i++) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {10000, 1000000};
    std::string dir = (std::filesystem::temp_directory_path() / "vela-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return 1;

    std::vector<Figures> all;
    for (int count : counts) {
        Figures f;
        if (!Measure(dir, count, f)) return 1;
        all.push_back(f);
    }
    std::filesystem::remove_all(dir);

    std::printf("%9s %9s %8s %9s | %-26s | %-22s | %-28s | %7s %6s\n", "records", "write ms", "open ms", "index ms",
                "keystroke us mean/med/max", "seek us mean/med/max", "linear scan us mean/med/max", "ratio", "agree");
    for (const Figures& f : all) {
        char keystroke[64], seek[64], scan[64];
        std::snprintf(keystroke, sizeof keystroke, "%.1f / %.1f / %.1f", Mean(f.keyUs), Median(f.keyUs), Max(f.keyUs));
        std::snprintf(seek, sizeof seek, "%.2f / %.2f / %.2f", Mean(f.seekUs), Median(f.seekUs), Max(f.seekUs));
        std::snprintf(scan, sizeof scan, "%.1f / %.1f / %.1f", Mean(f.scanUs), Median(f.scanUs), Max(f.scanUs));
        std::printf("%9d %9.1f %8.1f %9.1f | %-26s | %-22s | %-28s | %6.0fx %3d/%d\n", f.count, f.writeMs, f.openMs,
                    f.indexMs, keystroke, seek, scan, Mean(f.scanUs) / Mean(f.keyUs), f.keys - f.disagreements, f.keys);
    }
    std::printf("keystroke: host.key(byte) to the record pointer, through the module and the table's work area\n");
    std::printf("seek: the index order's binary search alone, for the same prefix\n");
    std::printf("linear scan: the same prefix, every key in memory compared; ratio = scan mean / keystroke mean\n");
    return 0;
}
