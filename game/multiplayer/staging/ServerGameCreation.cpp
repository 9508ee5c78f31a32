/*
 * Runs the host's side of a staging room, driven by repeated calls to Segment once Init has
 * succeeded. A pass checks the drivers, takes the waiting events, reports a change in whether the
 * game can start, frees silent slots and serves map requests. A client's slot goes from free to
 * connected in OnNewConnection, gets its name in OnNameRequest and becomes joined in
 * OnPlayerAnnounce; FreeSlot takes it back from either state. The vectors beside vPlayers are
 * indexed by the same slot number, so their flags must be reset whenever a slot changes hands, and
 * currentPlayers must move with the slots.
 */
#include "game/multiplayer/staging/ServerGameCreation.h"

#include <algorithm>

#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/PacketAcceptance.h"
#include "game/multiplayer/protocol/RecordForms.h"
#include "game/multiplayer/protocol/ServerEntry.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/JoinChecks.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "game/multiplayer/staging/PlayerNames.h"

namespace {

constexpr const wchar_t* NEW_PLAYER_NAME = L"NewPlayer";

}  // namespace

void CServerGameCreation::ClearContents() {
    CCommonGameCreationInfo::ClearContents();
    pAnnouncer.Reset();
    bCanStart = false;
    vNameGiven.assign(MAX_PLAYER_SLOTS, false);
    vMapWanted.assign(MAX_PLAYER_SLOTS, false);
    oMapHost = CMapTransferHost();
}

bool CServerGameCreation::Init(INetDriver* netDriver, INetDriver* announcer,
                               const SMultiplayerGameInfo& gameInfo, const SQuickLoadMapInfo& quickMapInfo) {
    oGameInfo = gameInfo;
    oGameInfo.currentPlayers = 1;
    oQuickMapInfo = quickMapInfo;
    // Loaded before the drivers are stored or started, so a map that fails leaves nothing to shut
    // down here.
    if (!LoadGameMapInfo(&oGameInfo, nullptr, &oTransferData, true, this))
        return false;
    pNetDriver = netDriver;
    pAnnouncer = announcer;
    RegisterTransferCodes();

    if (pAnnouncer != nullptr)
        pAnnouncer->StartServer();
    UpdateAnnouncement();
    if (pNetDriver != nullptr) {
        // A LAN game announces through its own transport, already serving.
        if (pNetDriver != pAnnouncer)
            pNetDriver->StartServer();
        pNetDriver->StartAccepting();
    }

    // One entry more than there are slots: code that walks the slots must stop at
    // MAX_PLAYER_SLOTS, not at the vector's size.
    vPlayers.assign(MAX_PLAYER_SLOTS + 1, SMultiplayerPlayerInfo{});
    vNameGiven.assign(MAX_PLAYER_SLOTS, false);
    vMapWanted.assign(MAX_PLAYER_SLOTS, false);
    SMultiplayerPlayerInfo& host = vPlayers[0];
    host.peer = -1;
    host.logicID = 0;
    host.side = GetDefaultSide();
    host.ready = true;
    host.ping = 0.0f;
    host.state = PLAYER_SLOT_JOINED;
    host.name = GetOptionsPlayerName();
    vNameGiven[0] = true;

    QueueMessage(new CGameInfoReceived(oGameInfo, true, 0));
    QueuePlayerRefreshed(host);
    bCanStart = false;
    return true;
}

void CServerGameCreation::UpdateAnnouncement() {
    if (pAnnouncer == nullptr)
        return;
    SNetServerInfo info;
    if (ServerEntryToNetInfo(MakeServerEntry(oGameInfo), &info))
        pAnnouncer->SetServerInfo(info);
}

bool CServerGameCreation::CheckConnection() {
    if (pNetDriver == nullptr)
        return false;
    const bool transportWorks = pNetDriver->IsActive();
    if (transportWorks && (pAnnouncer == nullptr || pAnnouncer->IsActive()))
        return true;
    // When the transport works, the test above can only have failed on an announcer that exists,
    // so it can be asked for its error. If both have failed, the transport's error is reported.
    QueueMessage(new CConnectionFailed(transportWorks ? pAnnouncer->GetError() : pNetDriver->GetError()));
    // With the driver gone, later calls stop at the null test, so the failure is queued once.
    pNetDriver.Reset();
    pAnnouncer.Reset();
    return false;
}

void CServerGameCreation::Segment() {
    if (!CheckConnection())
        return;
    SendKeepAlive();
    ReceivePackets();
    if (pNetDriver == nullptr)
        return;
    RefreshPings();
    if (CanStart() != bCanStart) {
        bCanStart = !bCanStart;
        QueueMessage(new CCanStartGameState(bCanStart));
    }
    // Runs after ReceivePackets, so that a name request already waiting is taken before its slot
    // is judged silent.
    FreeSilentSlots();
    oMapHost.AnswerRequests(
        pNetDriver, &oTransferData, [this](int peer) { return TakeMapRequest(peer); },
        CMapPackageMaker::Clock::now() + MAP_PACK_STEP_TIME);
}

void CServerGameCreation::FreeSilentSlots() {
    Milliseconds now = 0;
    if (pNetDriver == nullptr || !ReadRealTime(&now))
        return;
    // Slot 0 is the host's. A client that connected at 10000 still holds its slot at 15000 and
    // loses it at 15001 if it has no name by then.
    for (int slot = 1; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
        // The real time wraps: the difference is taken unsigned.
        if (player.state != PLAYER_SLOT_CONNECTED || vNameGiven[static_cast<size_t>(slot)] ||
            now - vConnectTimes[static_cast<size_t>(slot)] <= NAME_REQUEST_TIME)
            continue;
        // FreeSlot wipes the record that player refers to, so the peer must be copied first.
        const int peer = player.peer;
        FreeSlot(slot, false);
        pNetDriver->Disconnect(peer);
    }
}

bool CServerGameCreation::TakeMapRequest(int peer) {
    const int slot = FindSlotOfPeer(peer);
    if (slot <= 0 || vMapSent[static_cast<size_t>(slot)])
        return false;
    // The client asks for its name first, but the two requests wait in
    // different queues: its name request may come in a later look.
    if (!vNameGiven[static_cast<size_t>(slot)]) {
        vMapWanted[static_cast<size_t>(slot)] = true;
        return false;
    }
    // Marked here, so a second request from the same slot is refused until the slot is freed and
    // given out again.
    vMapSent[static_cast<size_t>(slot)] = true;
    return true;
}

void CServerGameCreation::SendWantedMap(int slot) {
    if (!vMapWanted[static_cast<size_t>(slot)] || pNetDriver == nullptr)
        return;
    vMapWanted[static_cast<size_t>(slot)] = false;
    vMapSent[static_cast<size_t>(slot)] = true;
    oMapHost.AddRequest(vPlayers[static_cast<size_t>(slot)].peer);
}

void CServerGameCreation::ReceivePackets() {
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet == nullptr)
        return;
    int kind = 0;
    int peer = 0;
    std::string address;
    while (ReceiveMainEvent(&kind, &peer, packet, &address)) {
        if (kind == NET_EVENT_CONNECTED) {
            // The slot must be bound to the peer first, since NoteSlotHost looks it up by peer.
            OnNewConnection(peer);
            NoteSlotHost(peer, address);
            continue;
        }
        if (kind == NET_EVENT_DISCONNECTED) {
            OnConnectionLost(peer);
            continue;
        }
        CStreamAccessor accessor(packet);
        const uint8_t code = ReadPacketCode(accessor);
        if (!IsPacketAccepted(STAGING_HOST, MAIN_RECEIVE_QUEUE, kind, code))
            continue;
        // IsPacketAccepted has to let through only the two codes handled here, because whatever is
        // not a name request is read as a player record.
        if (code == PACKET_NAME_REQUEST)
            OnNameRequest(peer, accessor);
        else
            OnPlayerAnnounce(peer, accessor);
    }
}

void CServerGameCreation::SendTo(int peer, IDataStream* packet) {
    if (pNetDriver != nullptr)
        pNetDriver->Send(peer, packet);
}

void CServerGameCreation::OnNewConnection(int peer) {
    int slot = 0;
    // The host holds slot 0 from Init on, so the first client gets slot 1, and a freed slot is
    // given out again before higher free ones.
    while (slot < MAX_PLAYER_SLOTS && vPlayers[static_cast<size_t>(slot)].state != PLAYER_SLOT_FREE)
        ++slot;
    if (slot == MAX_PLAYER_SLOTS) {
        pNetDriver->Disconnect(peer);
        return;
    }
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    player = {};
    player.peer = peer;
    player.logicID = slot;
    player.side = GetDefaultSide();
    // A placeholder until OnNameRequest. It already counts as taken, so a client asking for
    // "NewPlayer" while another still waits is named "NewPlayer(1)", if that number is unused.
    player.name = NEW_PLAYER_NAME;
    player.state = PLAYER_SLOT_CONNECTED;
    vNameGiven[static_cast<size_t>(slot)] = false;
    vMapSent[static_cast<size_t>(slot)] = false;
    vMapWanted[static_cast<size_t>(slot)] = false;
    Milliseconds now = 0;
    vConnectTimes[static_cast<size_t>(slot)] = ReadRealTime(&now) ? now : 0;
    ++oGameInfo.currentPlayers;

    CRefPtr<IDataStream> packet = NewPacket();
    if (packet != nullptr) {
        SMultiplayerGameInfo announced = oGameInfo;
        // Cleared on a copy, because TakePassword still compares with the one in oGameInfo.
        announced.password.clear();
        WriteGameInfoPacket(packet, announced);
        SendTo(peer, packet);
        WriteSlotGiven(packet, slot);
        SendTo(peer, packet);
    }
    UpdateAnnouncement();
}

void CServerGameCreation::NoteSlotHost(int peer, const std::string& address) {
    // For "host:2302" this keeps "host"; an address without a colon is kept whole, as rfind then
    // gives npos. Without the port, connections from one host share their record of wrong
    // passwords.
    const int slot = FindSlotOfPeer(peer);
    if (slot > 0)
        vSlotHosts[static_cast<size_t>(slot)] = address.substr(0, address.rfind(':'));
}

void CServerGameCreation::FreeSlot(int slot, bool kicked) {
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    // The message and DropRequest need the name and the peer, so both come before the record is
    // wiped. A client that never joined was not reported with QueuePlayerRefreshed, so its
    // departure is not reported either.
    if (player.state == PLAYER_SLOT_JOINED)
        QueueMessage(new CPlayerDeleted(kicked, slot, player.name));
    oMapHost.DropRequest(player.peer);
    player = {};
    vNameGiven[static_cast<size_t>(slot)] = false;
    vMapSent[static_cast<size_t>(slot)] = false;
    vMapWanted[static_cast<size_t>(slot)] = false;
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet != nullptr && pNetDriver != nullptr) {
        if (kicked)
            WritePlayerKicked(packet, slot);
        else
            WritePlayerLeft(packet, slot);
        pNetDriver->Broadcast(packet);
    }
    // The callers make sure the slot is taken; freeing an empty one would throw the count off.
    --oGameInfo.currentPlayers;
    UpdateAnnouncement();
}

void CServerGameCreation::OnConnectionLost(int peer) {
    const int slot = FindSlotOfPeer(peer);
    // The host's own slot has no peer.
    if (slot > 0)
        FreeSlot(slot, false);
}

void CServerGameCreation::OnNameRequest(int peer, CStreamAccessor& packet) {
    int slot = -1;
    std::wstring wanted;
    std::string password;
    // The slot number comes from the packet, so IsPlayerSlot must pass before it is used as an
    // index. A second name request for a named slot is ignored.
    if (!ReadNameRequest(packet, &slot, &wanted, &password) || !IsPlayerSlot(slot) ||
        vPlayers[static_cast<size_t>(slot)].peer != peer ||
        vPlayers[static_cast<size_t>(slot)].state != PLAYER_SLOT_CONNECTED ||
        vNameGiven[static_cast<size_t>(slot)])
        return;
    if (oGameInfo.passwordRequired && !TakePassword(vSlotHosts[static_cast<size_t>(slot)], password)) {
        CRefPtr<IDataStream> refusal = NewPacket();
        if (refusal != nullptr) {
            WriteWrongPassword(refusal);
            SendTo(peer, refusal);
        }
        FreeSlot(slot, false);
        // What was sent to it before still reaches it.
        pNetDriver->Disconnect(peer);
        return;
    }
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    player.name = MakeUniquePlayerName(std::span(vPlayers).first(MAX_PLAYER_SLOTS), slot, wanted);
    vNameGiven[static_cast<size_t>(slot)] = true;
    CRefPtr<IDataStream> answer = NewPacket();
    if (answer != nullptr) {
        WriteNameGiven(answer, player.name);
        SendTo(peer, answer);
    }
    // Comes last, so that the name answer is sent before the map request is queued.
    SendWantedMap(slot);
}

bool CServerGameCreation::TakePassword(const std::string& host, const std::string& password) {
    const auto now = CFailureBackOff::Clock::now();
    // While the host is held back even the right password is refused, and the attempt is not noted
    // as a further failure.
    if (!oWrongPasswords.MayTry(host, now))
        return false;
    if (IsPasswordCorrect(oGameInfo.password, password))
        return true;
    oWrongPasswords.NoteFailure(host, now);
    return false;
}

void CServerGameCreation::OnPlayerAnnounce(int peer, CStreamAccessor& packet) {
    SMultiplayerPlayerInfo record;
    if (!ReadPlayerInfo(packet, &record) || record.logicID <= 0 || !IsPlayerSlot(record.logicID))
        return;
    const int slot = record.logicID;
    SMultiplayerPlayerInfo& player = vPlayers[static_cast<size_t>(slot)];
    // A player already joined passes too, so a later record updates its slot in the same way as
    // the first.
    if (player.peer != peer || player.state == PLAYER_SLOT_FREE || !vNameGiven[static_cast<size_t>(slot)])
        return;
    if (record.side < 0) {
        // The player leaves the room but keeps the connection.
        FreeSlot(slot, false);
        return;
    }
    // The name stays the one given, unique among the slots.
    record.name = player.name;
    // The peer and the state are the host's to set: whatever the client's record holds for them is
    // overwritten before it is stored.
    record.peer = peer;
    record.lastPingTime = 0;
    record.state = PLAYER_SLOT_JOINED;
    player = record;
    QueuePlayerRefreshed(player);
    CRefPtr<IDataStream> answer = NewPacket();
    if (answer != nullptr) {
        WritePlayerAnswer(answer, vPlayers[0]);
        SendTo(peer, answer);
    }
}

void CServerGameCreation::Kick(int slot) {
    // The host cannot kick itself.
    if (slot <= 0 || !IsPlayerSlot(slot) || vPlayers[static_cast<size_t>(slot)].state == PLAYER_SLOT_FREE)
        return;
    const int peer = vPlayers[static_cast<size_t>(slot)].peer;
    FreeSlot(slot, true);
    if (pNetDriver != nullptr)
        pNetDriver->Disconnect(peer);
}

void CServerGameCreation::SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) {
    if (info == nullptr || what == nullptr)
        return;
    SMultiplayerPlayerInfo& host = vPlayers[0];
    ChangeOwnInfo(&host, *info, *what);
    BroadcastPlayer(0);
    QueuePlayerRefreshed(host);
}

void CServerGameCreation::SetSettings(const SGameSettings* settings) {
    if (settings == nullptr)
        return;
    // Kept in oGameInfo as well as broadcast, so that clients connecting later get the new
    // settings with the game information.
    oGameInfo.settings = *settings;
    UpdateAnnouncement();
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet != nullptr && pNetDriver != nullptr) {
        WriteSettingsPacket(packet, oGameInfo.settings);
        pNetDriver->Broadcast(packet);
    }
}

void CServerGameCreation::Close() {
    // Both pointers are kept until the end, as the comparison below needs them to avoid shutting
    // one driver down twice.
    if (pAnnouncer != nullptr)
        pAnnouncer->Shutdown();
    // A LAN game's announcer is its transport.
    if (pNetDriver != nullptr && pNetDriver != pAnnouncer)
        pNetDriver->Shutdown();
    pAnnouncer.Reset();
    pNetDriver.Reset();
}
