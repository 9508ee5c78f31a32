#pragma once
// Walks the scenario tracker's players in their order. It keeps its own copy
// of the list, so it stays valid when the tracker changes or goes. A player's
// number is its place in the list.

#include <utility>
#include <vector>

#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "game/scenario/PlayerScenarioInfo.h"

class CPlayerScenarioInfoIterator : public CTRefCount<IPlayerScenarioInfoIterator> {
public:
    explicit CPlayerScenarioInfoIterator(std::vector<CRefPtr<CPlayerScenarioInfo>> players)
        : vPlayers(std::move(players)) {}

    void Next() override {
        if (!IsEnd())
            ++nCurrent;
    }
    bool IsEnd() override { return nCurrent >= vPlayers.size(); }
    IPlayerScenarioInfo* GetInfo() override { return IsEnd() ? nullptr : vPlayers[nCurrent].Get(); }
    int GetID() override { return IsEnd() ? -1 : static_cast<int>(nCurrent); }

private:
    const std::vector<CRefPtr<CPlayerScenarioInfo>> vPlayers;
    size_t nCurrent = 0;
};
