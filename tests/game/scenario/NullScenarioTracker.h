/*
 * Answers each query of the scenario tracker interface with a fixed neutral value: null for
 * objects, -1 for the user player's id, zero counts and empty strings. Clear reports success,
 * while RemovePlayer, EnterChapter and PushString report failure, so a test whose code needs one
 * of these to succeed must override it. Nothing is stored, so a player passed to AddPlayer is
 * still absent from GetPlayer.
 */
#pragma once
// A scenario tracker that knows nothing and does nothing, for tests to
// derive the few operations they watch from.

#include <string>

#include "base/RefCount.h"
#include "game/scenario/IScenarioTracker.h"

class CNullScenarioTracker : public CTRefCount<IScenarioTracker> {
public:
    bool Clear(int) override { return true; }
    IPlayerScenarioInfo* AddPlayer(int) override { return nullptr; }
    bool RemovePlayer(int) override { return false; }
    IPlayerScenarioInfo* GetPlayer(int) override { return nullptr; }
    void SetUserPlayer(int) override {}
    IPlayerScenarioInfo* GetUserPlayer() override { return nullptr; }
    int GetUserPlayerID() override { return -1; }
    IPlayerScenarioInfoIterator* CreatePlayersIterator() override { return nullptr; }
    void StartCampaign(const std::string&, int) override {}
    bool EnterChapter(const std::string&) override { return false; }
    void StartMission(const std::string&) override {}
    void FinishMission(int) override {}
    const SMissionGUID* GetMissionGUID() override { return nullptr; }
    void UpdateDifficulty() override {}
    // The interface returns a reference, so the answer must outlive the call; hence a member
    // string rather than a temporary.
    const std::string& GetDifficulty() override { return sDifficulty; }
    int GetNumTemplates() override { return 0; }
    const std::string* GetTemplate(int) override { return nullptr; }
    void ClearStringStack(int) override {}
    bool PushString(int, const std::string&) override { return false; }
    std::string PopString(int) override { return std::string(); }
    IScenarioTracker* Duplicate() override { return nullptr; }
    int SerializeTree(IDataTree*) override { return 0; }
    // The output arguments stay untouched, so a caller that reads them must have set them first.
    void GetRandomMissionInfo(const char*, SRandomMissionInfo*, IRandomGenSeed**) override {}
    void RestoreRandomMissionMap(const char*, const SRandomMissionInfo&, IRandomGenSeed*) override {}

private:
    std::string sDifficulty;
};
