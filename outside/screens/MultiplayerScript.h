#pragma once
// The stand-in's way into a LAN game, for the program's "-host" and
// "-connect" switches. There are no multiplayer menus, so a script stands
// for the player at them, through the screens' queue of commands to the
// multiplayer manager (InterfaceNotifications.h), which the multi-player
// transceiver's manager reads each frame. The host or join command puts the
// script's screen on the main loop's stack; its first step asks the main
// loop to put a LAN multi-player transceiver in place and show the servers
// list. Then the host creates a game on the map the environment names,
// handing over the map's quick information read from the data folder, and
// starts it once the players the environment asks for are in its room and
// ready (a replay's host at once, alone); a client connects to the address
// of its command and says it is ready once it has its slot and the room shows
// it every player the host waits for, as a player would: the others show
// themselves to a newcomer over their own connections, and a start that
// names a player the newcomer has not seen yet would turn it away. The
// game's start opens the mission screen
// (MissionScreen.h) in place of this one. A room that cannot be created or
// reached ends the run through the program's exit command.
//
// What the script does and sees goes to the debug output as lines
// "Screens: ...".

#include <cstdint>
#include <map>
#include <string>

#include "game/shell/IInterfaceCommand.h"
#include "outside/screens/IInterface.h"

class IMainLoop;
struct SInterfaceNotification;

// The map the host creates its game on: "maps\<name>" in the data folder.
constexpr char MP_MAP_VARIABLE[] = "OSTENVAL_MP_MAP";
// The players, the host among them, that the host of a live game waits for;
// the host of a replay waits for none.
constexpr char MP_PLAYERS_VARIABLE[] = "OSTENVAL_MP_PLAYERS";
constexpr int MP_DEFAULT_PLAYERS = 2;

class CMultiplayerScreen : public CTRefCount<IInterface> {
public:
    // `hosting`: the host's script, else a client's that connects to
    // `address`. `mainLoop` shows the screen on its stack, which it outlives.
    CMultiplayerScreen(IMainLoop* mainLoop, bool hosting, const std::string& address,
                       const std::string& password);

    void Step(bool active) override;
    bool ProcessCommand(SMainLoopCommand& /*command*/) override { return false; }
    void ProcessMessage(SInputMessage& /*message*/) override {}
    bool GetCommand(SMainLoopCommand& /*command*/) override { return false; }
    void AfterLoad() override {}
    void Close() override {}
    void Activate(bool /*active*/) override {}

private:
    enum class EStage { TRANSCEIVER, ROOM, ENDED };

    void EnterRoom();
    void ReadNotification(const SInterfaceNotification& notification);
    // The host presses start while everybody it waits for is ready.
    void StartWhenReady();
    // A client says it is ready, once, when it is in the room and sees
    // everybody the host waits for.
    void ReadyWhenAllShown();
    void Fail(const std::string& why);

    IMainLoop* pMainLoop;
    bool bHosting;
    std::string sAddress;
    std::string sPassword;
    EStage nStage = EStage::TRANSCEIVER;
    int nPlayersWanted;
    // The room's players by slot: whether each is ready.
    std::map<int, bool> mReady;
    uint32_t nNextStart = 0;
    // A client's: the room was shown, and it said it is ready.
    bool bInRoom = false;
    bool bReadySaid = false;
};

// "<port>\"<password>" for the host, "<address>\"<password>" for a client:
// the script's screen in place of every other.
class CMultiplayerGameCommand : public CTRefCount<IInterfaceCommand> {
public:
    void Exec(IMainLoop* mainLoop) override;
    void Configure(const char* param) override;
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }

protected:
    explicit CMultiplayerGameCommand(bool hosting) : bHosting(hosting) {}

private:
    bool bHosting;
    // The host's port is the transport's setting: the manager has no command
    // that takes one.
    std::string sAddress;
    std::string sPassword;
    uint32_t nTime = 0;
};

class CHostGameCommand : public CMultiplayerGameCommand {
public:
    CHostGameCommand() : CMultiplayerGameCommand(true) {}
};

class CJoinGameCommand : public CMultiplayerGameCommand {
public:
    CJoinGameCommand() : CMultiplayerGameCommand(false) {}
};

// The positive number the environment variable holds, else `fallback`.
int ReadPositiveSetting(const char* variable, int fallback);
