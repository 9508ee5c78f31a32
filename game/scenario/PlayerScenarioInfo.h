#pragma once
// What the scenario tracker knows of one player: the name shown in messages
// about the player and the player's side. Saved with the tracker.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "game/scenario/IPlayerScenarioInfo.h"

constexpr int CLASS_ID_PLAYER_SCENARIO_INFO = 0x10010069;

class CPlayerScenarioInfo : public CTRefCount<IPlayerScenarioInfo> {
public:
    CPlayerScenarioInfo() = default;
    explicit CPlayerScenarioInfo(const wchar_t* name) : sName(name != nullptr ? name : L"") {}
    ~CPlayerScenarioInfo() override;

    const wchar_t* GetName() override { return sName.c_str(); }
    void SetSide(int side) override { nSide = side; }
    int GetSide() override { return nSide; }
    // Chunk 1 the name, 6 the side.
    int Serialize(IStructureSaver* saver) override;

private:
    std::wstring sName;
    int32_t nSide = 0;
};
