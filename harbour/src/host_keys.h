// Harbour's extended key codes (HB_INKEY_EXT: a key or character with HB_KF_* flags) as
// the host's key events (a code and separate modifier flags) and back. Harbour's
// standard codes are ambiguous (23 is both Ctrl+W and Ctrl+End), so only extended codes
// are mapped.
#pragma once

#include <cstdint>
#include <optional>

namespace vela {

struct HostKey {
    uint32_t code = 0;
    uint32_t modifiers = 0;
};

constexpr uint32_t kShift = 0x1000;
constexpr uint32_t kCtrl = 0x2000;
constexpr uint32_t kAlt = 0x4000;

// The host's event for an extended code; none for mouse and GT events (they pass by).
std::optional<HostKey> HostKeyOf(int extended);
// The extended code of a host event.
int ExtendedOf(HostKey key);

}  // namespace vela
