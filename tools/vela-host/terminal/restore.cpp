#include "restore.h"

#include <ncurses.h>

#include <csignal>
#include <cstdlib>

namespace tryit::term {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);

volatile std::sig_atomic_t running = 0;
struct sigaction earlier[kSignalCount];

// Gives the terminal back, then lets the signal do what it would have done.
void OnFatalSignal(int signal) {
    if (running) {
        running = 0;
        endwin();
    }
    for (int i = 0; i < kSignalCount; i++) {
        if (kFatalSignals[i] == signal) sigaction(signal, &earlier[i], nullptr);
    }
    std::raise(signal);
}

void AtExit() { RestoreTerminal(); }

}  // namespace

void GuardTerminal() {
    static bool hooked = false;
    if (!hooked) {
        std::atexit(AtExit);
        hooked = true;
    }
    if (running) return;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; i++) sigaction(kFatalSignals[i], &action, &earlier[i]);
    running = 1;
}

void RestoreTerminal() {
    if (!running) return;
    running = 0;
    endwin();
    for (int i = 0; i < kSignalCount; i++) sigaction(kFatalSignals[i], &earlier[i], nullptr);
}

}  // namespace tryit::term
