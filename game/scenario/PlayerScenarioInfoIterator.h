#pragma once
// Walks the scenario tracker's players in their order. It holds no reference
// on the tracker's list, which must outlive it. A player's number is its
// place in the list.

#include <vector>

#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "game/scenario/PlayerScenarioInfo.h"

class CPlayerScenarioInfoIterator : public CTRefCount<IPlayerScenarioInfoIterator> {
public:
    explicit CPlayerScenarioInfoIterator(const std::vector<CRefPtr<CPlayerScenarioInfo>>& players)
        : vPlayers(players) {}

    void Next() override {
        if (!IsEnd())
            ++nCurrent;
    }
    bool IsEnd() override { return nCurrent >= vPlayers.size(); }
    IPlayerScenarioInfo* GetInfo() override { return IsEnd() ? nullptr : vPlayers[nCurrent].Get(); }
    int GetID() override { return IsEnd() ? -1 : static_cast<int>(nCurrent); }

private:
    const std::vector<CRefPtr<CPlayerScenarioInfo>>& vPlayers;
    size_t nCurrent = 0;
};
