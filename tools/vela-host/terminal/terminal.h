// The terminal frontend of vela-host: the browse drawn with curses, the person's keys
// turned into the host's key events, idle events on the real clock, the library's
// windows over the browse, message and error boxes, the bell, and the screen behind the
// browse where `?` prints. A stop signal or the end of the terminal ends the program.
#pragma once

#include "frontend.h"
#include "terminal/browse_view.h"
#include "terminal/host_clock.h"
#include "terminal/input.h"
#include "terminal/overlays.h"

#include <optional>
#include <string>
#include <vector>

namespace tryit {

class Session;
struct BufferedKey;

// The program is to end: a stop signal came (status 128 + its number) or the terminal
// went away (status 129, as a hangup). Thrown only where no library call is under way
// (at a BROWSE, a line of `?`, the wait at the end), so that the program unwinds and
// the library is closed as on any unload; boxes asked for meanwhile return at once.
struct TerminalEnded {
    int status;
    std::string reason;   // for standard error, once the terminal is given back
};

class TerminalFrontend : public Frontend {
public:
    // Throws std::runtime_error when standard input or output is not a terminal. Curses
    // starts with the first thing to show, so a program refused before it runs leaves the
    // terminal untouched.
    TerminalFrontend();
    ~TerminalFrontend() override;   // gives the terminal back
    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    void attach(Session& session) { session_ = &session; }

    void print(const std::string& line) override;
    void message(const std::string& text, const std::string& button) override;
    void error(const std::string& text) override;
    void bell() override;
    void run(Browse& browse) override;

    // At the end of a program: the screen with "Press any key", until a key comes.
    void waitForKey();

private:
    void start();
    const CodePage& page() const;
    void redraw();
    void drawScreen();
    void refreshStatus();
    void showBox(const std::string& text, term::BoxKind kind, const std::string& button = "");
    void awaitPersonKey();
    term::Input next(int milliseconds);
    void noteStopSignal();
    void throwIfEnding();
    void fit(Browse& browse);
    void handle(Browse& browse, const term::Input& in);
    void deliver(Browse& browse, const BufferedKey& buffered);
    void pause(Browse& browse, double seconds);
    void idle(Browse& browse);

    Session* session_ = nullptr;
    Browse* browse_ = nullptr;     // the browse running, if any
    bool started_ = false;
    term::InputReader input_;
    term::HostClock clock_;
    term::BrowseStatus status_;
    std::optional<TerminalEnded> ending_;   // set once the program is to end

    struct Box {
        std::vector<std::string> lines;
        term::BoxKind kind;
        std::string button;   // the message box's button, in UTF-8
    };
    const Box* box_ = nullptr;     // the box waiting for its key
    std::string footer_;           // the screen's last line ("Press any key")
};

}  // namespace tryit
