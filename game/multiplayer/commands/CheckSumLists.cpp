#include "game/multiplayer/commands/CheckSumLists.h"

#include <algorithm>

void CCheckSumLists::Reset(uint16_t mask) {
    Restart(CHECK_SUM_PLAYERS);
    nMask = mask;
}

void CCheckSumLists::Restart(int count) {
    vLists.clear();
    vLists.resize(static_cast<size_t>(std::clamp(count, 0, CHECK_SUM_PLAYERS)));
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
