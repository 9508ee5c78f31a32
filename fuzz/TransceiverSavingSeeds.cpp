// Writes the starting corpus of the transceiver-saving fuzz target into the
// folder given as the only argument: the multi-player transceiver of a game
// of three players just started, under way with orders in the ring and a
// command pending, held by a missing block, and playing a replay.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"

namespace {

SUnitOrder Order(int code) {
    SUnitOrder order;
    order.Command = code;
    return order;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    {
        CLockStepGame game(PlayersOf(3, 1));
        game.EchoAllPeers();
        game.Start();
        WriteSeed(folder, "started", SaveObject(game.pTransceiver));
        game.pManager->PeerGives(2, PlayerOrder(2, 3));
        game.RunSegments(24);
        const SUnitOrder order = Order(4);
        game.pTransceiver->UnitCommand(&order);
        game.RunSegments(5);
        game.pManager->Queue(CRecord::KIND_AI_LOGIC_COMMAND, PlayerOrder(0, 6), 0, -1);
        game.Frame(0);
        WriteSeed(folder, "running", SaveObject(game.pTransceiver));
    }
    {
        CLockStepGame game(PlayersOf(2, 0));
        game.Start();
        game.RunSegments(16);
        WriteSeed(folder, "waiting", SaveObject(game.pTransceiver));
    }
    {
        CLockStepGame game(PlayersOf(2, 0), 0, {{"History.Playing", "1"}});
        game.pHistory->mToPlay[7].emplace_back(PlayerOrder(1, 70));
        game.Start();
        game.RunSegments(10);
        WriteSeed(folder, "replay", SaveObject(game.pTransceiver));
    }
    return 0;
}
