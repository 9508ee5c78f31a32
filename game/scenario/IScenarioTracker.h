#pragma once
// Where the player stands in a campaign (singleton 0x10010064): the players
// that take part, each under an identifier of the caller's choice with a
// campaign record of its own, which of them is the user, the campaign,
// chapter and mission names, the difficulty, the campaign's random-map
// templates, three string stacks kept for the screens, and the running
// mission's key. Campaign events (start, chapter, mission start and end)
// move it forward and run the chapter script. It is saved in place with a
// game; the commands history keeps a duplicate of it with a replay.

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

// The number of string stacks, numbered from 0.
constexpr int NUM_STRING_STACKS = 3;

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
    // The argument is not used. Zeroes the mission key and makes the three
    // string stacks; true.
    virtual bool Clear(int unused) = 0;
    // A new player record with its six skills and a campaign record of the
    // current campaign, appended under `id` even when that identifier is
    // already listed. No reference for the caller; null when the record
    // could not be made.
    virtual IPlayerScenarioInfo* AddPlayer(int id) = 0;
    // -1 removes every player; otherwise the first entry of `id`, false
    // when there is none. The user player stays as it was.
    virtual bool RemovePlayer(int id) = 0;
    // The first entry of `id`; no reference for the caller; null when none.
    virtual IPlayerScenarioInfo* GetPlayer(int id) = 0;
    // The first entry of `id` becomes the user player; an identifier not
    // listed leaves no user player.
    virtual void SetUserPlayer(int id) = 0;
    // No reference for the caller; null when there is no user player.
    virtual IPlayerScenarioInfo* GetUserPlayer() = 0;
    // -1 when there is no user player.
    virtual int GetUserPlayerID() = 0;
    // A new iterator (count 0) over the players in list order. It keeps its
    // own copy of the list, so it stays valid when the tracker changes.
    virtual IPlayerScenarioInfoIterator* CreatePlayersIterator() = 0;
    virtual void StartCampaign(const std::string& name, int type) = 0;
    // False when `name` is the current chapter (only its visits count then).
    virtual bool EnterChapter(const std::string& name) = 0;
    virtual void StartMission(const std::string& name) = 0;
    virtual void FinishMission(int status) = 0;
    // Kept by the tracker; zero while no mission runs.
    virtual const SMissionGUID* GetMissionGUID() = 0;
    // Reads the difficulty option; it replaces the stored difficulty only
    // when its level is lower, so a campaign's difficulty can only go down.
    virtual void UpdateDifficulty() = 0;
    // "Easy", "Normal", "Hard", "Ironman", or empty before it was read.
    virtual const std::string& GetDifficulty() = 0;
    virtual int GetNumTemplates() = 0;
    // Null for an index outside [0, GetNumTemplates()).
    virtual const std::string* GetTemplate(int index) = 0;
    // Stacks 0 to 2; another index does nothing.
    virtual void ClearStringStack(int stack) = 0;
    // False for a stack outside 0 to 2.
    virtual bool PushString(int stack, const std::string& text) = 0;
    // The last string pushed, removed; empty for an empty stack or a stack
    // outside 0 to 2.
    virtual std::string PopString(int stack) = 0;
    // A new tracker (count 0) sharing the player records, with the same
    // user player, names, campaign type, templates, name uses and mission
    // key, and a chapter script state of its own; it starts without a
    // difficulty and without string stacks.
    virtual IScenarioTracker* Duplicate() = 0;
    // The tracker has no XML form: it stores and restores nothing, so a
    // replay holds only its class.
    virtual int SerializeTree(IDataTree* tree) = 0;

    // Random missions, for the saved-game writer and loader.
    // Fills the record of a random mission for its saved game and gives the
    // seed that goes with it. `*seed` holds a reference the caller owns: a
    // seed given in it is released when it is replaced, and the new one
    // comes with a reference for the caller. Without the mission's
    // description or a readable seed file, the record and the seed stay as
    // they were given.
    virtual void GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info,
                                      IRandomGenSeed** seed) = 0;
    // Rebuilds the mission's random map, when the record's seed-file time
    // differs from the current one, after its saved game was loaded.
    virtual void RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                         IRandomGenSeed* seed) = 0;

protected:
    ~IScenarioTracker() = default;
};
