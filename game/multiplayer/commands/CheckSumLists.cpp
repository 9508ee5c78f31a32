/*
 * Keeps a first-in, first-out list per player, so the front entries belong to the oldest block
 * still held.
 */
#include "game/multiplayer/commands/CheckSumLists.h"

#include <algorithm>
#include <utility>

void CCheckSumLists::Reset(uint16_t mask) {
    Restart(CHECK_SUM_PLAYERS);
    nMask = mask;
    oListsBeforeLoad.reset();
}

void CCheckSumLists::Restart(int count) {
    // Clearing first makes resize build empty lists instead of keeping old entries. A count of 20
    // gives 16 lists, and -1 gives none.
    vLists.clear();
    vLists.resize(static_cast<size_t>(std::clamp(count, 0, CHECK_SUM_PLAYERS)));
}

void CCheckSumLists::RestartForLoad(int count) {
    // A later command of the same load finds the lists emptied already.
    if (!oListsBeforeLoad)
        oListsBeforeLoad = vLists;
    Restart(count);
}

void CCheckSumLists::SettleLoad(bool accepted) {
    // With no restart for a load beforehand nothing was kept aside, and the lists stay as they
    // are.
    if (oListsBeforeLoad && !accepted)
        vLists = std::move(*oListsBeforeLoad);
    oListsBeforeLoad.reset();
}

void CCheckSumLists::Append(int player, uint32_t checkSum) {
    // The player number comes from other machines.
    if (player < 0 || player >= GetNumLists())
        return;
    vLists[static_cast<size_t>(player)].push_back(checkSum);
}

CCheckSumLists& GetCheckSumLists() {
    static CCheckSumLists lists;
    return lists;
}

void CCheckSumLists::RemoveFirstOfEach() {
    for (std::deque<uint32_t>& list : vLists) {
        // pop_front on an empty deque is undefined, and a player may have reported nothing.
        if (!list.empty())
            list.pop_front();
    }
}
