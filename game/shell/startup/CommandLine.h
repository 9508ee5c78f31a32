#pragma once
// The command line: switches written with their values directly behind them
// ("-fps40", "-mod\"My Mod\""), a map file or a saved game. ParseCommandLine
// fills the start-up record and sets the global variables that the game
// timer, the commands history, the multiplayer screens and the movie
// recorder read later; a line about "-connect" goes to the console buffer.
// Nothing here fails: an unknown token is skipped and a number that does not
// parse reads as 0. A token that a switch claims is that switch, whatever its
// value ends in; any other may name the map (".xml", ".cvm", a leading '-'
// dropped) or the saved game (".sav", its first character dropped).
//
// Switch names match in any case. A value that names a file or folder keeps
// the case it was written in, since folders that differ only in case are
// different folders here; so do the multiplayer host, password, player name
// and room. The password stays in the record only.

#include <string>

#include "game/shell/startup/StartupInfo.h"

// Sets the record's video-mode and start defaults, then reads the tokens in
// order. The global variables and the console buffer are reached through the
// registry; a missing one is skipped.
void ParseCommandLine(const char* commandLine, SStartupInfo& info);

// The token without a leading '-' and without newlines, carriage returns,
// tabs, double quotes and blanks at either end.
std::string CleanFileName(const std::string& token);

// Whether the cleaned token ends in ".xml" or ".cvm" (lower case) and holds
// that extension nowhere before its end.
bool IsMapFileName(const std::string& token);
