#pragma once
// The scenario tracker. Players are kept in the order they were added, each
// under the identifier its caller chose (0 the user, 1 the enemy, 2 the
// neutral side in a campaign; up to 16 in a network game); the list owns
// their records. The user's units carry personal names from
// "textes\personals\personals.xml", spread so that the least recently given
// name of the unit's side and slot class goes next. The chapter script's Lua
// state lives here from the chapter's start until the next script replaces
// it; a saved game keeps only the script's name and loads the script again.
//
// The campaign flow (StartCampaign, EnterChapter, StartMission,
// FinishMission) lives in a file of its own, as do the random missions'
// maps (RandomMissionMaps.cpp); the script functions and the pending actions
// they queue in ScenarioScripts.h.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/PlayerScenarioInfo.h"

class CLuaScript;
class IDataTree;

constexpr int CLASS_ID_SCENARIO_TRACKER = 0x10010064;

// The option that holds the player's chosen difficulty.
inline constexpr char DIFFICULTY_OPTION[] = "GamePlay.Difficulty";

// One class of names of an opponent side in "personals.xml".
struct SOpponentClass {
    std::string Class;
    // From Class: 1 "artillery", 2 "tank", 0 any other; not part of the file.
    int slotClass = 0;
    std::vector<std::string> Names;

    void SerializeTree(IDataTree* tree);
};

struct SOpponentSide {
    std::string Side;
    std::vector<SOpponentClass> Classes;

    void SerializeTree(IDataTree* tree);
};

// How a personal name has been given.
struct SPersonalNameUse {
    std::string name;
    // The game timer's real time when the name was last given.
    uint32_t lastUse = 0;
    int32_t timesGiven = 0;
    // Units that bear the name now.
    int32_t bearers = 0;
};

// 0 "Easy" (and any text that names no level, the empty one included),
// 1 "Normal", 2 "Hard", 3 "Ironman"; compared exactly.
int GetDifficultyLevel(const std::string& name);

// The slot class of a unit-class code: 3 for 0x10003, 1 for 0x40001 to
// 0x40006, 2 for 0x80001 to 0x80004 and 0x100001 to 0x100004, 0 otherwise.
int GetSlotClass(int unitClassCode);

// The slot class of a unit type by its object record's unit class; 0 when
// the database does not know the type as a unit.
int GetUnitTypeSlotClass(const std::string& typeName);

class CScenarioTracker2 : public CTRefCount<IScenarioTracker> {
public:
    CScenarioTracker2();
    ~CScenarioTracker2() override;

    bool Clear(int unused) override;
    IPlayerScenarioInfo* AddPlayer(int id) override;
    bool RemovePlayer(int id) override;
    IPlayerScenarioInfo* GetPlayer(int id) override;
    void SetUserPlayer(int id) override;
    IPlayerScenarioInfo* GetUserPlayer() override { return pUserPlayer.Get(); }
    int GetUserPlayerID() override { return nUserPlayerID; }
    IPlayerScenarioInfoIterator* CreatePlayersIterator() override;
    void StartCampaign(const std::string& name, int type) override;
    bool EnterChapter(const std::string& name) override;
    void StartMission(const std::string& name) override;
    void FinishMission(int status) override;
    const SMissionGUID* GetMissionGUID() override { return &oMissionGUID; }
    void UpdateDifficulty() override;
    const std::string& GetDifficulty() override { return sDifficulty; }
    int GetNumTemplates() override { return static_cast<int>(vTemplates.size()); }
    const std::string* GetTemplate(int index) override;
    void ClearStringStack(int stack) override;
    bool PushString(int stack, const std::string& text) override;
    std::string PopString(int stack) override;
    IScenarioTracker* Duplicate() override;
    int SerializeTree(IDataTree* /*tree*/) override { return 0; }
    // The tracker makes no random missions of its own: the record stays
    // empty and there is no seed, so such a mission cannot be saved.
    void GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info, IRandomGenSeed** seed) override;
    void RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                 IRandomGenSeed* seed) override;
    // Chunks 1 players, 2 user player, 4 name uses, 5 chapter script name,
    // 6 campaign, 7 chapter, 8 mission, 9 campaign type, 10 templates,
    // 11 mission key, 12 difficulty, 13 string stacks. Loading keeps the
    // user player identifier and loads the chapter script again, when it is
    // the one the chapter's description names; otherwise the tracker is left
    // without a chapter script.
    int Serialize(IStructureSaver* saver) override;

    // Reads "personals.xml" when no opponents are known yet; a missing file
    // leaves them unknown, to be tried again next time.
    void LoadOpponents();
    // The personal name for a unit of type `recordName` on `side`: of the
    // first class of that side with the unit's slot class, the name given
    // least recently, then least often, then borne by fewest units, then
    // first in the file. Empty when no class matches or it has no names.
    std::string ChoosePersonalName(const char* recordName, const std::string& side);
    // Gives the unit a new personal name and counts the uses of its old and
    // new names.
    void AssignPersonalName(IScenarioUnit* unit, const std::string& side);
    // The difficulty option's text becomes the difficulty; an option value
    // that cannot be read as text counts as the lowest level, "Easy".
    void LoadDifficulty();
    // Replaces the chapter script state by the script "<name>.lua" of the
    // main data storage, run once; false (and no state) when the name is
    // empty, the file does not open or the script fails, which also empties
    // the script name.
    bool LoadScript(const std::string& name);
    // Carries out on the user player the actions the scripts queued, in a
    // fixed order, and empties the lists; `fromMission` also counts the new
    // slots in the mission's statistics. Nothing without a user player.
    void ApplyScriptActions(bool fromMission);

    const std::string& GetCampaignName() const { return sCampaignName; }
    const std::string& GetChapterName() const { return sChapterName; }
    const std::string& GetMissionName() const { return sMissionName; }
    int GetCampaignType() const { return nCampaignType; }
    const std::string& GetScriptName() const { return sScriptName; }
    // The chapter script's state; null when none runs.
    CLuaScript* GetScript() const { return pScript.get(); }
    // The name-use entry of a personal name; null when it was never counted.
    const SPersonalNameUse* FindNameUse(const std::string& name) const;

protected:
    void ClearContents() override;

private:
    // One player of the list.
    struct SPlayerEntry {
        int id = 0;
        COwnerPtr<CPlayerScenarioInfo> record;
    };

    SPlayerEntry* FindEntry(int id);
    void MakeStringStacks();
    void CopyInto(CScenarioTracker2* copy) const;
    void SerializePlayers(IStructureSaver* saver);
    void SerializeNameUses(IStructureSaver* saver);
    void SerializeStringStacks(IStructureSaver* saver);

    std::list<SPlayerEntry> vPlayers;
    CRefPtr<CPlayerScenarioInfo> pUserPlayer;
    int nUserPlayerID = -1;
    std::string sDifficulty;
    std::vector<SOpponentSide> vOpponents;
    std::unordered_map<std::string, SPersonalNameUse> mNameUses;
    std::unique_ptr<CLuaScript> pScript;
    std::string sScriptName;
    std::string sCampaignName;
    std::string sChapterName;
    std::string sMissionName;
    int nCampaignType = -1;
    std::vector<std::string> vTemplates;
    std::vector<std::vector<std::string>> vStringStacks;
    SMissionGUID oMissionGUID = {};
};
