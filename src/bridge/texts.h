// The library's own NUL-terminated text routines, and printf-style formatting of
// messages.
#pragma once

#include <cstdint>

// Formats into `out` of `size` bytes: cut to fit, always NUL-terminated.
void FormatText(char* out, uint32_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

uint32_t TextLength(const char* text);
bool TextEqual(const char* a, const char* b);
