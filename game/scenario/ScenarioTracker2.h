#pragma once
// The player's progress through a campaign's chapters and missions: the
// campaign and chapter entered, the players' records and the key of the
// current mission. Entering a chapter runs the chapter's script, named by its
// chapter record and read from the main data storage. The tracker saves
// itself in place with a game.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/PlayerScenarioInfo.h"

constexpr int CLASS_ID_SCENARIO_TRACKER = 0x10010064;

class CScenarioTracker2 : public CTRefCount<IScenarioTracker> {
public:
    CScenarioTracker2();
    ~CScenarioTracker2() override;

    void StartCampaign(const char* campaign, int kind) override;
    void EnterChapter(const char* chapter) override;
    IPlayerScenarioInfo* GetPlayer(int player) override;
    IPlayerScenarioInfoIterator* CreatePlayersIterator() override;
    const SMissionGUID* GetMissionGUID() override { return &oMissionGUID; }
    // The tracker makes no random missions of its own: the record stays
    // empty and there is no seed, so such a mission cannot be saved.
    void GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info, IRandomGenSeed** seed) override;
    void RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                 IRandomGenSeed* seed) override;
    IScenarioTracker* Duplicate() override;
    int SerializeTree(IDataTree* /*tree*/) override { return 0; }
    // Chunks 1 campaign, 2 its kind, 3 chapter, 4 mission key, 5 players.
    int Serialize(IStructureSaver* saver) override;

    // Adds a player's record; gives the player's number.
    int AddPlayer(const wchar_t* name);
    // Forgets the campaign, the chapter, the players and the mission key.
    void Clear();
    const char* GetCampaign() const { return sCampaign.c_str(); }
    const char* GetChapter() const { return sChapter.c_str(); }

private:
    std::string sCampaign;
    int nCampaignKind = 0;
    std::string sChapter;
    SMissionGUID oMissionGUID = {};
    std::vector<CRefPtr<CPlayerScenarioInfo>> vPlayers;
};
