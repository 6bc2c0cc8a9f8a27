// The host's clock in the terminal: it follows the real clock at 900 units per second,
// so the library's pause reset works as a person sees it.
#pragma once

#include <chrono>
#include <cstdint>

namespace tryit::term {

class HostClock {
public:
    // Sets the host's clock to the real time since the first call, never backwards.
    void sync(uint64_t& now) {
        auto real = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            startReal_ = real;
            startUnits_ = now;
        }
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(real - startReal_).count();
        uint64_t units = startUnits_ + static_cast<uint64_t>(micros) * 9 / 10000;
        if (units > now) now = units;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point startReal_;
    uint64_t startUnits_ = 0;
};

}  // namespace tryit::term
