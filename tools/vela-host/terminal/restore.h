// The terminal is given back in its own state however the program ends: on a normal
// exit, an exception that reaches the top, a stop signal from outside, or a fatal signal.
//
// Stop signals (SIGTERM, SIGINT, SIGHUP) only set a flag: the frontend sees it, leaves
// its loop, and the program unwinds normally, so the library is closed as on any unload.
// A second stop signal while the first is still unseen ends the program at once, as a
// fatal signal does. Fatal signals (a crash, SIGQUIT, SIGABRT) run on a stack of their
// own: the handler writes the saved terminal modes back and the sequences that leave the
// full-screen mode, with async-signal-safe calls only, then lets the signal do what it
// would have done.
#pragma once

namespace tryit::term {

// Before curses starts: saves the terminal's modes and installs the handlers.
void GuardTerminal();
// Once curses runs: learns the sequences that leave its full-screen mode; from now on
// the terminal is given back.
void LearnExitSequences();
// Ends curses if it runs (idempotent) and puts the earlier signal handlers back. After
// the terminal went away nothing is written to it.
void RestoreTerminal();

// The stop signal caught since the guard started, or 0.
int StopSignal();
// The word vela-host ends with on a stop signal ("vela-host: terminated (SIGTERM)"); a
// text of its own, so a signal handler may write it.
const char* StopWord(int signal);
// Whether the window size changed since the last call.
bool TakeResize();
// The terminal is gone: nothing is drawn on it any more, not even at the end.
void ForgetTerminal();

}  // namespace tryit::term
