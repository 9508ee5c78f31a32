// Writes the starting corpus of the saved-history fuzz target into the folder
// given as the only argument: the history of a saved game fresh, after a
// mission of two players whose orders were recorded in several segments, and
// while a replay of that mission plays back beside new orders, then with one
// order recorded more often than a saved game may name it.

#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

// Orders of every class the transceiver records, over three segments.
void RecordOrders(CSinglePlayerGame& game) {
    IRefCount* tank = game.pLogic->AddObject();
    IRefCount* truck = game.pLogic->AddObject();
    SGroupUnit units[] = {{tank, 0}, {truck, 0}};
    const GroupID group = game.pTransceiver->RegisterGroup(units, 2);
    SUnitOrder order;
    order.Command = 3;
    order.Target = truck;
    order.Position = {12.5f, 40.0f};
    order.FromAIFlag = false;
    game.pTransceiver->GroupCommand(&order, group, true);
    game.Frame(100);
    order.Command = 7;
    order.NumberFlag = 2.0f;
    order.FromAIFlag = true;
    game.pTransceiver->UnitCommand(&order);
    game.pTransceiver->ShowAreas(group, 1, true);
    game.Frame(100);
    game.pTransceiver->UnregisterGroup(group);
    CRefPtr<IAILogicCommand> drop = new CDropPlayerCommand(1);
    game.pHistory->AddCommand(2, drop);
}

}  // namespace

int main(int argc, char** argv) {
    const SSeedsInTemporaryFolder run(argc, argv);
    if (run.folder.empty())
        return 2;
    const std::string& folder = run.folder;
    CSinglePlayerGame game;
    WriteSeed(folder, "fresh", SaveObject(game.pHistory));

    IPlayerScenarioInfo* anna = game.pTracker->AddPlayer(0);
    anna->SetName(L"Anna");
    anna->SetSide(0);
    IPlayerScenarioInfo* boris = game.pTracker->AddPlayer(1);
    boris->SetName(L"Boris");
    boris->SetSide(1);
    // A mission start takes the seed and a snapshot of the players.
    game.pHistory->Clear();
    game.pHistory->SetStartMapCheckSum(0x5A17);
    RecordOrders(game);
    WriteSeed(folder, "recorded", SaveObject(game.pHistory));

    game.pHistory->Save("replay.xml");
    if (!game.pHistory->Load("replay.xml"))
        return 1;
    game.pHistory->StartPlayback();
    RecordOrders(game);
    WriteSeed(folder, "playback", SaveObject(game.pHistory));

    // One order recorded as often as its count word holds short of what the
    // program keeps free, which a reader beside the saver's own references
    // cannot take whole.
    CRefPtr<IAILogicCommand> repeated = new CDropPlayerCommand(1);
    for (uint32_t i = 0; i < REF_FIELD_MAX - REF_KEPT_FREE; ++i)
        game.pHistory->AddCommand(5, repeated);
    WriteSeed(folder, "repeated-order", SaveObject(game.pHistory));
    return 0;
}
