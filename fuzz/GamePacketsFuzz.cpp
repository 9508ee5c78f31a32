// Reads arbitrary bytes as a packet of a running game. The first byte chooses
// the situation: bit 0 whether the game has started, bit 1 whether the packet
// comes from the host's peer or another client's, bit 2 whether we are the
// host. Whatever the packet holds, what it queues must be what an honest peer
// could cause: only its own commands, each closed by its own block end, and
// a start only where one is due.

#include <cstddef>
#include <cstdint>

#include "tests/game/multiplayer/playing/PlayingTestSupport.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace NPlayingTest;
    if (size < 1)
        return 0;
    const bool started = (data[0] & 1) != 0;
    const bool fromHost = (data[0] & 2) != 0;
    const bool host = (data[0] & 4) != 0;
    const int peer = fromHost ? HOST_PEER : OTHER_PEER;
    const int sender = fromHost ? HOST_LOGIC_ID : OTHER_LOGIC_ID;

    CRefPtr<CGamePlaying> game = new CGamePlaying;
    game->Init(nullptr, nullptr, ThreePlayers(), host, OWN_LOGIC_ID, {0, 0, 1});
    if (!host && started)
        game->ReadPacket(HOST_PEER, MemoryStream(Bytes{GAME_PACKET_START}));
    while (game->GetNextCommand() != nullptr) {
    }
    const bool wasStarted = game->IsStarted();

    game->ReadPacket(peer, MemoryStream(data + 1, size - 1));
    bool commandOpen = false;
    int starts = 0;
    for (IMultiplayer::CCommand* record = game->GetNextCommand(); record != nullptr;
         record = game->GetNextCommand()) {
        Check(record->kind >= IMultiplayer::CCommand::KIND_BLOCK_END &&
              record->kind <= IMultiplayer::CCommand::KIND_ALIVE);
        Check(wasStarted || record->kind == IMultiplayer::CCommand::KIND_GAME_START || starts == 1);
        switch (record->kind) {
            case IMultiplayer::CCommand::KIND_GAME_START:
                Check(!wasStarted && !host && fromHost && ++starts == 1);
                break;
            case IMultiplayer::CCommand::KIND_AI_LOGIC_COMMAND:
                Check(dynamic_cast<IAILogicCommand*>(record->payload.Get()) != nullptr);
                Check(record->player == sender);
                commandOpen = true;
                break;
            case IMultiplayer::CCommand::KIND_BLOCK_END:
                commandOpen = false;
                [[fallthrough]];
            default:
                Check(record->player == sender);
                Check(record->payload == nullptr);
                break;
        }
    }
    Check(!commandOpen);
    return 0;
}
