/*
 * Moves the manager from a servers list to a staging room and on to a played game, with nState
 * naming the stage that queries go to. CreateGame and JoinServer ask the list for a room and hand
 * the result to EnterGameCreation, StartPlaying turns the room into a game, and ResetToServersList
 * drops every stage for a new list. The chat's sender look-up reads nState each time it is asked,
 * so one binding serves both room and game. In-game calls are passed on to pGamePlaying and do
 * nothing, or answer 0 or null, when no game is held.
 */
#include "game/multiplayer/games/Multiplayer.h"

#include "game/multiplayer/chat/ChatSenderLookUp.h"
#include "game/multiplayer/games/ManagerServices.h"
#include "game/multiplayer/messages/InterfaceRecords.h"
#include "game/multiplayer/playing/GamePlaying.h"
#include "game/multiplayer/staging/CommonGameCreationInfo.h"

namespace {

// A left game goes this long after the leave even when nothing else ends it.
constexpr uint32_t LEAVE_TIMEOUT = 5000;

}  // namespace

CMultiplayer::~CMultiplayer() = default;

void CMultiplayer::ClearContents() {
    // Segment does nothing in the not-started state, so after this the manager stands idle until
    // another state is set.
    ReleaseStages();
    nState = MULTIPLAYER_STATE_NOT_STARTED;
    nSavedServerID = 0;
    bInLobbyChat = false;
    nLeaveDeadline = 0;
    nConnectionFailures = 0;
}

std::optional<SMultiplayerPlayerInfo> CMultiplayer::FindPlayerOfPeer(int peer) const {
    if (nState == MULTIPLAYER_STATE_GAME_CREATION) {
        // The cast gives null both for an empty pointer and for a room of another class; either
        // way the peer has no known player.
        if (const auto* room = dynamic_cast<const CCommonGameCreationInfo*>(pGameCreation.Get()))
            return room->FindPlayerOfPeer(peer);
    } else if (nState == MULTIPLAYER_STATE_GAME_PLAYING) {
        if (const auto* game = dynamic_cast<const CGamePlaying*>(pGamePlaying.Get()))
            return game->FindPlayerOfPeer(peer);
    }
    return std::nullopt;
}

void CMultiplayer::BindChatSenders() {
    // The look-up follows the stage, so the chat holds no stage of its own
    // and a left room or game goes, with its transport, when the manager
    // lets it go.
    if (auto* chat = dynamic_cast<IChatSenderLookUp*>(pChat.Get()))
        chat->SetPlayerOfPeer([this](int peer) { return FindPlayerOfPeer(peer); });
}

void CMultiplayer::UnbindChatSenders() {
    if (auto* chat = dynamic_cast<IChatSenderLookUp*>(pChat.Get()))
        chat->SetPlayerOfPeer(nullptr);
}

void CMultiplayer::SetPresence(CHAT_PRESENCE presence) {
    if (pChat)
        pChat->SetPresence(presence);
}

void CMultiplayer::ReleaseStages() {
    // A chat kept elsewhere must not ask a manager that let it go.
    UnbindChatSenders();
    // The unbinding above reaches the look-up through pChat, so it must stay ahead of the lines
    // that clear the pointers.
    pGameCreation = nullptr;
    pGamePlaying = nullptr;
    pChat = nullptr;
    pServersList = nullptr;
}

void CMultiplayer::ResetToServersList() {
    nState = MULTIPLAYER_STATE_SERVERS_LIST;
    ReleaseStages();
    nLeaveDeadline = 0;
    bInLobbyChat = false;
    pServersList = CreateServersList();
}

bool CMultiplayer::CreateGame(const SMultiplayerGameInfo& game, const SQuickLoadMapInfo& map) {
    // Without a transport to host on, a room would be one nobody can reach:
    // the player stays at a list, a fresh one, as the list has stopped
    // browsing for the game, and is told.
    CRefPtr<IGameCreation> gameCreation = pServersList->CreateGame(game, map, &pChat);
    if (!gameCreation)
        pServersList = CreateServersList();
    // A null room is handed on as it is: EnterGameCreation posts the failure notification and
    // leaves nState alone.
    if (!EnterGameCreation(gameCreation))
        return false;
    SetPresence(CHAT_PRESENCE_IN_STAGING_ROOM);
    return true;
}

bool CMultiplayer::JoinServer(uint16_t serverID, bool hasPassword, const std::string& password) {
    CRefPtr<IGameCreation> gameCreation = pServersList->Join(serverID, &pChat, hasPassword, password);
    if (!EnterGameCreation(gameCreation))
        return false;
    SetPresence(CHAT_PRESENCE_IN_STAGING_ROOM);
    return true;
}

bool CMultiplayer::EnterGameCreation(const CRefPtr<IGameCreation>& gameCreation) {
    if (!gameCreation) {
        PostManagerNotification(NOTIFY_CONNECTION_FAILED);
        return false;
    }
    pGameCreation = gameCreation;
    // From here there is no list, so a caller still working through the list's commands has to
    // stop; the true result tells it so.
    pServersList = nullptr;
    nState = MULTIPLAYER_STATE_GAME_CREATION;
    bInLobbyChat = false;
    BindChatSenders();
    return true;
}

void CMultiplayer::StartPlaying() {
    if (!pGameCreation)
        return;
    // The room makes the game, so StartGame has to run before the room's reference is dropped.
    pGamePlaying = pGameCreation->StartGame();
    pGameCreation = nullptr;
    nLeaveDeadline = 0;
    nState = MULTIPLAYER_STATE_GAME_PLAYING;
    SetPresence(CHAT_PRESENCE_IN_GAME);
}

IMultiplayer::CCommand* CMultiplayer::ReceiveGamePacket() {
    return pGamePlaying ? pGamePlaying->GetNextCommand() : nullptr;
}

void CMultiplayer::BroadcastGamePacket(IDataStream* stream) {
    if (pGamePlaying)
        pGamePlaying->Broadcast(stream);
}

int CMultiplayer::GetNumPlayers() {
    // The state alone is not enough: GamePlayingStep drops a left game at its deadline while
    // nState still says playing.
    return nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying ? pGamePlaying->GetNumPlayers() : 0;
}

void CMultiplayer::SendPause() {
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        pGamePlaying->SendPause();
}

void CMultiplayer::SendSpeed(int steps) {
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        pGamePlaying->SendSpeed(steps);
}

void CMultiplayer::DropPlayer(int logicID) {
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        pGamePlaying->DropPlayer(logicID);
}

void CMultiplayer::SendTimeOut(bool on) {
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        pGamePlaying->SendTimeOut(on);
}

void CMultiplayer::SendAlive() {
    if (pGamePlaying)
        pGamePlaying->SendAlive();
}

void CMultiplayer::LeaveGame() {
    if (!pGamePlaying)
        return;
    // The game is kept and stepped after the leave is sent. Left at 20000, it gets the deadline
    // 25000, and GamePlayingStep drops it on the first step whose time is past that. A second call
    // moves the deadline on.
    nLeaveDeadline = GetRealTime() + LEAVE_TIMEOUT;
    pGamePlaying->SendLeave();
}

INetDriver* CMultiplayer::GetNetDriver() {
    switch (nState) {
        case MULTIPLAYER_STATE_SERVERS_LIST:
            return pServersList ? pServersList->GetNetDriver() : nullptr;
        case MULTIPLAYER_STATE_GAME_CREATION:
            return pGameCreation ? pGameCreation->GetNetDriver() : nullptr;
        case MULTIPLAYER_STATE_GAME_PLAYING:
            return pGamePlaying ? pGamePlaying->GetNetDriver() : nullptr;
        default:
            return nullptr;
    }
}
