#include "session.h"

#include <stdexcept>

namespace tryit {

namespace {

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

void Session::reportHostEvents() {
    while (errorsSeen_ < host_.errors.size()) frontend_.error(Shown(host_.errors[errorsSeen_++]));
    while (boxesSeen_ < host_.boxes.size()) {
        const vhost::MessageBox& box = host_.boxes[boxesSeen_++];
        frontend_.message(box.text, ButtonOf(box));
    }
    for (; bellsSeen_ < host_.bells; bellsSeen_++) frontend_.bell();
}

}  // namespace tryit
