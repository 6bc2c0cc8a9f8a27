#include "session.h"

#include <stdexcept>

namespace tryit {

namespace {

std::string Shown(const vhost::Outcome& error) {
    if (error.userError) return error.errorMessage;
    return "Error " + std::to_string(static_cast<int32_t>(error.errorNumber));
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

// What is shown is taken out of the host's queues (a box shown may deliver events that
// add to them); the bells are counted down.
void Session::reportHostEvents() {
    while (!host_.errors.empty()) frontend_.error(Shown(TakeFirst(host_.errors)));
    while (!host_.boxes.empty()) frontend_.message(TakeFirst(host_.boxes).text);
    while (host_.bells > 0) {
        host_.bells--;
        frontend_.bell();
    }
}

}  // namespace tryit
