// Reads arbitrary bytes as the multi-player transceiver's chunks in a saved
// game, into a running game of three players whose other players answer
// every block. Whatever the load makes of it, the game then takes an order,
// a block out of turn and a drop, runs its segments and is saved again.

#include <cstddef>
#include <cstdint>

#include "kavio/serial/StructureSaver2.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"
#include "tests/support/MemoryStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CLockStepGame game(PlayersOf(3, 1));
    game.EchoAllPeers();
    game.Start();
    game.pTransceiver->Serialize(CRefPtr<IStructureSaver>(new CStructureSaver2(
        MemoryStream(data, size), SSM_READ, nullptr, CommonFactoryWithScriptedManagers(), nullptr)));

    SUnitOrder order;
    game.pTransceiver->UnitCommand(&order);
    game.pManager->Queue(CRecord::KIND_BLOCK_END, nullptr, 0, 0);
    game.RunSegments(30);
    game.pTransceiver->DropPlayerByName(L"P2");
    game.RunSegments(10);
    SaveObject(game.pTransceiver);
    return 0;
}
