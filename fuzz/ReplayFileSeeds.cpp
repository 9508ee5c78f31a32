// Writes the starting corpus of the replay fuzz target into the folder given
// as the only argument: a replay of a short game and its history as a saved
// game keeps it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

int main(int argc, char** argv) {
    const SSeedsInTemporaryFolder run(argc, argv);
    if (run.folder.empty())
        return 2;
    const std::string& folder = run.folder;
    CSinglePlayerGame game;
    IPlayerScenarioInfo* anna = game.pTracker->AddPlayer(0);
    anna->SetName(L"Anna");
    anna->SetSide(1);
    SetVar("MultiplayerGame", "1");
    SetVar("Multiplayer.CheckSumMap", "7");

    IRefCount* tank = game.pLogic->AddObject();
    SGroupUnit units[] = {{tank, 0}};
    const GroupID group = game.pTransceiver->RegisterGroup(units, 1);
    SUnitOrder order;
    order.Command = 3;
    order.Target = tank;
    game.pTransceiver->GroupCommand(&order, group, true);
    game.Frame(100);
    game.pTransceiver->UnitCommand(&order);
    game.pTransceiver->ShowAreas(group, 1, true);
    game.pTransceiver->UnregisterGroup(group);
    game.pHistory->Save("replay.xml");

    std::stringstream replay;
    replay << std::ifstream("replay.xml", std::ios::binary).rdbuf();
    WriteSeed(folder, "replay.xml", replay.str());
    WriteSeed(folder, "saved-history", SaveObject(game.pHistory));
    return 0;
}
