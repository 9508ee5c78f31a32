#pragma once
// The stand-in's mission screen, which CLASS_ID_CUSTOM_MISSION_COMMAND opens
// when a multiplayer game starts. The stand-in has no map to load units
// from: the screen places the same units for every player of the map on
// every machine, MISSION_UNITS_PER_PLAYER each, before the first segment,
// into the AI logic's stand-in. While the game runs it stands for the
// player: it gives its own player's orders through the transceiver, a fixed
// sequence drawn from the player's number and the segment (none while a
// replay plays, when the recorded orders come back by themselves), applies
// the game-speed messages to the game timer, and drops a lagging player by
// name once the notice says the drop is allowed. After the segments the
// environment asks for (OSTENVAL_MP_SEGMENTS, MISSION_SEGMENTS when unset)
// it leaves the game and ends the run through the program's exit command.
// A replay refused as recorded on other data ("ReplayError") is left before
// its first segment.
//
// The multiplayer notices pass on to the main loop, which announces them;
// the screen traces each one it acts on as "Screens: ..." in the debug
// output.

#include <deque>
#include <set>
#include <vector>

#include "game/shell/IInterfaceCommand.h"
#include "outside/screens/IInterface.h"

class IAIWorld;
class IMainLoop;
class ITransceiver;

constexpr char MP_SEGMENTS_VARIABLE[] = "OSTENVAL_MP_SEGMENTS";
constexpr int MISSION_SEGMENTS = 200;
constexpr int MISSION_UNITS_PER_PLAYER = 2;

class CMissionScreen : public CTRefCount<IInterface> {
public:
    // `mainLoop` shows the screen on its stack, which it outlives.
    CMissionScreen(IMainLoop* mainLoop, int segments);

    void Step(bool active) override;
    bool ProcessCommand(SMainLoopCommand& command) override;
    void ProcessMessage(SInputMessage& /*message*/) override {}
    bool GetCommand(SMainLoopCommand& command) override;
    void AfterLoad() override {}
    void Close() override {}
    void Activate(bool /*active*/) override {}

private:
    void PlaceUnits();
    void GiveDueOrders(ITransceiver* transceiver);
    void ReadNotice(int notice);
    void ChangeSpeed(int step);
    void Leave();

    IMainLoop* pMainLoop;
    int nSegments;
    // Null when the AI logic is not the stand-in's.
    IAIWorld* pWorld;
    int nPlayer;
    bool bReplaying;
    bool bGroupOrdered = false;
    bool bUnitOrdered = false;
    bool bLeft = false;
    // Our player's own units, which the world holds.
    std::vector<IRefCount*> vOwnUnits;
    std::set<int> mDropped;
    std::deque<SMainLoopCommand> vPassedOn;
};

// "<map>" or "<map file>;<cycled>": the mission screen in place of every
// other; the map is the one the game already set up.
class CMissionCommand : public CTRefCount<IInterfaceCommand> {
public:
    void Exec(IMainLoop* mainLoop) override;
    void Configure(const char* /*param*/) override {}
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }

private:
    uint32_t nTime = 0;
};
