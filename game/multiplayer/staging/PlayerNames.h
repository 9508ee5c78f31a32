#pragma once
// The names players go by in a staging room: the one the options give this
// machine's player, and the one the host gives a joining player, unique
// among the slots so that a player can be found, and dropped, by name.

#include <span>
#include <string>

#include "game/multiplayer/staging/GameCreationRecords.h"

// "Options.Multiplayer.GameSpyPlayerName", else
// "Options.Multiplayer.PlayerName" in the system's ANSI code page, else
// "Noname".
std::wstring GetOptionsPlayerName();

// `wanted`, or `wanted` with "(k)" of the lowest k from 1 to 16 that no
// other taken slot of `slots` uses (17 when all are) when another taken slot
// than `slot` already has that name.
std::wstring MakeUniquePlayerName(std::span<const SMultiplayerPlayerInfo> slots, int slot,
                                  const std::wstring& wanted);
