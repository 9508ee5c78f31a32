#pragma once
// In place of the crash-handler library: the program registers commands that
// run once when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT), on a stack of their own so that a stack overflow still
// reaches them; the process then dies of that signal as it would have. Kept
// of the library: its three calls. Dropped: its crash report.
//
// A command is a function and a context. The layer never owns the context;
// the release function given with it, when not null, is called once when the
// layer forgets the command.

using CrashCommandFunction = void (*)(void* context);

// The library's call 16: adds a command, run after those added before it.
// Installs the signal handlers on the first call.
void CrashHandlerRegisterCommand(CrashCommandFunction run, CrashCommandFunction release, void* context);

// The library's call 17, made when the run ends normally: the game state the
// commands would save is being taken down, so every command is forgotten
// (released) and a later fatal signal runs nothing.
void CrashHandlerEndRun();

// The library's call 21, which the player can bind to a key: runs every
// registered command now, as a crash would, and the program goes on.
void CrashHandlerRunCommands();
