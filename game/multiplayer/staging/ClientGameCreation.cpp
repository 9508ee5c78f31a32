/*
 * Drives a joining player's room one Segment at a time: pending map news, then packets, then the
 * check that the connection lives, and last keep-alive, pings and the map download. Until the host
 * gives a slot, the player's own changes gather in the template entry; afterwards they go to his
 * slot and, once he has joined, to the other peers. A failure queues its message and drops the
 * driver, after which Segment does no network work. StartGame hands the driver, the players and
 * the diplomacies to the running game.
 */
#include "game/multiplayer/staging/ClientGameCreation.h"

#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/playing/GamePlaying.h"
#include "game/multiplayer/protocol/PacketAcceptance.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"

namespace {

// A client lists this many Random sides until it knows the map.
constexpr int CLIENT_SIDE_COUNT = CLIENT_RANDOM_SIDE + 1;

}  // namespace

void CClientGameCreation::ClearContents() {
    CCommonGameCreationInfo::ClearContents();
    sPassword.clear();
    nHostPeer = -1;
    nOwnSlot = -1;
    bStopReceiving = false;
    bMapInfoLoaded = false;
    // Dropped before the record is reset, which would leave DropMapDownload nothing to work on.
    DropMapDownload(&oDownload);
    oDownload = {};
}

void CClientGameCreation::Init(INetDriver* netDriver, bool passwordRequired, const std::string& password) {
    // Without the flag the player typed nothing.
    sPassword = passwordRequired ? password : std::string();
    pNetDriver = netDriver;
    nOwnSlot = -1;
    nHostPeer = -1;
    vPlayers.assign(MAX_PLAYER_SLOTS + 1, SMultiplayerPlayerInfo{});
    // Random is the last of the placeholder sides assigned below, so this index is valid in vSides
    // from the start.
    vPlayers[CLIENT_TEMPLATE_SLOT].side = CLIENT_RANDOM_SIDE;
    bStopReceiving = false;
    bMapInfoLoaded = false;
    RegisterTransferCodes();
    vSides.assign(CLIENT_SIDE_COUNT, SSideInfo{RANDOM_SIDE_CAPACITY, RANDOM_SIDE_NAME});
}

// Callers may build the message from the driver's error, as the driver goes only here. Code that
// runs after a Fail must test pNetDriver again, as Segment does.
void CClientGameCreation::Fail(IMultiplayerMessage* message) {
    QueueMessage(message);
    pNetDriver.Reset();
}

void CClientGameCreation::Segment() {
    if (bMapInfoLoaded) {
        // Stands before the driver test, so a finished load is reported even when the connection
        // is already gone.
        QueueMessage(new CGameInfoReceived(oGameInfo, false, nOwnSlot));
        bMapInfoLoaded = false;
    }
    if (pNetDriver == nullptr)
        return;
    // What the host sent before it let us go, the kick among it, still
    // comes first.
    if (!bStopReceiving)
        ReceivePackets();
    if (pNetDriver == nullptr)
        return;
    if (!pNetDriver->IsActive()) {
        Fail(new CConnectionFailed(pNetDriver->GetError()));
        return;
    }
    SendKeepAlive();
    RefreshPings();
    SegmentMapDownload(&oDownload);
    // What the host sends outside a download nobody would read.
    if (oDownload.stage != MAP_DOWNLOAD_RECEIVING)
        DropTransferPackets(pNetDriver);
}

void CClientGameCreation::ReceivePackets() {
    CRefPtr<IDataStream> packet = NewPacket();
    if (packet == nullptr)
        return;
    int kind = 0;
    int peer = 0;
    // A Fail inside OnPacket also ends the loop, because ReceiveMainEvent returns false without a
    // driver.
    while (!bStopReceiving && ReceiveMainEvent(&kind, &peer, packet)) {
        switch (kind) {
            case NET_EVENT_CONNECTED:
                // Our own connection comes up before anyone else can know
                // of us.
                if (nHostPeer == -1)
                    nHostPeer = peer;
                break;
            case NET_EVENT_DISCONNECTED:
                // Ends this pass without a message; the IsActive test in Segment decides whether
                // the room has failed.
                return;
            case NET_EVENT_CONNECT_FAILED:
                Fail(new CConnectionFailed(pNetDriver->GetError()));
                return;
            default: {
                CStreamAccessor accessor(packet);
                const uint8_t code = ReadPacketCode(accessor);
                if (IsPacketAccepted(STAGING_CLIENT, MAIN_RECEIVE_QUEUE, kind, code))
                    OnPacket(code, peer, accessor);
                break;
            }
        }
    }
}

bool CClientGameCreation::GetOwnPlayer(SMultiplayerPlayerInfo* out) {
    if (nOwnSlot == -1)
        return false;
    *out = vPlayers[static_cast<size_t>(nOwnSlot)];
    return true;
}

void CClientGameCreation::SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) {
    if (info == nullptr || what == nullptr)
        return;
    SMultiplayerPlayerInfo& own =
        vPlayers[static_cast<size_t>(nOwnSlot == -1 ? CLIENT_TEMPLATE_SLOT : nOwnSlot)];
    if (*what == OWN_INFO_PROGRESS)
        own.progress = info->progress;
    else
        ChangeOwnInfo(&own, *info, *what);
    // Before he has joined, a change stays local; OnNameGiven broadcasts the whole record later.
    if (nOwnSlot != -1 && own.state == PLAYER_SLOT_JOINED)
        BroadcastPlayer(nOwnSlot);
    QueuePlayerRefreshed(own);
}

void CClientGameCreation::SetOwnProgress(int progress) {
    SMultiplayerPlayerInfo info;
    info.progress = static_cast<uint8_t>(progress);
    const int what = OWN_INFO_PROGRESS;
    SetOwnInfo(&info, &what);
}

bool CClientGameCreation::LoadDownloadedMap() {
    return LoadGameMapInfo(&oGameInfo, &oQuickMapInfo, &oTransferData, true, this);
}

void CClientGameCreation::MapFilesReceived() {
    QueueMessage(new CGameInfoReceived(oGameInfo, false, nOwnSlot));
}

IGamePlaying* CClientGameCreation::StartGame() {
    // Has to come before StoreGlobals, which publishes these settings.
    ScaleTimesToGameSpeed(&oGameInfo.settings);
    // OnStartData has put the map's player place into logicID by now, so it can differ from
    // nOwnSlot.
    const int ownLogicID = nOwnSlot == -1 ? -1 : vPlayers[static_cast<size_t>(nOwnSlot)].logicID;
    StoreGlobals(ownLogicID);
    auto* game = new CGamePlaying;
    game->Init(pNetDriver, nullptr, vPlayers, false, ownLogicID, oQuickMapInfo.Diplomacies);
    return game;
}
