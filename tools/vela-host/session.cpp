#include "session.h"

#include <algorithm>
#include <stdexcept>

namespace tryit {

namespace {

// The cursor to the start of the next line; on the last line the window scrolls up one.
void NewLine(vhost::Window& w) {
    w.column = 0;
    if (w.row + 1 < static_cast<int>(w.grid.size())) {
        w.row = std::max(0, w.row + 1);
        return;
    }
    if (!w.grid.empty()) {
        std::string blank(w.grid.back().size(), ' ');
        w.grid.erase(w.grid.begin());
        w.grid.push_back(std::move(blank));
    }
    w.row = std::max(0, static_cast<int>(w.grid.size()) - 1);
}

// Past the window's last column the text is cut; the cursor still moves on.
void WriteAtCursor(vhost::Window& w, const std::string& text) {
    std::string& row = w.grid[static_cast<size_t>(w.row)];
    for (char c : text) {
        if (w.column >= 0 && w.column < static_cast<int>(row.size())) row[static_cast<size_t>(w.column)] = c;
        w.column++;
    }
}

std::string Shown(const vhost::Outcome& error) {
    if (error.userError) return error.errorMessage;
    return "Error " + std::to_string(static_cast<int32_t>(error.errorNumber));
}

// The box's button as the library named it: the first of its three texts that is given.
std::string ButtonOf(const vhost::MessageBox& box) {
    for (const std::string& button : box.buttons) {
        if (!button.empty()) return button;
    }
    return "";
}

// vela-host keeps no log of services: its memory follows the table and the program, not
// the number of keys typed.
vhost::HostOptions Options() {
    vhost::HostOptions options;
    options.keepLog = false;
    return options;
}

// Takes the oldest entry out of a queue the host fills.
template <typename T>
T TakeFirst(std::vector<T>& queue) {
    T first = std::move(queue.front());
    queue.erase(queue.begin());
    return first;
}

}  // namespace

// The host's loader throws with the reason; the message says which module it was.
Session::Session(Frontend& frontend, const std::string& modulePath) try
    : frontend_(frontend), host_(Options(), modulePath) {
    host_.set("TALK", false);
    host_.set("BELL", true);
    host_.set("NEAR", false);
    host_.set("EXACT", false);
    host_.setVar("_DBLCLICK", vhost::Value::Number(0.5, 1));
    host_.attachWorkArea(&area_);
} catch (const std::exception& e) {
    throw std::runtime_error("cannot load the module " + modulePath + ": " + e.what());
}

// The module goes first, while the work area it may still ask about exists.
Session::~Session() {
    host_.unload();
    host_.attachWorkArea(nullptr);
}

const CodePage& Session::codePage() const {
    return area_.open() ? area_.table().codePage() : *CodePage::Numbered(437);
}

bool Session::loadLibrary(const std::string& path, std::string& reason) {
    releaseLibrary();
    try {
        host_.load(path);
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}

// What the library's close shows is shown, as after any call.
void Session::releaseLibrary() {
    host_.unload();
    reportHostEvents();
}

void Session::print(const std::string& line) {
    vhost::Window& w = host_.window(host_.currentWindow());
    NewLine(w);
    if (!w.grid.empty()) WriteAtCursor(w, line);
    frontend_.print(line);
}

// What is shown is taken out of the host's queues (a box shown may deliver events that
// add to them); the bells are counted down.
void Session::reportHostEvents() {
    while (!host_.errors.empty()) reportError(Shown(TakeFirst(host_.errors)));
    while (!host_.boxes.empty()) {
        vhost::MessageBox box = TakeFirst(host_.boxes);
        frontend_.message(box.text, ButtonOf(box));
    }
    while (host_.bells > 0) {
        host_.bells--;
        frontend_.bell();
    }
}

void Session::reportError(const std::string& text) {
    errorsReported_++;
    frontend_.error(errorPlace_.empty() ? text : errorPlace_ + ": " + text);
}

}  // namespace tryit
