#pragma once
// The running game's tests: a table of three players, the records a game
// queued as text, and the byte forms of the records peers send.

#include <string>
#include <vector>

#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/playing/GamePlaying.h"
#include "kavio/random/RandomGenSeed.h"
#include "tests/game/multiplayer/commands/CommandTestSupport.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace NPlayingTest {

// The packets' memory stream and Kavio's random seed in the common factory,
// where the program's loader puts them.
inline void AddGameClasses() {
    AddPacketStreamClass();
    static CBasicObjectFactory seeds;
    static const bool added = (seeds.RegisterType<CRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED),
                               GetKavioBinding().pSLS->AddFactory(&seeds), true);
    (void)added;
}

// Peers of the table as a client sees them: the host holds the first slot.
constexpr int HOST_PEER = 7;
constexpr int OTHER_PEER = 8;
constexpr int UNKNOWN_PEER = 9;
constexpr int HOST_LOGIC_ID = 0;
constexpr int OTHER_LOGIC_ID = 2;
constexpr int OWN_LOGIC_ID = 1;

inline SMultiplayerPlayerInfo Player(int peer, int logicID, const wchar_t* name) {
    SMultiplayerPlayerInfo player;
    player.peer = peer;
    player.logicID = logicID;
    player.side = 0;
    player.name = name;
    player.state = PLAYER_SLOT_JOINED;
    player.lastPingTime = 12345;
    return player;
}

// The host, the other client and ourselves, in slot order.
inline std::vector<SMultiplayerPlayerInfo> ThreePlayers() {
    return {Player(HOST_PEER, HOST_LOGIC_ID, L"Host"), Player(OTHER_PEER, OTHER_LOGIC_ID, L"Other"),
            Player(-1, OWN_LOGIC_ID, L"Own")};
}

// Every record the game has queued, as "kind:player:parameter", a command
// followed by "/" and its type byte.
inline std::string TakeRecords(IGamePlaying* game) {
    std::string text;
    for (int limit = 0; limit < 1000; ++limit) {
        IMultiplayer::CCommand* record = game->GetNextCommand();
        if (record == nullptr)
            break;
        if (!text.empty())
            text += ' ';
        text += std::to_string(record->kind) + ":" + std::to_string(record->player) + ":" +
                std::to_string(record->parameter);
        if (auto* command = dynamic_cast<IAILogicCommand*>(record->payload.Get()))
            text.append("/").append(std::to_string(NCommandTest::WireBytes(command).at(0)));
    }
    return text;
}

inline Bytes Join(const std::vector<Bytes>& parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline Bytes RegisterGroupBytes() {
    const int32_t units[] = {11, 12};
    CRefPtr<IAILogicCommand> command = new CRegisterGroupCommand(units, 2, 5);
    return NCommandTest::WireBytes(command);
}

inline Bytes GroupBytes() {
    CRefPtr<IAILogicCommand> command =
        new CGroupCommand(NCommandTest::MakeOrder(3, 1.5f, 2.5f, 0.0f, false, false), 5, true, nullptr);
    return NCommandTest::WireBytes(command);
}

inline Bytes UnitBytes(int player) {
    CRefPtr<IAILogicCommand> command =
        new CUnitCommand(NCommandTest::MakeOrder(4, 3.0f, 4.0f, 1.0f, false, true), 6, player);
    return NCommandTest::WireBytes(command);
}

inline Bytes CheckSumBytes(int player) {
    CRefPtr<IAILogicCommand> command = new CControlSumCheckCommand(player, 0xCAFEu);
    return NCommandTest::WireBytes(command);
}

inline Bytes DropBytes(int player) {
    CRefPtr<IAILogicCommand> command = new CDropPlayerCommand(player);
    return NCommandTest::WireBytes(command);
}

}  // namespace NPlayingTest
