#define NCURSES_WIDECHAR 1
#include "terminal/terminal.h"

#include "browse.h"
#include "output_encoding.h"
#include "session.h"
#include "terminal/restore.h"

#include <ncurses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace tryit {

namespace {

using namespace term;
using Clock = std::chrono::steady_clock;

constexpr auto kIdleEvery = std::chrono::milliseconds(50);
constexpr int kHangupStatus = 128 + SIGHUP;

// Only a UTF-8 LC_CTYPE: the library's fallback case conversion is the C library's, and
// a UTF-8 locale leaves it as in "C" for the bytes above 127.
bool UseUtf8Locale() {
    if (!EnvironmentSaysUtf8()) return false;
    for (const char* locale : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, locale) != nullptr) return true;
    }
    return false;
}

std::string Shown(const vhost::Outcome& outcome, const CodePage& page) {
    if (!outcome.returned) return "-";
    const vhost::Value& v = outcome.result;
    switch (v.kind) {
    case vhost::Value::kLogical: return v.logical ? ".T." : ".F.";
    case vhost::Value::kText: return page.toUtf8(v.text);
    case vhost::Value::kInteger: return std::to_string(v.integer);
    default: return std::to_string(v.number);
    }
}

int MillisecondsUntil(Clock::time_point when) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// Curses takes the terminal's new size.
void FollowWindowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resizeterm(size.ws_row, size.ws_col);
    }
}

}  // namespace

TerminalFrontend::TerminalFrontend() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("the browse needs a terminal; without one, run a program with --batch");
    }
}

TerminalFrontend::~TerminalFrontend() {
    if (started_) RestoreTerminal();
}

void TerminalFrontend::start() {
    if (started_) return;
    bool utf8 = UseUtf8Locale();
    SetUnicodeTerminal(utf8);
    // The handlers come first: curses then leaves the signals to them.
    GuardTerminal();
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        RestoreTerminal();
        throw std::runtime_error("cannot start the terminal (TERM names no terminal curses knows)");
    }
    started_ = true;
    LearnExitSequences();
    raw();                 // Ctrl+C, Ctrl+Q, Ctrl+S and Ctrl+Z arrive as keys
    noecho();
    nonl();                // Enter arrives as 13
    curs_set(0);
    input_.start(utf8);
}

const CodePage& TerminalFrontend::page() const {
    return session_ != nullptr ? session_->codePage() : *CodePage::Numbered(437);
}

// ---------------------------------------------------------------------------------------
// What the host shows.

// The line is in the screen window already (Session::print): it only needs showing.
void TerminalFrontend::print(const std::string&) {
    throwIfEnding();
    start();
    if (browse_ == nullptr) redraw();
}

void TerminalFrontend::message(const std::string& text, const std::string& button) {
    showBox(text, BoxKind::kMessage, button);
}

void TerminalFrontend::error(const std::string& text) { showBox(text, BoxKind::kError); }

void TerminalFrontend::bell() {
    if (ending_) return;
    start();
    beep();
}

void TerminalFrontend::showBox(const std::string& text, BoxKind kind, const std::string& button) {
    if (ending_) return;
    start();
    Box box{SplitLines(page().toUtf8(text)), kind, page().toUtf8(button)};
    box_ = &box;
    redraw();
    awaitPersonKey();
    box_ = nullptr;
    redraw();
}

void TerminalFrontend::waitForKey() {
    throwIfEnding();
    start();
    footer_ = "Press any key";
    redraw();
    awaitPersonKey();
    footer_.clear();
    throwIfEnding();
}

// A key of the person (not of the keyboard buffer, which is the browse's typeahead);
// a resize meanwhile redraws.
void TerminalFrontend::awaitPersonKey() {
    while (!ending_) {
        Input in = next(-1);
        if (in.kind == Input::kKey) return;
        if (in.kind == Input::kResize) {
            if (browse_ != nullptr) fit(*browse_);
            redraw();
        }
    }
}

// The next input; a stop signal or the end of the terminal marks the program's end.
// After the terminal went away nothing more is drawn or read.
Input TerminalFrontend::next(int milliseconds) {
    Input in = input_.read(milliseconds);
    if (in.kind == Input::kResize) FollowWindowSize();
    if (in.kind == Input::kStop) noteStopSignal();
    if (in.kind == Input::kGone && !ending_) {
        ForgetTerminal();
        ending_ = TerminalEnded{kHangupStatus, "vela-host: the terminal went away"};
    }
    return in;
}

void TerminalFrontend::noteStopSignal() {
    int signal = StopSignal();
    if (signal != 0 && !ending_) ending_ = TerminalEnded{128 + signal, StopWord(signal)};
}

// Also for a stop signal that came while nothing was read (a program that only prints).
void TerminalFrontend::throwIfEnding() {
    noteStopSignal();
    if (ending_) throw *ending_;
}

// ---------------------------------------------------------------------------------------
// Drawing.

void TerminalFrontend::redraw() {
    if (ending_) return;
    erase();
    if (browse_ != nullptr) {
        DrawBrowse(*browse_, status_);
    } else {
        drawScreen();
    }
    if (session_ != nullptr) DrawLibraryWindows(session_->host(), page());
    if (box_ != nullptr) DrawCentredBox(box_->lines, box_->kind, box_->button);
    refresh();
}

// The screen behind the browse: the screen window as `?` and the library wrote it (an
// inline display set up while no browse ran writes there, at the screen's cursor, after
// what `?` printed last), and the footer.
void TerminalFrontend::drawScreen() {
    if (session_ != nullptr) {
        const vhost::Window& screen = session_->host().window(session_->host().currentWindow());
        PutWrittenText(screen.grid, {0, 0}, LINES - 1, COLS, page());
    }
    if (!footer_.empty()) PutText({LINES - 1, 0}, footer_, A_REVERSE);
}

// The status line's library values, asked once per event rather than while a box waits
// inside one. These calls are the frontend's, not the program's: they leave the host's
// service log as it was, which also keeps it from growing with every idle event.
void TerminalFrontend::refreshStatus() {
    vhost::Host& host = session_->host();
    size_t logged = host.log.size();
    status_.found = host.routine("VELAFOUND") ? Shown(host.call("VELAFOUND"), page()) : "-";
    status_.search = host.routine("VELASEARCH") ? Shown(host.call("VELASEARCH"), page()) : "-";
    if (host.log.size() > logged) host.log.resize(logged);
    session_->reportHostEvents();
}

// ---------------------------------------------------------------------------------------
// The browse.

void TerminalFrontend::fit(Browse& browse) {
    BrowseLayout layout = LayoutFor(LINES, COLS);
    browse.resize(layout.rows, layout.columns);
}

void TerminalFrontend::deliver(Browse& browse, const BufferedKey& buffered) {
    if (buffered.pauseSeconds > 0) {
        pause(browse, buffered.pauseSeconds);
        return;
    }
    clock_.sync(session_->host().now);
    browse.key(buffered.key);
}

void TerminalFrontend::idle(Browse& browse) {
    clock_.sync(session_->host().now);
    browse.idle();
}

// What the person did: a resize fits the browse to the screen, a key goes to the browse.
void TerminalFrontend::handle(Browse& browse, const Input& in) {
    if (in.kind == Input::kResize) {
        fit(browse);
    } else if (in.kind == Input::kKey) {
        if (auto key = Decode(in.raw, page())) {
            clock_.sync(session_->host().now);
            browse.key(*key);
        }
    }
}

// A pause of the keyboard buffer: idle events for that many real seconds. The person's
// keys come first: a key pressed meanwhile ends the pause and is handled at once; the
// keys buffered after the pause follow it.
void TerminalFrontend::pause(Browse& browse, double seconds) {
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto nextIdle = Clock::now() + kIdleEvery;
    while (!browse.closed() && !ending_ && Clock::now() < end) {
        Input in = next(MillisecondsUntil(std::min(nextIdle, end)));
        handle(browse, in);
        if (in.kind == Input::kKey) return;
        if (in.kind == Input::kNothing) {
            idle(browse);
            nextIdle = Clock::now() + kIdleEvery;
        }
        refreshStatus();
        redraw();
    }
}

void TerminalFrontend::run(Browse& browse) {
    throwIfEnding();
    start();
    browse_ = &browse;
    fit(browse);
    refreshStatus();
    redraw();
    auto nextIdle = Clock::now() + kIdleEvery;
    while (!browse.closed() && !ending_) {
        std::deque<BufferedKey>& keyboard = session_->keyboard();
        if (!keyboard.empty()) {
            BufferedKey buffered = keyboard.front();
            keyboard.pop_front();
            deliver(browse, buffered);
        } else {
            Input in = next(MillisecondsUntil(nextIdle));
            if (in.kind == Input::kNothing) {
                idle(browse);
                nextIdle = Clock::now() + kIdleEvery;
            }
            handle(browse, in);
        }
        if (browse.closed() || ending_) break;
        refreshStatus();
        redraw();
    }
    browse_ = nullptr;
    throwIfEnding();
    redraw();
}

}  // namespace tryit
