#define NCURSES_WIDECHAR 1
#include "terminal/terminal.h"

#include "browse.h"
#include "session.h"
#include "terminal/restore.h"

#include <ncurses.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace tryit {

namespace {

using namespace term;
using Clock = std::chrono::steady_clock;

constexpr auto kIdleEvery = std::chrono::milliseconds(50);
constexpr size_t kLinesKept = 500;
constexpr int kEscDelayMs = 25;

// Whether the terminal takes UTF-8, by the locale the person's environment names.
bool EnvironmentSaysUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string v(value);
        for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
    }
    return false;
}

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
    SetUnicodeTerminal(UseUtf8Locale());
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        throw std::runtime_error("cannot start the terminal (TERM names no terminal curses knows)");
    }
    started_ = true;
    GuardTerminal();
    raw();                 // Ctrl+C, Ctrl+Q, Ctrl+S and Ctrl+Z arrive as keys
    noecho();
    nonl();                // Enter arrives as 13
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(kEscDelayMs);
    curs_set(0);
    input_.start();
}

const CodePage& TerminalFrontend::page() const {
    return session_ != nullptr ? session_->codePage() : *CodePage::Numbered(437);
}

// ---------------------------------------------------------------------------------------
// What the host shows.

void TerminalFrontend::print(const std::string& line) {
    lines_.push_back(page().toUtf8(line));
    if (lines_.size() > kLinesKept) lines_.pop_front();
    start();
    if (browse_ == nullptr) redraw();
}

void TerminalFrontend::message(const std::string& text, const std::string& button) {
    showBox(text, BoxKind::kMessage, button);
}

void TerminalFrontend::error(const std::string& text) { showBox(text, BoxKind::kError); }

void TerminalFrontend::bell() {
    start();
    beep();
}

void TerminalFrontend::showBox(const std::string& text, BoxKind kind, const std::string& button) {
    start();
    Box box{SplitLines(page().toUtf8(text)), kind, page().toUtf8(button)};
    box_ = &box;
    redraw();
    awaitPersonKey();
    box_ = nullptr;
    redraw();
}

void TerminalFrontend::waitForKey() {
    start();
    footer_ = "Press any key";
    redraw();
    awaitPersonKey();
    footer_.clear();
}

// A key of the person (not of the keyboard buffer, which is the browse's typeahead);
// a resize meanwhile redraws.
void TerminalFrontend::awaitPersonKey() {
    for (;;) {
        Input in = input_.read(-1);
        if (in.kind == Input::kKey) return;
        if (in.kind == Input::kResize) {
            if (browse_ != nullptr) fit(*browse_);
            redraw();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Drawing.

void TerminalFrontend::redraw() {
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

// The screen behind the browse: the latest lines `?` printed, over them what the library
// wrote into the screen window (an inline display set up while no browse ran writes
// there, at the screen's cursor), and the footer.
void TerminalFrontend::drawScreen() {
    int rows = LINES - 1;
    int first = std::max(0, static_cast<int>(lines_.size()) - rows);
    for (int r = 0; first + r < static_cast<int>(lines_.size()); r++) {
        PutText({r, 0}, lines_[static_cast<size_t>(first + r)]);
    }
    if (session_ != nullptr) {
        const vhost::Window& screen = session_->host().window(session_->host().currentWindow());
        PutWrittenText(screen.grid, {0, 0}, rows, COLS, page());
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

// A pause of the keyboard buffer: idle events for that many real seconds; what the
// person types meanwhile waits.
void TerminalFrontend::pause(Browse& browse, double seconds) {
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!browse.closed() && Clock::now() < end) {
        std::this_thread::sleep_for(std::min<Clock::duration>(kIdleEvery, end - Clock::now()));
        idle(browse);
        refreshStatus();
        redraw();
    }
}

void TerminalFrontend::run(Browse& browse) {
    start();
    browse_ = &browse;
    fit(browse);
    refreshStatus();
    redraw();
    auto nextIdle = Clock::now() + kIdleEvery;
    while (!browse.closed()) {
        std::deque<BufferedKey>& keyboard = session_->keyboard();
        if (!keyboard.empty()) {
            BufferedKey next = keyboard.front();
            keyboard.pop_front();
            deliver(browse, next);
        } else {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now());
            Input in = input_.read(static_cast<int>(std::max<long long>(0, wait.count())));
            if (in.kind == Input::kNothing) {
                idle(browse);
                nextIdle = Clock::now() + kIdleEvery;
            } else if (in.kind == Input::kResize) {
                fit(browse);
            } else if (auto key = Decode(in.raw, page(), input_.extended())) {
                clock_.sync(session_->host().now);
                browse.key(*key);
            }
        }
        if (browse.closed()) break;
        refreshStatus();
        redraw();
    }
    browse_ = nullptr;
    redraw();
}

}  // namespace tryit
