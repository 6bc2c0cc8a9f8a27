// Writes the seed corpus: seeded sessions of the action driver of several lengths,
// recorded in the fuzzer's input form, so that each seed replays the same session.
//   build/fuzz32/seed_writer fuzz/corpus
#include "input_choices.h"
#include "session.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const size_t lengths[] = {12, 25, 40, 60, 100};  // actions; the longest near the fuzzer's length limit
    int written = 0;
    for (uint32_t seed = 1; seed <= 6; seed++) {
        for (size_t length : lengths) {
            vhost::SeededChoices seeded(seed * 7919 + static_cast<uint32_t>(length));
            RecordingChoices recorder(seeded);
            RunSession(recorder, length, false);
            std::string name = std::string(argv[1]) + "/session-" + std::to_string(seed) + "-" + std::to_string(length);
            std::ofstream(name, std::ios::binary) << recorder.recorded;
            written++;
        }
    }
    std::printf("%d seeds written to %s\n", written, argv[1]);
    return 0;
}
