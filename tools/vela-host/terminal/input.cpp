#define NCURSES_WIDECHAR 1
#include "input.h"

#include "restore.h"

#include <ncurses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace tryit::term {

namespace {

using Clock = std::chrono::steady_clock;

// An Esc with nothing behind it for this long is the Esc key, not a sequence's start.
constexpr auto kEscDelay = std::chrono::milliseconds(25);
// The longest single wait: a stop signal that lands just before it is seen by then.
constexpr int kLongestPollMs = 250;

struct CapabilityKey {
    const char* name;
    NamedKey key;
};
using N = NamedKey;
constexpr CapabilityKey kPlainKeys[] = {
    {"khome", {N::kHome}}, {"kcuu1", {N::kUp}},   {"kpp", {N::kPgUp}},  {"kcub1", {N::kLeft}},
    {"kcuf1", {N::kRight}}, {"kend", {N::kEnd}},  {"kcud1", {N::kDown}}, {"knp", {N::kPgDn}},
    {"kich1", {N::kIns}},  {"kdch1", {N::kDel}},  {"ka1", {N::kHome}},   {"ka3", {N::kPgUp}},
    {"kc1", {N::kEnd}},    {"kc3", {N::kPgDn}},   {"kcbt", {N::kTab, 0, kShift}},
    {"kHOM", {N::kHome, 0, kShift}}, {"kri", {N::kUp, 0, kShift}},    {"kPRV", {N::kPgUp, 0, kShift}},
    {"kLFT", {N::kLeft, 0, kShift}}, {"kRIT", {N::kRight, 0, kShift}}, {"kEND", {N::kEnd, 0, kShift}},
    {"kind", {N::kDown, 0, kShift}}, {"kNXT", {N::kPgDn, 0, kShift}},  {"kIC", {N::kIns, 0, kShift}},
    {"kDC", {N::kDel, 0, kShift}},
};
// Extended names with a suffix for the modifiers (kLFT5: Ctrl+Left).
constexpr CapabilityKey kModifiable[] = {
    {"kHOM", {N::kHome}}, {"kUP", {N::kUp}},     {"kPRV", {N::kPgUp}}, {"kLFT", {N::kLeft}},
    {"kRIT", {N::kRight}}, {"kEND", {N::kEnd}}, {"kDN", {N::kDown}},  {"kNXT", {N::kPgDn}},
    {"kIC", {N::kIns}},   {"kDC", {N::kDel}},
};

// The suffix of an extended capability name says which modifiers are held (xterm's
// numbering: 1 + Shift 1 + Alt 2 + Ctrl 4).
uint32_t ModifiersOfSuffix(int suffix) {
    int bits = suffix - 1;
    return ((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0);
}

void Learn(KnownSequences& known, const std::string& name, NamedKey key) {
    const char* sequence = tigetstr(name.c_str());
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || sequence[0] != '\x1b') return;
    known.emplace(sequence, key);
}

// xterm's way, which the descriptions follow: F13-F24 are Shift+F1-F12, F25-F36 Ctrl,
// F37-F48 Ctrl+Shift, F49-F60 Alt, F61-F63 Alt+Shift.
void LearnFunctionKeys(KnownSequences& known) {
    static constexpr uint32_t kGroups[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
    for (int n = 0; n < 63; n++) {
        Learn(known, "kf" + std::to_string(n + 1), NamedKey{NamedKey::kFunction, n % 12 + 1, kGroups[n / 12]});
    }
}

int MillisecondsUntil(Clock::time_point when) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kLongestPollMs));
}

}  // namespace

void InputReader::start(bool utf8) {
    KnownSequences known;
    for (const CapabilityKey& cap : kPlainKeys) Learn(known, cap.name, cap.key);
    for (const CapabilityKey& cap : kModifiable) {
        for (int suffix = 2; suffix <= 8; suffix++) {
            NamedKey key = cap.key;
            key.modifiers = ModifiersOfSuffix(suffix);
            Learn(known, cap.name + std::to_string(suffix), key);
        }
    }
    LearnFunctionKeys(known);
    decoder_.setKnown(std::move(known));
    decoder_.setUtf8(utf8);
}

Input InputReader::read(int milliseconds) {
    bool forever = milliseconds < 0;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    for (;;) {
        if (TakeResize()) return {Input::kResize, {}};
        if (StopSignal() != 0) return {Input::kStop, {}};
        bool settled = decoder_.unfinished() && Clock::now() - lastByte_ >= kEscDelay;
        if (auto raw = decoder_.next(settled)) return {Input::kKey, *raw};
        if (!forever && Clock::now() >= deadline) return {};

        int wait = forever ? kLongestPollMs : MillisecondsUntil(deadline);
        if (decoder_.unfinished()) wait = std::min(wait, MillisecondsUntil(lastByte_ + kEscDelay) + 1);
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&terminal, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return {Input::kGone, {}};
        if (ready == 0) continue;
        if (!(terminal.revents & POLLIN)) return {Input::kGone, {}};   // POLLHUP, POLLERR, POLLNVAL
        char bytes[256];
        ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return {Input::kGone, {}};   // end of input, or EIO from a terminal gone
        decoder_.feed(std::string_view(bytes, static_cast<size_t>(got)));
        lastByte_ = Clock::now();
    }
}

}  // namespace tryit::term
