/*
 * Runs the GameSpy lobby's chat through the Peer SDK and carries the game's own chat beside it.
 * Connect sets up the kit and starts a worker thread, whose steps let the kit call its handlers;
 * the owner's Step then acts on the connection state by shutting down, retrying a nick or
 * reconnecting. Both threads share the kit, the state, the presence and the message queue under
 * oLock. The presence decides whether an outgoing line goes to the lobby or to the game's chat,
 * and GetNextMessage merges what both received.
 */
#include "game/multiplayer/chat/GameSpyPeerChat.h"

#include <chrono>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/AnsiText.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/chat/ChatMessages.h"
#include "game/multiplayer/chat/GameSpyPeerChatEvents.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IGlobalVars.h"
#include "platform/gamespy/LobbySettings.h"

namespace {

constexpr int WORKER_PERIOD = 500;
constexpr Milliseconds RECONNECT_DELAY = 5000;
constexpr const char* PRESENCE_KEY = "b_player_flag";
// The room key's values, for presences 1 to 6.
constexpr const char* PRESENCE_NAMES[] = {
    "AWAY", "NOT_AWAY", "IN_GS_CHAT", "IN_SERVERS_LIST", "IN_STAGING_ROOM", "IN_GAME"};
constexpr int MAX_UPDATES = 10;

// Presence 1 gives the table's first name and 6 its last; a number outside that range gives an
// empty text.
const char* PresenceName(int presence) {
    if (presence < 1 || presence > static_cast<int>(std::size(PRESENCE_NAMES)))
        return "";
    return PRESENCE_NAMES[presence - 1];
}

std::string GlobalText(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "";
}

// The game timer's real time; without a timer, the process's steady clock,
// so that a lost lobby is still tried again once 5000 ms have passed.
Milliseconds RealTime() {
    if (auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER))
        return timer->GetRealTime();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<Milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace

CGameSpyPeerChat::CWorker::CWorker(CGameSpyPeerChat& chat) : CThread(WORKER_PERIOD), oChat(chat) {}

// Stopped here, before the base class is destroyed, because the thread calls this class's Step.
CGameSpyPeerChat::CWorker::~CWorker() { Stop(); }

void CGameSpyPeerChat::CWorker::Step() { oChat.WorkerStep(); }

CGameSpyPeerChat::CGameSpyPeerChat(FPlayerOfPeer playerOfPeer) : pPlayerOfPeer(std::move(playerOfPeer)) {}

CGameSpyPeerChat::~CGameSpyPeerChat() { Close(); }

void CGameSpyPeerChat::ClearContents() { Close(); }

// Clearing sNick keeps Step from reconnecting, and clearing the queue after Shutdown also removes
// the loss message that Shutdown may just have added.
void CGameSpyPeerChat::Close() {
    // No handler may run on what is freed below.
    oWorker.Stop();
    // Taken only after the stop: WorkerStep needs the same lock to finish.
    const std::lock_guard<std::mutex> guard(oLock);
    if (pKit != nullptr)
        Shutdown(true);
    pGameChat.Reset();
    vMessages.clear();
    sNick.clear();
    sOwnNick.clear();
    nConnection = CHAT_DISCONNECTED;
    nLastDisconnect = 0;
    nPresence = CHAT_PRESENCE_NONE;
    nNickRetries = -1;
}

void CGameSpyPeerChat::Connect(const std::wstring& nick) {
    const std::lock_guard<std::mutex> guard(oLock);
    ConnectLocked(nick);
}

// Needs oLock held, so that Step can reconnect from inside its own lock. The presence is reset
// before SetUp, so a setup that fails at once queues no loss message.
void CGameSpyPeerChat::ConnectLocked(const std::wstring& nick) {
    sNick = ToAnsiText(nick);
    // sNick is what a later reconnect starts from; sOwnNick is the name given to the kit and shown
    // for our own entries.
    sOwnNick = sNick;
    nNickRetries = -1;
    nPresence = CHAT_PRESENCE_NONE;
    SetUp();
    oWorker.Start();
}

void CGameSpyPeerChat::SetUp() {
    // The lobby knows the title by this key; the code carries none of its own.
    const std::string key = ReadLobbyTitleKey();
    const PEERCallbacks callbacks = SPeerChatEvents::Table(this);
    // A second Connect starts over: the earlier kit goes without a word.
    if (pKit != nullptr)
        peerShutdown(pKit);
    nConnection = CHAT_CONNECTING;
    pKit = peerInitialize(&callbacks);
    if (pKit == nullptr) {
        Shutdown(false);
        return;
    }
    const PEERBool pingRooms[NumRooms] = {PEERTrue, PEERTrue, PEERTrue};
    const PEERBool crossPingRooms[NumRooms] = {PEERFalse, PEERFalse, PEERTrue};
    // The temporary strings live until the call returns, so their pointers hold for its length.
    if (!peerSetTitle(pKit, GlobalText("GameSpyGameName").c_str(), key.c_str(),
                      GlobalText("GameSpyEngineName").c_str(), key.c_str(), MAX_UPDATES, pingRooms,
                      crossPingRooms)) {
        Shutdown(false);
        return;
    }
    // The last argument asks the kit not to block; the outcome reaches NickError or Connected
    // while a later peerThink runs.
    peerConnect(pKit, sOwnNick.c_str(), 0, SPeerChatEvents::NickError, SPeerChatEvents::Connected, this,
                PEERFalse);
}

// Needs oLock held and accepts a null kit. Unless keepTime is set, the wait before a reconnect
// starts now. The loss is reported only to a player whose presence is in the lobby's chat, not to
// one who is in a game.
void CGameSpyPeerChat::Shutdown(bool keepTime) {
    if (pKit != nullptr)
        peerShutdown(pKit);
    // WorkerStep and SetUp test this pointer before they use the kit, so it must not outlive the
    // shutdown.
    pKit = nullptr;
    nConnection = CHAT_DISCONNECTED;
    if (!keepTime)
        nLastDisconnect = RealTime();
    if (InChatRoom())
        Queue(new CSimpleChatMessage(CHAT_LOBBY_CONNECTION_LOST));
}

// The lock is held through peerThink, so a handler called from there must not take it again: a
// std::mutex is not recursive.
void CGameSpyPeerChat::WorkerStep() {
    const std::lock_guard<std::mutex> guard(oLock);
    if (pKit != nullptr)
        peerThink(pKit);
    if (nConnection == CHAT_CONNECTED && pKit != nullptr) {
        // Set before the request, so that the next step does not ask to join again.
        nConnection = CHAT_JOINING_ROOM;
        peerJoinTitleRoom(pKit, SPeerChatEvents::RoomJoined, this, PEERFalse);
    }
}

void CGameSpyPeerChat::Step() {
    if (pGameChat != nullptr)
        pGameChat->Step();
    const std::lock_guard<std::mutex> guard(oLock);
    switch (nConnection) {
        case CHAT_FAILED:
            Shutdown(false);
            break;
        case CHAT_NICK_RETRY_DUE:
            // Leaving the due state first makes each due retry go out once.
            nConnection = CHAT_CONNECTING;
            peerRetryWithNick(pKit, sOwnNick.c_str());
            break;
        case CHAT_DISCONNECTED: {
            const Milliseconds now = RealTime();
            // The comparison is strict: 5000 ms after the loss it still waits, at 5001 it
            // connects. An empty nick, as Close leaves it, stops the attempts.
            if (sNick.empty() || now - nLastDisconnect <= RECONNECT_DELAY)
                break;
            ConnectLocked(FromAnsiText(sNick));
            // The next wait counts from this attempt, even if SetUp failed within it.
            nLastDisconnect = now;
            break;
        }
        default:
            break;
    }
}

// The new chat has its driver before it replaces the former one. It starts with the present
// look-up; later ones reach it through SetPlayerOfPeer.
void CGameSpyPeerChat::SetNetDriver(INetDriver* driver) {
    CRefPtr<CLanChat> gameChat = new CLanChat(pPlayerOfPeer);
    gameChat->SetNetDriver(driver);
    pGameChat = gameChat;
}

void CGameSpyPeerChat::SetPlayerOfPeer(FPlayerOfPeer playerOfPeer) {
    pPlayerOfPeer = std::move(playerOfPeer);
    if (pGameChat != nullptr)
        pGameChat->SetPlayerOfPeer(pPlayerOfPeer);
}

void CGameSpyPeerChat::DropGameChat() { pGameChat.Reset(); }

// Does nothing unless the room is joined and the presence is in the lobby's chat.
void CGameSpyPeerChat::SendLobbyMessage(const std::wstring& text, const std::wstring& target,
                                        bool isPrivate) {
    const std::lock_guard<std::mutex> guard(oLock);
    if (nConnection != CHAT_IN_ROOM || !InChatRoom())
        return;
    if (!isPrivate) {
        peerMessageRoom(pKit, TitleRoom, ToAnsiText(text).c_str(), NormalMessage);
        return;
    }
    peerMessagePlayer(pKit, ToAnsiText(target).c_str(), ToAnsiText(text).c_str(), NormalMessage);
    // A private line is also queued here under our own nick, so the sender sees it among his
    // messages.
    Queue(new CChatMessage(FromAnsiText(sOwnNick), text, true));
}

// The presence picks the route before the connection is looked at: a line written in the lobby's
// chat while it is disconnected is dropped and does not fall back to the game's chat.
void CGameSpyPeerChat::SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) {
    const std::lock_guard<std::mutex> guard(oLock);
    if (!InChatRoom()) {
        if (pGameChat != nullptr)
            pGameChat->SendToAll(text, sender);
        return;
    }
    if (nConnection == CHAT_IN_ROOM)
        peerMessageRoom(pKit, TitleRoom, ToAnsiText(text).c_str(), NormalMessage);
}

// Only the game's chat is served here; with a lobby chat presence the line is dropped.
void CGameSpyPeerChat::SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                                    const SMultiplayerPlayerInfo& sender) {
    const std::lock_guard<std::mutex> guard(oLock);
    if (!InChatRoom() && pGameChat != nullptr)
        pGameChat->SendToPlayer(text, recipient, sender);
}

// The game's chat is emptied first; lobby messages wait until it has none.
CRefPtr<IMultiplayerMessage> CGameSpyPeerChat::GetNextMessage() {
    if (pGameChat != nullptr) {
        if (CRefPtr<IMultiplayerMessage> message = pGameChat->GetNextMessage())
            return message;
    }
    const std::lock_guard<std::mutex> guard(oLock);
    if (vMessages.empty())
        return nullptr;
    CRefPtr<IMultiplayerMessage> message = std::move(vMessages.front());
    vMessages.pop_front();
    return message;
}

void CGameSpyPeerChat::SetPresence(CHAT_PRESENCE presence) {
    const std::lock_guard<std::mutex> guard(oLock);
    SetPresenceLocked(presence);
}

int CGameSpyPeerChat::GetConnection() {
    const std::lock_guard<std::mutex> guard(oLock);
    return nConnection;
}

// Needs oLock held. The marks of the old presence are taken back first, while nPresence still
// holds it, and then the new ones are set. Going from AWAY to IN_GS_CHAT, for example, clears the
// away mode, then lists the players and asks for their keys.
void CGameSpyPeerChat::SetPresenceLocked(int presence) {
    if (nConnection == CHAT_IN_ROOM && presence != nPresence) {
        if (nPresence == CHAT_PRESENCE_IN_GAME)
            peerClearPlaying(pKit);
        if (nPresence == CHAT_PRESENCE_AWAY)
            peerSetAwayMode(pKit, nullptr);
    }
    nPresence = presence == CHAT_PRESENCE_NOT_AWAY ? CHAT_PRESENCE_IN_GS_CHAT : presence;
    // Outside the room the presence is only remembered; nothing is sent or queued.
    if (nConnection != CHAT_IN_ROOM)
        return;
    if (InChatRoom()) {
        if (nPresence == CHAT_PRESENCE_AWAY)
            peerSetAwayMode(pKit, "away");
        if (nPresence == CHAT_PRESENCE_IN_GS_CHAT) {
            EnumeratePlayers();
            RequestPresenceKeys();
        }
        peerSwitchChatRoom(pKit, PEERFalse);
    } else if (nPresence >= CHAT_PRESENCE_IN_SERVERS_LIST && nPresence <= CHAT_PRESENCE_IN_GAME) {
        peerSwitchChatRoom(pKit, PEERTrue);
        if (nPresence == CHAT_PRESENCE_IN_GAME)
            peerSetPlaying(pKit);
        if (nPresence == CHAT_PRESENCE_IN_STAGING_ROOM)
            peerSetStagingRoomFlag(pKit, PEERTrue);
    }
    PublishPresence();
    // The screens show the player's own state from this.
    Queue(new CChatUserChanged(CHAT_USER_PRESENCE_CHANGED, sOwnNick, nPresence));
}

// Uses the kit unchecked, so the room must be joined, as SetPresenceLocked makes sure.
void CGameSpyPeerChat::PublishPresence() {
    if (nPresence == CHAT_PRESENCE_NONE)
        return;
    const char* keys[] = {PRESENCE_KEY};
    const char* values[] = {PresenceName(nPresence)};
    peerSetRoomKeys(pKit, TitleRoom, sOwnNick.c_str(), 1, keys, values);
}

void CGameSpyPeerChat::RequestPresenceKeys() {
    const char* keys[] = {PRESENCE_KEY};
    peerGetRoomKeys(pKit, TitleRoom, "*", 1, keys, SPeerChatEvents::KeysReceived, this, PEERFalse);
}

void CGameSpyPeerChat::EnumeratePlayers() {
    peerEnumPlayers(pKit, TitleRoom, SPeerChatEvents::PlayerEnumerated, this);
}

// Tells the chosen presence, not the connection: it can be true while the lobby is disconnected,
// so senders test nConnection as well.
bool CGameSpyPeerChat::InChatRoom() const {
    return nPresence == CHAT_PRESENCE_IN_GS_CHAT || nPresence == CHAT_PRESENCE_AWAY;
}

void CGameSpyPeerChat::Queue(IMultiplayerMessage* message) { vMessages.emplace_back(message); }

// NOT_AWAY is read as IN_GS_CHAT, as SetPresenceLocked stores it; the other names give their place
// in the table plus one, so "IN_GAME" gives 6. The output is left alone on false.
bool CGameSpyPeerChat::ParsePresence(const char* key, const char* value, int* presence) {
    if (key == nullptr || value == nullptr || std::strcmp(key, PRESENCE_KEY) != 0)
        return false;
    if (std::strcmp(value, "NOT_AWAY") == 0) {
        *presence = CHAT_PRESENCE_IN_GS_CHAT;
        return true;
    }
    for (int named = 1; named <= static_cast<int>(std::size(PRESENCE_NAMES)); ++named) {
        if (std::strcmp(value, PRESENCE_NAMES[named - 1]) == 0) {
            *presence = named;
            return true;
        }
    }
    return false;
}

// The first match wins, so the order of the tests is the rule: 0x5 is IN_GAME, 0xA is AWAY and 0x3
// is IN_GS_CHAT. No flags at all count as the chat room; 0x2 alone is the staging room, and only
// unknown bits give NONE.
int CGameSpyPeerChat::PresenceFromFlags(int flags) {
    constexpr int IN_CHAT_ROOM = 0x1;
    constexpr int IN_STAGING_ROOM = 0x2;
    constexpr int PLAYING = 0x4;
    constexpr int AWAY = 0x8;
    if (flags & PLAYING)
        return CHAT_PRESENCE_IN_GAME;
    if (flags & AWAY)
        return CHAT_PRESENCE_AWAY;
    if ((flags & IN_CHAT_ROOM) || flags == 0)
        return CHAT_PRESENCE_IN_GS_CHAT;
    if (flags & IN_STAGING_ROOM)
        return CHAT_PRESENCE_IN_STAGING_ROOM;
    return CHAT_PRESENCE_NONE;
}
