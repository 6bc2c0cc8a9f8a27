// The terminal is given back in its own state however the program ends: on a normal
// exit, an exception that reaches the top, or a fatal signal.
#pragma once

namespace tryit::term {

// Once curses runs: installs the handlers of fatal signals and the exit hook.
void GuardTerminal();
// Ends curses if it runs (idempotent) and puts the earlier signal handlers back.
void RestoreTerminal();

}  // namespace tryit::term
