// The host as the try-it program runs it: the emulated host with the module loaded, the
// work area of real tables, the keyboard buffer, the settings at start, and the frontend
// that shows what the host shows. Host programs and the table mode both run on it.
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

// One entry of the keyboard buffer: a key, or a pause of some seconds (vela-host's own
// {PAUSE n}).
struct BufferedKey {
    KeyEvent key;
    double pauseSeconds = 0;   // > 0: a pause, not a key
};

class Session {
public:
    // Loads the module and sets the host up as at start: TALK OFF, BELL ON, NEAR OFF,
    // EXACT OFF, _DBLCLICK 0.5. Throws std::runtime_error when the module cannot load.
    Session(Frontend& frontend, const std::string& modulePath);
    ~Session();   // unloads the module (the host calls VELACLOSE)

    vhost::Host& host() { return host_; }
    TableArea& area() { return area_; }
    Frontend& frontend() { return frontend_; }
    std::deque<BufferedKey>& keyboard() { return keyboard_; }
    // The code page of the open table; cp437 while none is open.
    const CodePage& codePage() const;

    // Shows what the host showed since the last look: errors the library raised, message
    // boxes, the bell, and takes them from the host. Every call and every event is
    // followed by one look.
    void reportHostEvents();

private:
    Frontend& frontend_;
    vhost::Host host_;
    TableArea area_;
    std::deque<BufferedKey> keyboard_;
};

}  // namespace tryit
