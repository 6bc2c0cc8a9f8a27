// Key events as the host delivers them: a key's code and its modifier flags are separate
// words. Printable characters are their byte (in the table's code page); control keys,
// function and cursor keys follow the PC keyboard: 256 plus the scan code.
#pragma once

#include <cstdint>

namespace tryit {

struct KeyEvent {
    uint32_t code = 0;
    uint32_t modifiers = 0;
    constexpr uint32_t sum() const { return code + modifiers; }
    bool operator==(const KeyEvent&) const = default;
};

// One entry of the keyboard buffer: a key, or a pause of some seconds (vela-host's own
// {PAUSE n}).
struct BufferedKey {
    KeyEvent key;
    double pauseSeconds = 0;   // > 0: a pause, not a key
};

constexpr uint32_t kShift = 0x1000;
constexpr uint32_t kCtrl = 0x2000;
constexpr uint32_t kAlt = 0x4000;

namespace key {
constexpr uint32_t kBackspace = 8;   // whether the terminal sends 127 or ^H
constexpr uint32_t kTab = 9;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kEsc = 27;
constexpr uint32_t kF1 = 315;        // F1-F10: 315-324
constexpr uint32_t kF11 = 389;
constexpr uint32_t kF12 = 390;
constexpr uint32_t kCtrlF1 = 350;    // Ctrl+F1-F10: 350-359, with kCtrl
constexpr uint32_t kCtrlF11 = 393;
constexpr uint32_t kCtrlF12 = 394;
constexpr uint32_t kShiftF1 = 340;   // Shift+F1-F10: 340-349, with kShift
constexpr uint32_t kShiftF11 = 391;
constexpr uint32_t kShiftF12 = 392;
constexpr uint32_t kAltF1 = 360;     // Alt+F1-F10: 360-369, with kAlt
constexpr uint32_t kAltF11 = 395;
constexpr uint32_t kAltF12 = 396;
constexpr uint32_t kHome = 327;
constexpr uint32_t kUp = 328;
constexpr uint32_t kPgUp = 329;
constexpr uint32_t kLeft = 331;
constexpr uint32_t kRight = 333;
constexpr uint32_t kEnd = 335;
constexpr uint32_t kDown = 336;
constexpr uint32_t kPgDn = 337;
constexpr uint32_t kIns = 338;
constexpr uint32_t kDel = 339;
constexpr uint32_t kShiftTab = 271;  // with kShift
}  // namespace key

// Ctrl with a letter: the control character, with the Ctrl flag (Ctrl+Y sums to 8217).
constexpr KeyEvent CtrlLetter(char letter) {
    return {static_cast<uint32_t>((letter | 0x20) - 'a' + 1), kCtrl};
}

// The keys that close a browse, as the library's handler left them.
constexpr bool ClosesBrowse(KeyEvent k) {
    return k.sum() == key::kEsc || k.sum() == CtrlLetter('w').sum() || k.sum() == CtrlLetter('q').sum();
}

}  // namespace tryit
