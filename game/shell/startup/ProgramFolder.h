#pragma once
// The folder the program was started in, with a trailing '\', kept from the
// first moments of the start-up: the default place of the commands history
// and of the log files, whatever folder is current later.

#include <string>

// Takes the current folder; call it first thing in the start-up.
void StoreProgramFolder();
// Empty until StoreProgramFolder has run.
const std::string& GetStoredProgramFolder();
