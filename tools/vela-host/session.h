// The host as the try-it program runs it: the emulated host and the module it has
// loaded (if any), the work area of real tables, the keyboard buffer, the settings at
// start, and the frontend that shows what the host shows. Host programs and the table
// mode both run on it.
#pragma once

#include "emulated_host.h"
#include "frontend.h"
#include "keys.h"
#include "workarea/codepage.h"
#include "workarea/table_area.h"

#include <cstdint>
#include <deque>
#include <string>

namespace tryit {

class Session {
public:
    // Loads the module (none for an empty path) and sets the host up as at start: TALK
    // OFF, BELL ON, NEAR OFF, EXACT OFF, _DBLCLICK 0.5. Throws std::runtime_error when
    // the module cannot load.
    Session(Frontend& frontend, const std::string& modulePath);
    ~Session();   // unloads the module (the host calls VELACLOSE)

    // SET LIBRARY TO: the module loaded before is released first. Gives false, with the
    // loader's reason, when the new one cannot load; no module is loaded then.
    bool loadLibrary(const std::string& path, std::string& reason);
    // SET LIBRARY TO alone: the library's close runs and the module is unloaded.
    void releaseLibrary();
    bool libraryLoaded() { return host_.module().loaded(); }

    vhost::Host& host() { return host_; }
    TableArea& area() { return area_; }
    Frontend& frontend() { return frontend_; }
    std::deque<BufferedKey>& keyboard() { return keyboard_; }
    // The code page of the open table; cp437 while none is open.
    const CodePage& codePage() const;

    // One line of `?`, as the host prints it: a new line in the current output window (the
    // window scrolls up when the cursor is on its last row), the text from its first
    // column, the cursor after the last character; then the frontend shows it. ROW() and
    // COL(), and so the library's inline display, see the cursor there.
    void print(const std::string& line);

    // Shows what the host showed since the last look: errors the library raised, message
    // boxes, the bell, and takes them from the host. Every call and every event is
    // followed by one look.
    void reportHostEvents();

    // Shows a run-time error in the host's error box, after the place it happened
    // ("file:line", while a program's line runs), and counts it.
    void reportError(const std::string& text);
    void setErrorPlace(std::string place) { errorPlace_ = std::move(place); }
    int errorsReported() const { return errorsReported_; }

private:
    Frontend& frontend_;
    vhost::Host host_;
    TableArea area_;
    std::deque<BufferedKey> keyboard_;
    std::string errorPlace_;
    int errorsReported_ = 0;
};

}  // namespace tryit
