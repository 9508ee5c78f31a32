#pragma once
// The system's request that the program end, as POSIX makes it: SIGTERM (a
// user's or a session's kill), SIGINT (the terminal's interrupt) and SIGHUP
// (the terminal gone). Windows asks a program's windows to close instead,
// and the program ends as its close box ends it, telling its peers it goes.
// Kept here: the first such signal is only noted, for the program to close
// its window when it next looks; a second one ends the program at once, as
// the signal did before, should the program be stuck.

// Notes the end signals from now on, but for those the program was started
// ignoring; once per program, from its main thread.
void WatchEndSignals();
// Whether an end signal came since the last call.
bool TakeEndSignal();
