#pragma once
// Walks the scenario tracker's players in their order, giving each player's
// record and identifier. It keeps its own copy of the list, with a reference
// on every record, so it stays valid when the tracker changes or goes.

#include <utility>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"

// One player as the iterator lists it.
struct SPlayerListEntry {
    int id = 0;
    CRefPtr<IPlayerScenarioInfo> info;
};

class CPlayerScenarioInfoIterator : public CTRefCount<IPlayerScenarioInfoIterator> {
public:
    explicit CPlayerScenarioInfoIterator(std::vector<SPlayerListEntry> players)
        : vPlayers(std::move(players)) {}

    void Next() override {
        if (!IsEnd())
            ++nCurrent;
    }
    bool IsEnd() override { return nCurrent >= vPlayers.size(); }
    IPlayerScenarioInfo* GetInfo() override { return IsEnd() ? nullptr : vPlayers[nCurrent].info.Get(); }
    // -1 past the end.
    int GetID() override { return IsEnd() ? -1 : vPlayers[nCurrent].id; }

private:
    const std::vector<SPlayerListEntry> vPlayers;
    size_t nCurrent = 0;
};
