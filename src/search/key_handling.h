// The event handler of the search: key events become seeks of the growing key, idle
// events return the key to its prefix after a pause. Registered by VELAINIT, removed
// by SearchClose.
#pragma once

#include "bridge/records.h"

// The registered event routine: kind 0 goes to OnIdle (result 0), kind 17 to OnKey;
// any other kind gives 0. The incoming argA is not used.
int32_t OnEvent(uint32_t argA, HostEvent* event);

// 0: the host handles the key; 1 (or 8542 for Ctrl+F1): the key was used here. May
// rewrite the event's key code and modifiers (the exit key).
int32_t OnKey(HostEvent* event);

// Always 0. Resets the key to its prefix once the pause exceeds the reset interval.
int32_t OnIdle(HostEvent* event);

// Ctrl+Y: back to the prefix, area cleared, interval restarted; gives 1.
int32_t ResetKey(HostEvent* event);

// 1 when the title of the host's current output window equals the title filter.
int32_t TitleMatches();

// Pads the text of `length` characters in place with leading spaces to keyLength
// characters; gives its length then.
int32_t RightJustifyKey(char* text, int32_t length);
