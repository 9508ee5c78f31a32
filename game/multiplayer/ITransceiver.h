#pragma once
// The command transceiver (singleton 0x10010002): every order the player gives
// to units goes through it. It applies the order to the AI logic, records it
// in the commands history under the number of the segment in which it takes
// effect, and steps the AI logic in fixed segments of game time. In single
// play orders apply at once; in multiplayer they are exchanged with the other
// players in lock-step. It saves itself in place with a game.

#include "base/RefCount.h"
#include "outside/ailogic/IAILogic.h"

class IAILogicCommand;
class INetDriver;
class ISingleton;

constexpr int SINGLETON_TRANSCEIVER = 0x10010002;

class ITransceiver : public IRefCount {
public:
    // Binds the AI logic and the commands history of the given registry.
    virtual void Init(ISingleton* registry, int kind) = 0;
    virtual void Done() = 0;
    // Starts a mission's segments over.
    virtual void Reset() = 0;
    virtual void SetLatency(int segments) = 0;
    // Once per frame, after the game timer's update: runs the command
    // segments that are due.
    virtual void Segment() = 0;
    // Forms a group of the units; the AI logic fills in each unit's
    // identifier. 0 when the order is refused.
    virtual GroupID RegisterGroup(SGroupUnit* units, int count) = 0;
    virtual void UnregisterGroup(int group) = 0;
    virtual void GroupCommand(const SUnitOrder* order, int group, bool placeToQueue) = 0;
    // Gives the order to a new group; its id, 0 when the order is refused.
    virtual GroupID UnitCommand(const SUnitOrder* order) = 0;
    virtual void ShowAreas(int group, int areaType, bool show) = 0;
    // Executes a command handed back by a replay; it is not recorded again.
    virtual void AddCommand(IAILogicCommand* command) = 0;
    virtual int GetNumPlayers() = 0;
    virtual bool JoinGame(const char* address, int port, bool hasPassword, const char* password) = 0;
    virtual void ResetMultiplayer() = 0;
    virtual void ShowServersList() = 0;
    virtual void TogglePause() = 0;
    // 1 faster, any other value slower.
    virtual void ChangeSpeed(int direction) = 0;
    virtual void DropPlayerByName(const wchar_t* name) = 0;
    virtual void SetTimeOut(bool on) = 0;
    virtual float GetGameTime() = 0;
    // At a mission's start; true when the player's own orders are refused
    // for the mission (a replay plays).
    virtual bool PrepareMission() = 0;
    virtual void SetOutOfSync() = 0;
    virtual void LeaveGame() = 0;
    // The transport of a multiplayer game, without a reference; null otherwise.
    virtual INetDriver* GetNetDriver() { return nullptr; }

protected:
    ~ITransceiver() = default;
};
