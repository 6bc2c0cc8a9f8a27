#include "session.h"

#include <stdexcept>

namespace tryit {

namespace {

std::string Shown(const vhost::Outcome& error) {
    if (error.userError) return error.errorMessage;
    return "Error " + std::to_string(static_cast<int32_t>(error.errorNumber));
}

}  // namespace

// The host's loader throws with the reason; the message says which module it was.
Session::Session(Frontend& frontend, const std::string& modulePath) try
    : frontend_(frontend), host_(vhost::HostOptions{}, modulePath) {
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

void Session::reportHostEvents() {
    while (errorsSeen_ < host_.errors.size()) reportError(Shown(host_.errors[errorsSeen_++]));
    while (boxesSeen_ < host_.boxes.size()) frontend_.message(host_.boxes[boxesSeen_++].text);
    for (; bellsSeen_ < host_.bells; bellsSeen_++) frontend_.bell();
}

void Session::reportError(const std::string& text) {
    errorsReported_++;
    frontend_.error(errorPlace_.empty() ? text : errorPlace_ + ": " + text);
}

}  // namespace tryit
