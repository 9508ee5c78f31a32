#pragma once
// The AI-logic module (identifiers 0x100Fxxxx): the game's world and its
// units, driven by the commands of the players. At start the game creates
// and registers the AI logic (singleton 0x100F0002), starts its sub-object
// and registers a second service (0x100F0019).

#include <cstdint>

#include "base/RefCount.h"
#include "base/Vectors.h"

constexpr int AI_LOGIC_MODULE_ID = 0x100F0001;
constexpr int CLASS_ID_AI_LOGIC = 0x100F0002;
constexpr int CLASS_ID_AI_LOGIC_SERVICE = 0x100F0019;

enum EAIDifficulty {
    AI_DIFFICULTY_EASY = 0,
    AI_DIFFICULTY_NORMAL = 1,
    AI_DIFFICULTY_HARD = 2,
};

// A part of the AI logic that the game starts once, right after creating it.
class IAILogicPart : public IRefCount {
public:
    // Not called by the game.
    virtual int Reserved() = 0;
    virtual void Init() = 0;
};

constexpr int SINGLETON_AI_LOGIC = 0x100F0002;

// One order to units, as the player gave it.
struct SUnitOrder {
    // Only the low 16 bits travel between machines.
    int32_t Command = 0;
    CVec2 Position{-1.0f, -1.0f};
    // An object of the AI logic, or null.
    CRefPtr<IRefCount> Target;
    bool FromExplosionFlag = false;
    float NumberFlag = 0.0f;
    bool FromAIFlag = true;
};

// Group identifiers travel as 16 bits; the AI logic answers wider values of
// which only the low half counts.
using GroupID = uint16_t;

// One unit of a group being formed: the caller gives the object, the AI logic
// fills in its identifier. The two are kept apart because an object address
// does not fit the 4-byte identifiers that commands record.
struct SGroupUnit {
    IRefCount* object = nullptr;
    int32_t id = 0;
};

class IAILogic : public IRefCount {
public:
    // Held by the AI logic; no reference is taken for the caller.
    virtual IAILogicPart* GetSubObject() = 0;
    virtual void SetDifficulty(int difficulty) = 0;

    // While suspended, single-player segments pass without commands or steps.
    virtual bool IsSuspended() = 0;
    // Gives the order to a new group of the player.
    virtual void UnitCommand(const SUnitOrder* order, GroupID group, int player) = 0;
    virtual int GetNewGroupID() = 0;
    virtual void RegisterGroup(IRefCount* const* units, int count, GroupID group) = 0;
    virtual void UnregisterGroup(GroupID group) = 0;
    virtual void GroupCommand(const SUnitOrder* order, GroupID group, bool placeToQueue) = 0;
    virtual void ShowAreas(int group, int areaType, bool show) = 0;
    virtual int GetObjectID(IRefCount* object) = 0;
    // Null when the identifier is unknown (a unit killed since it was given).
    virtual IRefCount* GetObjectByID(int id) = 0;
    // Runs one simulation segment.
    virtual void Segment() = 0;
    virtual void SetLocalPlayer(int side, int logicID) = 0;
    // -1 when the number of players in the map is unknown.
    virtual void SetNumPlayers(int players) = 0;
    virtual void SetMultiplayerMode(int mode) = 0;
    // Sets each unit's identifier, the one GetObjectByID resolves.
    virtual void UnitsToIDs(SGroupUnit* units, int count) = 0;
    // At each block boundary of the multiplayer start phase.
    virtual void OnStartPhase() = 0;
    virtual void DropPlayer(int player) = 0;
    // This machine was found out of sync.
    virtual void EndGame() = 0;
    // While true the multiplayer game time keeps its last value.
    virtual bool IsGameTimeStopped() = 0;
};
