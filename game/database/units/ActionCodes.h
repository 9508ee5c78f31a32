#pragma once
// Turns a unit's action lists ("Commands", "Exposures": bit arrays indexed by
// action number) into a command mask the game tests quickly. Several actions
// share one command bit, and some actions have none.

#include <array>
#include <cstdint>
#include <span>

// 64 command bits as two words: word 0 holds bits 0-31, word 1 bits 32-63.
using CommandMask = std::array<uint32_t, 2>;

constexpr int COMMAND_MASK_BITS = 64;

// Sets command bit `bit`; a bit outside 0-63 is ignored.
void SetCommandBit(CommandMask& mask, int bit);
// Clears command bit `bit`; a bit outside 0-63 is ignored.
void ClearCommandBit(CommandMask& mask, int bit);

// Clears `mask`, then sets the command bit of every set action bit below
// `actionCount`. Bits beyond the bytes given count as clear.
void ActionsToCommandMask(int actionCount, std::span<const uint8_t> actionBytes, CommandMask& mask);
