// The display of the typed key: none, a small bordered window of the library's own
// (with an optional label), or inline at the cursor of the host's current window.
#pragma once

#include <cstdint>

// Sets up the display of mode 2 or 3 during VELAINIT; may end the search with the
// host's error number when a coordinate cannot be evaluated.
void OpenDisplay();

// Writes the visible part of the key text (the typed part, at most displayWidth
// characters of its end); nothing while no display is open.
void ShowKey(const char* key);

// Clears the key area; nothing while no display is open.
void ClearKeyArea();
