#pragma once
// The checksums of the game state that the players of a multiplayer game
// report, one list per player number in arrival order (one checksum per block
// and player), and the mask of the players whose lists are compared. There is
// one set for the whole program: the checksum commands fill it when they run,
// the multi-player transceiver resets and compares it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Player numbers run from 0 to 15.
constexpr int CHECK_SUM_PLAYERS = 16;

class CCheckSumLists {
public:
    // Empties every list, makes one per player number and keeps the mask; a
    // load not settled yet is forgotten.
    void Reset(uint16_t mask);
    // Empties every list and keeps `count` of them, at most one per player
    // number: the count comes from saved games.
    void Restart(int count);
    // Restart for a checksum command read from a saved game: the lists as
    // they were before the load's first restart are kept aside until
    // SettleLoad, since the game the command came with may still be refused.
    void RestartForLoad(int count);
    // The load is over: accepted keeps the lists as they are, refused puts
    // back those kept aside.
    void SettleLoad(bool accepted);
    // Appends to the player's list; a player without a list is ignored.
    void Append(int player, uint32_t checkSum);
    // Once a block's checksums have all arrived and matched.
    void RemoveFirstOfEach();
    // A dropped player is compared no more.
    void RemoveFromMask(int player) {
        if (player >= 0 && player < CHECK_SUM_PLAYERS)
            nMask = static_cast<uint16_t>(nMask & ~(1u << player));
    }

    int GetNumLists() const { return static_cast<int>(vLists.size()); }
    // The player's checksums, oldest first; `player` must have a list.
    const std::deque<uint32_t>& GetList(int player) const { return vLists[static_cast<size_t>(player)]; }
    uint16_t GetMask() const { return nMask; }

private:
    std::vector<std::deque<uint32_t>> vLists;
    uint16_t nMask = 0;
    // Set from a load's first restart until the load is settled.
    std::optional<std::vector<std::deque<uint32_t>>> oListsBeforeLoad;
};

// The program's checksum lists, empty at start.
CCheckSumLists& GetCheckSumLists();
