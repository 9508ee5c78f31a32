#pragma once
// The AI-logic commands by the type byte that opens their binary form, as a
// receiver of game packets and replays creates them.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"

// A new command (count 0) of the class the type names, or null for a type
// that names none: the receiver must then not read on.
IAILogicCommand* CreateCommandOfType(uint8_t type);

// Whether the class is one of the AI-logic commands: the only classes a
// replay or a saved lock-step game may make from its file.
bool IsAILogicCommandClass(int classID);
