/*
 * Handles the packets a joining client accepts. Game info is checked against the local data, a
 * given slot is answered with a name request, and the name that comes back makes the player joined
 * and announces him. Records and removals of other players keep the slot table current meanwhile.
 * The start data moves everyone to places on the map and stops receiving. A packet that cannot be
 * read is dropped, except the start data, whose failure ends the room.
 */
#include <algorithm>
#include <vector>

#include "base/KavioBinding.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/RecordForms.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/ClientGameCreation.h"
#include "game/multiplayer/staging/JoinChecks.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "game/multiplayer/staging/PlayerNames.h"
#include "game/shell/IMainLoop.h"
#include "outside/screens/IInterface.h"

namespace {

// Codes only the host may send.
bool IsHostOnly(uint8_t code) { return code != PACKET_PLAYER_ANNOUNCE && code != PACKET_PLAYER_ANSWER; }

}  // namespace

void CClientGameCreation::OnPacket(uint8_t code, int peer, CStreamAccessor& packet) {
    // Tested before any payload is read. While no connection is reported, nHostPeer is -1 and host
    // codes are dropped whatever their peer.
    if (IsHostOnly(code) && (nHostPeer == -1 || peer != nHostPeer))
        return;
    switch (code) {
        case PACKET_GAME_INFO:
            return OnGameInfo(packet);
        case PACKET_SLOT_GIVEN:
            return OnSlotGiven(peer, packet);
        case PACKET_NAME_GIVEN:
            return OnNameGiven(packet);
        case PACKET_PLAYER_ANNOUNCE:
        case PACKET_PLAYER_ANSWER:
            return OnPlayerInfo(code, peer, packet);
        case PACKET_PLAYER_LEFT:
        case PACKET_PLAYER_KICKED:
            return OnPlayerRemoved(code == PACKET_PLAYER_KICKED, packet);
        case PACKET_START_DATA:
            return OnStartData(packet);
        case PACKET_GAME_RUNNING:
            return Fail(new CGameIsAlreadyStarted);
        case PACKET_WRONG_PASSWORD:
            return Fail(new CWrongPassword);
        case PACKET_SETTINGS: {
            // Read into a local, so a packet that cannot be read leaves the current settings as
            // they were.
            SGameSettings settings;
            if (ReadGameSettings(packet, &settings)) {
                oGameInfo.settings = settings;
                QueueMessage(new CGameSettingsChanged(settings));
            }
            return;
        }
        default:
            return;
    }
}

void CClientGameCreation::OnGameInfo(CStreamAccessor& packet) {
    SMultiplayerGameInfo game = oGameInfo;
    if (!ReadGameInfo(packet, &game))
        return;
    // The host sends no password; whatever came stays out of the game's
    // record.
    game.password.clear();
    oGameInfo = game;
    // Built first, as a MOD command that cannot be made ends the join before any map is loaded.
    // The command itself runs only at the end, when the resources have proved equal.
    std::string modCommand;
    if (!MakeModCommandText(oGameInfo.modName, oGameInfo.modVersion, INTERFACE_ID_MULTIPLAYER_MOD,
                            &modCommand))
        return Fail(new CWrongResources);

    // Loading can put this machine's checksums into oGameInfo, so the host's are saved for the
    // comparison.
    const uint32_t hostResCheckSum = oGameInfo.resCheckSum;
    const uint32_t hostMapCheckSum = oGameInfo.mapCheckSum;
    const bool loaded = LoadGameMapInfo(&oGameInfo, &oQuickMapInfo, &oTransferData, true, this);
    // A map download cannot mend different resources, so this ends the join, while a missing or
    // different map only starts a download.
    if (oGameInfo.resCheckSum != hostResCheckSum)
        return Fail(new CWrongResources);
    if (!loaded || oGameInfo.mapCheckSum != hostMapCheckSum) {
        // The download compares what it receives with the host's map.
        oGameInfo.mapCheckSum = hostMapCheckSum;
        oGameInfo.mapLoaded = false;
        StartMapDownload(&oDownload, this, pNetDriver);
    }
    if (auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP))
        mainLoop->Command(CLASS_ID_MOD_COMMAND, modCommand.c_str());
}

void CClientGameCreation::OnSlotGiven(int peer, CStreamAccessor& packet) {
    int slot = -1;
    // A slot is given once; further slot packets are ignored.
    if (!ReadSlotPacket(packet, &slot) || nOwnSlot != -1)
        return;
    // Slot 0 is the host's own.
    if (slot <= 0 || !IsPlayerSlot(slot))
        return Fail(new CConnectionFailed);
    SMultiplayerPlayerInfo& own = vPlayers[static_cast<size_t>(slot)];
    // Carries over what was recorded before the slot came, such as the map progress. Side, ready
    // and name are set afresh below.
    own = vPlayers[CLIENT_TEMPLATE_SLOT];
    vPlayers[CLIENT_TEMPLATE_SLOT] = {};
    nOwnSlot = slot;
    own.peer = -1;
    own.logicID = slot;
    own.side = GetDefaultSide();
    own.ping = 0.0f;
    // Not yet joined: SetOwnInfo broadcasts nothing in this state, and announces from others get
    // no answer.
    own.state = PLAYER_SLOT_CONNECTED;
    own.ready = false;
    own.name = GetOptionsPlayerName();

    CRefPtr<IDataStream> request = NewPacket();
    if (request == nullptr)
        return;
    WriteNameRequest(request, slot, own.name, oGameInfo.passwordRequired ? sPassword : std::string());
    if (!pNetDriver->Send(peer, request))
        QueueMessage(new CConnectionFailed);
    // A download begun in OnGameInfo, before any slot was given, learns the host's peer here.
    oDownload.hostPeer = peer;
}

void CClientGameCreation::OnNameGiven(CStreamAccessor& packet) {
    std::wstring name;
    if (nOwnSlot == -1 || !ReadNameGiven(packet, &name))
        return;
    SMultiplayerPlayerInfo& own = vPlayers[static_cast<size_t>(nOwnSlot)];
    // The host's name replaces the requested one before the broadcast, so the other players see
    // the final name.
    own.name = name;
    own.state = PLAYER_SLOT_JOINED;
    BroadcastPlayer(nOwnSlot);
    QueueMessage(new CGameInfoReceived(oGameInfo, false, nOwnSlot));
    QueuePlayerRefreshed(own);
}

void CClientGameCreation::OnPlayerInfo(uint8_t code, int peer, CStreamAccessor& packet) {
    SMultiplayerPlayerInfo record;
    // Refusing the own slot keeps other peers from overwriting this player's record.
    if (!ReadPlayerInfo(packet, &record) || !IsPlayerSlot(record.logicID) || record.logicID == nOwnSlot)
        return;
    const int slot = record.logicID;
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    const bool fromHost = peer == nHostPeer;
    // The host speaks for slot 0 alone; a client for one slot, which no
    // other peer holds.
    if ((slot == 0) != fromHost)
        return;
    // With peer 7 in slot 2, a record from peer 7 for slot 3 is dropped here, and one from peer 9
    // for slot 2 by the test after it.
    const int peerSlot = FindSlotOfPeer(peer);
    if (peerSlot != -1 && peerSlot != slot)
        return;
    if (player.state != PLAYER_SLOT_FREE && player.peer != peer)
        return;
    // A client's name is the host's to give: the first one shown stays.
    if (!fromHost && player.state == PLAYER_SLOT_JOINED)
        record.name = player.name;
    // The peer is the one the event named, whatever the record holds, because pings and later
    // ownership tests rely on it.
    record.peer = peer;
    record.state = PLAYER_SLOT_JOINED;
    player = record;
    QueuePlayerRefreshed(player);
    // Until the host has named us, our record would show another name than
    // the one we join with.
    if (code != PACKET_PLAYER_ANNOUNCE || nOwnSlot == -1 ||
        vPlayers[static_cast<size_t>(nOwnSlot)].state != PLAYER_SLOT_JOINED)
        return;
    // Only an announce is answered. Answering an answer too would keep two clients replying to
    // each other without end.
    CRefPtr<IDataStream> answer = NewPacket();
    if (answer != nullptr && pNetDriver != nullptr) {
        WritePlayerAnswer(answer, vPlayers[static_cast<size_t>(nOwnSlot)]);
        pNetDriver->Send(peer, answer);
    }
}

void CClientGameCreation::OnPlayerRemoved(bool kicked, CStreamAccessor& packet) {
    int slot = -1;
    if (!ReadSlotPacket(packet, &slot))
        return;
    if (!IsPlayerSlot(slot))
        return Fail(new CConnectionFailed);
    // Either packet ends the room when it names the own slot; the code only picks the message.
    if (slot == nOwnSlot)
        return Fail(kicked ? static_cast<IMultiplayerMessage*>(new CAIMKicked) : new CConnectionFailed);
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    if (player.state == PLAYER_SLOT_FREE)
        return;
    if (player.state == PLAYER_SLOT_JOINED)
        QueueMessage(new CPlayerDeleted(kicked, slot, player.name));
    // Clearing the entry also unbinds its peer, so another client can take the slot. The message
    // above has to read the name first.
    player = {};
}

bool CClientGameCreation::IsValidStartPlace(int logicID, int side) const {
    // One entry belongs to no player: five entries allow LogicIDs 0 to 3. An empty list gives -1,
    // and then no place is valid.
    const int playersInMap = static_cast<int>(oQuickMapInfo.Diplomacies.size()) - 1;
    return IsPlayerSlot(logicID) && logicID < playersInMap && side >= 0 &&
           side < static_cast<int>(vSides.size());
}

void CClientGameCreation::OnStartData(CStreamAccessor& packet) {
    if (nOwnSlot == -1)
        return Fail(new CConnectionFailed(CConnectionFailed::REASON_STARTED_WITHOUT_SLOT));
    SStartData start;
    bool valid = ReadStartData(packet, &start);
    // Every player is found by the LogicID it had in the room, before any
    // of them takes its new one.
    std::vector<int> roomLogicIDs(MAX_PLAYER_SLOTS, -1);
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        if (player.state != PLAYER_SLOT_FREE)
            roomLogicIDs[static_cast<size_t>(slot)] = player.logicID;
    }
    // Two players on one map player slot would play one army.
    std::vector<bool> placeTaken(MAX_PLAYER_SLOTS, false);
    // Suppose slots 0 and 1 hold LogicIDs 0 and 1 and the host swaps them. After slot 0 has become
    // 1, the old LogicID 1 still finds slot 1 in the snapshot, while a search of the live records
    // would stop at slot 0.
    for (size_t i = 0; valid && i < start.oldLogicIDs.size(); ++i) {
        const auto found = std::find(roomLogicIDs.begin(), roomLogicIDs.end(), start.oldLogicIDs[i]);
        const SStartPlace& place = start.places[i];
        if (found == roomLogicIDs.end() || !IsValidStartPlace(place.logicID, place.side) ||
            placeTaken[static_cast<size_t>(place.logicID)]) {
            valid = false;
            break;
        }
        placeTaken[static_cast<size_t>(place.logicID)] = true;
        SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(found - roomLogicIDs.begin())];
        player.logicID = place.logicID;
        player.side = place.side;
    }
    if (!valid)
        return Fail(new CConnectionFailed(CConnectionFailed::REASON_BAD_START_DATA));
    StartReplayPlayback();
    QueueMessage(new CGameStarted);
    // Packets behind the start data stay in the driver, which StartGame passes on to the game.
    bStopReceiving = true;
}
