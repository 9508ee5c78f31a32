#pragma once
// What every game state written by the main loop holds, so that a loader can
// tell a saved game from an empty, damaged or foreign file before anything
// of the running game changes: the command queue and the interface stack
// are always written, and the scenario tracker held aside is one or none.

#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_COMMAND_QUEUE = 1;
constexpr ChunkID CHUNK_INTERFACE_STACK = 2;

// A reading saver: true when it holds such a state. Reads nothing into the
// game; the saver's objects are only looked at.
bool HoldsGameState(IStructureSaver* saver);
