#pragma once
// The AI-logic module's stand-in: a small deterministic world in which the
// players' orders can be checked. Units stand on a plane; a group order sends
// every unit of the group towards the order's point (or its target unit), and
// each segment moves every unit one fixed step closer. Every order given is
// folded into the state, so two machines that run the same orders in the
// same segments answer the same checksum; in multiplayer mode each segment
// also writes that checksum to the console's checksum channel, where the
// multi-player transceiver collects it.
//
// Units come from the stand-in's own AddUnit: in the game the interface
// screens would hand them over.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "outside/ailogic/IAILogic.h"
#include "outside/ailogic/IAIWorld.h"

class CAILogicPart : public CTRefCount<IAILogicPart> {
public:
    int Reserved() override { return 0; }
    void Init() override {}
};

// One unit of the stand-in's world.
class CAIUnit : public CTRefCount<IRefCount> {
public:
    CAIUnit(int id, int player, const CVec2& position);

    int GetID() const { return nID; }
    int GetPlayer() const { return nPlayer; }
    const CVec2& GetPosition() const { return oPosition; }
    const CVec2& GetDestination() const { return oDestination; }
    void SetDestination(const CVec2& destination) { oDestination = destination; }
    GroupID GetGroup() const { return nGroup; }
    void SetGroup(GroupID group) { nGroup = group; }
    // One segment's step towards the destination.
    void Step();

private:
    int nID;
    int nPlayer;
    CVec2 oPosition;
    CVec2 oDestination;
    GroupID nGroup = 0;
};

class CAILogic : public CTRefCount<IAILogic>, public IAIWorld {
public:
    CAILogic();

    IAILogicPart* GetSubObject() override { return pSubObject.Get(); }
    void SetDifficulty(int difficulty) override;
    bool IsSuspended() override { return false; }
    void UnitCommand(const SUnitOrder* order, GroupID group, int player) override;
    int GetNewGroupID() override;
    void RegisterGroup(IRefCount* const* units, int count, GroupID group) override;
    void UnregisterGroup(GroupID group) override;
    void GroupCommand(const SUnitOrder* order, GroupID group, bool placeToQueue) override;
    void ShowAreas(int group, int areaType, bool show) override;
    // 0 for an object that is not a unit of this world.
    int GetObjectID(IRefCount* object) override;
    IRefCount* GetObjectByID(int id) override;
    void Segment() override;
    void SetLocalPlayer(int side, int logicID) override;
    void SetNumPlayers(int players) override;
    void SetMultiplayerMode(int mode) override;
    void UnitsToIDs(SGroupUnit* units, int count) override;
    void OnStartPhase() override {}
    // The player's units leave the world.
    void DropPlayer(int player) override;
    void EndGame() override { bGameEnded = true; }
    bool IsGameTimeStopped() override { return false; }

    // A new unit of the player standing at the position; the world holds it.
    CAIUnit* AddUnit(int player, const CVec2& position) override;
    // The unit identifiers of a group, in the order they were given.
    std::vector<int> GetGroupUnits(GroupID group) const;
    // The checksum of the whole state: segments run, units and orders given.
    uint32_t GetCheckSum() const;
    int GetSegmentCount() const override { return nSegments; }
    bool IsGameEnded() const { return bGameEnded; }

private:
    // Folds the values into the running checksum of the orders given.
    void Note(std::initializer_list<int32_t> values);
    void Note(const SUnitOrder& order);

    CRefPtr<IAILogicPart> pSubObject;
    std::map<int, CRefPtr<CAIUnit>> mUnits;
    std::map<GroupID, std::vector<int>> mGroups;
    int nNextUnitID = 1;
    int nLastGroupID = 0;
    int nSegments = 0;
    uint32_t nOrdersSum = 0;
    int nMultiplayerMode = 0;
    bool bGameEnded = false;
};

class CAILogicService : public CTRefCount<IRefCount> {};
