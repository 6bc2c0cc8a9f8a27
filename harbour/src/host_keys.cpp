/*
 * Translates keys both ways between Harbour's extended codes and the host's code and modifier
 * pairs, using one set of tables. HostKeyOf turns a key that Inkey() read into the event the
 * handler sees, and ExtendedOf turns typed-ahead or rewritten host keys back into codes for the
 * keyboard buffer. Both reduce the modifiers to an index from 0 to 3 that selects the column in
 * the tables. The round trip is not exact, because several keys share one host code.
 */
#include "host_keys.h"

#include "hbapigt.h"
#include "hbapicdp.h"
#include "hbvm.h"
#include "inkey.ch"

namespace vela {

namespace {

// Starting at 256 keeps these codes clear of characters, which end at 255: Home is 256 + 71 = 327,
// while 71 alone is the letter G.
constexpr uint32_t Scan(uint32_t code) { return 256 + code; }

// A named key alone, with Shift, with Ctrl and with Alt: 256 plus the PC scan code for
// the keys that have one; the event's modifiers are the flag of the modifier.
struct NamedKey {
    int harbour;   // HB_KX_*
    uint32_t plain, shift, ctrl, alt;
};

// ExtendedOf takes the first row that matches, so a code listed here wins over the letter rules
// below: 10 with Ctrl comes back as Ctrl+Enter, not as Ctrl+J.
constexpr NamedKey kNamed[] = {
    {HB_KX_ESC, 27, 27, 27, Scan(1)},
    {HB_KX_BS, 8, 8, 127, Scan(14)},
    {HB_KX_ENTER, 13, 13, 10, Scan(28)},
    {HB_KX_TAB, 9, Scan(15), Scan(148), Scan(165)},
    {HB_KX_HOME, Scan(71), Scan(71), Scan(119), Scan(151)},
    {HB_KX_UP, Scan(72), Scan(72), Scan(141), Scan(152)},
    {HB_KX_PGUP, Scan(73), Scan(73), Scan(132), Scan(153)},
    {HB_KX_LEFT, Scan(75), Scan(75), Scan(115), Scan(155)},
    {HB_KX_RIGHT, Scan(77), Scan(77), Scan(116), Scan(157)},
    {HB_KX_END, Scan(79), Scan(79), Scan(117), Scan(159)},
    {HB_KX_DOWN, Scan(80), Scan(80), Scan(145), Scan(160)},
    {HB_KX_PGDN, Scan(81), Scan(81), Scan(118), Scan(161)},
    {HB_KX_INS, Scan(82), Scan(82), Scan(146), Scan(162)},
    {HB_KX_DEL, Scan(83), Scan(83), Scan(147), Scan(163)},
};

// F1-F10 and F11, F12 with each modifier.
constexpr uint32_t kF1[] = {Scan(59), Scan(84), Scan(94), Scan(104)};
// Indexed by modifier like kF1, but kept apart because F11 does not follow F10: plain F10 is 256 +
// 68, plain F11 is 256 + 133.
constexpr uint32_t kF11[] = {Scan(133), Scan(135), Scan(137), Scan(139)};

// 0 none, 1 Shift, 2 Ctrl, 3 Alt: one modifier counts, Ctrl before Alt before Shift.
int ModifierOf(int flags) {
    if (flags & HB_KF_CTRL) return 2;
    if (flags & HB_KF_ALT) return 3;
    if (flags & HB_KF_SHIFT) return 1;
    return 0;
}

// Both arrays are indexed by ModifierOf's result and must keep its order.
constexpr uint32_t kFlagOf[] = {0, kShift, kCtrl, kAlt};
constexpr int kHarbourFlagOf[] = {0, HB_KF_SHIFT, HB_KF_CTRL, HB_KF_ALT};

uint32_t Pick(const NamedKey& k, int modifier) {
    const uint32_t codes[] = {k.plain, k.shift, k.ctrl, k.alt};
    return codes[modifier];
}

// Ctrl and Alt count for letters alone: Ctrl+W gives 23 with kCtrl, Alt+Q gives 113 (lower case)
// with kAlt, but Ctrl+5 gives a plain 53. Shift is not reported, since the character already shows
// it.
std::optional<HostKey> Character(int value, int flags) {
    int modifier = ModifierOf(flags);
    if (value >= 1 && value <= 26 && value != 8 && value != 9 && value != 13) {
        return HostKey{static_cast<uint32_t>(value), kCtrl};   // a control character
    }
    // Backspace, Tab, Enter and Esc arriving as characters are keys of their own, so they carry no
    // Ctrl flag.
    if (value == 8 || value == 9 || value == 13 || value == 27) return HostKey{static_cast<uint32_t>(value), 0};
    bool letter = (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z');
    if (letter && modifier == 2) return HostKey{static_cast<uint32_t>((value | 0x20) - 'a' + 1), kCtrl};
    if (letter && modifier == 3) return HostKey{static_cast<uint32_t>(value | 0x20), kAlt};
    if (value < 32 || value > 255) return std::nullopt;
    return HostKey{static_cast<uint32_t>(value), 0};
}

}  // namespace

std::optional<HostKey> HostKeyOf(int extended) {
    if (!HB_INKEY_ISEXT(extended)) return std::nullopt;
    int value = HB_INKEY_VALUE(extended);
    int flags = HB_INKEY_FLAGS(extended);
    int modifier = ModifierOf(flags);
    if (HB_INKEY_ISKEY(extended)) {
        for (const NamedKey& k : kNamed) {
            if (k.harbour == value) return HostKey{Pick(k, modifier), kFlagOf[modifier]};
        }
        if (value >= HB_KX_F1 && value <= HB_KX_F10) {
            return HostKey{kF1[modifier] + static_cast<uint32_t>(value - HB_KX_F1), kFlagOf[modifier]};
        }
        if (value == HB_KX_F11 || value == HB_KX_F12) {
            return HostKey{kF11[modifier] + static_cast<uint32_t>(value - HB_KX_F11), kFlagOf[modifier]};
        }
        // A letter pressed with Ctrl or Alt can arrive as a key whose value is the letter.
        return Character(value, flags);
    }
    if (HB_INKEY_ISCHAR(extended)) return Character(value, flags);
    if (HB_INKEY_ISUNICODE(extended)) {
        if (value < 128) return Character(value, flags);
        // The host's codes for characters are single bytes, so the character must exist in the
        // VM's code page; 0 means it does not, and the key has no host event.
        HB_UCHAR byte = hb_cdpGetUC(hb_vmCDP(), static_cast<HB_WCHAR>(value), 0);
        if (byte == 0) return std::nullopt;
        return HostKey{byte, 0};
    }
    return std::nullopt;
}

int ExtendedOf(HostKey key) {
    // Expects a single flag; a combination equals none of the three and is looked up as
    // unmodified.
    int modifier = key.modifiers == kCtrl ? 2 : key.modifiers == kAlt ? 3 : key.modifiers == kShift ? 1 : 0;
    for (const NamedKey& k : kNamed) {
        if (Pick(k, modifier) == key.code) return HB_INKEY_NEW_KEY(k.harbour, kHarbourFlagOf[modifier]);
    }
    for (int i = 0; i < 10; i++) {
        // Shift+F3 is 256 + 84 + 2 = 342, which matches at i = 2.
        if (key.code == kF1[modifier] + static_cast<uint32_t>(i)) return HB_INKEY_NEW_KEY(HB_KX_F1 + i, kHarbourFlagOf[modifier]);
    }
    for (int i = 0; i < 2; i++) {
        if (key.code == kF11[modifier] + static_cast<uint32_t>(i)) return HB_INKEY_NEW_KEY(HB_KX_F11 + i, kHarbourFlagOf[modifier]);
    }
    if (modifier == 2 && key.code >= 1 && key.code <= 26) {
        // 23 with Ctrl becomes 65 + 23 - 1 = 87, the letter W.
        return HB_INKEY_NEW_KEY(static_cast<int>('A' + key.code - 1), HB_KF_CTRL);
    }
    if (modifier == 3 && key.code >= 'a' && key.code <= 'z') {
        return HB_INKEY_NEW_KEY(static_cast<int>(key.code - 'a' + 'A'), HB_KF_ALT);
    }
    return HB_INKEY_NEW_CHAR(static_cast<int>(key.code & 0xFF));
}

}  // namespace vela
