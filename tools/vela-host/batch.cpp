/*
 * Runs a session without a terminal, writing encoded text to a stream and feeding a browse from
 * the session's keyboard buffer. run() takes entries in order and hands pauses to pause(); both
 * move the host's clock on before the browse gets its key or idle event, so handlers see the new
 * time. print, message and error all end in write(), which looks up the code page for each text.
 */
#include "batch.h"

#include "browse.h"
#include "session.h"
#include "terminal/restore.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>

namespace tryit {

namespace {

// A signal handler may call only async-signal-safe functions, hence write and _exit instead of
// streams and exit. SIGTERM is 15, so its status is 143.
void OnBatchStopSignal(int signal) {
    const char* word = term::StopWord(signal);
    if (write(STDERR_FILENO, word, std::strlen(word)) > 0) {
        if (write(STDERR_FILENO, "\n", 1) < 0) {}
    }
    _exit(128 + signal);
}

}  // namespace

void EndBatchOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnBatchStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

BatchFrontend::BatchFrontend(std::ostream& out, OutputEncoding encoding) : out_(out), encoding_(encoding) {}

void BatchFrontend::print(const std::string& line) { write(line); }

void BatchFrontend::message(const std::string& text, const std::string&) { write(text); }

void BatchFrontend::error(const std::string& text) { write(text); }

void BatchFrontend::write(const std::string& text) {
    const CodePage& page = session_ != nullptr ? session_->codePage() : *CodePage::Numbered(437);
    out_ << Encoded(text, page, encoding_) << '\n';
}

// Keys after a close stay in the buffer for the next BROWSE.
void BatchFrontend::run(Browse& browse) {
    std::deque<BufferedKey>& keyboard = browse.session().keyboard();
    vhost::Host& host = browse.session().host();
    while (!browse.closed() && !keyboard.empty()) {
        BufferedKey next = keyboard.front();
        keyboard.pop_front();
        if (next.pauseSeconds > 0) {
            pause(browse, next.pauseSeconds);
        } else {
            host.now += kBatchKeyUnits;
            browse.key(next.key);
        }
    }
    out_.flush();
}

void BatchFrontend::pause(Browse& browse, double seconds) {
    vhost::Host& host = browse.session().host();
    // Rounded: a pause written in decimals (0.29 s) is the units it names (261).
    auto units = static_cast<uint64_t>(std::llround(seconds * 900.0));
    for (uint64_t passed = 0; passed < units && !browse.closed();) {
        // The last step is cut to what remains: 100 units pass as 45, 45 and 10.
        uint64_t step = std::min(kBatchIdleUnits, units - passed);
        host.now += step;
        passed += step;
        browse.idle();
    }
}

}  // namespace tryit
