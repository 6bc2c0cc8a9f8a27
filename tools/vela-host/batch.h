// The batch frontend: no terminal. What `?` prints, message boxes and the host's errors
// go to standard output, converted from the code page of the open table (or kept as its
// bytes); a BROWSE takes its keys from the keyboard buffer and ends when the buffer is
// empty or the browse closes. The clock is simulated, so a run is fast and gives the
// same output every time.
#pragma once

#include "frontend.h"
#include "output_encoding.h"

#include <cstdint>
#include <ostream>

namespace tryit {

// Each key moves the host's clock on by a tenth of a second before it is delivered; a
// pause delivers idle events every 45 units (900 units a second) until it has passed.
constexpr uint64_t kBatchKeyUnits = 90;
constexpr uint64_t kBatchIdleUnits = 45;

class Session;

// A batch run has no terminal to give back: SIGTERM, SIGINT and SIGHUP end it at once,
// with vela-host's word on standard error and status 128 + the signal's number (what is
// still buffered for standard output is not written).
void EndBatchOnStopSignals();

class BatchFrontend : public Frontend {
public:
    explicit BatchFrontend(std::ostream& out, OutputEncoding encoding = OutputEncoding::kRaw);
    // The session whose open table's code page the output is converted from (cp437
    // without one).
    void attach(Session& session) { session_ = &session; }

    void print(const std::string& line) override;
    void message(const std::string& text, const std::string& button) override;
    void error(const std::string& text) override;
    void bell() override { bells_++; }
    void run(Browse& browse) override;

    int bells() const { return bells_; }

private:
    void pause(Browse& browse, double seconds);
    void write(const std::string& text);

    std::ostream& out_;
    OutputEncoding encoding_;
    Session* session_ = nullptr;
    int bells_ = 0;
};

}  // namespace tryit
