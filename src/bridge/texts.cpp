// The library's own text routines.
#include "bridge/texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void FormatText(char* out, uint32_t size, const char* format, ...) {
    if (size == 0) return;
    va_list args;
    va_start(args, format);
#if defined(_WIN32)
    // The C runtime's own formatter: it leaves a cut text unterminated, so the last
    // byte is set here.
    _vsnprintf(out, size, format, args);
#else
    std::vsnprintf(out, size, format, args);
#endif
    va_end(args);
    out[size - 1] = '\0';
}

uint32_t TextLength(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

bool TextEqual(const char* a, const char* b) {
    uint32_t i = 0;
    while (a[i] != '\0' && a[i] == b[i]) i++;
    return a[i] == b[i];
}
