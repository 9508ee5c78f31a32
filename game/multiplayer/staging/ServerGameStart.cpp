/*
 * Turns the staging room into a running game: it stops accepting connections, turns away clients
 * that have not joined, fixes sides and LogicIDs, broadcasts the start data and hands the drivers
 * and players to a new CGamePlaying. The order matters, because later steps read the vPlayers that
 * earlier ones changed.
 */
#include "base/GameSpeed.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/playing/GamePlaying.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/ServerGameCreation.h"
#include "kavio/IGlobalVars.h"

void CServerGameCreation::TurnAwayUnjoined() {
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet == nullptr || pNetDriver == nullptr)
        return;
    for (int slot = 1; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        if (player.state != PLAYER_SLOT_CONNECTED)
            continue;
        WriteGameRunning(packet);
        pNetDriver->Send(player.peer, packet);
    }
}

void CServerGameCreation::ApplyReplayPlayers() {
    ICommandsHistory* history = StartReplayPlayback();
    if (history != nullptr) {
        const int replayPlayers = history->GetNumPlayers();
        int k = 0;
        // Replay players are matched to joined slots by order, not by number: with slots 0 and 2
        // joined, replay player 1 goes to slot 2.
        for (int slot = 0; slot < MAX_PLAYER_SLOTS && k < replayPlayers; ++slot) {
            SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
            if (player.state != PLAYER_SLOT_JOINED)
                continue;
            player.logicID = history->GetPlayerLogicID(k);
            player.side = history->GetPlayerSide(k);
            ++k;
        }
    }
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->RemoveVar("History.Playing");
}

IGamePlaying* CServerGameCreation::StartGame() {
    if (pNetDriver != nullptr)
        pNetDriver->StopAccepting();
    oGameInfo.started = 1;
    UpdateAnnouncement();
    // Scaled after the announcement, which therefore carries the settings unscaled.
    ScaleTimesToGameSpeed(&oGameInfo.settings);

    // Keeps the players as they were before the reassignment, which CollectStartData takes
    // together with the new ones.
    const std::vector<SMultiplayerPlayerInfo> before = vPlayers;
    TurnAwayUnjoined();
    AssignSidesAndLogicIDs();
    // Must follow AssignSidesAndLogicIDs, so that a replay's values replace the assigned ones.
    ApplyReplayPlayers();
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet != nullptr && pNetDriver != nullptr) {
        WriteStartData(packet, CollectStartData(before, vPlayers));
        pNetDriver->Broadcast(packet);
    }

    // Read only now, as the steps above may have changed the host's own LogicID.
    const int ownLogicID = vPlayers[0].logicID;
    StoreGlobals(ownLogicID);
    auto* game = new CGamePlaying;
    game->Init(pNetDriver, pAnnouncer, vPlayers, true, ownLogicID, oQuickMapInfo.Diplomacies);
    game->SendSpeed(SpeedCodeFromName(oGameInfo.settings.gameSpeed.c_str()));
    return game;
}
