// Under Wine a fault is an exception of the program's own, and Wine keeps the fault
// signals to itself: one that nothing handles would start Wine's debugger and end the
// program with status 0, the terminal left in the browse's modes.
#pragma once

namespace tryit::term {

// Winelib build: a fault nothing handles runs `giveBack` (the terminal's restore), says
// so on standard error and ends the program with the status a crash has on Linux
// (128 + SIGSEGV). Elsewhere nothing.
void GuardWineFaults(void (*giveBack)());

}  // namespace tryit::term
