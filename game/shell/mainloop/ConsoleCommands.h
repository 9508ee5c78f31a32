#pragma once
// The main loop's own console commands, typed by the player on the world
// commands channel: "version" lists the loaded modules and the versions of
// their files and of the program; "dumpvars <file>" writes the global
// variables to a file. Every other line is put back on the channel, in its
// order, for the channel's other readers.

// Reads every waiting line of the channel once; does nothing without a
// console.
void RunMainLoopConsoleCommands();
