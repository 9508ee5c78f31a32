#pragma once
// The player's progress through a campaign's chapters and missions
// (singleton 0x10010064). It is saved in place with a game.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "platform/com/Unknown.h"

class IDataTree;
class IPlayerScenarioInfo;
class IPlayerScenarioInfoIterator;
class IRandomGenSeed;

constexpr int SINGLETON_SCENARIO_TRACKER = 0x10010064;

// The key of a mission start, under which the user profile counts loads.
using SMissionGUID = GUID;

// What a saved game of a random mission keeps to rebuild the mission's map.
struct SRandomMissionInfo {
    uint32_t seedFileTime = 0;
    std::string unitTable;
    int32_t level = 0;
    std::string graphName;
    int32_t angle = 0;
};

class IScenarioTracker : public IRefCount {
public:
    virtual void StartCampaign(const char* campaign, int kind) = 0;
    // Runs the chapter's script.
    virtual void EnterChapter(const char* chapter) = 0;
    // Without a reference; null when no player has the number.
    virtual IPlayerScenarioInfo* GetPlayer(int player) = 0;
    // A new iterator (count 0) over the players in their order; the tracker
    // must outlive it.
    virtual IPlayerScenarioInfoIterator* CreatePlayersIterator() = 0;
    // Kept by the tracker; zero after a Clear.
    virtual const SMissionGUID* GetMissionGUID() = 0;
    // Fills the record of a random mission for its saved game and gives the
    // seed that goes with it: no reference is added for the caller (a new
    // seed comes with count 0), and null when there is none.
    virtual void GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info,
                                      IRandomGenSeed** seed) = 0;
    // Rebuilds the mission's random map, when the record's seed-file time
    // differs from the current one, after its saved game was loaded.
    virtual void RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                         IRandomGenSeed* seed) = 0;
    // A new tracker (count 0) with the same players, campaign, chapter and
    // mission key; the players' records are shared.
    virtual IScenarioTracker* Duplicate() = 0;
    // The tracker has no XML form: it stores and restores nothing, so a
    // replay holds only its class.
    virtual int SerializeTree(IDataTree* tree) = 0;

protected:
    ~IScenarioTracker() = default;
};
