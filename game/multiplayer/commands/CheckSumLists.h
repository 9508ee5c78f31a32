#pragma once
// The checksums of the game state that the players of a multiplayer game
// report, one list per player number in arrival order (one checksum per block
// and player), and the mask of the players whose lists are compared. There is
// one set for the whole program: the checksum commands fill it when they run,
// the multi-player transceiver resets and compares it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// Player numbers run from 0 to 15.
constexpr int CHECK_SUM_PLAYERS = 16;

class CCheckSumLists {
public:
    // Empties every list, makes one per player number and keeps the mask.
    void Reset(uint16_t mask);
    // Empties every list and keeps `count` of them, at most one per player
    // number: the count comes from saved games.
    void Restart(int count);
    // Appends to the player's list; a player without a list is ignored.
    void Append(int player, uint32_t checkSum);

    int GetNumLists() const { return static_cast<int>(vLists.size()); }
    // The player's checksums, oldest first; `player` must have a list.
    const std::deque<uint32_t>& GetList(int player) const { return vLists[static_cast<size_t>(player)]; }
    uint16_t GetMask() const { return nMask; }

private:
    std::vector<std::deque<uint32_t>> vLists;
    uint16_t nMask = 0;
};

// The program's checksum lists, empty at start.
CCheckSumLists& GetCheckSumLists();
