/*
 * Installs a process-wide filter in Winelib builds that restores the terminal, reports the
 * exception code and ends the process; elsewhere the function is empty, so callers need no
 * conditions.
 */
#include "wine_faults.h"

#if defined(__WINE__)
#include <windows.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace tryit::term {

namespace {

void (*giveBackTerminal)() = nullptr;

LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS* fault) {
    // Comes first, so that the message below reaches a terminal already restored.
    if (giveBackTerminal != nullptr) giveBackTerminal();
    char word[80];
    // At most 42 characters with eight hex digits, so length stays within the buffer.
    int length = std::snprintf(word, sizeof word, "vela-host: crashed (exception 0x%08lX)\n",
                               static_cast<unsigned long>(fault->ExceptionRecord->ExceptionCode));
    if (length > 0) {
        ssize_t written = write(STDERR_FILENO, word, static_cast<size_t>(length));
        (void)written;   // nothing more to do about a standard error that takes nothing
    }
    // Ends with 139, running no exit handlers or destructors.
    TerminateProcess(GetCurrentProcess(), 128 + SIGSEGV);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void GuardWineFaults(void (*giveBack)()) {
    giveBackTerminal = giveBack;
    SetUnhandledExceptionFilter(OnUnhandledFault);
}

}  // namespace tryit::term

#else

namespace tryit::term {

void GuardWineFaults(void (*)()) {}

}  // namespace tryit::term

#endif
