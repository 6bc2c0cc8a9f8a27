#include "restore.h"

#include "wine_faults.h"

#include <ncurses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace tryit::term {

namespace {

// Wine turns faults into the program's own exceptions on a signal stack of its own: a
// winelib build leaves the fault signals to it (see wine_faults.h).
#if defined(__WINE__)
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT};
constexpr int kOnStack = 0;
#else
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGABRT};
constexpr int kOnStack = SA_ONSTACK;
#endif
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kFatalSignals) / sizeof(int) + sizeof(kStopSignals) / sizeof(int) + 1;   // and SIGWINCH

struct Saved {
    int signal;
    struct sigaction earlier;
};
Saved saved[kSignalCount];

bool guarded = false;                          // the handlers are installed
volatile std::sig_atomic_t running = 0;        // curses runs: the terminal is in its modes
volatile std::sig_atomic_t gone = 0;           // the terminal went away
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t resized = 0;
bool modesSaved = false;
struct termios shellModes;
char exitSequences[256];
size_t exitLength = 0;
#if !defined(__WINE__)
alignas(16) char signalStack[64 * 1024];
#endif

// Async-signal-safe: the saved modes and the exit sequences, straight to the terminal.
void WriteBackTerminal() {
    if (!running || gone) return;
    running = 0;
    if (modesSaved) tcsetattr(STDOUT_FILENO, TCSANOW, &shellModes);
    for (size_t done = 0; done < exitLength;) {
        ssize_t n = write(STDOUT_FILENO, exitSequences + done, exitLength - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void PutEarlierBack(int signal) {
    for (const Saved& s : saved) {
        if (s.signal == signal) sigaction(signal, &s.earlier, nullptr);
    }
}

// A fault the program made comes again when the handler returns, now to the earlier
// handler; a signal sent from outside is sent again.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
    WriteBackTerminal();
    PutEarlierBack(signal);
    if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnStopSignal(int signal, siginfo_t* info, void* context) {
    if (stopSignal != 0) {
        OnFatalSignal(signal, info, context);
        return;
    }
    stopSignal = signal;
}

void OnResize(int) { resized = 1; }

void Install(int& slot, int signal, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | flags;
    sigemptyset(&action.sa_mask);
    saved[slot].signal = signal;
    sigaction(signal, &action, &saved[slot].earlier);
    slot++;
}

void InstallResize(int& slot) {
    struct sigaction action {};
    action.sa_handler = OnResize;
    sigemptyset(&action.sa_mask);
    saved[slot].signal = SIGWINCH;
    sigaction(SIGWINCH, &action, &saved[slot].earlier);
    slot++;
}

void AddCapability(const char* name) {
    const char* sequence = tigetstr(name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return;
    size_t length = std::strlen(sequence);
    if (exitLength + length > sizeof exitSequences) return;
    std::memcpy(exitSequences + exitLength, sequence, length);
    exitLength += length;
}

void AtExit() { RestoreTerminal(); }

}  // namespace

void GuardTerminal() {
    static bool hooked = false;
    if (!hooked) {
        std::atexit(AtExit);
        hooked = true;
    }
    if (guarded) return;
    guarded = true;
    modesSaved = tcgetattr(STDOUT_FILENO, &shellModes) == 0;
#if !defined(__WINE__)
    stack_t stack{};
    stack.ss_sp = signalStack;
    stack.ss_size = sizeof signalStack;
    sigaltstack(&stack, nullptr);
#endif
    // Without SA_RESTART: a stop signal or a resize ends the wait for input at once.
    int slot = 0;
    for (int signal : kFatalSignals) Install(slot, signal, OnFatalSignal, kOnStack);
    for (int signal : kStopSignals) Install(slot, signal, OnStopSignal, kOnStack);
    InstallResize(slot);
    GuardWineFaults(WriteBackTerminal);
}

void LearnExitSequences() {
    exitLength = 0;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AddCapability(name);
    running = 1;
}

void RestoreTerminal() {
    if (!guarded) return;
    guarded = false;
    if (running && !gone) endwin();
    running = 0;
    for (const Saved& s : saved) {
        if (s.signal != 0) sigaction(s.signal, &s.earlier, nullptr);
    }
    std::memset(saved, 0, sizeof saved);
}

int StopSignal() { return stopSignal; }

const char* StopWord(int signal) {
    switch (signal) {
    case SIGTERM: return "vela-host: terminated (SIGTERM)";
    case SIGINT: return "vela-host: interrupted (SIGINT)";
    case SIGHUP: return "vela-host: hangup (SIGHUP)";
    default: return "vela-host: stopped by a signal";
    }
}

bool TakeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void ForgetTerminal() { gone = 1; }

}  // namespace tryit::term
